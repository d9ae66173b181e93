#include "platform/word/format/WordTables.h"

#include "platform/word/DocxFixture.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/model/DocModel.h"

#include <gtest/gtest.h>

namespace {

QString border(const char* side, const QString& colour)
{
    return QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" %2/>").arg(QLatin1String(side), colour);
}

/// Word's definitions of its default table style and of "Grid Table 4 - Accent 1" (a header row in white bold on
/// accent 1, bands in accent 1's lightest tint, a double line over the last row, the first and last column bold), and
/// a paragraph style that colours its text.
QString styles()
{
    const QString light = QStringLiteral("w:color=\"8EAADB\" w:themeColor=\"accent1\" w:themeTint=\"99\"");
    const QString accent = QStringLiteral("w:color=\"4472C4\" w:themeColor=\"accent1\"");
    const QString band = QStringLiteral("<w:tblPr/><w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"D9E2F3\" "
                                        "w:themeFill=\"accent1\" w:themeFillTint=\"33\"/></w:tcPr>");
    QString outer, header;
    for (const char* side : { "top", "left", "bottom", "right", "insideH", "insideV" })
        outer += border(side, light);
    for (const char* side : { "top", "left", "bottom", "right" })
        header += border(side, accent);
    return QStringLiteral("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
                          "</w:style><w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/>"
                          "<w:basedOn w:val=\"a\"/><w:rPr><w:color w:val=\"2F5496\"/></w:rPr></w:style>"
                          "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name "
                          "w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top "
                          "w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" "
                          "w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
                          "<w:style w:type=\"table\" w:styleId=\"GridTable4-Accent1\"><w:name w:val=\"Grid Table 4 "
                          "Accent 1\"/><w:basedOn w:val=\"TableNormal\"/><w:uiPriority w:val=\"49\"/><w:pPr><w:spacing "
                          "w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr><w:tblStyleRowBandSize "
                          "w:val=\"1\"/><w:tblStyleColBandSize w:val=\"1\"/><w:tblBorders>")
        + outer
        + QStringLiteral("</w:tblBorders></w:tblPr><w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/><w:bCs/><w:color "
                         "w:val=\"FFFFFF\" w:themeColor=\"background1\"/></w:rPr><w:tblPr/><w:tcPr><w:tcBorders>")
        + header
        + QStringLiteral("<w:insideH w:val=\"nil\"/><w:insideV w:val=\"nil\"/></w:tcBorders><w:shd w:val=\"clear\" "
                         "w:color=\"auto\" w:fill=\"4472C4\" w:themeFill=\"accent1\"/></w:tcPr></w:tblStylePr>"
                         "<w:tblStylePr w:type=\"lastRow\"><w:rPr><w:b/><w:bCs/></w:rPr><w:tblPr/><w:tcPr>"
                         "<w:tcBorders><w:top w:val=\"double\" w:sz=\"4\" w:space=\"0\" ")
        + accent
        + QStringLiteral("/></w:tcBorders></w:tcPr></w:tblStylePr><w:tblStylePr w:type=\"firstCol\"><w:rPr><w:b/>"
                         "<w:bCs/></w:rPr></w:tblStylePr><w:tblStylePr w:type=\"lastCol\"><w:rPr><w:b/><w:bCs/>"
                         "</w:rPr></w:tblStylePr><w:tblStylePr w:type=\"band1Vert\">")
        + band + QStringLiteral("</w:tblStylePr><w:tblStylePr w:type=\"band1Horz\">") + band
        + QStringLiteral("</w:tblStylePr></w:style>")
        // A style that shows text, floats its tables and gives its runs a size, a raise and a font past any Word
        // writes beside a size it does write; a paragraph style that hides text.
        + QStringLiteral("<w:style w:type=\"table\" w:styleId=\"Unchecked\"><w:name w:val=\"Unchecked\"/>"
                         "<w:rPr><w:rFonts w:ascii=\"%1\" w:eastAsia=\"Sane\"/><w:b w:val=\"0\"/><w:vanish "
                         "w:val=\"0\"/><w:position w:val=\"100000000\"/><w:sz w:val=\"1000000000\"/>"
                         "<w:szCs w:val=\"28\"/></w:rPr><w:tblPr><w:tblpPr w:vertAnchor=\"page\" "
                         "w:tblpY=\"40000\"/><w:tblOverlap w:val=\"never\"/></w:tblPr></w:style>"
                         "<w:style w:type=\"paragraph\" w:styleId=\"HiddenPara\"><w:name w:val=\"Hidden\"/>"
                         "<w:rPr><w:vanish/></w:rPr><w:tblPr><w:tblpPr w:tblpY=\"40000\"/></w:tblPr></w:style>")
              .arg(QString(64, u'F'))
        // A style whose first column is filled in accent 1 too, as Word's dark grid tables are.
        + QStringLiteral("<w:style w:type=\"table\" w:styleId=\"FirstColumnFilled\"><w:name w:val=\"First Column "
                         "Filled\"/><w:basedOn w:val=\"GridTable4-Accent1\"/><w:tblStylePr w:type=\"firstCol\">"
                         "<w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"4472C4\" "
                         "w:themeFill=\"accent1\"/></w:tcPr></w:tblStylePr></w:style>");
}

