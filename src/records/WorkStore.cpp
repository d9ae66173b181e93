/*
 * Writes, deletes and lists saved works through one reused db::Query whose statement is replaced
 * with setSql before each group of rows. A save is two calls inside one transaction: NewWorkKey
 * inserts the master row holding only the new key, then SaveWork adds the lesson rows, completes
 * that master row and writes the further groups the saved step calls for. Any statement that
 * throws leaves the transaction uncommitted.
 */
#include "records/WorkStore.h"

#include "common/WorkRange.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "records/RecordStatements.h"
#include "records/WorkKey.h"

namespace WorkStore {
namespace {

// Cell parameters carry two digits: column 5 binds ":c05", column 32 ":c32".
QString cellName(int col) { return QStringLiteral(":c%1").arg(col, 2, 10, QLatin1Char('0')); }

/// Binds `count` cells of a grid row; a row shorter than the grid gives empty cells.
void bindCells(db::Query& query, const QStringList& cells, int count)
{
    // cells.value() gives an empty string past the end of a row; cells beyond count are not bound.
    for (int col = 0; col < count; ++col)
        query.bind(cellName(col), cells.value(col));
}

// The statement is set here, so a caller writing other rows after insertList must set its own
// again. The callers pass digit 2 for the type/score lines, 3 for the review lines and 4 for the
// hand-pick lines.
void insertList(db::Query& query, const QString& key, QChar digit, const QStringList& lines)
{
    query.setSql(RecordSql::insertListRow());
    for (const WorkRange::ListRow& row : WorkRange::listRows(digit, lines)) {
        query.bind(QStringLiteral(":key"), key);
        query.bind(QStringLiteral(":type_seq"), row.typeSeq);
        query.bind(QStringLiteral(":ques_no"), row.quesNo);
        query.bind(QStringLiteral(":difc_code"), row.difficulty);
        query.bind(QStringLiteral(":ques_type"), row.type);
        query.bind(QStringLiteral(":ans_num"), row.answers);
        query.execSql();
    }
}

// Data types 1, 2 and 3 carry the chapter, difficulty and type weights as SaveWork passes them;
// rows are numbered from 1 and keep five cells each.
void insertWeights(db::Query& query, const QString& key, const QString& dataType, const QList<QStringList>& rows)
{
    query.setSql(RecordSql::insertWeightRow());
    for (int i = 0; i < rows.size(); ++i) {
        query.bind(QStringLiteral(":key"), key);
        query.bind(QStringLiteral(":data_type"), dataType);
        query.bind(QStringLiteral(":row"), i + 1);
        bindCells(query, rows[i], 5);
        query.execSql();
    }
}

} // namespace

void SaveWork(db::Connection& connection, const WorkSnapshot& snapshot, const QString& key, const QDateTime& when)
{
    db::Query query(connection);
    const int step = snapshot.step.step;

    // Lesson rows are written for every step, one per ticked lesson or topic.
    query.setSql(RecordSql::insertLesson());
    for (const QString& lesson : snapshot.lessonRows) {
        query.bind(QStringLiteral(":key"), key);
        query.bind(QStringLiteral(":lesson"), lesson);
        query.execSql();
    }

    // The master row already exists from NewWorkKey; this fills its columns and finds it by :key.
    query.setSql(RecordSql::completeMaster());
    query.bind(QStringLiteral(":scho_grd"), snapshot.schoGrd);
    // One timestamp gives both columns, as yyyyMMdd and HHmmss, the same second FormatWorkKey puts
    // in the key.
    query.bind(QStringLiteral(":save_date"), when.toString(QStringLiteral("yyyyMMdd")));
    query.bind(QStringLiteral(":save_time"), when.toString(QStringLiteral("HHmmss")));
    query.bind(QStringLiteral(":ques_mthd"), snapshot.step.method);
    query.bind(QStringLiteral(":last_step"), snapshot.step.pageText);
    query.bind(QStringLiteral(":sel_ques_cnt"), snapshot.selectedCount);
    query.bind(QStringLiteral(":subj_code"), snapshot.subjectList);
    query.bind(QStringLiteral(":class_term"), snapshot.sourceList);
    query.bind(QStringLiteral(":class_term_desc"), snapshot.rangeDescription);
    query.bind(QStringLiteral(":key"), key);
    query.execSql();

    // Step 6 and above includes 7, 8, 10, 11 and 12, so hand-pick and review saves write these
    // rows too.
    if (step >= 6) {
        const RangeBlock& range = snapshot.range;
        // Seven range members are stored as named rows, the two flags as "Y" or "N".
        const std::pair<const char*, QString> variables[] = {
            { "SCHO_GRD", range.SchoGrd },
            { "SUBJ_CODE", range.SubjCode },
            { "GCLASS_TERM_LESN_NUM", range.LessonList },
            { "TOPIC_LIST", range.TopicList },
            { "CLASS_TERM_LIST", range.ClassTermList },
            { "Have99", range.Have99 ? QStringLiteral("Y") : QStringLiteral("N") },
            { "Only99", range.Only99 ? QStringLiteral("Y") : QStringLiteral("N") },
        };
        query.setSql(RecordSql::insertVariable());
        for (const auto& [name, data] : variables) {
            query.bind(QStringLiteral(":key"), key);
            query.bind(QStringLiteral(":name"), QString::fromLatin1(name));
            query.bind(QStringLiteral(":data"), data);
            query.execSql();
        }

        query.setSql(RecordSql::insertTypeGridRow());
        for (int i = 0; i < snapshot.typeGridRows.size(); ++i) {
            query.bind(QStringLiteral(":key"), key);
            // Type grid rows are numbered as plain text, "1", "2" and so on, unlike the paper type
            // rows below, which are padded to "001"; each row binds 33 cells.
            query.bind(QStringLiteral(":row"), QString::number(i + 1));
            bindCells(query, snapshot.typeGridRows[i], 33);
            query.execSql();
        }
        insertList(query, key, QLatin1Char('2'), snapshot.typeScoreLines);

        // Only snapshots marked withWeights get weight rows; an empty list writes none.
        if (snapshot.withWeights) {
            insertWeights(query, key, QStringLiteral("1"), snapshot.chapterWeights);
            insertWeights(query, key, QStringLiteral("2"), snapshot.difficultyWeights);
            insertWeights(query, key, QStringLiteral("3"), snapshot.typeWeights);
        }
    }

    if (step == 10 || step == 12) {
        query.setSql(RecordSql::insertPaperTypeRow());
        for (int i = 0; i < snapshot.paperTypeRows.size(); ++i) {
            query.bind(QStringLiteral(":key"), key);
            query.bind(QStringLiteral(":row"), QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            bindCells(query, snapshot.paperTypeRows[i], 16);
            query.execSql();
        }
        insertList(query, key, QLatin1Char('3'), snapshot.reviewLines);
    }

    if (step == 7 || step == 11) {
        query.setSql(RecordSql::insertFilterRow());
        for (int i = 0; i < 3; ++i) {
            query.bind(QStringLiteral(":key"), key);
            // Always three filter rows, "001" to "003", with one cell each; a missing filter
            // stores an empty cell.
            query.bind(QStringLiteral(":row"), QStringLiteral("00%1").arg(i + 1));
            query.bind(QStringLiteral(":c00"), snapshot.handPickFilters.value(i));
            query.execSql();
        }
        insertList(query, key, QLatin1Char('4'), snapshot.handPickLines);
    }
}

QString SaveComposition(
    db::Connection& connection, const WorkSnapshot& snapshot, const QDateTime& when, RandomSource& random)
{
    // The transaction wraps the key's master row too, so a failed save leaves neither key nor
    // rows; commit is reached only when nothing threw.
    db::Transaction transaction(connection);
    const QString key = NewWorkKey(connection, when, random);
    SaveWork(connection, snapshot, key, when);
    transaction.commit();
    return key;
}

void DeleteWork(db::Connection& connection, const QString& key)
{
    db::Transaction transaction(connection);
    db::Query query(connection);
    // Tables are deleted in the order workTables() gives, all of them or none.
    for (const QString& table : RecordSql::workTables()) {
        query.setSql(RecordSql::deleteWorkRows(table));
        query.bind(QStringLiteral(":key"), key);
        query.execSql();
    }
    transaction.commit();
}

std::vector<WorkListing> ListWorks(db::Connection& connection)
{
    db::Query query(connection, RecordSql::listWorks());
    query.open();
    std::vector<WorkListing> works;
    for (; !query.eof(); query.next()) {
        // A null SEL_QUES_CNT becomes an empty string rather than whatever fieldString gives for a
        // null.
        works.push_back({ query.fieldString(QStringLiteral("UNIQ_KEY")), query.fieldString(QStringLiteral("SAVE_DATE")),
            query.fieldString(QStringLiteral("QUES_MTHD")), query.fieldString(QStringLiteral("LAST_STEP")),
            query.fieldIsNull(QStringLiteral("SEL_QUES_CNT")) ? QString()
                                                               : query.fieldString(QStringLiteral("SEL_QUES_CNT")),
            query.fieldString(QStringLiteral("CLASS_TERM_DESC")) });
    }
    return works;
}

} // namespace WorkStore
