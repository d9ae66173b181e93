/*
 * Tests the static helpers of SectionHeading that turn type-table rows and question lines into the
 * parts of a section heading: whether a subject counts as English, the heading font, whether a row
 * is skipped, the title, the true/false hint, the score text, the printed counts and the title
 * runs. Each table is a vector whose index 0 holds kTitles, so section rows start at index 1,
 * matching the row argument of scoreText. printedRows lowers counts for questions left off the
 * paper, and its result goes straight back into scoreText.
 */
#include "paper/BuildError.h"
#include "paper/SectionHeading.h"

#include "common/PaperTypeTable.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

/// A type-table row: main type, type, question count, answer count, code, score per question and per answer,
/// main-type code.
QStringList row(const char* mainType, const char* type, const char* count, const char* code,
    const char* perQuestion = "", const char* answers = "0", const char* perAnswer = "", const char* mainCode = "")
{
    // Every cell starts as "0", so columns a case does not name read as zero rather than empty.
    // The score defaults are empty, which scoreText treats as unscored (row 5 of the score test).
    QStringList cells(PaperTypeTable::ColumnCount, QStringLiteral("0"));
    cells[PaperTypeTable::ColMainTypeDesc] = QString::fromUtf8(mainType);
    cells[PaperTypeTable::ColTypeDesc] = QString::fromUtf8(type);
    cells[PaperTypeTable::ColQuesCount] = QString::fromUtf8(count);
    cells[PaperTypeTable::ColAnsCount] = QString::fromUtf8(answers);
    cells[PaperTypeTable::ColTypeCode] = QString::fromUtf8(code);
    cells[PaperTypeTable::ColScorePerQues] = QString::fromUtf8(perQuestion);
    cells[PaperTypeTable::ColScorePerAns] = QString::fromUtf8(perAnswer);
    cells[PaperTypeTable::ColMainTypeCode] = QString::fromUtf8(mainCode);
    return cells;
}

// Header row kept at index 0 of each table, so the section rows the cases address begin at 1.
const QStringList kTitles = row("主題型", "題型", "題目數", "Key");

} // namespace

TEST(SectionHeading, EnglishSubjectsAndTheBopomofoFont)
{
    for (const char* code : { "EN", "ENZ", "ES", "ESS", "EVL", "EAP" })
        EXPECT_TRUE(SectionHeading::isEnglishSubject(QString::fromLatin1(code))) << code;
    // A leading E is not enough ("EFM"), and an empty code is not English.
    for (const char* code : { "EFM", "GGS", "MA", "" })
        EXPECT_FALSE(SectionHeading::isEnglishSubject(QString::fromLatin1(code))) << code;

    const QString bopomofo = QStringLiteral("書法中楷（注音一）");
    // The third comma field decides the font. MA with '1' gets the bopomofo font, MA with '5' and
    // SO with '1' get PMingLiU.
    const QStringList lower = { QStringLiteral("37,1MA0000001,03010101,A,01") }; // fourth character 1
    const QStringList other = { QStringLiteral("37,1MA0000001,03050101,A,01") }; // fourth character 5
    EXPECT_EQ(SectionHeading::headingFont(lower, QStringLiteral("MA")), bopomofo);
    // An earlier line with '5' does not win for CH: the later '1' line still gives the bopomofo
    // font.
    EXPECT_EQ(SectionHeading::headingFont(other + lower, QStringLiteral("CH")), bopomofo);
    EXPECT_EQ(SectionHeading::headingFont(other, QStringLiteral("MA")), u"PMingLiU");
    EXPECT_EQ(SectionHeading::headingFont(lower, QStringLiteral("SO")), u"PMingLiU");
}

TEST(SectionHeading, RowsWithoutCodeOrQuestionsAreSkipped)
{
    // A row is skipped for a question count of "0" or an empty type code. With both present it is
    // kept.
    EXPECT_TRUE(SectionHeading::rowSkipped(row("選擇題", "選擇題", "0", "11")));
    EXPECT_TRUE(SectionHeading::rowSkipped(row("選擇題", "選擇題", "3", "")));
    EXPECT_FALSE(SectionHeading::rowSkipped(row("選擇題", "選擇題", "3", "11")));
}

