/*
 * Checks the pure logic behind saving and resuming work without showing any page. It covers which
 * save step each page and mode writes, and how a resume maps that step back. It also covers how
 * the range summary, list rows, selection lines and grid refill are built, and the text format of
 * a work key. Finally it covers how paper file names are classified, dated and listed from a
 * directory. Most tests are driven by tables; only the last touches the file system, through a
 * temporary directory.
 */
#include "common/WorkRange.h"
#include "records/PaperFiles.h"
#include "records/WorkKey.h"
#include "records/WorkSteps.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using WorkSteps::Page;

TEST(WorkSteps, SaveStepsOfEveryPageAndMode)
{
    // One row of the table holds the page, the mode text, the method and page text a save records,
    // and the step number; a step of 0 means forSave must return nothing, and the two texts are
    // then unused.
    struct Case
    {
        Page page;
        const char* mode;
        const char* method; // empty: no save
        const char* pageText;
        int step;
    };
    // For example, the range page in mode 3 saves method 手動命題 at step 3, and resuming from that
    // method and page text must give mode 3 and step 3 again.
    const Case cases[] = {
        { Page::Range, "2", "電腦命題", "科目/範圍", 2 },
        { Page::Range, "8", "手機閱卷", "科目/範圍", 2 },
        { Page::Range, "1", "自動出卷", "自動出卷", 1 },
        { Page::Range, "3", "手動命題", "科目/範圍", 3 },
        { Page::Range, "4", "主題命題", "科目/範圍", 4 },
        { Page::Range, "7", "", "", 0 },
        { Page::TypeScore, "2", "電腦命題", "題型/配分", 6 },
        { Page::TypeScore, "8", "手機閱卷", "題型/配分", 6 },
        { Page::TypeScore, "3", "手動命題", "題型/配分", 11 },
        { Page::TypeScore, "4", "主題命題", "題型/配分", 8 },
        { Page::Review, "2", "電腦命題", "預覽題目", 10 },
        { Page::Review, "8", "手機閱卷", "預覽題目", 10 },
        { Page::Review, "4", "主題命題", "預覽題目", 12 },
        { Page::Review, "3", "", "", 0 },
        { Page::HandPick, "", "手動命題", "題目輸入", 7 },
    };
    // The hand-pick row has no mode of its own; its resume is expected to give mode 3, the mode
    // whose range page saves the same method.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.page)) + " mode " + c.mode);
        // The mode is plain ASCII text, while the method and page text hold non-ASCII characters
        // and are read as UTF-8.
        const auto step = WorkSteps::forSave(c.page, QString::fromLatin1(c.mode));
        if (c.step == 0) {
            EXPECT_FALSE(step);
            continue;
        }
        // ASSERT_TRUE leaves the whole test, not just this row, so *step is never read when
        // forSave returns nothing.
        ASSERT_TRUE(step);
        EXPECT_EQ(*step, (WorkSteps::SaveStep { QString::fromUtf8(c.method), QString::fromUtf8(c.pageText), c.step }));
        // Every save resumes where it was made.
        EXPECT_EQ(WorkSteps::forResume(step->method, step->pageText),
            (WorkSteps::ResumeStep { c.page == Page::HandPick ? QStringLiteral("3") : QString::fromLatin1(c.mode), c.step }));
    }
}

TEST(WorkSteps, ResumeRefusesWhatNoSaveWrites)
{
    // An automatic paper resumes on the range page whatever its page text; the others need a page of their mode.
    EXPECT_EQ(WorkSteps::forResume(QStringLiteral("自動出卷"), QStringLiteral("題型/配分")),
        (WorkSteps::ResumeStep { QStringLiteral("1"), 1 }));
    EXPECT_FALSE(WorkSteps::forResume(QString(), QString()));                                  // a key-only row
    // The method differs from a known one only by a trailing space, so matching uses the exact
    // text with no trimming.
    EXPECT_FALSE(WorkSteps::forResume(QStringLiteral("電腦命題 "), QStringLiteral("科目/範圍"))); // unknown method
    EXPECT_FALSE(WorkSteps::forResume(QStringLiteral("電腦命題"), QStringLiteral("題目輸入")));  // no such page
    // In the table, 手動命題 saves only range, type/score and hand-pick steps, so the review page text
    // is refused for it.
    EXPECT_FALSE(WorkSteps::forResume(QStringLiteral("手動命題"), QStringLiteral("預覽題目")));
}

