#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/charts/ChartStyleDefaults.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include "platform/word/WordAppFixture.h"
#include "support/HostileCharts.h"
#include "support/QtPrinters.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

// A question coloured from its document's theme prints in the colours that theme gives on a paper of another
// theme or of none: its text boxes, shapes, charts and text carry the colours themselves.

namespace {

/// What one place of the inserted question holds: `value` at `xpath` of the paper's main part or of the chart the
/// paper names.
struct Expected
{
    const char* fixture;
    bool inChart;
    const char* xpath;
    const char* value; ///< a colour ("C0504D") or a font name
};

// Colours as Word shows them for the fixtures' theme (accent 1 C0504D, accent 2 ED7D31, dark 1 black, light 1 white).
const Expected kExpected[] = {
    // Word's default text box: white, lined in black.
    { "theme-text-box.docx", false, "//wps:spPr/a:solidFill/a:srgbClr/@val", "FFFFFF" },
    { "theme-text-box.docx", false, "//wps:spPr/a:ln/a:solidFill/a:srgbClr/@val", "000000" },
    { "theme-text-box.docx", false, "//a:fontRef/a:srgbClr/@val", "000000" },
    // Word's default rectangle: filled accent 1 and lined with it darker by half, both by its style; white text.
    { "theme-shape.docx", false, "//wps:spPr/a:solidFill/a:srgbClr/@val", "C0504D" },
    { "theme-shape.docx", false, "//wps:spPr/a:ln/a:solidFill/a:srgbClr/@val", "602826" },
    { "theme-shape.docx", false, "//wps:spPr/a:ln/@w", "12700" },
    { "theme-shape.docx", false, "//a:fontRef/a:srgbClr/@val", "FFFFFF" },
    // Text "accent 1, darker 25%", "lighter 80%" on a shading "darker 50%".
    { "theme-shape.docx", false, "//w:r[contains(w:t, 'THEMESTEM')]/w:rPr/w:color/@w:val", "943634" },
    { "theme-shape.docx", false, "//w:r[contains(w:t, '(1)14')]/w:rPr/w:color/@w:val", "F2DCDB" },
    { "theme-shape.docx", false, "//w:r[contains(w:t, '(1)14')]/w:rPr/w:shd/@w:fill", "632423" },
    // Word's default column chart: series in accents 1 and 2 on white, grey text and light grey gridlines.
    { "theme-chart.docx", true, "//c:ser[c:idx/@val='0']/c:spPr/a:solidFill/a:srgbClr/@val", "C0504D" },
    { "theme-chart.docx", true, "//c:ser[c:idx/@val='1']/c:spPr/a:solidFill/a:srgbClr/@val", "ED7D31" },
    { "theme-chart.docx", true, "/c:chartSpace/c:spPr/a:solidFill/a:srgbClr/@val", "FFFFFF" },
    { "theme-chart.docx", true, "//c:majorGridlines//a:ln/a:solidFill/a:srgbClr/@val", "D9D9D9" },
    { "theme-chart.docx", true, "//c:catAx/c:txPr//a:defRPr/a:solidFill/a:srgbClr/@val", "595959" },
    { "theme-chart.docx", true, "//c:legend/c:txPr//a:latin/@typeface", "Calibri" },
    { "theme-chart.docx", true, "//c:legend/c:txPr//a:ea/@typeface", "新細明體" },
    // The same chart as other writers save it, leaving its series, gridlines, axes and area to its style and colour
    // parts: it takes what they give as Word draws it.
    { "theme-chart-default.docx", true, "//c:ser[c:idx/@val='0']/c:spPr/a:solidFill/a:srgbClr/@val", "C0504D" },
    { "theme-chart-default.docx", true, "//c:ser[c:idx/@val='1']/c:spPr/a:solidFill/a:srgbClr/@val", "ED7D31" },
    { "theme-chart-default.docx", true, "//c:majorGridlines/c:spPr/a:ln/a:solidFill/a:srgbClr/@val", "D9D9D9" },
    { "theme-chart-default.docx", true, "//c:catAx/c:spPr/a:ln/a:solidFill/a:srgbClr/@val", "D9D9D9" },
    { "theme-chart-default.docx", true, "/c:chartSpace/c:spPr/a:solidFill/a:srgbClr/@val", "FFFFFF" },
    // A pie in Word's default style: each slice in the next accent, lined in light 1.
    { "theme-pie-default.docx", true, "//c:dPt[c:idx/@val='0']/c:spPr/a:solidFill/a:srgbClr/@val", "C0504D" },
    { "theme-pie-default.docx", true, "//c:dPt[c:idx/@val='1']/c:spPr/a:solidFill/a:srgbClr/@val", "ED7D31" },
    { "theme-pie-default.docx", true, "//c:dPt[c:idx/@val='2']/c:spPr/a:solidFill/a:srgbClr/@val", "A5A5A5" },
    { "theme-pie-default.docx", true, "//c:dPt[c:idx/@val='2']/c:spPr/a:ln/a:solidFill/a:srgbClr/@val", "FFFFFF" },
    // The default column chart saved as a Strict document, its theme's accent 1 Word 2013's blue.
    { "theme-chart-strict.docx", true, "//c:ser[c:idx/@val='0']/c:spPr/a:solidFill/a:srgbClr/@val", "4472C4" },
    { "theme-chart-strict.docx", true, "//c:ser[c:idx/@val='1']/c:spPr/a:solidFill/a:srgbClr/@val", "ED7D31" },
    { "theme-chart-strict.docx", true, "//c:majorGridlines/c:spPr/a:ln/a:solidFill/a:srgbClr/@val", "D9D9D9" },
};

/// Whether two colours written "RRGGBB" differ by at most a few steps in each channel: Word and its readers round
/// the changes of a colour each their own way.
bool nearColour(const QString& a, const QString& b)
{
    const QColor x(QLatin1Char('#') + a);
    const QColor y(QLatin1Char('#') + b);
    return x.isValid() && y.isValid() && std::abs(x.red() - y.red()) <= 4 && std::abs(x.green() - y.green()) <= 4
        && std::abs(x.blue() - y.blue()) <= 4;
}

class ThemeColoursTest : public WordAppFixture
{
protected:
    /// A new paper without a theme, holding question "Q1" of the corpus file `name`.
    DocModel& paperWith(const char* name)
    {
        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name), QStringLiteral("Q1"));
        return paper.model();
    }

    /// The paper's main part, or the chart it holds.
    static QByteArray partOf(DocModel& paper, bool chart)
    {
        if (!chart)
            return writtenXml(paper).toUtf8();
        for (const OpcRelationship& rel : paper.relationships().items())
            if (rel.type.endsWith(QLatin1String("/chart")))
                return paper.package().part(OpcPackage::resolveTarget(paper.mainPart(), rel.target));
        return {};
    }
};

} // namespace

