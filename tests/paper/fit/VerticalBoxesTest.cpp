#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "platform/word/model/DocModel.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// A question of the corpus standing in for one of the paper's choice and true/false questions, with the words a
/// paper prints of it: its stem's own word first.
struct StandIn
{
    const char* file;
    QStringList words;
};

/// Text boxes and groups as teachers' questions hold them: a group of two text boxes and a VML text box (which set the
/// group in a table cell further on where LibreOffice draws its boxes empty in line), a text box holding a table,
/// groups that cannot be taken apart by their boxes' places, groups drawn as one figure (a box with no place, boxes
/// over one another, a box with an arrow), boxes and a group in tables wider than a vertical column, a picture beside
/// a text box in one paragraph, a text box holding a table wider than a column of the two-column papers, and last a
/// plain text box, whose stem closes the one before it.
const std::vector<StandIn>& standIns()
{
    static const std::vector<StandIn> kStandIns = {
        { "placement-group.docx",
            { QStringLiteral("STEMGROUP"), QStringLiteral("GROUPONE"), QStringLiteral("GROUPTWO") } },
        { "vertical-vml-box.docx", { QStringLiteral("VSTEMVML"), QStringLiteral("VMLBOX") } },
        { "vertical-box-table.docx",
            { QStringLiteral("VSTEMBOXTAB"), QStringLiteral("BOXTABHEAD"), QStringLiteral("TBA1"),
                QStringLiteral("TBB1"), QStringLiteral("TBA2"), QStringLiteral("TBB2"),
                QStringLiteral("(1)BOXTABCHOICE") } },
        { "measure-group-unsplit.docx",
            { QStringLiteral("UNSPLITSTEM"), QStringLiteral("LINKA"), QStringLiteral("LINKB"), QStringLiteral("ZEROA"),
                QStringLiteral("ZEROB"), QStringLiteral("(1)UNSPLITCHOICE") } },
        { "measure-group-whole.docx",
            { QStringLiteral("WHOLESTEM"), QStringLiteral("NOOFFA"), QStringLiteral("NOOFFB"), QStringLiteral("OVERA"),
                QStringLiteral("OVERB"), QStringLiteral("SHAPEA"), QStringLiteral("(1)WHOLECHOICE") } },
        { "measure-box-cell.docx",
            { QStringLiteral("CELLSTEM"), QStringLiteral("CELLBOX"), QStringLiteral("CELLNEXT"),
                QStringLiteral("CELLGROUPA"), QStringLiteral("CELLGROUPB"), QStringLiteral("GROUPNEXT"),
                QStringLiteral("(1)CELLCHOICE") } },
        { "measure-picture-beside-box.docx",
            { QStringLiteral("PICSTEM"), QStringLiteral("PICBOX"), QStringLiteral("(1)PICCHOICE") } },
        { "vertical-box-wide-table.docx",
            { QStringLiteral("VSTEMWIDEBOX"), QStringLiteral("WIDEBOXHEAD"), QStringLiteral("KA1"),
                QStringLiteral("KB1"), QStringLiteral("KC1"), QStringLiteral("KD1"), QStringLiteral("KA3"),
                QStringLiteral("KD3"), QStringLiteral("(1)WIDEBOXCHOICE") } },
        { "vertical-drawing-box.docx", { QStringLiteral("VSTEMDML") } },
    };
    return kStandIns;
}

/// Papers of the sample installation whose mathematics choice and true/false questions are stood in for by the
/// corpus' questions holding text boxes and groups.
class VerticalBoxesTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        QStringList files;
        for (const auto& entry : standIns())
            files << QString::fromLatin1(entry.file);
        ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    }
};

using PrintedWords::PlacedWord;

} // namespace

