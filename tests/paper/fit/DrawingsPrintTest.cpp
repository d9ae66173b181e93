#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

/// The mathematics papers of the sample installation whose first choice and true/false questions stand for drawings:
/// a drawing canvas floating beside its question's choices, a canvas in line wider than a column of two, a figure
/// whose curved connector is drawn upside down, a floating canvas whose VML Fallback shows an older save's labels, and
/// one whose Fallback is a picture linked from a web address, which reading drops.
class DrawingsPrintTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        ASSERT_NO_FATAL_FAILURE(standInCorpus({ QStringLiteral("canvas-floating.docx"),
            QStringLiteral("canvas-in-line.docx"), QStringLiteral("placement-figure-flipped.docx"),
            QStringLiteral("canvas-fallback-older.docx"), QStringLiteral("canvas-fallback-picture.docx") }));
    }

    /// The objects of question `index` of the stand-ins on `paper`.
    std::vector<const XmlElement*> objectsOf(PaperReader& paper, qsizetype index) const
    {
        const DocModel& model = paper.document().model();
        std::vector<const XmlElement*> found;
        const auto question = model.bookmark(QStringLiteral("Q") + m_standing[index]);
        if (!question)
            return found;
        for (int pos = question->start; pos < question->end; ++pos)
            if (model.atom(pos).kind == AtomKind::Object && model.atom(pos).xml)
                found.push_back(model.atom(pos).xml.get());
        return found;
    }
};

/// The first element named `name` at or under `e`, or null.
const XmlElement* find(const XmlElement& e, QStringView name)
{
    const XmlElement* found = nullptr;
    e.forEach([&](const XmlElement& c) { found = found || c.name != name ? found : &c; });
    return found;
}

/// The text of the runs at or under `e`.
QString wordsOf(const XmlElement& e)
{
    QString text;
    e.forEach([&](const XmlElement& c) { text += c.name == u"w:t" ? c.innerText() : QString(); });
    return text;
}

} // namespace

// A drawing canvas stands in line in every layout and prints what Word shows of it. A canvas floating beside its
// question's choices, and one in line, keep their alternate content, the Choice for Word and the VML Fallback, which is
// what other office software reads of a canvas; in horizontal text both forms of the canvas in line are narrowed to
// its column. A Fallback of an older save's labels shows the canvas's own; a canvas whose Fallback went with the
// picture it linked becomes the DrawingML group of its shapes. LibreOffice opens every paper and prints the labels Word
// shows, each inside the page and its column, and none of those Word does not show.
TEST_F(DrawingsPrintTest, LibreOfficePrintsEachCanvasAsWordShowsItInEveryLayout)
{
    const QString folder = m_root.filePath(QStringLiteral("canvas"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "1", "2", "4", "5" };
    QStringList papers;
    for (const char* layout : layouts) {
        SCOPED_TRACE(std::string("layout ") + layout);
        papers << paperCopy(layout, folder, true);
        PaperReader paper(papers.back());
        for (qsizetype index : { 0, 1, 3 }) {
            const std::vector<const XmlElement*> objects = objectsOf(paper, index);
            ASSERT_EQ(objects.size(), 1u) << "question " << index;
            const XmlElement& canvas = *objects.front();
            EXPECT_EQ(canvas.name, QStringLiteral("mc:AlternateContent"));
            const XmlElement* choice = canvas.child(u"mc:Choice");
            const XmlElement* fallback = canvas.child(u"mc:Fallback");
            ASSERT_TRUE(choice && fallback);
            EXPECT_EQ(choice->attribute(u"Requires"), QStringLiteral("wpc"));
            EXPECT_TRUE(find(*choice, u"wp:inline") && !find(*choice, u"wp:anchor"));
            const XmlElement* group = find(*fallback, u"v:group");
            ASSERT_TRUE(group);
            EXPECT_FALSE(group->attribute(u"style").contains(QStringLiteral("position:absolute")))
                << group->attribute(u"style").toStdString();
            EXPECT_EQ(wordsOf(*fallback), wordsOf(*choice)) << "question " << index;
            if (index != 1 || layout == std::string_view("4") || layout == std::string_view("5"))
                continue;
            // In horizontal text both forms of the canvas in line, 255 points wide in its question document, fit the
            // column of its section.
            const DocModel& model = paper.document().model();
            const int pos = model.bookmark(QStringLiteral("Q") + m_standing[index])->start;
            const double column = paper.document().Range(pos, pos).PageSetup().TextColumns().Width();
            static const QRegularExpression width(QStringLiteral("(?:^|;)width:([0-9.]+)pt"));
            const QRegularExpressionMatch m = width.match(group->attribute(u"style"));
            ASSERT_TRUE(m.hasMatch()) << group->attribute(u"style").toStdString();
            const double extent = find(*choice, u"wp:extent")->attribute(u"cx").toDouble() / 12700;
            EXPECT_NEAR(m.captured(1).toDouble(), extent, 1);
            EXPECT_LE(extent, std::min(column, 255.2) + 1) << "in a column of " << column;
        }
        // The canvas whose Fallback went: a group of the canvas's shapes, which every reader prints.
        const std::vector<const XmlElement*> picture = objectsOf(paper, 4);
        ASSERT_FALSE(picture.empty());
        for (const XmlElement* object : picture) {
            EXPECT_EQ(object->name, QStringLiteral("w:drawing"));
            EXPECT_FALSE(find(*object, u"wpc:wpc") || find(*object, u"mc:Fallback"));
        }
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype i = 0; i < papers.size(); ++i) {
        SCOPED_TRACE(papers[i].toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(papers[i], out));
        ASSERT_FALSE(pages.isEmpty());
        const bool vertical = i >= 2;
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, vertical, i % 2 == 1 };
        QStringList printed;
        for (const PrintedWords::Page& page : pages)
            for (const PrintedWords::Word& w : page.words) {
                printed << w.text;
                if (w.text.startsWith(u"LINE") || w.text.startsWith(u"NEWER") || w.text.startsWith(u"SHOWN")) {
                    EXPECT_FALSE(order.overRule(w)) << w.text.toStdString() << " over the column rule";
                    EXPECT_TRUE(PrintedWords::offPage(PrintedWords::Page { page.width, page.height, { w } }).isEmpty())
                        << w.text.toStdString() << " off the page";
                }
            }
        for (const char* word :
            { "STEMCANVAS", "CANVASA", "CANVASB", "LINEA", "LINEB", "NEWERA", "NEWERB", "SHOWNA", "SHOWNB" })
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, QLatin1String(word))) << word;
        for (const char* word : { "OLDERA", "OLDERB" })
            EXPECT_FALSE(printed.join(QString()).contains(QLatin1String(word))) << word;
    }
}