/// A table of style `style`, `rows` of `columns` cells named by their place ("C12": row 1, column 2), with the table
/// properties `look` (its w:tblLook, and what else it gives) and the cell contents `own` gives some cells (a cell's
/// properties first where it gives its own).
QString table(int rows, int columns, const QString& look, const std::map<QString, QString>& own = {},
    const QString& style = QStringLiteral("GridTable4-Accent1"))
{
    QString out = QStringLiteral("<w:tbl><w:tblPr><w:tblStyle w:val=\"%1\"/><w:tblW w:w=\"0\" "
                                 "w:type=\"auto\"/>")
                      .arg(style)
        + look + QStringLiteral("</w:tblPr><w:tblGrid>");
    for (int c = 0; c < columns; ++c)
        out += QStringLiteral("<w:gridCol w:w=\"1400\"/>");
    out += QStringLiteral("</w:tblGrid>");
    for (int r = 0; r < rows; ++r) {
        out += QStringLiteral("<w:tr>");
        for (int c = 0; c < columns; ++c) {
            const QString name = QStringLiteral("C%1%2").arg(r).arg(c);
            const auto given = own.find(name);
            const QString content
                = given != own.end() ? given->second : QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(name);
            out += QStringLiteral("<w:tc>")
                + (content.startsWith(QStringLiteral("<w:tcPr>"))
                        ? content
                        : QStringLiteral("<w:tcPr><w:tcW w:w=\"1400\" w:type=\"dxa\"/></w:tcPr>") + content)
                + QStringLiteral("</w:tc>");
        }
        out += QStringLiteral("</w:tr>");
    }
    return out + QStringLiteral("</w:tbl><w:p/>");
}

/// What the cells of the document's first table carry, row by row ("/" between rows), a letter a cell: for the
/// fill, A accent 1, T its tint, Y yellow (a cell's own), . none; for the runs, B bold, . not.
struct Cells
{
    QString fills;
    QString bold;
};

class TableStylesTest : public TestContext
{
protected:
    WordDocument& open(const QString& body)
    {
        DocxFixture fixture;
        fixture.body = body;
        fixture.styles = styles();
        return app.Documents().Open(fixture.write(m_root.filePath(QStringLiteral("table.docx"))));
    }

    /// The first run's properties and the cell's properties of each cell of the first table, after writing its style.
    Cells written(WordDocument& document)
    {
        EXPECT_TRUE(WordTableStyles::writeDirect(document, 0, document.model().size()));
        const DocModel& model = document.model();
        Cells cells;
        const std::vector<TableLayout> tables = model.tables();
        EXPECT_FALSE(tables.empty());
        for (const TableLayout::Row& row : tables.front().rows) {
            if (!cells.fills.isEmpty()) {
                cells.fills += u'/';
                cells.bold += u'/';
            }
            for (size_t c = 0; c < row.cellEnds.size(); ++c) {
                const XmlElement* shd = Props::get(model.atom(row.cellEnds[c]).mark->tcPr, u"w:shd");
                const QString fill = shd ? shd->attribute(u"w:fill") : QString();
                cells.fills += fill == u"4472C4" ? u'A'
                    : fill == u"D9E2F3"          ? u'T'
                    : fill == u"FFFF00"          ? u'Y'
                    : fill.isEmpty()             ? u'.'
                                                 : u'?';
                const XmlElement* b = Props::get(*model.atom(c == 0 ? row.start : row.cellEnds[c - 1] + 1).rp, u"w:b");
                cells.bold += b && b->attribute(u"w:val") != u"0" ? u'B' : u'.';
            }
        }
        return cells;
    }

    WordApplication app;
};

} // namespace

