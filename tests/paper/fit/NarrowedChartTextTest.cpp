#include "paper/PaperFixture.h"
#include "paper/fit/QuestionPackage.h"

#include "platform/opc/OpcPackage.h"

#include <QFile>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

/// Papers of the sample installation whose first choice question draws a chart.
class NarrowedChartTextTest : public StandInPapers
{
};

/// A pie of three points as Word 2007 writes it: no text properties of its own, so that its legend and labels take
/// Word's 10 points.
const QByteArray kPie = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<c:chartSpace "
                        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><c:lang "
                        "val=\"zh-TW\"/><c:chart><c:plotArea><c:layout/><c:pieChart><c:varyColors val=\"1\"/><c:ser>"
                        "<c:idx val=\"0\"/><c:order val=\"0\"/><c:cat><c:strRef><c:f>工作表1!$A$2:$A$4</c:f>"
                        "<c:strCache><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>甲班</c:v></c:pt><c:pt idx=\"1\">"
                        "<c:v>乙班</c:v></c:pt><c:pt idx=\"2\"><c:v>丙班</c:v></c:pt></c:strCache></c:strRef></c:cat>"
                        "<c:val><c:numRef><c:f>工作表1!$B$2:$B$4</c:f><c:numCache><c:formatCode>General</c:formatCode>"
                        "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>8</c:v></c:pt><c:pt idx=\"1\"><c:v>5</c:v></c:pt>"
                        "<c:pt idx=\"2\"><c:v>3</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser></c:pieChart>"
                        "</c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend><c:plotVisOnly val=\"1\"/>"
                        "</c:chart></c:chartSpace>";

} // namespace

// A chart six inches wide narrowed to a column of the paper of two columns takes its text down with it: text that has
// no size of its own (Word's 10 points) is given one less than that, as the sizes it writes are scaled.
TEST_F(NarrowedChartTextTest, TextWithoutASizeOfItsOwnNarrowsWithTheChart)
{
    QuestionPackage question;
    question.body = QStringLiteral(
        "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"5486400\" "
        "cy=\"2743200\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"1\" name=\"圖表 1\"/>"
        "<wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rIdChart\"/></a:graphicData>"
        "</a:graphic></wp:inline></w:drawing></w:r></w:p>");
    question.parts.push_back({ QStringLiteral("word/charts/chart1.xml"), kPie,
        QStringLiteral("application/vnd.openxmlformats-officedocument.drawingml.chart+xml"), QStringLiteral("rIdChart"),
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart") });
    QFile file(documentOf(m_chosen, m_standing.front()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(question.bytes(m_standing.front()));
    file.close();

    const QuestionPaperResult result = buildPaper("2");
    ASSERT_TRUE(result.complete);
    const auto paper = OpcPackage::open(result.PaperFile);
    ASSERT_TRUE(paper);
    const QStringList charts = paper->partNames().filter(QStringLiteral("charts/chart"));
    ASSERT_EQ(charts.size(), 1);
    pugi::xml_document chart;
    const QByteArray xml = paper->part(charts.front());
    ASSERT_TRUE(chart.load_buffer(xml.constData(), size_t(xml.size())));
    const pugi::xml_attribute size
        = chart.child("c:chartSpace").child("c:txPr").child("a:p").child("a:pPr").child("a:defRPr").attribute("sz");
    ASSERT_TRUE(size) << "the chart's text left at Word's size";
    EXPECT_LT(size.as_int(), 1000);
    EXPECT_GE(size.as_int(), 600);
}