// The papers gather a figure's floating shapes into one VML group of their fallbacks: its curved connector drawn upside
// down keeps its flip there, in every layout, and the rest of its shapes theirs (none).
TEST_F(DrawingsPrintTest, AFiguresFlippedConnectorKeepsItsFlip)
{
    for (const char* layout : { "1", "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        int connectors = 0;
        int flipped = 0;
        for (const XmlElement* object : objectsOf(paper, 2))
            object->forEach([&](const XmlElement& e) {
                const bool flips = e.name.startsWith(u"v:") && e.attribute(u"style").contains(QStringLiteral("flip:"));
                flipped += flips;
                if (e.attribute(u"o:connectortype") != u"curved")
                    return;
                ++connectors;
                EXPECT_TRUE(e.attribute(u"style").contains(QStringLiteral("flip:y"))) << e.attribute(u"style").toStdString();
            });
        EXPECT_EQ(connectors, 1);
        EXPECT_EQ(flipped, 1) << "only the connector is flipped";
    }
}

namespace {

/// Papers whose first choice questions stand for charts made in Word 2007, whose data labels write only the switches
/// their authors turned on: a pie showing its percentages and columns showing their values.
class Word2007ChartsPrintTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        ASSERT_NO_FATAL_FAILURE(standInCorpus(kCharts));
    }

    const QStringList kCharts = { QStringLiteral("chart-word2007-pie.docx"), QStringLiteral("chart-word2007-column.docx") };
};

} // namespace

// LibreOffice prints each chart's labels on the papers as it prints them from the chart's own document: the pie's
// percentages without its series' name, its categories or its values beside them, the columns' values alone.
TEST_F(Word2007ChartsPrintTest, LibreOfficePrintsTheLabelsTheChartsDocumentPrints)
{
    const QString folder = m_root.filePath(QStringLiteral("charts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    for (const QString& chart : kCharts) {
        files << folder + QLatin1Char('/') + chart;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + chart, files.back()));
    }
    const char* const layouts[] = { "1", "2" };
    for (const char* layout : layouts)
        files << paperCopy(layout, folder, true);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const auto printed = [&](const QString& file) {
        QString error;
        return LibreOffice::withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(file, out), &error));
    };
    const QString sources = printed(files[0]) + printed(files[1]);
    // The series' names, the pie's categories, the values and the percentages, each as often as the documents print
    // it: in the labels, the pie's title and the legends.
    const char* const labels[] = { "PIESERIES", "PIEA", "PIEB", "PIEC", "1370", "1580", "1290", "30%", "32%", "37%",
        "COLSERIESA", "COLSERIESB", "1234", "2345", "3456", "1567" };
    for (qsizetype i = 0; i < qsizetype(std::size(layouts)); ++i) {
        SCOPED_TRACE(std::string("layout ") + layouts[i]);
        const QString paper = printed(files[kCharts.size() + i]);
        for (const char* label : labels)
            EXPECT_EQ(paper.count(QLatin1String(label)), sources.count(QLatin1String(label))) << label;
    }
}
