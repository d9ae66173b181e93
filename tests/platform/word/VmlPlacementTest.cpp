#include "platform/word/WordPlacement.h"
#include "platform/word/XmlElement.h"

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
            EXPECT_FALSE(WordPlacement::isFloating(*placed));
        }
    }
}
