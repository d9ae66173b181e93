#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"
#include "paper/fit/QuestionPackage.h"

#include "platform/opc/OpcPackage.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString kChartType = QStringLiteral("application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
const QString kChartRelationship
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart");

const QString kBorders = QStringLiteral(
    "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:left w:val=\"single\" "
    "w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
    "w:color=\"auto\"/><w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:insideH "
    "w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/><w:insideV w:val=\"single\" w:sz=\"4\" "
    "w:space=\"0\" w:color=\"auto\"/></w:tblBorders>");

QString cell(int twips, const QString& content)
{
    return QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>%2</w:tc>").arg(twips).arg(content);
}

/// A table of two columns whose first cell holds a table of two rows and two columns written with `grid` as its grid
/// (none, or an empty one, as some converters write a table nested in a cell).
QString nestedTable(const QString& grid)
{
    QString rows;
    for (const char* row : { "NESTA", "NESTB" })
        rows += QStringLiteral("<w:tr>")
            + cell(1500, QuestionPackage::paragraph(QLatin1String(row) + QStringLiteral("甲")))
            + cell(1500, QuestionPackage::paragraph(QLatin1String(row) + QStringLiteral("乙")))
            + QStringLiteral("</w:tr>");
    const QString inner = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>") + kBorders
        + QStringLiteral("<w:tblLook w:val=\"04A0\"/></w:tblPr>") + grid + rows + QStringLiteral("</w:tbl>");
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>") + kBorders
        + QStringLiteral("<w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol "
                         "w:w=\"4000\"/></w:tblGrid><w:tr>")
        + cell(4000, inner + QuestionPackage::paragraph(QStringLiteral("OUTERA")))
        + cell(4000, QuestionPackage::paragraph(QStringLiteral("OUTERB"))) + QStringLiteral("</w:tr></w:tbl>");
}

