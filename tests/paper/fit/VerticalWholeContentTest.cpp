#include "paper/PaperFixture.h"
#include "paper/PaperReader.h"
#include "paper/PrintedWords.h"

#include "common/NarrowTables.h"
#include "paper/PaperPreamble.h"
#include "paper/fit/ColumnFit.h"
#include "support/LibreOffice.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A question of the corpus standing in for one of the paper's choice questions, with the words a paper prints of
/// it: its stem's own word first, its choice's last; and the characters of its Chinese text that print between them,
/// in whatever order a cell or box breaks its lines.
struct WholeStandIn
{
    const char* file;
    QStringList words;
    QString characters;
};

/// The words of a table of `rows` rows whose cells print `prefix`, their column's letter and their row's number.
QStringList cellWords(const char* prefix, QLatin1StringView columns, int rows)
{
    QStringList words;
    for (int row = 1; row <= rows; ++row)
        for (const QChar column : QString(columns))
            words << QLatin1String(prefix) + column + QString::number(row);
    return words;
}

/// Tables nested in a cell in percent and floating, a thesis cover whose rows may not split (each label, its colon
/// and its value, and the date under it), a text box whose two lines take a little more room in LibreOffice's faces
/// than Word's, Equation 3.0 objects in lines of an exact height (the words their pictures draw), and a manuscript
/// grid of cells whose text runs down them.
const std::vector<WholeStandIn>& wholeStandIns()
{
    static const std::vector<WholeStandIn> kStandIns = {
        { "vertical-nested-percent.docx",
            QStringList { QStringLiteral("VSTEMNESTPCT"), QStringLiteral("NPTOTAL"), QStringLiteral("NPSIGN") }
                + cellWords("NPL", QLatin1StringView("ABCD"), 4) + cellWords("NPR", QLatin1StringView("ABCD"), 4)
                + QStringList { QStringLiteral("(1)NESTPCTCHOICE") },
            {} },
        { "vertical-nested-floating.docx",
            QStringList { QStringLiteral("VSTEMNESTFLOAT"), QStringLiteral("NFHEAD"), QStringLiteral("NFAFTER"),
                QStringLiteral("NFLAST") }
                + cellWords("NF", QLatin1StringView("AB"), 4) + QStringList { QStringLiteral("(1)NESTFLOATCHOICE") },
            {} },
        { "vertical-cover-table.docx",
            { QStringLiteral("VSTEMCOVER"), QStringLiteral("COVERTITLE"), QStringLiteral("COVERNAME"),
                QStringLiteral("(1)COVERCHOICE") },
            QStringLiteral(
                "姓名：张三学科专业：计算机技术/软件工程研究方向：软件工程与数据挖掘指导教师：李四教授完成日期："
                "二〇二〇年一月二〇二〇年一月") },
        { "vertical-box-short.docx",
            { QStringLiteral("VSTEMBOXSHORT"), QStringLiteral("BOXA"), QStringLiteral("BOXB"),
                QStringLiteral("(1)BOXSHORTCHOICE") },
            QStringLiteral("小明有四十五顆彈珠，送給弟弟十八顆，還剩幾顆？") },
        { "vertical-equation-objects.docx",
            { QStringLiteral("VSTEMEQOBJ"), QStringLiteral("LECONE"), QStringLiteral("LECTWO"),
                QStringLiteral("LECTHREE"), QStringLiteral("LECFOUR"), QStringLiteral("LECNOTE"),
                QStringLiteral("EQONE"), QStringLiteral("EQTWO"), QStringLiteral("EQTHREE"), QStringLiteral("EQFOUR"),
                QStringLiteral("EQFIVE"), QStringLiteral("EQSIX"), QStringLiteral("(1)EQOBJCHOICE") },
            {} },
        { "vertical-manuscript-grid.docx", { QStringLiteral("VSTEMGRID"), QStringLiteral("(1)GRIDREADCHOICE") }, {} },
    };
    return kStandIns;
}

/// The first four Chinese characters of the question `quesNo` of the paper at `paper`: what shows it printed.
QString wholeOpening(const PaperReader& paper, const QString& quesNo)
{
    QString found;
    for (const QChar c : paper.bookmarkText(QStringLiteral("Q") + quesNo)) {
        found = c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF ? found + c : QString();
        if (found.size() == 4)
            return found;
    }
    return {};
}

/// Papers of the sample installation in the vertical layouts whose first mathematics choice questions are stood in
/// for by corpus questions whose tables, boxes and objects are to print whole.
class VerticalWholeContentTest : public StandInPapers
{
protected:
    void SetUp() override
    {
        StandInPapers::SetUp();
        QStringList files;
        for (const WholeStandIn& entry : wholeStandIns())
            files << QString::fromLatin1(entry.file);
        ASSERT_NO_FATAL_FAILURE(standInCorpus(files));
    }
};

} // namespace