class ThemeColouredQuestion : public ThemeColoursTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(ThemeColouredQuestion, TakesItsDocumentsColours)
{
    const std::string_view fixture = GetParam();
    DocModel& paper = paperWith(GetParam());
    for (const bool chart : { false, true }) {
        const QByteArray xml = partOf(paper, chart);
        if (xml.isEmpty())
            continue;
        pugi::xml_document doc;
        ASSERT_TRUE(OpcXml::load(doc, xml));
        // Nothing names the theme any more (but the placeholder that a chart's style names for the colour of each
        // series it styles).
        EXPECT_TRUE(doc.select_nodes("//a:schemeClr[@val != 'phClr']").empty()) << (chart ? "chart" : "story");
        EXPECT_TRUE(doc.select_nodes("//@w:themeColor | //@w:themeFill").empty());
        for (const Expected& e : kExpected) {
            if (e.fixture != fixture || e.inChart != chart)
                continue;
            const pugi::xml_attribute found = doc.select_node(e.xpath).attribute();
            const QString value = QString::fromUtf8(found.value());
            const QString expected = QString::fromUtf8(e.value);
            if (!found)
                ADD_FAILURE() << "nothing at " << e.xpath;
            else if (expected.size() == 6 && QColor::isValidColorName(QLatin1Char('#') + expected))
                EXPECT_TRUE(nearColour(value, expected)) << value.toStdString() << " at " << e.xpath;
            else
                EXPECT_EQ(value, expected) << e.xpath;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WordDefaults, ThemeColouredQuestion,
    testing::Values("theme-text-box.docx", "theme-shape.docx", "theme-chart.docx", "theme-chart-default.docx",
        "theme-pie-default.docx", "theme-chart-strict.docx"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        name = name.substr(6, name.find('.') - 6); // "text-box"
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

// The chart's colour and style parts, which Word keeps to restyle it, name the question's colours as well.
TEST_F(ThemeColoursTest, AChartsColourPartsTakeItsDocumentsColours)
{
    DocModel& paper = paperWith("theme-chart.docx");
    const QString chart = [&] {
        for (const OpcRelationship& rel : paper.relationships().items())
            if (rel.type.endsWith(QLatin1String("/chart")))
                return OpcPackage::resolveTarget(paper.mainPart(), rel.target);
        return QString();
    }();
    ASSERT_FALSE(chart.isEmpty());
    bool colours = false;
    const OpcRelationships chartRelationships = paper.package().relationships(chart);
    for (const OpcRelationship& rel : chartRelationships.items()) {
        if (!rel.type.endsWith(QLatin1String("chartColorStyle")))
            continue;
        pugi::xml_document doc;
        ASSERT_TRUE(OpcXml::load(doc, paper.package().part(OpcPackage::resolveTarget(chart, rel.target))));
        EXPECT_TRUE(doc.select_nodes("//a:schemeClr").empty());
        EXPECT_STREQ(doc.select_node("//a:srgbClr[1]/@val").attribute().value(), "C0504D");
        colours = true;
    }
    EXPECT_TRUE(colours);
}

// A Strict question's chart comes into the paper in the transitional form the paper is written in: no part of the
// saved paper names a Strict namespace, and the chart's parts count percentages as transitional does (DrawingML's in
// thousandths, the chart's own in whole percents).
TEST_F(ThemeColoursTest, AStrictChartComesIntoThePaperTransitional)
{
    paperWith("theme-chart-strict.docx");
    const QString saved = m_root.filePath(QStringLiteral("paper.docx"));
    app.ActiveDocument().SaveAs(saved);
    const auto package = OpcPackage::open(saved);
    ASSERT_TRUE(package);
    std::map<QString, pugi::xml_document> charts; // the chart, its style and colour parts, by name
    const QStringList parts = package->partNames() << QString(); // the package's own relationships too
    for (const QString& name : parts) {
        const OpcRelationships relationships = package->relationships(name);
        for (const OpcRelationship& rel : relationships.items())
            EXPECT_FALSE(rel.type.contains(QLatin1String("purl.oclc.org"))) << name.toStdString();
        const QByteArray bytes = package->part(name);
        EXPECT_FALSE(bytes.contains("purl.oclc.org")) << name.toStdString();
        if (name.contains(QLatin1String("/charts/")) && !name.contains(QLatin1String("/_rels/"))) {
            ASSERT_TRUE(OpcXml::load(charts[name], bytes)) << name.toStdString();
        }
    }
    ASSERT_EQ(charts.size(), 3u);
    pugi::xml_node chart, colours;
    for (const auto& [name, doc] : charts) {
        EXPECT_TRUE(doc.select_nodes("//@*[contains(., '%')]").empty()) << name.toStdString();
        const std::string_view root = doc.document_element().name();
        if (root == "c:chartSpace")
            chart = doc.document_element();
        else if (root == "cs:colorStyle")
            colours = doc.document_element();
    }
    ASSERT_TRUE(chart && colours);
    EXPECT_STREQ(chart.attribute("xmlns:c").value(), "http://schemas.openxmlformats.org/drawingml/2006/chart");
    EXPECT_STREQ(chart.attribute("xmlns:a").value(), "http://schemas.openxmlformats.org/drawingml/2006/main");
    EXPECT_STREQ(chart.select_node("//c:gapWidth/@val").attribute().value(), "219");
    EXPECT_STREQ(chart.select_node("//c:overlap/@val").attribute().value(), "-27");
    EXPECT_STREQ(colours.attribute("xmlns:a").value(), "http://schemas.openxmlformats.org/drawingml/2006/main");
    EXPECT_STREQ(colours.select_node("//cs:variation/a:lumMod/@val").attribute().value(), "60000");
}

// A theme colour changed by percentages takes them as Word writes them (thousandths of a percent) and as Strict
// spells them ("15%"): the chart gridlines' light grey either way.
TEST_F(ThemeColoursTest, ReadsPercentagesInEitherSpelling)
{
    const ThemeColours theme(
        app.Documents().Open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/theme-chart-strict.docx")).model());
    for (const auto& [mod, off] : { std::pair("15000", "85000"), std::pair("15%", "85%") }) {
        SCOPED_TRACE(mod);
        const QByteArray part = QStringLiteral(
            "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:spPr><a:ln><a:solidFill>"
            "<a:schemeClr val=\"tx1\"><a:lumMod val=\"%1\"/><a:lumOff val=\"%2\"/></a:schemeClr>"
            "</a:solidFill></a:ln></c:spPr></c:chartSpace>")
                                    .arg(QLatin1String(mod), QLatin1String(off))
                                    .toUtf8();
        const QByteArray resolved = theme.resolvePart(part);
        EXPECT_TRUE(resolved.contains("<a:srgbClr val=\"D9D9D9\"/>")) << resolved.toStdString();
    }
}

// A question whose theme gives no colours fills its text boxes in light 1 as Word's themes give it, white, and
// does not print them black.
TEST_F(ThemeColoursTest, ATextBoxOfAThemeWithoutColoursPrintsWhite)
{
    DocModel& paper = paperWith("preview-floating-group-table.docx");
    pugi::xml_document doc;
    ASSERT_TRUE(OpcXml::load(doc, partOf(paper, false)));
    const pugi::xpath_node_set fills = doc.select_nodes("//wps:wsp[.//w:t]/wps:spPr/a:solidFill/*");
    ASSERT_FALSE(fills.empty());
    for (const pugi::xpath_node& fill : fills) {
        EXPECT_STREQ(fill.node().name(), "a:srgbClr");
        EXPECT_STREQ(fill.node().attribute("val").value(), "FFFFFF");
    }
}

namespace {

/// A theme that hostile or broken writers leave, and the word of a box of the question that it styles.
struct HostileTheme
{
    const char* fixture;
    const char* box;
};

const HostileTheme kHostileThemes[] = {
    { "theme-loop-self.docx", "THEMESELF" }, // a fill and a line holding shapes styled by themselves
    { "theme-loop-pair.docx", "THEMEPAIR" }, // two fills holding shapes styled by each other
    { "theme-loop-fan.docx", "THEMEFAN" }, // twelve fills, each holding four shapes styled by the next
    { "theme-picture-fill.docx", "THEMEPICTURE" }, // a picture of the theme's relationship rId1
    { "theme-picture-fill.docx", "THEMEMISSING" }, // a picture of an id the theme lacks
};

} // namespace

class HostileThemeQuestion : public ThemeColoursTest, public testing::WithParamInterface<HostileTheme>
{
};

// Each of a theme's entries is applied as it stands: a box styled by an entry whose shapes name it back, directly,
// through another entry or twelve entries deep four times over, takes the entry once, in its own colour, and keeps
// its text; the paper stays the size of what it holds. A picture fill, whose picture goes by the theme's own
// relationship, fills the box in the style's colour: the paper names only relationships of its own. The box's fill
// and line hold only what they are, none of the shapes the theme's entries hold.
TEST_P(HostileThemeQuestion, StylesItsBoxOnce)
{
    DocModel& paper = paperWith(GetParam().fixture);
    const QByteArray xml = partOf(paper, false);
    EXPECT_LT(xml.size(), 64 * 1024);
    pugi::xml_document doc;
    ASSERT_TRUE(OpcXml::load(doc, xml));
    const std::string box = std::string("//wps:wsp[.//w:t[contains(., '") + GetParam().box + "')]]/wps:spPr";
    EXPECT_STREQ(doc.select_node((box + "/a:solidFill/a:srgbClr/@val").c_str()).attribute().value(), "C0504D");
    EXPECT_TRUE(doc.select_nodes((box + "/a:blipFill").c_str()).empty());
    EXPECT_TRUE(doc.select_nodes((box + "//wps:wsp").c_str()).empty());
    for (const pugi::xpath_node& reference : doc.select_nodes("//@*[starts-with(name(), 'r:')]")) {
        const QString id = QString::fromUtf8(reference.attribute().value());
        const OpcRelationship* rel = paper.relationships().find(id);
        ASSERT_TRUE(rel) << id.toStdString();
        if (std::string_view(reference.parent().name()) == "a:blip") {
            EXPECT_TRUE(rel->type.endsWith(QLatin1String("/image")))
                << id.toStdString() << " " << rel->type.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, HostileThemeQuestion, testing::ValuesIn(kHostileThemes),
    [](const testing::TestParamInfo<HostileTheme>& info) { return std::string(info.param.box); });

// Charts built to cost a paper far more than their size: each point of a pie of 20,000 takes the style's colour once,
// in a part that grows by what the style gives each point; a style or a colour variation that each point would take
// thousands of times over is refused, the reason naming the chart, before anything is written.
TEST_F(ThemeColoursTest, HostileChartsAreColouredWithinBoundsOrRefused)
{
    for (const HostileCharts::Chart& c : HostileCharts::charts()) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = m_root.filePath(c.name + QStringLiteral(".docx"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(HostileCharts::document(c.name, QStringLiteral("1")));
        file.close();
        QString error;
        const std::unique_ptr<DocModel> model = DocxReader::read(path, &error, DocxLimits::forInsertion());
        ASSERT_TRUE(model) << error.toStdString();
        const ThemeColours theme(*model);
        const QString fault = theme.chartFault(HostileCharts::chartPart());
        if (c.refusal.startsWith(QStringLiteral("圖表樣式"))) {
            EXPECT_TRUE(fault.startsWith(c.refusal)) << fault.toStdString();
            EXPECT_TRUE(fault.contains(HostileCharts::chartPart())) << fault.toStdString();
            EXPECT_THROW(theme.resolveChart(HostileCharts::chartPart()), WordError);
            continue;
        }
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        const QByteArray part = model->package().part(HostileCharts::chartPart());
        const QByteArray coloured = theme.resolveChart(HostileCharts::chartPart());
        EXPECT_LT(coloured.size(), part.size() + ChartStyleDefaults::kMaxWrittenElements * 64);
        pugi::xml_document doc;
        ASSERT_TRUE(OpcXml::load(doc, coloured));
        // A pie's points each take their colour once, in the theme's colours; a column's or a line's series takes it.
        const size_t slices = c.name == u"pie-20000" ? 20000u : c.name == u"pie-500" ? 500u : 0u;
        EXPECT_EQ(doc.select_nodes("//c:dPt").size(), slices);
        EXPECT_EQ(doc.select_nodes("//c:dPt/c:spPr/a:solidFill/a:srgbClr").size(), slices);
    }
}