/// A pie of `count` points in the chart part Word writes, its points numbered from 0, or round `cycle` numbers over
/// and over without a count of them.
QByteArray pie(int count, int cycle = 0)
{
    QByteArray points = cycle > 0 ? QByteArray() : "<c:ptCount val=\"" + QByteArray::number(count) + "\"/>";
    for (int i = 0; i < count; ++i)
        points += "<c:pt idx=\"" + QByteArray::number(cycle > 0 ? i % cycle : i) + "\"><c:v>"
            + QByteArray::number(i % 9 + 1) + "</c:v></c:pt>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<c:chartSpace "
           "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><c:roundedCorners "
           "val=\"0\"/><c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/><c:pieChart><c:varyColors "
           "val=\"1\"/><c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:val><c:numRef><c:f>工作表1!$B$2:$B$9</c:f>"
           "<c:numCache><c:formatCode>General</c:formatCode>"
        + points
        + "</c:numCache></c:numRef></c:val></c:ser><c:firstSliceAng val=\"0\"/></c:pieChart></c:plotArea>"
          "<c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

/// The paragraph Word writes for a chart in line, drawn from relationship rIdChart.
const QString kChartParagraph = QStringLiteral(
    "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"3200400\" "
    "cy=\"1828800\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"1\" name=\"圖表 1\"/>"
    "<wp:cNvGraphicFramePr/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
    "<c:chart r:id=\"rIdChart\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>");

/// A question of one chart in line, its part named `name` and given `contentType` (empty: the package's default).
QuestionPackage chartQuestion(const QByteArray& chart, const QString& name, const QString& contentType)
{
    QuestionPackage question;
    question.body = kChartParagraph;
    question.parts.push_back({ name, chart, contentType, QStringLiteral("rIdChart"), kChartRelationship });
    return question;
}

/// A VML text box in line `width` wide and `height` high holding the word VMLBOX, then a VML rectangle as wide and 30
/// points high, as Word 2003 draws them.
QString vmlShapes(const QString& width, const QString& height = QStringLiteral("40pt"))
{
    const QString type = QStringLiteral(
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\">"
        "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>");
    return QStringLiteral("<w:p><w:r><w:pict>") + type
        + QStringLiteral("<v:shape id=\"_x0000_s1026\" type=\"#_x0000_t202\" style=\"width:%1;height:%2;"
                         "mso-position-horizontal-relative:char;mso-position-vertical-relative:line\" "
                         "strokeweight=\".5pt\"><v:textbox><w:txbxContent><w:p><w:r><w:t>VMLBOX</w:t></w:r></w:p>"
                         "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>")
              .arg(width, height)
        + QuestionPackage::paragraph(QStringLiteral("VMLAFTER"))
        + QStringLiteral("<w:p><w:r><w:pict><v:rect id=\"_x0000_s1027\" style=\"width:%1;height:30pt\" "
                         "strokeweight=\".5pt\"/></w:pict></w:r></w:p>")
              .arg(width);
}

QString repeated(const QString& item, int n) { return item.repeated(n); }

/// The VML sizes a paper writes: each width and height of a shape's style, as written.
QStringList vmlSizes(const QByteArray& xml)
{
    static const QRegularExpression size(QStringLiteral("(?:^|;|\")\\s*(?:width|height)\\s*:\\s*([^;\"]*)"));
    static const QRegularExpression style(QStringLiteral("<v:(?:shape|rect)\\b[^>]*\\sstyle=\"([^\"]*)\""));
    QStringList found;
    for (auto s = style.globalMatch(QString::fromUtf8(xml)); s.hasNext();)
        for (auto m = size.globalMatch(QLatin1Char('"') + s.next().captured(1)); m.hasNext();)
            found << m.next().captured(1);
    return found;
}

/// A question document built to strain the paper at one of its extremes, and what the paper makes of it.
struct Extreme
{
    const char* name;
    std::function<QuestionPackage()> question;
    QStringList layouts;
    /// How the reason the paper refuses the question with begins; empty where the paper prints it.
    QString refusal;
    /// What the question's paper may print on pages more than the paper with a short question in its place.
    int morePages = 0;
    /// Words of the question that print, besides its first and last.
    QStringList words;
    /// What the paper's document must hold, read from its main part.
    std::function<void(const QByteArray& xml)> written;
};

const std::vector<Extreme>& extremes()
{
    static const std::vector<Extreme> all {
        { "nested-table-without-grid",
            [] {
                QuestionPackage q;
                q.body = nestedTable({});
                return q;
            },
            { QStringLiteral("4"), QStringLiteral("2") }, {}, 1, { QStringLiteral("OUTERA"), QStringLiteral("OUTERB") },
            [](const QByteArray& xml) {
                EXPECT_EQ(xml.count("<w:tbl>"), xml.count("<w:tblGrid>")) << "a table without a grid";
                EXPECT_FALSE(xml.contains("<w:gridCol w:w=\"-")) << "a grid column of no width";
            } },
        { "nested-table-with-empty-grid",
            [] {
                QuestionPackage q;
                q.body = nestedTable(QStringLiteral("<w:tblGrid/>"));
                return q;
            },
            { QStringLiteral("4") }, {}, 1, { QStringLiteral("OUTERA"), QStringLiteral("OUTERB") },
            [](const QByteArray& xml) {
                EXPECT_FALSE(xml.contains("<w:tblGrid/>")) << "an empty grid";
                EXPECT_FALSE(xml.contains("<w:gridCol w:w=\"-")) << "a grid column of no width";
            } },
        { "chart-typed-by-the-default-for-xml",
            [] { return chartQuestion(pie(20000), QStringLiteral("word/charts/chart1.xml"), {}); },
            { QStringLiteral("2") }, QStringLiteral("題目中的圖表資料點超過 500 個"), 0, {}, {} },
        { "chart-typed-in-capitals",
            [] {
                return chartQuestion(pie(20000), QStringLiteral("word/charts/chart1.xml"),
                    QStringLiteral("application/vnd.openxmlformats-officedocument.DrawingML.Chart+XML"));
            },
            { QStringLiteral("2") }, QStringLiteral("題目中的圖表資料點超過 500 個"), 0, {}, {} },
        { "chart-points-numbered-round",
            [] { return chartQuestion(pie(20000, 500), QStringLiteral("word/charts/chart1.xml"), kChartType); },
            { QStringLiteral("2") }, QStringLiteral("題目中的圖表資料點超過 500 個"), 0, {}, {} },
        { "chart-in-the-answer",
            [] {
                QuestionPackage q = chartQuestion(pie(600), QStringLiteral("word/charts/chart1.xml"), kChartType);
                q.answer = q.body;
                q.body.clear();
                return q;
            },
            { QStringLiteral("2") }, QStringLiteral("答案中的圖表資料點超過 500 個"), 0, {}, {} },
        { "page-breaks-each-a-paragraph",
            [] {
                // Word writes a page break typed on an empty line as a paragraph of the break alone.
                QuestionPackage q;
                q.body = repeated(QStringLiteral("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>"), 1500);
                return q;
            },
            { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") }, {}, 0, {},
            [](const QByteArray& xml) { EXPECT_FALSE(xml.contains("w:type=\"page\"")); } },
        { "page-breaks-in-a-paragraph",
            [] {
                QuestionPackage q;
                q.body = QStringLiteral("<w:p><w:r><w:t>PAGESTART</w:t></w:r>")
                    + repeated(QStringLiteral("<w:r><w:br w:type=\"page\"/></w:r>"), 1500)
                    + QStringLiteral("<w:r><w:t>PAGEEND</w:t></w:r></w:p>");
                return q;
            },
            { QStringLiteral("2"), QStringLiteral("5") }, {}, 0,
            { QStringLiteral("PAGESTART"), QStringLiteral("PAGEEND") },
            [](const QByteArray& xml) {
                EXPECT_TRUE(xml.contains("PAGESTART</w:t><w:br/><w:t>PAGEEND")) << "the breaks one line break";
            } },
        { "column-breaks-in-a-paragraph",
            [] {
                QuestionPackage q;
                q.body = QStringLiteral("<w:p><w:r><w:t>COLUMNSTART</w:t></w:r>")
                    + repeated(QStringLiteral("<w:r><w:br w:type=\"column\"/></w:r>"), 3000)
                    + QStringLiteral("<w:r><w:t>COLUMNEND</w:t></w:r></w:p>");
                return q;
            },
            { QStringLiteral("5"), QStringLiteral("2") }, {}, 0,
            { QStringLiteral("COLUMNSTART"), QStringLiteral("COLUMNEND") },
            [](const QByteArray& xml) {
                EXPECT_TRUE(xml.contains("COLUMNSTART</w:t><w:br/><w:t>COLUMNEND")) << "the breaks one line break";
            } },
        { "vml-shapes-2^40-points-wide",
            [] {
                QuestionPackage q;
                q.body = vmlShapes(QStringLiteral("1099511627776pt"));
                return q;
            },
            { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") }, {}, 4,
            { QStringLiteral("VMLBOX"), QStringLiteral("VMLAFTER") }, {} },
        { "vml-shapes-1e308-points-wide",
            [] {
                QuestionPackage q;
                q.body = vmlShapes(QStringLiteral("1e308pt"));
                return q;
            },
            { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") }, {}, 4,
            { QStringLiteral("VMLBOX"), QStringLiteral("VMLAFTER") }, {} },
        { "vml-text-box-99999in-high",
            [] {
                QuestionPackage q;
                q.body = vmlShapes(QStringLiteral("300pt"), QStringLiteral("99999in"));
                return q;
            },
            { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") }, {}, 4,
            { QStringLiteral("VMLBOX"), QStringLiteral("VMLAFTER") }, {} },
    };
    return all;
}

/// The words of the sample's questions as a print shows them: those of two characters or more in no Latin letter
/// (numbers and sums; the stand-ins' words are in Latin letters), with how often each is printed.
QHash<QString, int> sampleWords(const QList<PrintedWords::Page>& pages)
{
    QHash<QString, int> words;
    for (const PrintedWords::Page& page : pages)
        for (const PrintedWords::Word& w : page.words)
            if (w.text.size() > 1 && std::none_of(w.text.begin(), w.text.end(), [](QChar c) {
                    return c.isLetter() && c.unicode() < 0x80;
                }))
                ++words[w.text];
    return words;
}

/// Papers of the sample installation whose first choice question is stood in for by a question built to strain them.
class ExtremeQuestionsTest : public StandInPapers
{
protected:
    /// The students' paper in `layout` with `question` in place of the first choice question.
    QuestionPaperResult paperWith(const QuestionPackage& question, const QString& layout)
    {
        QFile file(documentOf(m_chosen, m_standing.front()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(question.bytes(m_standing.front()));
        file.close();
        return buildPaper(layout.toLatin1().constData());
    }
};

} // namespace

// Each extreme question is refused with its reason, or printed whole: a table nested without a grid gets one, a chart
// of 20,000 points is refused however its part is typed or its points numbered (one in the answer said to be there),
// thousands of page or column breaks print as one line break at most, and VML shapes as wide as 2^40 or 1e308 points
// are narrowed to their column in plain decimals, no side below a point. The paper of every other question is
// complete.
TEST_F(ExtremeQuestionsTest, EachExtremeIsRefusedWithItsReasonOrPrintedWithinThePage)
{
    for (const Extreme& e : extremes()) {
        for (const QString& layout : e.layouts) {
            SCOPED_TRACE(std::string(e.name) + " layout " + layout.toStdString());
            messages.clear();
            const QuestionPaperResult result = paperWith(e.question(), layout);
            ASSERT_TRUE(result.written);
            const QString& quesNo = m_standing.front();
            EXPECT_EQ(result.leftOut.contains(quesNo), !e.refusal.isEmpty());
            const QByteArray xml = OpcPackage::open(result.PaperFile)->part(QStringLiteral("word/document.xml"));
            EXPECT_EQ(xml.contains("QOPEN"), e.refusal.isEmpty());
            if (!e.refusal.isEmpty()) {
                EXPECT_TRUE(std::any_of(messages.shown.begin(), messages.shown.end(), [&](const MessageRequest& m) {
                    return m.text.contains(e.refusal);
                })) << e.refusal.toStdString();
                EXPECT_TRUE(OpcPackage::open(result.PaperFile)->partNames().filter(QStringLiteral("chart")).isEmpty());
                continue;
            }
            EXPECT_TRUE(result.complete);
            for (const QString& written : vmlSizes(xml)) {
                static const QRegularExpression plain(QStringLiteral("^[0-9]+(\\.[0-9]+)?pt$"));
                EXPECT_TRUE(plain.match(written).hasMatch()) << written.toStdString();
                EXPECT_GE(written.chopped(2).toDouble(), 1.0) << written.toStdString();
                EXPECT_LE(written.chopped(2).toDouble(), 842.0) << written.toStdString();
            }
            if (e.written)
                e.written(xml);
        }
    }
}

// LibreOffice prints the papers of the extreme questions with every other question as the paper with a short question
// in its place prints it, no word over another or off its page, no two pages in a row blank, on as many pages as that
// paper takes (a page for a nested table or each huge shape more), and the extreme question's own words.
TEST_F(ExtremeQuestionsTest, LibreOfficePrintsEveryOtherQuestionOnTheirPages)
{
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto copy = [&](const QuestionPaperResult& result, const QString& name) {
        const QString to = folder + QLatin1Char('/') + name + QStringLiteral(".docx");
        EXPECT_TRUE(QFile::copy(result.PaperFile, to));
        return to;
    };
    QHash<QString, QString> shortPapers;
    for (const char* layout : { "2", "4", "5" })
        shortPapers.insert(QLatin1String(layout),
            copy(paperWith(QuestionPackage(), QLatin1String(layout)),
                QStringLiteral("short-%1").arg(QLatin1String(layout))));
    struct Printed
    {
        const Extreme* extreme;
        QString layout;
        QString file;
    };
    std::vector<Printed> printed;
    for (const Extreme& e : extremes())
        for (const QString& layout : e.layouts)
            printed.push_back({ &e, layout,
                copy(paperWith(e.question(), layout), QStringLiteral("%1-%2").arg(QLatin1String(e.name), layout)) });
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    QStringList files = shortPapers.values();
    for (const Printed& p : printed)
        files << p.file;
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    for (const Printed& p : printed) {
        SCOPED_TRACE(std::string(p.extreme->name) + " layout " + p.layout.toStdString());
        const QList<PrintedWords::Page> shortPages
            = PrintedWords::read(LibreOffice::convertedPath(shortPapers.value(p.layout), out));
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(p.file, out));
        ASSERT_FALSE(pages.isEmpty()) << "LibreOffice printed nothing";
        EXPECT_LE(pages.size(), shortPages.size() + p.extreme->morePages);
        for (qsizetype k = 0; k < pages.size(); ++k) {
            EXPECT_FALSE(k > 0 && pages[k - 1].words.isEmpty() && pages[k].words.isEmpty())
                << "pages " << k << " and " << k + 1 << " blank";
            for (const QString& misprint : PrintedWords::misprints(pages[k]))
                ADD_FAILURE() << "page " << k + 1 << ": " << misprint.toStdString();
        }
        // A refused question's place goes to the questions after it, which print a number less.
        if (!p.extreme->refusal.isEmpty())
            continue;
        const QHash<QString, int> expected = sampleWords(shortPages);
        const QHash<QString, int> words = sampleWords(pages);
        QStringList missing;
        for (auto w = expected.cbegin(); w != expected.cend(); ++w)
            if (words.value(w.key()) < w.value())
                missing << w.key();
        EXPECT_TRUE(missing.isEmpty()) << "the other questions' words printed fewer times: "
                                       << missing.join(QLatin1Char(' ')).toStdString();
        QStringList text;
        for (const PrintedWords::Page& page : pages)
            for (const PrintedWords::Word& w : page.words)
                text << w.text;
        const QuestionPackage question = p.extreme->question();
        for (const QString& word : QStringList { question.opening, question.closing } + p.extreme->words)
            EXPECT_TRUE(PrintedWords::printedInPieces(text, word)) << word.toStdString();
    }
}
