/*
 * Tests the computing part of the two-way specification table. `accumulate` turns question records
 * and the lesson list into rows of sixteen text cells, one per lesson and type, ending each lesson
 * with a subtotal row and counting records whose lesson is outside the list. `columnTotal` and
 * `totalText` then sum and format the subtotal rows. Separate tests cover the exam-range text, the
 * header's school year, grade and term, and the two number formats. The `scores` helper feeds
 * `accumulate` per-type scores from a map.
 */
#include "paper/reports/TwoWaySpec.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using TwoWaySpec::Lesson;
using TwoWaySpec::Record;

// Builds the per-type score lookup that accumulate asks for. A type missing from the map gets a
// default TypeScore with both scores empty, which scores({}) relies on.
TwoWaySpec::ScoreLookup scores(std::map<QString, TwoWaySpec::TypeScore> table)
{
    return [table](const QString& type) {
        auto it = table.find(type);
        return it == table.end() ? TwoWaySpec::TypeScore {} : it->second;
    };
}

// Turns a row into a QStringList so it can be compared with the list built by expected().
QStringList cells(const TwoWaySpec::Row& row) { return QStringList(row.begin(), row.end()); }

QStringList expected(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

} // namespace

// A paper over two lessons: two types in the first lesson (one of them in two levels), a type scored per
// answer in the second; every lesson ends with its subtotal row.
TEST(TwoWaySpec, RowsSubtotalsAndTotalsOfAPaperOverSeveralLessonsAndLevels)
{
    // Lesson labels drop their leading number and space, and a doubled && shows as a single &.
    const std::vector<Lesson> lessons = {
        { QStringLiteral("1 一、認識數字"), QStringLiteral("03101"), QString() },
        { QStringLiteral("2 二、加法 && 減法"), QStringLiteral("03102"), QString() },
    };
    // Each record gives lesson code, level, type code, questions, answers and type name. Traced:
    // type 11 at level 1 scores 2 × 2 = 4 with count 2 in C and D. Level 3 goes to E and F, and
    // the level-2 type 37 also lands in C and D. The 31 records are scored per answer, so level 6
    // gets 5 × 2.5 = 12.5.
    const std::vector<Record> records = {
        { QStringLiteral("03101"), QStringLiteral("1"), QStringLiteral("11"), 2, 2, QStringLiteral("選擇題") },
        { QStringLiteral("03101"), QStringLiteral("3"), QStringLiteral("11"), 1, 1, QStringLiteral("選擇題") },
        { QStringLiteral("03101"), QStringLiteral("2"), QStringLiteral("37"), 2, 2, QStringLiteral("是非題") },
        { QStringLiteral("03102"), QStringLiteral("6"), QStringLiteral("31"), 2, 5, QStringLiteral("填充題") },
        { QStringLiteral("03102"), QString(), QStringLiteral("31"), 1, 1, QStringLiteral("填充題") },
    };
    const auto table = TwoWaySpec::accumulate(records, lessons,
        scores({ { QStringLiteral("11"), { QStringLiteral("2"), QString() } },
            { QStringLiteral("37"), { QStringLiteral("1.5"), QString() } },
            { QStringLiteral("31"), { QString(), QStringLiteral("2.5") } } }),
        false);
    // Five rows: two type rows and a subtotal for the first lesson, then one type row and a
    // subtotal for the second.
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(cells(table.rows[0]),
        expected({ "一、認識數字", "選擇題", "4", "2", "2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "6", "3" }));
    EXPECT_EQ(cells(table.rows[1]),
        expected({ "", "是非題", "3", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "3", "2" }));
    // The subtotal sums the lesson's rows column by column: 4 + 3 = 7 in C and 2 + 2 = 4 in D.
    EXPECT_EQ(cells(table.rows[2]),
        expected({ "", "小計", "7", "4", "2", "1", "0", "0", "0", "0", "0", "0", "0", "0", "9", "5" }));
    // Scored per answer: the answers are counted; a level outside 1 to 6 goes to K and L, level 6 to M and N.
    EXPECT_EQ(cells(table.rows[3]),
        expected({ "二、加法 & 減法", "填充題", "0", "0", "0", "0", "0", "0", "0", "0", "2.5", "1", "12.5", "5", "15",
            "3" }));
    // Column P counts questions, 2 + 1 = 3, even though N holds the five answers.
    EXPECT_EQ(cells(table.rows[4]),
        expected({ "", "小計", "0", "0", "0", "0", "0", "0", "0", "0", "2.5", "1", "12.5", "5", "15", "3" }));
    // subtotal flags which rows are subtotals. columnTotal sums only those rows, so column O
    // totals 9 + 15 = 24 rather than the sum of all five rows.
    EXPECT_EQ(table.subtotal, (std::vector<bool> { false, false, true, false, true }));
    EXPECT_EQ(table.outOfRange, 0);
    EXPECT_EQ(TwoWaySpec::totalText(TwoWaySpec::columnTotal(table, 14)), QStringLiteral("24"));
    // Column K totals 2.5 from its subtotal row alone, and a column whose subtotals sum to 0 is
    // rendered empty.
    EXPECT_EQ(TwoWaySpec::totalText(TwoWaySpec::columnTotal(table, 10)), QStringLiteral("2.5"));
    EXPECT_EQ(TwoWaySpec::totalText(TwoWaySpec::columnTotal(table, 6)), QString());
}

// A record whose lesson is not in the list is counted into the row being filled instead of being
// dropped. Here the type-37 record adds its 2 to the 1 already in D, giving 3, and the row's type
// becomes 是非題. outOfRange counts that record once.
TEST(TwoWaySpec, LessonsOutsideTheGridAreCountedIntoTheRowBeingFilled)
{
    const std::vector<Lesson> lessons = { { QStringLiteral("1 一、認識數字"), QStringLiteral("03101"), QString() } };
    const std::vector<Record> records = {
        { QStringLiteral("03101"), QStringLiteral("1"), QStringLiteral("11"), 1, 1, QStringLiteral("選擇題") },
        { QStringLiteral("03109"), QStringLiteral("1"), QStringLiteral("37"), 2, 2, QStringLiteral("是非題") },
    };
    const auto table = TwoWaySpec::accumulate(records, lessons, scores({}), false);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.outOfRange, 1);
    EXPECT_EQ(table.rows[0][1], QStringLiteral("是非題"));
    EXPECT_EQ(table.rows[0][3], QStringLiteral("3"));
}

TEST(TwoWaySpec, AnEmptyResultKeepsTheOneStartingRow)
{
    // With no records and no lessons the table still holds a single starting row, with an empty
    // type and every number 0.
    const auto table = TwoWaySpec::accumulate({}, {}, scores({}), false);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][1], QString());
    EXPECT_EQ(table.rows[0][2], QStringLiteral("0"));
}

