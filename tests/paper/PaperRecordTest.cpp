/*
 * Tests PaperRecord against a fresh in-memory database with the real schema. Covered are numbering
 * by grade-and-subject prefix, the row a recorded paper leaves, behaviour when the insert fails,
 * range names built from subject and source trees, and practice codes derived from a time.
 * recorded seeds bare paper numbers. rows reads back only named rows, so seeded numbers never
 * appear among them. Message checks go through the messages recorder inherited from TestContext.
 */
#include "support/TestContext.h"

#include "common/Database.h"
#include "paper/PaperRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace {

using PaperRecord::nextPaperNumber;

class PaperRecordTest : public TestContext
{
protected:
    // ":memory:" with Missing::Create lets open make a new empty database for each test.
    // CreateSchema must run before any test inserts.
    void SetUp() override
    {
        TestContext::SetUp();
        db.setDatabasePath(QStringLiteral(":memory:"));
        db.setMissing(db::Connection::Missing::Create);
        db.open();
        CreateSchema(db);
    }

    // Inserts bare numbers so the next-number logic has existing rows to count from. These rows
    // set no name, so rows() leaves them out: in SQL a NULL name fails pper_name <> '' just as an
    // empty one does.
    void recorded(const QStringList& numbers)
    {
        for (const QString& no : numbers) {
            db::Query insert(db, QStringLiteral("Insert Into PaperMaster (pper_no) Values (:no)"));
            insert.bind(QStringLiteral(":no"), no);
            insert.execSql();
        }
    }

    // Joins every column with | into one string per row, ordered by number, so a single list
    // comparison checks all fields.
    QStringList rows()
    {
        QStringList all;
        db::Query q(db,
            QStringLiteral(
                "Select pper_no || '|' || pper_name || '|' || pper_date || '|' || subj_code || '|' || scho_grd"
                " || '|' || CLASS_TERM_ST || '|' || CLASS_TERM_END || '|' || ENTRY_DATE || '|' || ENTRY_TIME"
                " From PaperMaster Where pper_name <> '' Order By pper_no"));
        for (q.open(); !q.eof(); q.next())
            all << q.fieldStringAt(0);
        return all;
    }

    db::Connection db;
};

// The next number of a level and subject counts only numbers of exactly that prefix and six digits.
TEST_F(PaperRecordTest, NextNumbers)
{
    // The seeds mix real matches with traps: a longer code sharing MA's letters, seven digits, a
    // letter among the digits, and other grades. Only 1MA000011 and 1MA000009 are 1MA plus six
    // digits, so the next number is 12, not 10 (the next after 1MA000009).
    recorded({ QStringLiteral("1MA000011"), QStringLiteral("1MA000009"), QStringLiteral("1MAT000050"),
        QStringLiteral("1MA0000999"), QStringLiteral("1MA00002X"), QStringLiteral("1ENG000020"),
        QStringLiteral("1EVL000009"), QStringLiteral("2MA000100") });
    struct Case
    {
        const char* grd;
        const char* subj;
        const char16_t* next;
    };
    // Each case records a paper under a different prefix, so the inserts of earlier cases never
    // shift the numbers expected by later ones.
    const Case cases[] = {
        { "1", "MA", u"1MA000012" }, // after 1MA000011, whatever longer or damaged numbers exist
        { "1", "EN", u"1EN000001" }, // a longer code with the same letters does not count
        { "1", "ENG", u"1ENG000021" }, // three-letter codes
        { "1", "EVL", u"1EVL000010" }, { "2", "MA", u"2MA000101" },
        { "1", "CH", u"1CH000001" }, // the first paper of a subject
    };
    for (const Case& c : cases) {
        PaperRecord::Paper paper;
        paper.schoGrd = QString::fromLatin1(c.grd);
        paper.subjCode = QString::fromLatin1(c.subj);
        paper.name = QStringLiteral("卷");
        paper.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        EXPECT_EQ(PaperRecord::recordPaper(db, paper), QString::fromUtf16(c.next)) << c.subj;
    }
    // The six digits overflow into a seventh rather than wrapping to zero. This is checked
    // directly, without the database.
    EXPECT_EQ(nextPaperNumber(QStringLiteral("1MA"), QStringLiteral("1MA999999")), u"1MA1000000");
}