// LibreOffice prints every word of a text box holding a table, of text boxes and a group in tables wider than a
// vertical column, and of groups that cannot be split by their boxes' places, in every layout: each between its
// question's stem and the next question's, over no other word, inside the page and its column.
TEST_F(VerticalBoxesTest, LibreOfficePrintsEveryWordOfTheBoxes)
{
    const QString folder = m_root.filePath(QStringLiteral("cases"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "1", "2", "4", "5" };
    QStringList files;
    for (const char* layout : layouts) {
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        files << folder + QStringLiteral("/layout%1.docx").arg(QString::fromLatin1(layout));
        ASSERT_TRUE(QFile::copy(result.PaperFile, files.back()));
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    for (qsizetype f = 0; f < files.size(); ++f) {
        const QString layout = QString::fromLatin1(layouts[f]);
        SCOPED_TRACE("layout " + layout.toStdString());
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        const bool vertical = layout == u"4" || layout == u"5";
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, vertical,
            layout == u"2" || layout == u"5" };
        for (const PrintedWords::Page& page : pages)
            for (const QString& misprint : PrintedWords::misprints(page))
                ADD_FAILURE() << misprint.toStdString();
        const std::vector<PlacedWord> words = PrintedWords::placed(pages);
        const auto find = [&](const QString& text) { return PrintedWords::findPrinted(words, order, text); };
        const auto before = [&](const PlacedWord& a, const PlacedWord& b) {
            return order.before(a.first, a.second, b.first, b.second);
        };
        for (size_t i = 0; i + 1 < standIns().size(); ++i) {
            SCOPED_TRACE(standIns()[i].file);
            const QStringList& expected = standIns()[i].words;
            const std::optional<PlacedWord> stem = find(expected.front());
            ASSERT_TRUE(stem) << expected.front().toStdString() << " is printed";
            const std::optional<PlacedWord> next = find(standIns()[i + 1].words.front());
            ASSERT_TRUE(next) << standIns()[i + 1].words.front().toStdString() << " is printed";
            for (const QString& text : expected) {
                const std::optional<PlacedWord> w = find(text);
                if (!w) {
                    ADD_FAILURE() << text.toStdString() << " is not printed";
                    continue;
                }
                EXPECT_FALSE(before(*w, *stem)) << text.toStdString() << " before its question's stem";
                EXPECT_TRUE(before(*w, *next)) << text.toStdString() << " before the next question's stem";
                // Inside its column: a word of the second column starts past the column gap.
                const PrintedWords::Word& at = w->second;
                EXPECT_EQ(order.column(PrintedWords::Word { text, at.left, at.top, at.left, at.top }),
                    order.column(PrintedWords::Word { text, at.right, at.bottom, at.right, at.bottom }))
                    << text.toStdString() << " across the column gap";
            }
        }
        // The box holding the wide table fits it: its question's choices follow the table's last row within the
        // empty paragraph and the margins the box keeps after it (in vertical text across the lines, to the left),
        // not columns further on, past an empty frame.
        const std::optional<PlacedWord> lastRow = find(QStringLiteral("KA3"));
        const std::optional<PlacedWord> choices = find(QStringLiteral("(1)WIDEBOXCHOICE"));
        ASSERT_TRUE(lastRow && choices);
        ASSERT_EQ(lastRow->first, choices->first);
        const double after
            = vertical ? lastRow->second.left - choices->second.right : choices->second.top - lastRow->second.bottom;
        const double line = lastRow->second.bottom - lastRow->second.top;
        EXPECT_LT(after, 4 * (vertical ? lastRow->second.right - lastRow->second.left : line))
            << "the choices " << after << " points past the table's last row";
    }
}

// A picture beside a text box in one paragraph keeps its line with the box in every layout, neither turned with a
// vertical page: the picture keeps its size, the box its lines along the page.
TEST_F(VerticalBoxesTest, APictureBesideATextBoxKeepsItsLineAndShape)
{
    for (const char* layout : { "2", "4", "5" }) {
        SCOPED_TRACE(std::string("layout ") + layout);
        const QuestionPaperResult result = buildPaper(layout);
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        int box = -1;
        for (int pos = 0; pos < model.size() && box < 0; ++pos)
            if (const Atom& atom = model.atom(pos);
                atom.kind == AtomKind::Object && atom.xml && atom.xml->innerText().contains(QStringLiteral("PICBOX")))
                box = pos;
        ASSERT_GE(box, 0);
        QStringList vert;
        model.atom(box).xml->forEach([&](const XmlElement& e) {
            if (e.name == u"wps:bodyPr")
                vert << e.attribute(u"vert");
        });
        EXPECT_EQ(vert, QStringList { QStringLiteral("horz") });
        QStringList pictures; // the extents of the pictures of the box's paragraph
        for (int pos = model.paragraphStart(box); pos < model.paragraphEnd(box); ++pos)
            if (const Atom& atom = model.atom(pos); atom.kind == AtomKind::Object && atom.xml && pos != box)
                atom.xml->forEach([&](const XmlElement& e) {
                    if (e.name == u"wp:extent")
                        pictures << e.attribute(u"cx") + QLatin1Char('x') + e.attribute(u"cy");
                });
        EXPECT_EQ(pictures, QStringList { QStringLiteral("914400x457200") });
    }
}

// A text box of Chinese text written far wider than its table cell is narrowed to it and takes the lines its text
// takes there, each Chinese character as wide as it is high: LibreOffice prints every character and both Latin words
// around them, where a box its text overflows prints empty, and one as wide as the page's text across its lines prints
// off the page in two vertical columns and drops the question after it.
TEST_F(VerticalBoxesTest, LibreOfficePrintsTheChineseTextOfANarrowedBoxWhole)
{
    ASSERT_GT(m_standing.size(), qsizetype(standIns().size()));
    ASSERT_NO_FATAL_FAILURE(standIn(m_chosen, m_standing[qsizetype(standIns().size())],
        QStringLiteral("docx-corpus/measure-box-chinese-cell.docx")));
    const QString folder = m_root.filePath(QStringLiteral("chinese"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const char* const layouts[] = { "1", "2", "4", "5" };
    QStringList files;
    for (const char* layout : layouts)
        files << paperCopy(layout, folder, true);
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("chinese-pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    const QString fish = QStringLiteral("鯨鯊鯉鰻鱸鱒鮭鱈鯛鰈鱘鯰鱔鰍鯽鯿鰱鱅鯧鯖鰹鱧");
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(std::string("layout ") + layouts[f]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        QStringList printed;
        for (const PrintedWords::Page& page : pages) {
            EXPECT_TRUE(PrintedWords::offPage(page).isEmpty());
            for (const PrintedWords::Word& w : page.words)
                printed << w.text;
        }
        for (const char* word : { "CHNSTEM", "CHNBOXA", "CHNBOXZ", "CHNNEXT", "(1)CHNCHOICE" })
            EXPECT_TRUE(PrintedWords::printedInPieces(printed, QString::fromLatin1(word))) << word;
        const QString all = printed.join(QString());
        for (const QChar c : fish)
            EXPECT_TRUE(all.contains(c)) << QString(c).toStdString();
    }
}
