#include "platform/word/charts/ChartCaches.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace {

/// `xml` with the chart's namespace declared on its root.
std::string chartSpace(const std::string& xml)
{
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">" + xml
        + "</c:chartSpace>";
}

std::string written(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.document_element().print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

// Each cache and list of a chart that does not say how many points it holds, or says fewer than its points' indices
// need, is given the count its points make, the highest index and one, where the schema puts it: first, or after the
// values' format code; one that says more keeps its count.
TEST(ChartCaches, EachCacheSaysHowManyPointsItHolds)
{
    struct Case
    {
        const char* given;
        const char* counted;
        bool changed;
    };
    const Case cases[] = {
        // A series' name as a .NET library writes it.
        { "<c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:pt idx=\"0\"><c:v>NORTH</c:v></c:pt></c:strCache>"
          "</c:strRef></c:tx>",
            "<c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>NORTH"
            "</c:v></c:pt></c:strCache></c:strRef></c:tx>",
            true },
        // Values with their format code, a point left out before the last.
        { "<c:numCache><c:formatCode>General</c:formatCode><c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"2\">"
          "<c:v>3</c:v></c:pt></c:numCache>",
            "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v>"
            "</c:pt><c:pt idx=\"2\"><c:v>3</c:v></c:pt></c:numCache>",
            true },
        // Literal values and names, and a list of no point.
        { "<c:numLit><c:pt idx=\"1\"><c:v>5</c:v></c:pt></c:numLit><c:strLit/>",
            "<c:numLit><c:ptCount val=\"2\"/><c:pt idx=\"1\"><c:v>5</c:v></c:pt></c:numLit><c:strLit><c:ptCount "
            "val=\"0\"/></c:strLit>",
            true },
        // Categories of two levels.
        { "<c:multiLvlStrCache><c:lvl><c:pt idx=\"0\"><c:v>A</c:v></c:pt><c:pt idx=\"1\"><c:v>B</c:v></c:pt>"
          "</c:lvl><c:lvl><c:pt idx=\"0\"><c:v>X</c:v></c:pt></c:lvl></c:multiLvlStrCache>",
            "<c:multiLvlStrCache><c:ptCount val=\"2\"/><c:lvl><c:pt idx=\"0\"><c:v>A</c:v></c:pt><c:pt idx=\"1\">"
            "<c:v>B</c:v></c:pt></c:lvl><c:lvl><c:pt idx=\"0\"><c:v>X</c:v></c:pt></c:lvl></c:multiLvlStrCache>",
            true },
        // A count below its points' indices, none, or one in other than a number: LibreOffice refuses each.
        { "<c:strCache><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>A</c:v></c:pt><c:pt idx=\"2\"><c:v>C</c:v>"
          "</c:pt></c:strCache>",
            "<c:strCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>A</c:v></c:pt><c:pt idx=\"2\"><c:v>C</c:v>"
            "</c:pt></c:strCache>",
            true },
        { "<c:strCache><c:ptCount val=\"0\"/><c:pt idx=\"0\"><c:v>Y</c:v></c:pt></c:strCache>",
            "<c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>Y</c:v></c:pt></c:strCache>", true },
        { "<c:strCache><c:ptCount val=\"-1\"/><c:pt idx=\"0\"><c:v>Y</c:v></c:pt></c:strCache>",
            "<c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>Y</c:v></c:pt></c:strCache>", true },
        // A count above what its points make stays.
        { "<c:strCache><c:ptCount val=\"5\"/><c:pt idx=\"3\"><c:v>Y</c:v></c:pt></c:strCache>",
            "<c:strCache><c:ptCount val=\"5\"/><c:pt idx=\"3\"><c:v>Y</c:v></c:pt></c:strCache>", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(chartSpace(c.given).c_str()));
        EXPECT_EQ(ChartCaches::countPoints(doc.document_element()), c.changed);
        EXPECT_EQ(written(doc), chartSpace(c.counted));
    }
}
