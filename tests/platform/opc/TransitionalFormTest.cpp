#include "platform/opc/OpcXml.h"
#include "platform/opc/TransitionalForm.h"

#include "support/QtPrinters.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// A chart of a Strict document, as its package's reading leaves it: Strict's namespaces under the program's prefixes.
const QByteArray kStrictChart
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<c:chartSpace xmlns:c=\"http://purl.oclc.org/ooxml/drawingml/chart\" "
      "xmlns:a=\"http://purl.oclc.org/ooxml/drawingml/main\" "
      "xmlns:r=\"http://purl.oclc.org/ooxml/officeDocument/relationships\" "
      "xmlns:c16r2=\"http://schemas.microsoft.com/office/drawing/2015/06/chart\">"
      "<c:chart><c:plotArea><c:barChart><c:gapWidth val=\"219%\"/><c:overlap val=\"-27%\"/></c:barChart>"
      "<c:valAx><c:numFmt formatCode=\"0%\" sourceLinked=\"0\"/></c:valAx>"
      "<c:spPr><a:gradFill><a:gsLst><a:gs pos=\"12.5%\"><a:schemeClr val=\"tx1\"><a:lumMod val=\"15%\"/>"
      "<a:lumOff val=\"85%\"/><a:alpha val=\"50%\"/></a:schemeClr></a:gs></a:gsLst></a:gradFill>"
      "<a:ln><a:miter lim=\"800%\"/></a:ln></c:spPr></c:plotArea></c:chart>"
      "<c:txPr><a:bodyPr/><a:p><a:pPr><a:lnSpc><a:spcPct val=\"90%\"/></a:lnSpc></a:pPr>"
      "<a:r><a:rPr lang=\"zh-TW\"/><a:t>50%</a:t></a:r></a:p></c:txPr>"
      "<c:userShapes r:id=\"rId2\"/></c:chartSpace>";

struct Expected
{
    const char* xpath;
    const char* value;
};

} // namespace

// A Strict part comes out in the transitional spelling: its namespaces under their transitional URIs (others as they
// were), DrawingML's percentages in thousandths of a percent, the chart's own in whole percents; a number format, a
// text or a name that ends in a percent sign is no percentage and stays.
TEST(TransitionalForm, AStrictPartTakesTransitionalNamespacesAndPercentages)
{
    const QByteArray out = TransitionalForm::ofPart(kStrictChart);
    EXPECT_FALSE(out.contains("purl.oclc.org")) << out.toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(OpcXml::load(doc, out));
    const Expected expected[] = {
        { "xmlns:c", "http://schemas.openxmlformats.org/drawingml/2006/chart" },
        { "xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main" },
        { "xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships" },
        { "xmlns:c16r2", "http://schemas.microsoft.com/office/drawing/2015/06/chart" },
        { "//c:gapWidth/@val", "219" },
        { "//c:overlap/@val", "-27" },
        { "//c:numFmt/@formatCode", "0%" },
        { "//a:gs/@pos", "12500" },
        { "//a:lumMod/@val", "15000" },
        { "//a:lumOff/@val", "85000" },
        { "//a:alpha/@val", "50000" },
        { "//a:miter/@lim", "800000" },
        { "//a:spcPct/@val", "90000" },
        { "//c:userShapes/@r:id", "rId2" },
    };
    for (const Expected& e : expected) {
        // XPath does not see namespace declarations: the root's are its attributes.
        const bool declaration = std::string_view(e.xpath).substr(0, 6) == "xmlns:";
        EXPECT_STREQ(declaration ? doc.document_element().attribute(e.xpath).value()
                                 : doc.select_node(e.xpath).attribute().value(),
            e.value)
            << e.xpath;
    }
    EXPECT_STREQ(doc.select_node("//a:t").node().child_value(), "50%");
}

// A transitional part, or what is no XML, comes back as it is: questions that are not Strict pay for no reading.
TEST(TransitionalForm, OtherPartsStayAsTheyAre)
{
    QByteArray transitional = kStrictChart;
    transitional
        .replace("http://purl.oclc.org/ooxml/drawingml/chart", "http://schemas.openxmlformats.org/drawingml/2006/chart")
        .replace("http://purl.oclc.org/ooxml/drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main")
        .replace("http://purl.oclc.org/ooxml/officeDocument/relationships",
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    const QByteArray broken = "<a:b xmlns:a=\"http://purl.oclc.org/ooxml/drawingml/main\"><a:c val=\"5%\">";
    for (const QByteArray& part : { transitional, broken })
        EXPECT_TRUE(TransitionalForm::ofPart(part).isSharedWith(part)) << part.toStdString();
}

// A Strict percentage beyond what an integer attribute holds comes out at the nearest end of it; one that spells no
// number has no transitional spelling and goes, so no percent sign is left in the transitional part.
TEST(TransitionalForm, PercentagesOutOfRangeOrNoNumbersLeaveNoPercentSign)
{
    struct Case
    {
        const char* written;
        const char* lumMod; ///< a:lumMod's val after (empty: gone)
        const char* gapWidth; ///< c:gapWidth's val after
    };
    const Case cases[] = {
        { "9.3e18%", "2147483647", "2147483647" },
        { "-9.3e18%", "-2147483648", "-2147483648" },
        { "1e400%", "2147483647", "2147483647" },
        { "abc%", "", "" },
        { "NaN%", "", "" },
        { "%", "", "" },
        { "12.5%", "12500", "13" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        QByteArray chart = kStrictChart;
        chart.replace("<c:gapWidth val=\"219%\"/>", QByteArray("<c:gapWidth val=\"") + c.written + "\"/>");
        chart.replace("<a:lumMod val=\"15%\"/>", QByteArray("<a:lumMod val=\"") + c.written + "\"/>");
        const QByteArray out = TransitionalForm::ofPart(chart);
        pugi::xml_document doc;
        ASSERT_TRUE(OpcXml::load(doc, out));
        EXPECT_STREQ(doc.select_node("//a:lumMod").node().attribute("val").value(), c.lumMod);
        EXPECT_STREQ(doc.select_node("//c:gapWidth").node().attribute("val").value(), c.gapWidth);
        // The text "50%" and the number format "0%" are no percentages.
        EXPECT_EQ(out.count("%"), 2) << out.toStdString();
    }
}