TEST(SectionHeading, TitleByMainTypeAndSubject)
{
    struct Case
    {
        QStringList row;
        const char* mainTypeDesc;
        bool english;
        const char* title;
    };
    // With a main-type description and main-type code, the title is the main type, or the type
    // itself when english is set. A main type that is only the type's first 12 characters yields
    // the whole type. Without a code the given description still wins, and without a description
    // the title is empty.
    const Case cases[] = {
        { row("語文常識", "選擇題", "2", "11", "", "0", "", "1"), "語文常識", false, "語文常識" },
        { row("語文常識", "選擇題", "2", "11", "", "0", "", "1"), "語文常識", true, "選擇題" },
        { row("選擇題", "選擇題", "2", "11", "", "0", "", "選擇題"), "", false, "選擇題" },
        // A main type written as the type's first 12 characters.
        { row("一二三四五六七八九十甲乙", "一二三四五六七八九十甲乙丙", "2", "11"), "", false, "一二三四五六七八九十甲乙丙" },
        { row("語文常識", "選擇題", "2", "11"), "語文常識", false, "語文常識" }, // no main-type code
        { row("語文常識", "選擇題", "2", "11"), "", false, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionHeading::title(c.row, QString::fromUtf8(c.mainTypeDesc), c.english), QString::fromUtf8(c.title))
            << c.title;
}

TEST(SectionHeading, TrueFalseHintOnlyOnPapersWithACard)
{
    const QString mobile = QStringLiteral("8");
    // A hint needs mode "8" and a second argument of 3 or 4; "1" gives none. "是非" matches as well
    // as "是非題". CH gets full-width digits, MA ASCII ones.
    EXPECT_EQ(SectionHeading::trueFalseHint(mobile, QStringLiteral("3"), QStringLiteral("是非題"), QStringLiteral("MA")),
        u" (正確的答(1)、錯誤的答(2))");
    EXPECT_EQ(SectionHeading::trueFalseHint(mobile, QStringLiteral("4"), QStringLiteral("是非"), QStringLiteral("CH")),
        u" (正確的答(１)、錯誤的答(２))");
    EXPECT_TRUE(SectionHeading::trueFalseHint(mobile, QStringLiteral("1"), QStringLiteral("是非題"), QStringLiteral("MA")).isEmpty());
    EXPECT_TRUE(SectionHeading::trueFalseHint(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("是非題"), QStringLiteral("MA")).isEmpty());
    EXPECT_TRUE(SectionHeading::trueFalseHint(mobile, QStringLiteral("4"), QStringLiteral("選擇題"), QStringLiteral("MA")).isEmpty());
}

TEST(SectionHeading, ScoreTextOverTheWholeSection)
{
    // Rows 1 and 2 share main type 選擇題. From row 1 the total covers both, 5×2 + 3×2 = 16. From row
    // 2 only that row counts, 3×2 = 6. English keeps row 1 alone, 5×2 = 10. Row 4 is scored per
    // answer, 7×1.5 = 10.5. Row 5 has no score, so only "\r" remains.
    const std::vector<QStringList> rows = {
        kTitles,
        row("選擇題", "選擇題", "5", "11", "2"),
        row("選擇題", "圖形選擇題", "3", "12", "2"),
        row("填充題", "填充題", "3", "31", "2.5"),
        row("計算題", "計算題", "2", "41", "", "7", "1.5"),
        row("應用題", "應用題", "4", "51"),
    };
    struct Case
    {
        int r;
        bool numerals;
        bool english;
        const char* text;
        const char* score;
    };
    const Case cases[] = {
        { 1, false, false, "：(每題2分，共16分)\r", "2" }, // both rows of the section
        { 2, false, false, "：(每題2分，共6分)\r", "2" },
        { 1, false, true, "：(每題2分，共10分)\r", "2" }, // English: the row alone
        { 3, false, false, "：(每題2.5分，共7.5分)\r", "2.5" },
        { 3, true, false, "：(每題二．五分，共七．五分)\r", "2.5" },
        { 4, false, false, "：(每個答案1.5分，共10.5分)\r", "1.5" },
        { 4, true, false, "：(每個答案一．五分，共十．五分)\r", "1.5" },
        { 5, false, false, "\r", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SectionHeading::Score score = SectionHeading::scoreText(rows, c.r, c.numerals, c.english);
        EXPECT_EQ(score.text, QString::fromUtf8(c.text));
        // scored is true exactly when an expected score string is non-empty.
        EXPECT_EQ(score.scored, *c.score != 0);
        EXPECT_EQ(score.score, QString::fromUtf8(c.score));
    }

    // A question count or score that is not an ASCII number makes scoreText throw BuildError.
    const std::vector<QStringList> bad = { kTitles, row("選擇題", "選擇題", "五", "11", "2") };
    EXPECT_THROW(SectionHeading::scoreText(bad, 1, false, false), BuildError);
    const std::vector<QStringList> badScore = { kTitles, row("選擇題", "選擇題", "5", "11", "二") };
    EXPECT_THROW(SectionHeading::scoreText(badScore, 1, false, false), BuildError);
}

// The totals of a paper that left questions out count the printed ones: a question less under a score per question,
// its answers less under a score per answer; a count that is not a number is left for scoreText to refuse.
TEST(SectionHeading, PrintedRowsLeaveOutTheQuestionsLeftOut)
{
    // 1MA0000002 is of type 12, so that row drops to 2 questions and the section totals 5×2 + 2×2
    // = 14. 1MA0000003 is of type 41 and carries 03 answers in its last field, so 7 − 3 = 4
    // answers × 1.5 = 6. An empty exclusion set returns the rows unchanged.
    const std::vector<QStringList> rows = {
        kTitles,
        row("選擇題", "選擇題", "5", "11", "2"),
        row("選擇題", "圖形選擇題", "3", "12", "2"),
        row("計算題", "計算題", "2", "41", "", "7", "1.5"),
    };
    const QStringList lines
        = { QStringLiteral("11,1MA0000001,03010101,A,01"), QStringLiteral("12,1MA0000002,03010101,A,01"),
              QStringLiteral("41,1MA0000003,03010101,B,03"), QStringLiteral("41,1MA0000004,03010101,B,04") };
    const std::vector<QStringList> printed
        = SectionHeading::printedRows(rows, lines, { QStringLiteral("1MA0000002"), QStringLiteral("1MA0000003") });
    EXPECT_EQ(SectionHeading::scoreText(printed, 1, false, false).text, u"：(每題2分，共14分)\r");
    EXPECT_EQ(SectionHeading::scoreText(printed, 3, false, false).text, u"：(每個答案1.5分，共6分)\r");
    EXPECT_EQ(SectionHeading::printedRows(rows, lines, {}), rows);

    const std::vector<QStringList> bad = { kTitles, row("選擇題", "選擇題", "五", "11", "2") };
    EXPECT_EQ(
        SectionHeading::printedRows(bad, lines, { QStringLiteral("1MA0000001") })[1][PaperTypeTable::ColQuesCount],
        u"五");
}

TEST(SectionHeading, TitlesBeginningWithYingTakeTheSecondReading)
{
    const QString bopomofo = QStringLiteral("書法中楷（注音一）");
    // Only with the bopomofo font does a leading 應 get a run of its own in the second-reading
    // font. PMingLiU, another first character or an empty title give one run or none.
    const auto runs = SectionHeading::titleRuns(QStringLiteral("應用題"), bopomofo);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, u"書法中楷（破音二）");
    EXPECT_EQ(runs[0].text, u"應");
    EXPECT_EQ(runs[1].font, bopomofo);
    EXPECT_EQ(runs[1].text, u"用題");
    EXPECT_EQ(SectionHeading::titleRuns(QStringLiteral("應用題"), QStringLiteral("PMingLiU")).size(), 1u);
    EXPECT_EQ(SectionHeading::titleRuns(QStringLiteral("填充題"), bopomofo).size(), 1u);
    EXPECT_TRUE(SectionHeading::titleRuns(QString(), bopomofo).empty());
}