// Each cell takes the formats of the parts of its table its look switches on, in Word's order: the header row's
// fill over the first column's, the last column's and last row's bold, bands of rows or of columns (of the band size
// the table gives) skipping the header and last rows and the first and last columns, the first column's fill over
// the bands; a look written as bits only, as older writers do, reads as its attributes. A cell's own shading stays
// over whatever part it lies in.
TEST_F(TableStylesTest, CellsTakeTheFormatsOfTheirParts)
{
    struct Case
    {
        const char* what;
        int rows;
        int columns;
        const char* look;
        Cells expected;
        const char* style = "GridTable4-Accent1";
        std::map<QString, QString> own = {};
    };
    const QString ownFill = QStringLiteral("<w:tcPr><w:tcW w:w=\"1400\" w:type=\"dxa\"/><w:shd w:val=\"clear\" "
                                           "w:color=\"auto\" w:fill=\"FFFF00\"/></w:tcPr><w:p><w:r><w:t>OWN</w:t>"
                                           "</w:r></w:p>");
    const Case cases[] = {
        { "header, bands of rows, first column, as bits", 4, 3, "<w:tblLook w:val=\"04A0\"/>",
            { QStringLiteral("AAA/TTT/.../TTT"), QStringLiteral("BBB/B../B../B..") } },
        { "last row and column, bands of columns", 3, 4,
            "<w:tblLook w:val=\"0540\" w:firstRow=\"0\" w:lastRow=\"1\" w:firstColumn=\"0\" w:lastColumn=\"1\" "
            "w:noHBand=\"1\" w:noVBand=\"0\"/>",
            { QStringLiteral("T.T./T.T./T.T."), QStringLiteral("...B/...B/BBBB") } },
        { "bands of two rows", 6, 2,
            "<w:tblStyleRowBandSize w:val=\"2\"/><w:tblLook w:val=\"0420\" w:firstRow=\"1\" w:lastRow=\"0\" "
            "w:firstColumn=\"0\" w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/>",
            { QStringLiteral("AA/TT/TT/../../TT"), QStringLiteral("BB/../../../../..") } },
        { "a first column's fill over banded rows", 4, 3, "<w:tblLook w:val=\"04A0\"/>",
            { QStringLiteral("AAA/ATT/A../ATT"), QStringLiteral("BBB/B../B../B..") }, "FirstColumnFilled" },
        { "cells' own shading over the header's, a band's and the first column's", 3, 3, "<w:tblLook w:val=\"04A0\"/>",
            { QStringLiteral("YAA/AYT/Y.."), QStringLiteral("BBB/B../B..") }, "FirstColumnFilled",
            { { QStringLiteral("C00"), ownFill }, { QStringLiteral("C11"), ownFill },
                { QStringLiteral("C20"), ownFill } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WordDocument& document
            = open(table(c.rows, c.columns, QString::fromLatin1(c.look), c.own, QString::fromLatin1(c.style)));
        const Cells cells = written(document);
        EXPECT_EQ(cells.fills, c.expected.fills);
        EXPECT_EQ(cells.bold, c.expected.bold);
        document.Close();
    }
}

// The last row's line over it stands on each of its cells, and the header's borders inside it become its cells'
// inner sides.
TEST_F(TableStylesTest, BordersInsideAPartBecomeItsCellsSides)
{
    WordDocument& document = open(table(3, 3,
        QStringLiteral("<w:tblLook w:val=\"0460\" w:firstRow=\"1\" w:lastRow=\"1\" w:firstColumn=\"0\" "
                       "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/>")));
    written(document);
    const DocModel& model = document.model();
    const TableLayout layout = model.tables().front();
    for (size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const XmlElement* header = Props::get(model.atom(layout.rows[0].cellEnds[c]).mark->tcPr, u"w:tcBorders");
        ASSERT_TRUE(header);
        EXPECT_EQ(header->child(u"w:top")->attribute(u"w:val"), u"single");
        EXPECT_EQ(header->child(u"w:left")->attribute(u"w:val"), c == 0 ? u"single" : u"nil");
        EXPECT_EQ(header->child(u"w:right")->attribute(u"w:val"), c == 2 ? u"single" : u"nil");
        EXPECT_FALSE(header->child(u"w:insideV"));
        const XmlElement* last = Props::get(model.atom(layout.rows[2].cellEnds[c]).mark->tcPr, u"w:tcBorders");
        ASSERT_TRUE(last);
        EXPECT_EQ(last->child(u"w:top")->attribute(u"w:val"), u"double");
    }
}

// The style's run properties come under those a paragraph style gives and under a run's own: the header's white
// gives way to a paragraph style's colour, its bold to a run's own "not bold"; a table nested in a cell takes its
// style's formats as well.
TEST_F(TableStylesTest, RunsKeepWhatTheirStylesAndThemselvesGive)
{
    const QString look
        = QStringLiteral("<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" "
                         "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/>");
    WordDocument& document = open(table(2, 3, look,
        { { QStringLiteral("C01"),
              QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t>C01</w:t></w:r></w:p>") },
            { QStringLiteral("C02"),
                QStringLiteral("<w:p><w:r><w:rPr><w:b w:val=\"0\"/></w:rPr><w:t>C02</w:t></w:r></w:p>") },
            { QStringLiteral("C11"), table(2, 2, look) } }));
    const Cells cells = written(document);
    EXPECT_EQ(cells.bold, u"BB./B..");
    const DocModel& model = document.model();
    const TableLayout::Row header = model.tables().front().rows.front();
    const auto colour = [&](int pos) {
        const XmlElement* c = Props::get(*model.atom(pos).rp, u"w:color");
        return c ? c->attribute(u"w:val") : QString();
    };
    EXPECT_EQ(colour(header.start), u"FFFFFF");
    EXPECT_EQ(colour(header.cellEnds[0] + 1), QString());
    EXPECT_EQ(colour(header.cellEnds[1] + 1), u"FFFFFF");
    bool nested = false;
    for (const Atom& atom : model.atoms())
        if (atom.kind == AtomKind::Block && atom.xml)
            atom.xml->forEach([&](const XmlElement& e) {
                if (e.name != u"w:tbl")
                    return;
                nested = true;
                const XmlElement& firstCell = *e.child(u"w:tr")->child(u"w:tc");
                const XmlElement* shd = firstCell.child(u"w:tcPr")->child(u"w:shd");
                ASSERT_TRUE(shd);
                EXPECT_EQ(shd->attribute(u"w:fill"), u"4472C4");
                const XmlElement* rPr = firstCell.child(u"w:p")->child(u"w:r")->child(u"w:rPr");
                ASSERT_TRUE(rPr);
                EXPECT_TRUE(rPr->child(u"w:b"));
                const XmlElement* colour = rPr->child(u"w:color");
                ASSERT_TRUE(colour);
                EXPECT_EQ(colour->attribute(u"w:val"), u"FFFFFF");
            });
    EXPECT_TRUE(nested);
}

// What a table style gives its table is bounded and of its own type: a run's own on/off property stays over the
// style's whatever spelling it takes; the style's floating position, and its run properties past any Word writes (a
// size, a raise, a font name of 64 letters) are not written, what it gives within Word's range is; a paragraph style
// named as a table's style gives it nothing.
TEST_F(TableStylesTest, WhatAStyleGivesIsBoundedAndOfItsType)
{
    const QString look = QStringLiteral("<w:tblLook w:val=\"0000\"/>");
    const auto run = [](const char* props) {
        return QStringLiteral("<w:p><w:r><w:rPr>%1</w:rPr><w:t>X</w:t></w:r></w:p>").arg(QLatin1String(props));
    };
    WordDocument& document
        = open(table(1, 4, look,
                   { { QStringLiteral("C00"), run("<w:b/><w:vanish/>") },
                       { QStringLiteral("C01"), run("<w:b w:val=\"1\"/><w:vanish w:val=\"1\"/>") },
                       { QStringLiteral("C02"), run("<w:b w:val=\"true\"/><w:vanish w:val=\"true\"/>") } },
                   QStringLiteral("Unchecked"))
            + table(1, 1, look, {}, QStringLiteral("HiddenPara")));
    EXPECT_TRUE(WordTableStyles::writeDirect(document, 0, document.model().size()));
    const DocModel& model = document.model();
    const std::vector<TableLayout> tables = model.tables();
    ASSERT_EQ(tables.size(), 2u);
    const auto property = [&](int pos, QStringView name, QStringView attribute = u"w:val") {
        const XmlElement* p = Props::get(*model.atom(pos).rp, name);
        return p ? p->attribute(attribute, attribute == u"w:val" ? QStringLiteral("on") : QString()) : QString();
    };
    const TableLayout::Row& row = tables[0].rows.front();
    const XmlElement& tblPr = model.atom(row.rowEnd).row->table->tblPr;
    EXPECT_FALSE(Props::get(tblPr, u"w:tblpPr"));
    EXPECT_FALSE(Props::get(tblPr, u"w:tblOverlap"));
    const char* const on[] = { "on", "1", "true" };
    for (size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const int first = c == 0 ? row.start : row.cellEnds[c - 1] + 1;
        EXPECT_EQ(property(first, u"w:b"), c < 3 ? QString::fromLatin1(on[c]) : QStringLiteral("0"));
        EXPECT_EQ(property(first, u"w:vanish"),
            c == 0      ? QStringLiteral("on")
                : c < 3 ? QString::fromLatin1(on[c])
                        : QStringLiteral("0"));
        EXPECT_EQ(property(first, u"w:sz"), QString());
        EXPECT_EQ(property(first, u"w:position"), QString());
        EXPECT_EQ(property(first, u"w:szCs"), u"28");
        EXPECT_EQ(property(first, u"w:rFonts", u"w:ascii"), QString());
        EXPECT_EQ(property(first, u"w:rFonts", u"w:eastAsia"), u"Sane");
    }
    const TableLayout::Row& other = tables[1].rows.front();
    EXPECT_FALSE(Props::get(model.atom(other.rowEnd).row->table->tblPr, u"w:tblpPr"));
    EXPECT_EQ(property(other.start, u"w:vanish"), QString());
}
