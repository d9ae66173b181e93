/*
 * Tests saving, reading back, listing and deleting composition work against an in-memory database
 * that holds the schema, two QuesMaster rows and one CodeQuesType row. Each test builds a
 * WorkSnapshot with snapshotOf and saves it through save() at the fixed time kWhen, using the
 * context's random generator. It then checks row counts per table through count and rowsPerTable,
 * or reads the work back through SavedWorkReader. Failure tests add triggers that abort partway
 * through a save or delete, to check that the tables end as they were before the call.
 */
#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "records/RecordStatements.h"
#include "records/SavedWorkReader.h"
#include "records/WorkKey.h"
#include "records/WorkStore.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <map>

using WorkSteps::Page;

namespace {

// The one save time used by most tests; it reads back as SAVE_DATE "20240305", SAVE_TIME "142501"
// and the key prefix "20240305-142501-".
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 25, 1));

// Builds one grid row of `count` cells named prefix plus index, e.g. cells("a", 3) gives a0, a1,
// a2; callers pick counts matching each grid's width (33 type grid, 5 weights, 16 paper type).
QStringList cells(const QString& prefix, int count)
{
    QStringList row;
    for (int i = 0; i < count; ++i)
        row << prefix + QString::number(i);
    return row;
}

/// A save of `page` in `mode` with something in every part, as the pages would give it; values hold apostrophes
/// and quotes, which are stored as they are.
WorkSnapshot snapshotOf(Page page, const QString& mode)
{
    WorkSnapshot s;
    // The result is dereferenced directly, so each page and mode pair passed here must give a
    // step.
    s.step = *WorkSteps::forSave(page, mode);
    // The hand-pick page always saves mode "3", whatever mode is passed.
    s.mode = page == Page::HandPick ? QStringLiteral("3") : mode;
    s.schoGrd = QStringLiteral("1");
    // The range page has no selection yet, so it saves 0; ListingInKeyOrder expects "0" back for a
    // range save.
    s.selectedCount = page == Page::Range ? 0 : 2;
    s.subjectList = QStringLiteral("MA,0301");
    s.sourceList = QStringLiteral("0,9,");
    s.rangeDescription = QStringLiteral("國小數學數學三上、國小數學數學三上 挑戰題's");
    s.lessonRows = { QStringLiteral("030101"), QStringLiteral("030102") };
    s.range = { mode, QString(), QStringLiteral("1"), QStringLiteral("MA"), QStringLiteral("'030101','030102'"),
        QString(), QStringLiteral("'0301','0391'"), true, false };
    s.typeGridRows = { cells(QStringLiteral("a"), 33), cells(QStringLiteral("b'"), 33) };
    s.typeScoreLines = { QStringLiteral("11,Q1,030101,A,01"), QStringLiteral("37,Q2,030102,B,02") };
    // Only modes 2, 4 and 8 carry weights, which is why only those cases expect RecQues02bGrid
    // rows.
    s.withWeights = mode == QLatin1String("2") || mode == QLatin1String("4") || mode == QLatin1String("8");
    s.chapterWeights = { cells(QStringLiteral("第'一課"), 5) };
    s.difficultyWeights = { cells(QStringLiteral("易"), 5), cells(QStringLiteral("中"), 5) };
    s.typeWeights = { cells(QStringLiteral("選擇題"), 5) };
    s.paperTypeRows = { cells(QStringLiteral("p"), 16) };
    // The type/score lines in reverse, so reading them back shows that the saved order is kept
    // rather than re-sorted.
    s.reviewLines = { QStringLiteral("37,Q2,030102,B,02"), QStringLiteral("11,Q1,030101,A,01") };
    // Three filters with an empty middle one; they read back numbered 001 to 003 with the empty
    // value kept.
    s.handPickFilters = { QStringLiteral("11"), QString(), QStringLiteral("030101") };
    // Q3 has no QuesMaster row, so this line's lesson key reads back empty.
    s.handPickLines = { QStringLiteral("11,Q1,030101,A,01"), QStringLiteral("11,Q3,030101,C,01") };
    return s;
}

} // namespace

class WorkStoreTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        CreateSchema(connection);
        // The question type row is at SCHO_GRD 2 while snapshots save grade 1; the read-back test
        // still expects hasMainTypes.
        connection.executeScript(QStringLiteral(
            "INSERT INTO QuesMaster (QUES_NO, CLASS_TERM, LESN_NUM) VALUES ('Q1', '0301', '01'), ('Q2', '0301', '02');"
            "INSERT INTO CodeQuesType (SCHO_GRD, SUBJ_CODE, QUES_TYPE, MAIN_QUES_TYPE) VALUES ('2', 'MA', '11', 'M1');"));
    }

    QString save(const WorkSnapshot& snapshot)
    {
        // Returns the work's UNIQ_KEY; every save shares one time and one random generator unless
        // a test seeds it.
        return WorkStore::SaveComposition(connection, snapshot, kWhen, context().random());
    }

    // With no key this counts every row of the table, otherwise only that work's rows; the table
    // name is formatted into the SQL and the key is bound.
    int count(const QString& table, const QString& key = QString())
    {
        db::Query query(connection,
            QStringLiteral("SELECT count(*) FROM %1%2").arg(table, key.isEmpty() ? QString() : QStringLiteral(" WHERE UNIQ_KEY = :key")));
        if (!key.isEmpty())
            query.bind(QStringLiteral(":key"), key);
        query.open();
        return int(query.fieldInt64At(0));
    }

    // Leaves out tables with no rows, so a range save maps to just {RecMaster: 1, RecRangeLesson:
    // 2} and maps compare only the tables a work wrote.
    std::map<QString, int> rowsPerTable(const QString& key)
    {
        std::map<QString, int> rows;
        for (const QString& table : RecordSql::workTables()) {
            if (const int n = count(table, key))
                rows[table] = n;
        }
        return rows;
    }

    // Each fixture object opens its own in-memory database, so every test starts from only what
    // SetUp writes.
    db::Connection connection { QStringLiteral(":memory:") };
};

TEST_F(WorkStoreTest, RowsWrittenPerPageAndMode)
{
    struct Case
    {
        Page page;
        const char* mode;
        std::map<QString, int> rows;
    };
    // One master row and one row per lesson in lessonRows (two).
    const std::map<QString, int> range = { { "RecMaster", 1 }, { "RecRangeLesson", 2 } };
    // Copies the base map and sets each extra entry, replacing an existing count, e.g.
    // RecPaperTemp4 2 becomes 4.
    auto with = [](std::map<QString, int> rows, std::initializer_list<std::pair<const QString, int>> more) {
        for (const auto& [table, n] : more)
            rows[table] = n;
        return rows;
    };
    // Variables 7, type grid 2 rows, list "2" 2 lines, weights 1 + 2 + 1 rows.
    const auto typeScore = with(range, { { "RecVariable", 7 }, { "RecQUES031Grid", 2 }, { "RecPaperTemp4", 2 } });
    // Four weight rows: one chapter, two difficulty and one type row.
    const auto weighted = with(typeScore, { { "RecQues02bGrid", 4 } });
    const Case cases[] = {
        { Page::Range, "1", range },
        { Page::Range, "2", range },
        { Page::Range, "3", range },
        { Page::Range, "4", range },
        { Page::Range, "8", range },
        { Page::TypeScore, "2", weighted },
        { Page::TypeScore, "4", weighted },
        { Page::TypeScore, "8", weighted },
        // Manual composition: no weights; the hand-pick page's three filters and its list "4" as well.
        { Page::TypeScore, "3", with(typeScore, { { "RecQUES041AQuesType", 3 }, { "RecPaperTemp4", 4 } }) },
        { Page::HandPick, "3", with(typeScore, { { "RecQUES041AQuesType", 3 }, { "RecPaperTemp4", 4 } }) },
        // The review page: the paper type table's row and its list "3".
        { Page::Review, "2", with(weighted, { { "RecQUES041AQuesType", 1 }, { "RecPaperTemp4", 4 } }) },
        { Page::Review, "4", with(weighted, { { "RecQUES041AQuesType", 1 }, { "RecPaperTemp4", 4 } }) },
        { Page::Review, "8", with(weighted, { { "RecQUES041AQuesType", 1 }, { "RecPaperTemp4", 4 } }) },
    };
    // Each case saves a new work under its own key, so counts are per work and never accumulate.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.page)) + " mode " + c.mode);
        const QString key = save(snapshotOf(c.page, QString::fromLatin1(c.mode)));
        EXPECT_EQ(rowsPerTable(key), c.rows);
    }
}