// LibreOffice prints every word of tables nested in a cell in percent and floating, of a thesis cover whose rows may
// not split (its column of colons too, and the date under it), of a text box a line short in its faces, of the
// pictures of Equation 3.0 objects in lines of an exact height and of a manuscript grid, in the vertical papers of one
// and two columns: each on a page that prints, inside the page, over no other word, not over the rule between two
// columns; the grid read as it is written, down each column from the right; and every other question of the paper.
TEST_F(VerticalWholeContentTest, LibreOfficePrintsEveryTableBoxAndObjectWhole)
{
    const char* const layouts[] = { "4", "5" };
    const QString folder = m_root.filePath(QStringLiteral("papers"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    std::vector<QStringList> openings; // of the other questions, for each paper
    for (const char* layout : layouts) {
        files << paperCopy(layout, folder, true);
        PaperReader paper(files.back());
        QStringList others;
        for (const QString& quesNo : m_chosen.order)
            if (!m_standing.mid(0, qsizetype(wholeStandIns().size())).contains(quesNo))
                if (const QString words = wholeOpening(paper, quesNo); !words.isEmpty())
                    others << words;
        EXPECT_FALSE(others.isEmpty());
        openings.push_back(others);
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(std::string("layout ") + layouts[f]);
        const QList<PrintedWords::Page> pages = PrintedWords::read(LibreOffice::convertedPath(files[f], out));
        ASSERT_FALSE(pages.isEmpty());
        const PrintedWords::ReadingOrder order { pages.first().width, pages.first().height, true, f == 1 };
        QStringList printed;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            EXPECT_FALSE(pages[p].words.isEmpty()) << "page " << p + 1 << " prints nothing";
            for (const QString& misprint : PrintedWords::misprints(pages[p]))
                ADD_FAILURE() << misprint.toStdString();
            for (const PrintedWords::Word& w : pages[p].words)
                printed << w.text;
        }
        std::vector<PrintedWords::PlacedWord> words = PrintedWords::placed(pages);
        std::stable_sort(words.begin(), words.end(),
            [&order](const auto& a, const auto& b) { return order.before(a.first, a.second, b.first, b.second); });
        QString text;
        for (const PrintedWords::PlacedWord& w : words)
            text += w.second.text;

        for (const WholeStandIn& standIn : wholeStandIns()) {
            SCOPED_TRACE(standIn.file);
            // A word broken over the lines of a narrow cell prints in pieces; one an equation's picture draws, with
            // the rest of its line.
            for (const QString& word : standIn.words)
                EXPECT_TRUE(PrintedWords::printedInPieces(printed, word) || text.contains(word))
                    << word.toStdString() << " is printed";
            const qsizetype from = text.indexOf(standIn.words.front());
            const qsizetype to = text.indexOf(standIn.words.back(), from);
            if (from < 0 || to < 0) {
                ADD_FAILURE() << "the question is not read from its stem to its choice";
                continue;
            }
            const QStringView question = QStringView(text).mid(from, to - from);
            for (const QChar c : standIn.characters)
                EXPECT_GE(question.count(c), standIn.characters.count(c)) << QString(c).toStdString() << " is printed";
            // Latin words are read whole along a line: none runs over the rule between two columns.
            for (const PrintedWords::PlacedWord& w : words)
                if (w.second.text.size() > 2 && order.overRule(w.second)
                    && std::any_of(standIn.words.begin(), standIn.words.end(),
                        [&w](const QString& word) { return word.contains(w.second.text); }))
                    ADD_FAILURE() << w.second.text.toStdString() << " over the columns' rule";
        }
        EXPECT_TRUE(
            text.contains(QStringLiteral("題名サンプル作品山田太郎春の朝、窓を開けると鳥の声が聞こえた。庭の桜も"
                                         "咲き始めていた。夏休みには海へ行き、砂浜で貝殻を拾った。")))
            << "the manuscript grid is read as written";
        for (const QString& question : openings[size_t(f)])
            EXPECT_TRUE(text.contains(question)) << "the question opening " << question.toStdString() << " is printed";
    }
}

// The narrow-cell notice keeps to what is true: a manuscript grid, its cells of one character whose text runs down
// them, is never said too narrow, in any layout's column nor in the narrowest; a table of fifteen columns is, and a
// paper of one column is advised only to change the question, one of two columns to use one as well.
TEST(VerticalWholeNotices, NarrowCellNoticeKeepsToWhatIsTrue)
{
    const QString grid = QStringLiteral(TEST_DATA_DIR "/docx-corpus/vertical-manuscript-grid.docx");
    for (const char* layout : { "1", "2", "4", "5" }) {
        const QString code = QString::fromLatin1(layout);
        const std::optional<QString> notice = NarrowTables::notice(grid, QStringLiteral("1"), grid,
            ColumnFit::columnWidth(QStringLiteral("A4"), code), PaperPreamble::isTwoColumn(code));
        EXPECT_FALSE(notice) << layout << ": " << notice->toStdString();
    }
    EXPECT_FALSE(NarrowTables::notice(grid, QStringLiteral("1"), grid, NarrowTables::kNarrowestColumn, true));

    const QString wide = QStringLiteral(TEST_DATA_DIR "/docx-corpus/fit-fifteen-columns.docx");
    const auto oneColumn = NarrowTables::notice(wide, QStringLiteral("1"), wide, NarrowTables::kNarrowestColumn, false);
    const auto twoColumns = NarrowTables::notice(wide, QStringLiteral("1"), wide, NarrowTables::kNarrowestColumn, true);
    ASSERT_TRUE(oneColumn && twoColumns);
    EXPECT_FALSE(oneColumn->contains(QStringLiteral("改用單欄"))) << oneColumn->toStdString();
    EXPECT_TRUE(twoColumns->contains(QStringLiteral("改用單欄"))) << twoColumns->toStdString();
}