// The row keeps every value as given, a quote included, with the date and time of the record.
TEST_F(PaperRecordTest, RowOfAPaper)
{
    PaperRecord::Paper paper;
    paper.schoGrd = QStringLiteral("1");
    paper.subjCode = QStringLiteral("MA");
    paper.name = QStringLiteral("王's 期中考 Ａ卷");
    paper.range = { QStringLiteral(",(0301),(0302)"), QStringLiteral("數學,三上,三下") };
    paper.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    ASSERT_EQ(PaperRecord::recordPaper(db, paper), u"1MA000001");
    ASSERT_EQ(PaperRecord::recordPaper(db, paper), u"1MA000002");
    // Field order: number, name, paper date, subject, grade, the two range strings, entry date and
    // entry time. The time 2024-03-05 14:07:09 yields 20240305 and 140709, and the second record
    // only moves the number on.
    EXPECT_EQ(rows(),
        (QStringList {
            QStringLiteral("1MA000001|王's 期中考 Ａ卷|20240305|MA|1|,(0301),(0302)|數學,三上,三下|20240305|140709"),
            QStringLiteral(
                "1MA000002|王's 期中考 Ａ卷|20240305|MA|1|,(0301),(0302)|數學,三上,三下|20240305|140709") }));

    // A failing write records nothing and says so.
    db.executeScript(QStringLiteral("Create Trigger refuse Before Insert On PaperMaster Begin"
                                    " Select raise(abort, 'disk full'); End;"));
    // The trigger aborts every insert into PaperMaster. recordPaper must then report failure, show
    // exactly one message, and leave the row count at 2.
    EXPECT_FALSE(PaperRecord::recordPaper(db, paper));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, u"資料處理失敗");
    EXPECT_EQ(messages.shown[0].flags, 16);
    EXPECT_EQ(rows().size(), 2);
}

TEST(PaperRecord, RangeNames)
{
    using RangeModel::Node;
    // Rows give code, name, level and a flag. Entries with a false flag (0302, and source 5 below)
    // must not show up in either result.
    const RangeModel::Tree subjects = {
        { QString(), QStringLiteral("數學"), 0, true },
        { QStringLiteral("0301"), QStringLiteral("三上"), 1, true },
        { QStringLiteral("0302"), QStringLiteral("三下"), 1, false },
        { QStringLiteral("0401"), QStringLiteral("四上"), 1, true },
    };
    const RangeModel::Tree sources = { { QStringLiteral("0"), QStringLiteral("題庫"), 0, true },
        { QStringLiteral("5"), QStringLiteral("習作"), 0, false },
        { QStringLiteral("9"), QStringLiteral("挑戰"), 0, true },
        { QStringLiteral("#"), QStringLiteral("共同"), 0, true } };
    const PaperRecord::RangeNames names = PaperRecord::rangeNames(subjects, sources);
    // With three selected sources, each selected term contributes three entries: 0301 appears as
    // (0301),(0391),(0301). Without sources, each selected term appears once.
    EXPECT_EQ(names.classTerms, u",(0301),(0391),(0301),(0401),(0491),(0401)");
    EXPECT_EQ(names.bookNames, u"數學,三上,四上");
    const PaperRecord::RangeNames noSources = PaperRecord::rangeNames(subjects, {});
    EXPECT_EQ(noSources.classTerms, u",(0301),(0401)");
}

TEST(PaperRecord, PracticeCode)
{
    // Digits 0 to 9, then letters from A, so 35 is Z, giving one character for each value below
    // 36.
    const std::pair<int, const char16_t*> chars[] = { { 0, u"0" }, { 9, u"9" }, { 10, u"A" }, { 35, u"Z" } };
    for (const auto& [n, c] : chars)
        EXPECT_EQ(PaperRecord::codeChar(n), QString::fromUtf16(c));
    struct Case
    {
        QDateTime time;
        const char16_t* code;
    };
    // After MA come month, day and hour, one codeChar each: 3, 5, E for March 5 at 14h, and 1, 1,
    // 0 for New Year at midnight. In the odd year the month is shifted by 12, so December gives O
    // (24). The day 31 gives V and the hour 23 gives N.
    const Case cases[] = {
        { QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), u"MA35E1AD" },
        { QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), u"MAOVNE0F" }, // odd year: month 12 + 12
        { QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)), u"MA110005" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaperRecord::practiceCode(QStringLiteral("MA"), c.time), QString::fromUtf16(c.code));
}

} // namespace