TEST_F(WorkStoreTest, SavedWorkReadsBackAsItWasSaved)
{
    // A review-page save in mode 2 has something in every part the reader checks.
    const WorkSnapshot saved = snapshotOf(Page::Review, QStringLiteral("2"));
    const QString key = save(saved);
    SavedWorkReader reader(connection, key);

    const auto master = reader.master();
    ASSERT_TRUE(master);
    EXPECT_EQ(master->method, QStringLiteral("電腦命題"));
    EXPECT_EQ(master->lastStep, QStringLiteral("預覽題目"));
    EXPECT_EQ(master->subjectList, saved.subjectList);
    EXPECT_EQ(master->sourceList, saved.sourceList);
    // The subject's types have a main type at another level: that counts.
    EXPECT_TRUE(master->hasMainTypes);

    db::Query row(connection, QStringLiteral("SELECT * FROM RecMaster WHERE UNIQ_KEY = :key"));
    row.bind(QStringLiteral(":key"), key);
    row.open();
    // The saved date and time are kWhen formatted as digits only.
    EXPECT_EQ(row.fieldString(QStringLiteral("SAVE_DATE")), QStringLiteral("20240305"));
    EXPECT_EQ(row.fieldString(QStringLiteral("SAVE_TIME")), QStringLiteral("142501"));
    EXPECT_EQ(row.fieldString(QStringLiteral("SCHO_GRD")), QStringLiteral("1"));
    EXPECT_EQ(row.fieldInt(QStringLiteral("SEL_QUES_CNT")), 2);
    EXPECT_EQ(row.fieldString(QStringLiteral("CLASS_TERM_DESC")), saved.rangeDescription);

    EXPECT_EQ(reader.lessons().value_or(QStringList()), saved.lessonRows);
    RangeBlock range;
    EXPECT_TRUE(reader.variables(range));
    RangeBlock expected = saved.range;
    // The compose mode is not read back from the variables, so it comes back empty; every other
    // field, quoted lists included, must match.
    expected.ComposeMode.clear();
    EXPECT_EQ(range, expected);
    EXPECT_EQ(reader.typeGridRows().value_or(QList<QStringList>()), saved.typeGridRows);
    EXPECT_EQ(reader.weightRows(QLatin1Char('1')).value_or(QList<QStringList>()), saved.chapterWeights);
    EXPECT_EQ(reader.weightRows(QLatin1Char('2')).value_or(QList<QStringList>()), saved.difficultyWeights);
    EXPECT_EQ(reader.paperTypeRows().value_or(QList<QStringList>()), saved.paperTypeRows);
    // Lines come back in their order with the lesson key the bank holds now.
    EXPECT_EQ(reader.selectionLines(QLatin1Char('2')).value_or(QStringList()), saved.typeScoreLines);
    EXPECT_EQ(reader.selectionLines(QLatin1Char('3')).value_or(QStringList()), saved.reviewLines);
    // Reading back a complete work shows no message.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(WorkStoreTest, HandPickFiltersAndAQuestionGoneFromTheBank)
{
    const QString key = save(snapshotOf(Page::HandPick, QStringLiteral("3")));
    SavedWorkReader reader(connection, key);
    EXPECT_EQ(reader.filters().value_or(QList<QPair<QString, QString>>()),
        (QList<QPair<QString, QString>> { { "001", "11" }, { "002", "" }, { "003", "030101" } }));
    // Q3 is in no QuesMaster row: its line keeps an empty lesson key.
    EXPECT_EQ(reader.selectionLines(QLatin1Char('4')).value_or(QStringList()),
        (QStringList { "11,Q1,030101,A,01", "11,Q3,,C,01" }));
}

TEST_F(WorkStoreTest, TwoSavesInOneSecondGetTwoKeys)
{
    // The same random numbers twice, as a generator seeded from the clock gives within one second.
    context().random().seed(7);
    // Both saves use the same time and the same random draws, yet the keys must still differ while
    // sharing the date-time prefix.
    const QString first = save(snapshotOf(Page::Range, QStringLiteral("2")));
    context().random().seed(7);
    const QString second = save(snapshotOf(Page::Range, QStringLiteral("2")));
    EXPECT_NE(first, second);
    EXPECT_EQ(first.left(16), QStringLiteral("20240305-142501-"));
    EXPECT_EQ(second.left(16), QStringLiteral("20240305-142501-"));
    // Both master rows exist, and each work keeps its own two lesson rows.
    EXPECT_EQ(count(QStringLiteral("RecMaster")), 2);
    EXPECT_EQ(count(QStringLiteral("RecRangeLesson"), first), 2);
    EXPECT_EQ(count(QStringLiteral("RecRangeLesson"), second), 2);
}

TEST_F(WorkStoreTest, SaveFailingMidwayLeavesNothing)
{
    // Saved before the trigger exists; it must survive the failed save unchanged.
    const QString kept = save(snapshotOf(Page::Range, QStringLiteral("2")));
    // The selection list rows are written after the master row, the lessons, the variables and the type grid.
    connection.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RecPaperTemp4 "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // This save writes its master, lesson, variable and grid rows before reaching RecPaperTemp4,
    // where the trigger aborts it.
    try {
        save(snapshotOf(Page::TypeScore, QStringLiteral("2")));
        ADD_FAILURE() << "the save went through";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("disk full"));
    }
    for (const QString& table : RecordSql::workTables()) {
        SCOPED_TRACE(table.toStdString());
        // Totals across all keys: only the first save's master and two lesson rows remain, so the
        // rows the failed save wrote first were undone.
        EXPECT_EQ(count(table), table == QLatin1String("RecMaster") ? 1 : table == QLatin1String("RecRangeLesson") ? 2 : 0);
    }
    EXPECT_EQ(count(QStringLiteral("RecMaster"), kept), 1);
    // The connection is usable again: the next save goes through.
    connection.executeScript(QStringLiteral("DROP TRIGGER refuse"));
    // A range save writes two tables, so the connection takes a whole save after the failure.
    EXPECT_EQ(rowsPerTable(save(snapshotOf(Page::Range, QStringLiteral("4")))).size(), 2u);
}

