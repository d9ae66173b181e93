/*
 * Checks `TextBoxHolder::holdAtIndent` on small bodies built from strings: `drawingBox` and
 * `vmlBox` make an in-line text box of DrawingML or VML holding a word, `paragraph` wraps content
 * with given `w:ind` attributes, and `kTable` is a one-cell table set beside them. Each case opens
 * its body followed by an AFTER paragraph, runs the holder over the whole content, then finds the
 * box's object atom and inspects the table, if any, that now holds it.
 */
#include "platform/word/WordDocument.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/TextBoxHolder.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

/// An in-line DrawingML text box 120 pt wide holding `text`.
QString drawingBox(const QString& text)
{
    // 1524000 EMU is 120 points, or 2400 twips, the width the held cell's expected 2616 twips
    // starts from.
    return QStringLiteral(
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"1524000\" cy=\"381000\"/><wp:docPr id=\"1\" name=\"box\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
        "<wps:wsp xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:txbx>"
        "<w:txbxContent><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
        .arg(text);
}

/// An in-line VML text box 90 pt wide holding `text`.
QString vmlBox(const QString& text)
{
    // 90 points is 1800 twips, which with the cell margins gives the VML case's expected 2016.
    return QStringLiteral(
        "<w:r><w:pict xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:shape style=\"width:90pt;height:30pt\">"
        "<v:textbox><w:txbxContent><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>"
        "</w:pict></w:r>")
        .arg(text);
}

QString paragraph(const QString& ind, const QString& content)
{
    return QStringLiteral("<w:p><w:pPr><w:ind %1/></w:pPr>%2</w:p>").arg(ind, content);
}

const QString kTable = QStringLiteral("<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>"
                                      "<w:tr><w:tc><w:p><w:r><w:t>CELL</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");

class TextBoxHolderTest : public WordAppFixture
{
};

} // namespace

// A text box alone in an indented paragraph stands in a borderless cell at the indent the paragraph's first line
// starts at, as wide as the box and Word's cell margins, apart from a table beside it; boxes beside text or at no
// indent stay as they are.
TEST_F(TextBoxHolderTest, BoxesAloneInIndentedParagraphsAreHeldAtTheirIndent)
{
    struct Case
    {
        const char* name;
        QString body;
        int indentTwips; ///< the holding table's; -1: the box stays in its paragraph
        // Each expected width exceeds its box by 216 twips, the cell margins of both sides
        // together.
        int widthTwips = 0;
    };
    // In the alternate content case `mid(5).chopped(6)` strips the helpers' `<w:r>` and `</w:r>`
    // so both forms share one run; its 2616 is the DrawingML Choice's width, not the Fallback's 90
    // points. A hanging indent of 300 starts the first line at 1304 - 300 = 1004 twips, the indent
    // the table takes.
    const Case cases[] = {
        { "DrawingML box", paragraph(QStringLiteral("w:left=\"1304\""), drawingBox(QStringLiteral("BOX"))), 1304,
            2616 },
        { "alternate content",
            paragraph(QStringLiteral("w:left=\"1304\""),
                QStringLiteral("<w:r><mc:AlternateContent "
                               "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                               "<mc:Choice Requires=\"wps\">%1</mc:Choice><mc:Fallback>%2</mc:Fallback>"
                               "</mc:AlternateContent></w:r>")
                    .arg(drawingBox(QStringLiteral("BOX")).mid(5).chopped(6),
                        vmlBox(QStringLiteral("BOX")).mid(5).chopped(6))),
            1304, 2616 },
        { "VML box", paragraph(QStringLiteral("w:left=\"720\""), vmlBox(QStringLiteral("BOX"))), 720, 2016 },
        { "hanging indent", paragraph(QStringLiteral("w:left=\"1304\" w:hanging=\"300\""), drawingBox("BOX")), 1004,
            2616 },
        { "beside text",
            paragraph(QStringLiteral("w:left=\"1304\""),
                QStringLiteral("<w:r><w:t>TEXT</w:t></w:r>") + drawingBox(QStringLiteral("BOX"))),
            -1 },
        { "no indent", paragraph(QString(), drawingBox(QStringLiteral("BOX"))), -1 },
        { "before a table", paragraph(QStringLiteral("w:left=\"1304\""), drawingBox(QStringLiteral("BOX"))) + kTable,
            1304, 2616 },
        { "after a table", kTable + paragraph(QStringLiteral("w:left=\"1304\""), drawingBox(QStringLiteral("BOX"))),
            1304, 2616 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordDocument& document = open(c.body + QStringLiteral("<w:p><w:r><w:t>AFTER</w:t></w:r></w:p>"),
            QString::fromLatin1(c.name) + QStringLiteral(".docx"));
        // Counted first so the cases left alone can show no table was added.
        const int tablesBefore = int(document.model().tables().size());
        TextBoxHolder::holdAtIndent(document.Content());
        const DocModel& model = document.model();
        int box = -1;
        // The first object atom whose text holds BOX is the box, found alike whether or not it
        // moved into a table.
        for (int pos = 0; pos < model.size() && box < 0; ++pos)
            if (model.atom(pos).kind == AtomKind::Object && model.atom(pos).xml->innerText().contains(u"BOX"))
                box = pos;
        ASSERT_GE(box, 0);
        if (c.indentTwips < 0) {
            EXPECT_EQ(int(model.tables().size()), tablesBefore);
            continue;
        }
        ASSERT_TRUE(model.inTable(box));
        // Only one table row may span the box, so its table was not merged with `kTable` before or
        // after it.
        const auto held = model.tables(box, box + 1);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held.front().rows.size(), 1u) << "the box's table stands apart from the tables beside it";
        // The table's properties are reached through the atom that ends the held row.
        const TableInfo& table = *model.atom(held.front().rows.front().rowEnd).row->table;
        EXPECT_EQ(Props::get(table.tblPr, u"w:tblInd")->attribute(u"w:w").toInt(), c.indentTwips);
        EXPECT_EQ(Props::get(table.tblPr, u"w:tblW")->attribute(u"w:w").toInt(), c.widthTwips);
        // The box's paragraph keeps no indent of its own, since the table's indent now places the
        // box.
        EXPECT_DOUBLE_EQ(document.Range(box, box).ParagraphFormat().LeftIndent(), 0);
        EXPECT_DOUBLE_EQ(document.Range(box, box).ParagraphFormat().FirstLineIndent(), 0);
        EXPECT_FALSE(model.inTable(model.paragraphEnd(box) + 2)) << "the next paragraph stands apart";
    }
}
