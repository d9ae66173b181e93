/*
 * Tests how WordPlacement turns floating VML shapes into inline ones. The first test parses bare
 * `w:pict` snippets whose style strings differ in case and unit, requires each to count as
 * floating, and requires `inLine` to return a non-floating element exactly when both sizes can be
 * read. The fixture test opens a paragraph that mixes text with three floating text boxes and
 * calls `setInLine` on the whole content. It then walks the model's atoms, collecting each
 * object's text until it reaches the next paragraph, and expects the boxes in their written order
 * followed by NEXT.
 */
#include "platform/word/WordDocument.h"
#include "platform/word/WordRange.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

// A floating VML shape stands in line at the size its style gives, its names and units read as CSS reads them, in
// any case; a size that cannot be read leaves it unplaceable.
TEST(VmlPlacement, StyleNamesAndUnitsAreReadInAnyCase)
{
    struct Case
    {
        const char* style;
        bool placed;
    };
    // Every readable style names the same size, 144pt by 36pt, since 144pt = 2in = 5.08cm = 192px
    // and 36pt = 0.5in = 12.7mm = 3pc. A percentage width gives no absolute length, so that shape
    // stays unplaceable.
    const Case cases[] = {
        { "position:absolute;width:144pt;height:36pt", true },
        { "POSITION:ABSOLUTE;WIDTH:144PT;HEIGHT:36PT", true },
        { "Position:Absolute;Width:2In;Height:0.5IN", true },
        { "position:absolute;width:5.08CM;height:12.7Mm", true },
        { "position:absolute;width:192PX;height:3Pc", true },
        { "position:absolute;width:50%;height:36pt", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const std::string xml = std::string("<w:pict><v:shape style=\"") + c.style
            + "\"><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox></v:shape></w:pict>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        const XmlElement object = XmlElement::fromNode(doc.first_child());
        ASSERT_TRUE(WordPlacement::isFloating(object));
        const std::optional<XmlElement> placed = WordPlacement::inLine(object);
        EXPECT_EQ(placed.has_value(), c.placed);
        if (placed) {
            // The inline copy must have lost whatever makes the original float.
            EXPECT_FALSE(WordPlacement::isFloating(*placed));
        }
    }
}

namespace {

class FloatingOrderTest : public WordAppFixture
{
};

/// A floating VML text box holding `text`.
QString floatingBox(const char* text)
{
    // The `position:absolute` style is what makes the box floating.
    return QStringLiteral("<w:r><w:pict xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:shape "
                          "style=\"position:absolute;margin-left:200pt;width:90pt;height:30pt\"><v:textbox>"
                          "<w:txbxContent><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape>"
                          "</w:pict></w:r>")
        .arg(QString::fromLatin1(text));
}

} // namespace

// Floating objects of one paragraph, beside its text or alone in it, stand in line after it in their own order.
TEST_F(FloatingOrderTest, ObjectsSetApartKeepTheirOrder)
{
    const QString text = QStringLiteral("<w:r><w:t>STEM</w:t></w:r>");
    const QString boxes = floatingBox("ONE") + floatingBox("TWO") + floatingBox("THREE");
    // The three layouts are text before the boxes, boxes alone, and one box before the text with
    // two after it.
    for (const QString& paragraph :
        { text + boxes, boxes, floatingBox("ONE") + text + floatingBox("TWO") + floatingBox("THREE") }) {
        SCOPED_TRACE(paragraph.toStdString());
        WordDocument& document
            = open(QStringLiteral("<w:p>") + paragraph + QStringLiteral("</w:p><w:p><w:r><w:t>NEXT</w:t></w:r></w:p>"));
        WordPlacement::setInLine(document.Content());
        QStringList order;
        const DocModel& model = document.model();
        // Objects are recorded in model order, and the walk stops at the first character of the
        // NEXT paragraph.
        for (int pos = 0; pos < model.size(); ++pos) {
            const Atom& a = model.atom(pos);
            if (a.kind == AtomKind::Object) {
                EXPECT_FALSE(WordPlacement::isFloating(*a.xml));
                order << a.xml->innerText();
            } else if (a.kind == AtomKind::Char && document.Range(pos, model.paragraphEnd(pos)).Text() == u"NEXT") {
                order << QStringLiteral("NEXT");
                break;
            }
        }
        EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("ONE TWO THREE NEXT"));
        // Closing the document means each layout is checked in a document of its own.
        app.ActiveDocument().Close(0);
    }
}