TEST_F(WorkStoreTest, DeleteRemovesEveryRowOfTheWorkAndNothingElse)
{
    const QString gone = save(snapshotOf(Page::HandPick, QStringLiteral("3")));
    const QString kept = save(snapshotOf(Page::Review, QStringLiteral("2")));
    // The saves here write no rows to these tables, so rows are added by hand for both works to
    // check that the delete clears them as well.
    for (const char* table : { "RecPaperTemp1", "RecQUES050Score", "RecQUES050Ques", "RecRangeTopic", "RecRangeSubject",
             "RecRangeSource" }) {
        // Prepared once and re-bound for each key.
        db::Query insert(connection, QStringLiteral("INSERT INTO %1 (UNIQ_KEY) VALUES (:key)").arg(QLatin1String(table)));
        for (const QString& key : { gone, kept }) {
            insert.bind(QStringLiteral(":key"), key);
            insert.execSql();
        }
    }
    const std::map<QString, int> keptRows = rowsPerTable(kept);

    WorkStore::DeleteWork(connection, gone);
    EXPECT_TRUE(rowsPerTable(gone).empty());
    EXPECT_EQ(rowsPerTable(kept), keptRows);
    // The review-mode-2 save fills seven tables and the hand-inserted rows add six, giving 13.
    EXPECT_EQ(keptRows.size(), 13u);
}

TEST_F(WorkStoreTest, DeleteFailingMidwayDeletesNothing)
{
    const QString key = save(snapshotOf(Page::TypeScore, QStringLiteral("2")));
    const std::map<QString, int> before = rowsPerTable(key);
    connection.executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON RecRangeLesson "
                                            "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // The trigger aborts the delete at RecRangeLesson; every row of the work must still be there
    // afterwards, so deletion is all-or-nothing.
    EXPECT_THROW(WorkStore::DeleteWork(connection, key), db::DbError);
    EXPECT_EQ(rowsPerTable(key), before);
}

TEST_F(WorkStoreTest, ListingInKeyOrder)
{
    auto at = [this](const QDateTime& when, Page page, const char* mode) {
        return WorkStore::SaveComposition(connection, snapshotOf(page, QString::fromLatin1(mode)), when, context().random());
    };
    // The later work is saved first, so the expected order comes from the date-time key rather
    // than from insertion order.
    const QString later = at(kWhen.addDays(1), Page::TypeScore, "8");
    const QString earlier = at(kWhen, Page::Range, "4");
    const std::vector<WorkStore::WorkListing> works = WorkStore::ListWorks(connection);
    ASSERT_EQ(works.size(), 2u);
    EXPECT_EQ(works[0].key, earlier);
    EXPECT_EQ(works[0].saveDate, QStringLiteral("20240305"));
    EXPECT_EQ(works[0].method, QStringLiteral("主題命題"));
    EXPECT_EQ(works[0].lastStep, QStringLiteral("科目/範圍"));
    // Counts come back as text; a range save has no selection yet.
    EXPECT_EQ(works[0].selectedCount, QStringLiteral("0"));
    EXPECT_EQ(works[1].key, later);
    EXPECT_EQ(works[1].method, QStringLiteral("手機閱卷"));
    EXPECT_EQ(works[1].selectedCount, QStringLiteral("2"));
    // The description does not depend on page or mode, so a fresh snapshot gives the expected
    // text.
    EXPECT_EQ(works[1].description, snapshotOf(Page::Range, "8").rangeDescription);
}