namespace {
// Builds a tree node from UTF-8 texts in the order data, caption, level, ticked; in these tables,
// level 0 rows are subjects or sources and level 1 rows are books.
RangeModel::Node node(const char* data, const char* caption, int level, bool checked)
{
    return { QString::fromUtf8(data), QString::fromUtf8(caption), level, checked };
}
} // namespace

// An expected summary holds the ticked subject and book data joined by commas, then the ticked
// source codes each followed by a comma, then a caption text.
TEST(WorkRange, SummaryOfSubjectsBooksAndSources)
{
    // Only 國語 and its first book are ticked, so every case but the last expects CH,0301 as the
    // subject list.
    const RangeModel::Tree subjects = {
        node("CH", "國語", 0, true),
        node("0301", "國語三上", 1, true),
        node("0302", "國語三下", 1, false),
        node("MA", "數學", 0, false),
        node("0301", "數學三上", 1, false),
    };
    const RangeModel::Tree bankOnly = { node("0", "題庫題目", 0, true), node("5", "習作", 0, false) };
    const RangeModel::Tree twoSources = { node("0", "題庫題目", 0, true), node("5", "習作", 0, true) };
    const RangeModel::Tree workbookOnly = { node("0", "題庫題目", 0, false), node("5", "習作", 0, true) };
    struct Case
    {
        const char* name;
        RangeModel::Tree subjects;
        RangeModel::Tree sources;
        WorkRange::Summary expected;
    };
    // With both sources ticked, the codes read "0,5,", and the caption names the book once per
    // source, joined by 、, with the second source's caption after a space. With an empty source
    // tree, the code text is empty.
    const Case cases[] = {
        { "bank source", subjects, bankOnly, { "CH,0301", "0,", "國小國語國語三上" } },
        { "two sources: the second named", subjects, twoSources, { "CH,0301", "0,5,", "國小國語國語三上、國小國語國語三上 習作" } },
        { "second source alone", subjects, workbookOnly, { "CH,0301", "5,", "國小國語國語三上 習作" } },
        { "no source tree", subjects, {}, { "CH,0301", "", "國小國語基測" } },
        // A book whose data is already in the list (a second subject's book of the same class term) adds nothing.
        { "repeated book", { node("CH", "國語", 0, true), node("0301", "國語三上", 1, true), node("MA", "數學", 0, true),
                               node("0301", "數學三上", 1, true) },
            bankOnly, { "CH,0301,MA,0301", "0,", "國小國語國語三上" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkRange::summarize(c.subjects, c.sources), c.expected);
    }
}

// Each input line is a comma list whose first field is the type code. A row's typeSeq is the list
// character followed by a three-digit group number. That number goes up by one whenever the type
// code differs from the line before: codes 01, 01, 02, 01 give 2001, 2001, 2002, 2003. The third
// field is dropped from the row.
TEST(WorkRange, TypeGroupsCountEveryChangeOfType)
{
    const QStringList lines = { "01,Q1,030101,A,01", "01,Q2,030101,B,02", "02,Q3,030102,C,01", "01,Q4,030101,D,10" };
    const QList<WorkRange::ListRow> rows = WorkRange::listRows(QLatin1Char('2'), lines);
    const QList<WorkRange::ListRow> expected = {
        { "2001", "Q1", "A", "01", "01" },
        { "2001", "Q2", "B", "01", "02" },
        { "2002", "Q3", "C", "02", "01" },
        { "2003", "Q4", "D", "01", "10" },
    };
    EXPECT_EQ(rows, expected);
    // Each list counts on its own.
    EXPECT_EQ(WorkRange::listRows(QLatin1Char('3'), { "01,Q4,030101,D,10" }).value(0).typeSeq, QStringLiteral("3001"));
    // An empty line list gives no rows at all, not one empty row.
    EXPECT_TRUE(WorkRange::listRows(QLatin1Char('4'), {}).isEmpty());
}

TEST(WorkRange, SelectionLineAndGridRefill)
{
    // selectionLine joins five texts with commas and pads the last to two digits, so 1 becomes 01.
    // A wider value such as 105 is left as it is, and an empty third text leaves an empty field.
    EXPECT_EQ(WorkRange::selectionLine("11", "Q1", "030101", "A", "1"), QStringLiteral("11,Q1,030101,A,01"));
    EXPECT_EQ(WorkRange::selectionLine("11", "Q1", "", "B", "105"), QStringLiteral("11,Q1,,B,105"));

    // Rows fill from row 1; a row whose first cell is empty is written over by the next one.
    const QList<QStringList> read = { { "選擇題", "1" }, { "", "x" }, { "是非題", "2" } };
    EXPECT_EQ(WorkRange::refill(read), (QList<QStringList> { { "選擇題", "1" }, { "是非題", "2" } }));
    // With nothing read, refill still returns one empty row. A lone row whose first cell is empty
    // is kept, because no later row writes over it.
    EXPECT_EQ(WorkRange::refill({}), (QList<QStringList> { QStringList() }));
    EXPECT_EQ(WorkRange::refill({ { "", "" } }), (QList<QStringList> { { "", "" } }));
}

TEST(WorkKey, FormatHasTheDateTimeAndThreeGroups)
{
    // The key is the date as eight digits, a dash, the time as six digits, then the three numbers,
    // each padded to three digits and joined by dashes, so 47 becomes 047.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 25, 1));
    EXPECT_EQ(FormatWorkKey(when, 47, 100, 3), QStringLiteral("20240305-142501-047-100-003"));
    // One-digit and two-digit numbers alike give the same 27-character length, since every group
    // is padded.
    EXPECT_EQ(FormatWorkKey(when, 1, 7, 10).size(), 27);
    // Midnight is written 000000, so hours, minutes and seconds are zero-padded too.
    EXPECT_EQ(FormatWorkKey(QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0)), 7, 7, 7),
        QStringLiteral("20251231-000000-007-007-007"));
}