TEST(TwoWaySpec, AScoreThatIsNoNumberEndsTheReport)
{
    const std::vector<Record> records
        = { { QStringLiteral("03101"), QStringLiteral("1"), QStringLiteral("11"), 1, 1, QStringLiteral("選擇題") } };
    // A score text that is not a number throws ReportError from accumulate.
    EXPECT_THROW(TwoWaySpec::accumulate(
                     records, {}, scores({ { QStringLiteral("11"), { QStringLiteral("兩分"), QString() } } }), false),
        ReportError);
}

TEST(TwoWaySpec, LabelsOfTasaAndLearningMapLessons)
{
    const std::vector<Lesson> lessons = {
        { QStringLiteral("1 -  一、數"), QStringLiteral("03101"), QString() },
        { QStringLiteral("學習地圖一"), QStringLiteral("03102"), QString() },
    };
    const std::vector<Record> records = {
        { QStringLiteral("03101"), QStringLiteral("1"), QStringLiteral("11"), 1, 1, QStringLiteral("選擇題") },
        { QStringLiteral("03102"), QStringLiteral("1"), QStringLiteral("11"), 1, 1, QStringLiteral("選擇題") },
    };
    const auto plain = TwoWaySpec::accumulate(records, lessons, scores({}), false);
    EXPECT_EQ(plain.rows[0][0], QStringLiteral("一、數")); // "-" and the two characters after it dropped
    // rows[2] is the second lesson's first row, since each lesson has a type row and a subtotal. A
    // label without a leading number stays whole.
    EXPECT_EQ(plain.rows[2][0], QStringLiteral("學習地圖一"));
    // With the last argument true, the label is kept exactly as stored.
    const auto tasa = TwoWaySpec::accumulate(records, lessons, scores({}), true);
    EXPECT_EQ(tasa.rows[0][0], QStringLiteral("1 -  一、數"));
}