// kindOf removes the paper number from the front and the extension from the end. A .csv file, or a
// name with 試題分析表 after the number, reports the kind CSV.
TEST(PaperFiles, KindAndDateTexts)
{
    const QString paper = QStringLiteral("1CH000001");
    EXPECT_EQ(PaperFiles::kindOf("1CH000001題目卷.docx", paper), QStringLiteral("題目卷"));
    EXPECT_EQ(PaperFiles::kindOf("1CH000001題目卷_1.docx", paper), QStringLiteral("題目卷_1"));
    EXPECT_EQ(PaperFiles::kindOf("1CH000001.csv", paper), QStringLiteral("CSV"));
    EXPECT_EQ(PaperFiles::kindOf("1CH000001試題分析表", paper), QStringLiteral("CSV"));

    // The year is shown 1911 less, followed by month and day separated by slashes. The first four
    // digits of the time text become hh:mm. With no date, only a leading space and the time
    // remain; with neither, the result is a null string.
    EXPECT_EQ(PaperFiles::dateText("20240305", "142501"), QStringLiteral("113/03/05 14:25"));
    EXPECT_EQ(PaperFiles::dateText("20240305", ""), QStringLiteral("113/03/05"));
    EXPECT_EQ(PaperFiles::dateText("", "0907"), QStringLiteral(" 09:07"));
    EXPECT_EQ(PaperFiles::dateText("", ""), QString());
}

TEST(PaperFiles, FilesOfAPaperByNameOnly)
{
    // The files are created empty in a temporary directory that is removed when dir goes out of
    // scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The set holds a lower-case name, a longer number sharing the prefix, another number, a
    // hidden file starting with a dot, and a name holding an asterisk.
    for (const char* name : { "1CH000001題目卷.docx", "1ch000001簡答卷.docx", "1CH0000011題目卷.docx", "1CH000002.csv",
             ".1CH000001hidden", "1CH000001*.docx" }) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The folder matches the name but is left out of the expected list, as is the hidden dot file.
    QDir(dir.path()).mkdir(QStringLiteral("1CH000001folder"));
    // Sorted without regard to case; a longer number that begins with this one is listed too, as a name pattern
    // of the number followed by anything lists it.
    EXPECT_EQ(PaperFiles::filesOf(dir.path(), QStringLiteral("1CH000001")).value_or(QStringList()),
        (QStringList { "1CH000001*.docx", "1CH0000011題目卷.docx", "1ch000001簡答卷.docx", "1CH000001題目卷.docx" }));
    // A number holding a pattern character matches only names that begin with it as text.
    EXPECT_EQ(PaperFiles::filesOf(dir.path(), QStringLiteral("1CH00000?")).value_or(QStringList { "missing" }),
        QStringList());
    // A directory that does not exist gives no result, rather than an empty list.
    EXPECT_FALSE(PaperFiles::filesOf(dir.filePath(QStringLiteral("missing")), QStringLiteral("1CH")));
}