TEST(TwoWaySpec, ExamRangeTextNamesEachUnitOnce)
{
    const std::vector<Lesson> lessons = {
        { QStringLiteral("1 第一課"), QStringLiteral("03101"), QStringLiteral("第一單元") },
        { QStringLiteral("2 第二課"), QStringLiteral("03102"), QStringLiteral("第一單元") },
        { QStringLiteral("3 第三課"), QStringLiteral("03103"), QStringLiteral("第二單元 && 複習") },
        { QStringLiteral("4 第四課"), QStringLiteral("03104"), QStringLiteral("第一單元") },
        { QStringLiteral("5 統整活動一"), QStringLiteral("03105"), QString() },
        { QStringLiteral("6 第六課"), QStringLiteral("03106"), QString() },
        { QStringLiteral("113年度試題"), QStringLiteral("99071"), QString() },
    };
    // Lessons that share a unit name it once, at its first place, even when another unit comes
    // between them. Lessons without a unit give their label: 6 第六課 loses its number, while 5 統整活動一
    // keeps it.
    EXPECT_EQ(TwoWaySpec::examRangeText(lessons, false),
        QStringLiteral("第一單元、第二單元 & 複習、5 統整活動一、第六課、113年度試題"));
}

TEST(TwoWaySpec, HeaderYearGradeAndTerm)
{
    // The school year turns on August 1: 2025-07-31 gives 113, 2025-08-01 gives 114, and January
    // of the next year stays 114.
    EXPECT_EQ(TwoWaySpec::schoolYear(QDate(2025, 7, 31)), 113);
    EXPECT_EQ(TwoWaySpec::schoolYear(QDate(2025, 8, 1)), 114);
    EXPECT_EQ(TwoWaySpec::schoolYear(QDate(2026, 1, 15)), 114);

    struct Case
    {
        const char* schoGrd;
        const char* subject;
        const char* clasGrd;
        const char* volume;
        const char* grade;
    };
    // For MA the grade follows clasGrd, where 41 gives 四年級 and 99 gives 九年級, and schoGrd 2 turns
    // 21 into 八年級. For EVL, EAP, ENZ and ESZ the same clasGrd 31 gives different grades as the
    // volume changes.
    const Case cases[] = {
        { "1", "MA", "41", "2", "四年級" },
        { "1", "MA", "99", "2", "九年級" },
        { "2", "MA", "21", "1", "八年級" },
        { "2", "MA", "99", "1", "九年級" },
        { "1", "EVL", "31", "3", "四年級" },
        { "1", "EVL", "31", "9", "六年級" },
        { "1", "EAP", "31", "5", "三年級" },
        { "1", "ENZ", "31", "5", "五年級" },
        { "1", "ESZ", "31", "7", "五年級" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoWaySpec::gradeText(QString::fromLatin1(c.schoGrd), QString::fromLatin1(c.subject),
                      QString::fromLatin1(c.clasGrd), QString::fromLatin1(c.volume)),
            QString::fromUtf8(c.grade))
            << c.subject << " " << c.clasGrd;
    // termText turns 41 into 第１學期 and throws ReportError on a one-character code, as gradeText
    // does on a clasGrd that is not a number.
    EXPECT_EQ(TwoWaySpec::termText(QStringLiteral("41")), QStringLiteral("第１學期"));
    EXPECT_THROW(TwoWaySpec::termText(QStringLiteral("4")), ReportError);
    EXPECT_THROW(
        TwoWaySpec::gradeText(QStringLiteral("1"), QStringLiteral("MA"), QStringLiteral("X1"), QString()), ReportError);
    // '0301','0302' gives the last volume 2, and an empty range gives an empty text.
    EXPECT_EQ(TwoWaySpec::lastVolumeOf(QStringLiteral("'0301','0302'")), QStringLiteral("2"));
    EXPECT_EQ(TwoWaySpec::lastVolumeOf(QString()), QString());
}

TEST(TwoWaySpec, NumberTexts)
{
    // totalText writes at most one decimal, with no leading zero, and leaves zero empty. So 12.25
    // becomes 12.3, and 0.04, which rounds to 0, is empty.
    for (const auto& [value, text] : { std::pair { 0.0L, "" }, { 0.5L, ".5" }, { 12.0L, "12" }, { 12.25L, "12.3" },
             { 0.04L, "" }, { 3.14L, "3.1" } })
        EXPECT_EQ(TwoWaySpec::totalText(value), QString::fromLatin1(text)) << double(value);
    // decimalText writes 0 as 0 and shows 0.1 + 0.2 as 0.3.
    for (const auto& [value, text] :
        { std::pair { 0.0L, "0" }, { 2.5L, "2.5" }, { 12.0L, "12" }, { 0.1L + 0.2L, "0.3" } })
        EXPECT_EQ(TwoWaySpec::decimalText(value), QString::fromLatin1(text)) << double(value);
}
