/*
 * Writes a plan into a new SQLite file: old files are removed, the schema and all rows are written
 * inside one transaction, and the write-ahead log is then folded back so only the database file
 * remains. Insert prepares one statement per table and binds each row to it; writeCodeTables fills
 * the code tables from the plan's content and level, and writeQuestions fills the question tables,
 * pairing plan.numbers with plan.content.questions at the same index. A failed statement throws
 * db::DbError, which write turns into its error message.
 */
#include "BankWriter.h"

#include "BankPlan.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <map>
#include <utility>

namespace {

/// One INSERT statement reused for every row of its table.
class Insert
{
public:
    // Builds the column list and one "?" per column: table CodeEducation with columns SCHO_GRD and
    // SCHO_GRD_DESC gives INSERT INTO CodeEducation (SCHO_GRD,SCHO_GRD_DESC) VALUES (?,?).
    Insert(db::Connection& connection, const QString& table, std::initializer_list<const char*> columns)
        : m_query(connection)
    {
        QStringList names;
        QStringList marks;
        for (const char* column : columns) {
            names << QLatin1String(column);
            marks << QStringLiteral("?");
        }
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        m_query.setSql(m_sql);
    }

    // Values are bound by position, so they must come in the order of the constructor's columns
    // and in the same number; the previous row's bindings are cleared first.
    void row(std::initializer_list<db::DbValue> values)
    {
        m_query.clearBindings();
        for (const db::DbValue& value : values)
            m_query.addBind(value);
        m_query.execSql();
    }

private:
    db::Query m_query;
    QString m_sql;
};

void writeCodeTables(db::Connection& c, const BankPlan& plan)
{
    const QString& g = plan.level;
    const SampleContent& s = plan.content;

    Insert(c, QStringLiteral("CodeEducation"), { "SCHO_GRD", "SCHO_GRD_DESC" }).row({ g, plan.levelDesc });

    Insert subjects(c, QStringLiteral("CodeSubject"), { "SCHO_GRD", "SUBJ_CODE", "SUBJ_DESC", "BOOK_NUM" });
    for (const auto& r : s.subjects)
        subjects.row({ g, r.code, r.desc, r.bookNum });

    Insert books(
        c, QStringLiteral("CodeBookNum"), { "SCHO_GRD", "SUBJ_CODE", "CLASS_TERM", "CLASS_TERM_DESC", "CLAS_GRD" });
    for (const auto& r : s.books)
        books.row({ g, r.subject, r.classTerm, r.desc, r.clasGrd });

    Insert chapters(c, QStringLiteral("CodeChapter"),
        { "SCHO_GRD", "SUBJ_CODE", "CLASS_TERM", "LESN_NUM", "LESN_NAME", "LESN_DESC", "SEQ_NUM" });
    Insert names(c, QStringLiteral("CodeQuesRange"),
        { "SCHO_CODE", "SUBJ_CODE", "CLASS_TERM", "LESN_NUM_0", "LESN_NUM_1", "LESN_NUM_2", "LESN_NAME_0",
            "LESN_NAME_1", "LESN_NAME_2" });
    // SEQ_NUM counts lessons within one book (subject plus class term) and restarts at 1 when the
    // book changes: lessons of MA 1101, MA 1101, MA 1102 get 1, 2, 1. The lessons of a book must
    // be adjacent in s.lessons, or their numbering restarts.
    QString previousBook;
    int seq = 0;
    for (const auto& r : s.lessons) {
        const QString book = r.subject + r.classTerm;
        seq = book == previousBook ? seq + 1 : 1;
        previousBook = book;
        // After the CodeChapter row, a lesson with a chapter name and a four-character LESN_NUM
        // such as "0305" also gets a CodeQuesRange row with unit "03" and lesson "05".
        chapters.row({ g, r.subject, r.classTerm, r.lesnNum, r.name, r.desc, QString::number(seq) });
        // Lessons of the chapter tree carry their unit and lesson names: LESN_NUM is unit + lesson.
        if (!r.chapterName.isEmpty() && r.lesnNum.size() == 4)
            names.row({ g, r.subject, r.classTerm, r.lesnNum.left(2), r.lesnNum.mid(2), QString(), r.chapterName,
                r.name, QString() });
    }

    Insert ranges(
        c, QStringLiteral("CodeExamRange"), { "SCHO_GRD", "SUBJ_CODE", "CLASS_TERM", "RANGE_CODE", "RANGE_ST" });
    for (const auto& r : s.examRanges)
        ranges.row({ g, r.subject, r.classTerm, r.rangeCode, r.rangeStart });

    Insert topics(c, QStringLiteral("CodeQuesTopic"), { "SCHO_GRD", "SUBJ_CODE", "QUES_TOPIC", "QUES_TOPIC_NAME" });
    for (const auto& r : s.topics)
        topics.row({ g, r.subject, r.code, r.name });

    Insert types(c, QStringLiteral("CodeQuesType"),
        { "SCHO_GRD", "SUBJ_CODE", "QUES_TYPE", "QUES_TYPE_SEQ", "QUES_TYPE_DESC", "MAIN_QUES_TYPE",
            "MAIN_QUES_TYPE_DESC", "WEB_MARK", "section_space", "ans_cols", "ans_lines" });
    Insert autoSet(
        c, QStringLiteral("CodeExamAutoSet"), { "SCHO_GRD", "SUBJ_CODE", "QUES_TYPE", "QUES_PERC", "DATA_SEQ" });
    // DATA_SEQ of CodeExamAutoSet counts only the types with an automatic share, per subject in
    // the order of s.types, restarting at 1 when the subject changes; a type without autoShare
    // gets its CodeQuesType row only.
    QString previousSubject;
    int autoSeq = 0;
    for (const auto& r : s.types) {
        types.row({ g, r.subject, r.type, r.seq, r.desc, r.mainType, r.mainTypeDesc, r.webMark, r.sectionSpace,
            r.ansCols, r.ansLines });
        if (r.autoShare) {
            autoSeq = r.subject == previousSubject ? autoSeq + 1 : 1;
            previousSubject = r.subject;
            autoSet.row({ g, r.subject, r.type, *r.autoShare, QString::number(autoSeq) });
        }
    }

    Insert(c, QStringLiteral("SelectTxt"), { "ver_easy", "scho_grd" }).row({ plan.verEasy, g });
}

void writeQuestions(db::Connection& c, const BankPlan& plan)
{
    Insert master(c, QStringLiteral("QuesMaster"),
        { "QUES_NO", "SCHO_GRD", "SUBJ_CODE", "CLASS_TERM", "LESN_NUM", "QUES_TYPE", "DIFC_CODE", "ANS_NUM",
            "QUES_TOPIC", "QUES_DATE", "QUES_CATE", "REMK", "CLAS_GRD", "CD_NUM" });
    Insert detail(c, QStringLiteral("QuesDetail"), { "QUES_NO", "DATA_SEQ", "QUES_DETL" });
    Insert answer(c, QStringLiteral("QuesAnswer"), { "QUES_NO", "QUES_ANSW" });
    Insert range(c, QStringLiteral("quesrange"), { "QUES_NO", "SUBJ_CODE", "CLASS_TERM", "LESN_NUM" });

    for (int i = 0; i < plan.questionCount(); ++i) {
        const auto& q = plan.content.questions[size_t(i)];
        const QString& no = plan.numbers[size_t(i)];
        // CLAS_GRD comes from the book of the question's subject and class term, or "99" when the
        // plan has none.
        master.row({ no, plan.level, q.subject, q.classTerm, q.lesnNum, q.type, q.difficulty, q.ansNum, q.topic, q.date,
            q.cognition, q.remark, plan.bookGrade(q.subject, q.classTerm), q.cdNum });

        // When a question has a second part and its text pieces end with that same part, the last
        // piece is dropped, so QUES_DETL 0001 does not repeat what 0002 holds.
        QStringList first = q.text;
        if (!q.part2.isEmpty() && first.size() > 1 && first.last() == q.part2)
            first.removeLast();
        QString text = SampleContent::plainText(first.join(QString()));
        // Options follow the first part only for a one-part question; with a second part they
        // follow it in row 0002 instead. Options "3" and "5" are appended as "(1)3(2)5".
        if (!q.options.isEmpty() && q.part2.isEmpty()) {
            for (int k = 0; k < q.options.size(); ++k)
                text += QStringLiteral("(%1)%2").arg(k + 1).arg(q.options[k]);
        }
        detail.row({ no, QStringLiteral("0001"), text });
        if (!q.part2.isEmpty()) {
            QString second = q.part2;
            for (int k = 0; k < q.options.size(); ++k)
                second += QStringLiteral("(%1)%2").arg(k + 1).arg(q.options[k]);
            detail.row({ no, QStringLiteral("0002"), second });
        }
        answer.row({ no, SampleContent::plainText(q.answer) });
        // Each extra range key is a four-character class term followed by a lesson number: key
        // "11010305" gives CLASS_TERM "1101" and LESN_NUM "0305".
        for (const QString& key : q.also)
            range.row({ no, q.subject, key.left(4), key.mid(4) });
    }

    // One strengthening-practice set per main subject: its first questions of the bank's own books.
    Insert practice(c, QStringLiteral("intensify"),
        { "inten_no", "ques_seq", "ques_no", "ques_detl", "subj_code", "class_term", "lesn_num" });
    std::map<QString, int> taken;
    for (int i = 0; i < plan.questionCount(); ++i) {
        const auto& q = plan.content.questions[size_t(i)];
        // Questions whose class term has a third character other than '0', or starts with "99",
        // are skipped, and each subject stops after five, numbered ques_seq 1 to 5 in question
        // order under the set number "A2" + subject + "0001", such as A2MA0001.
        if (q.classTerm.at(2) != QLatin1Char('0') || q.classTerm.startsWith(QLatin1String("99"))
            || taken[q.subject] >= 5)
            continue;
        const int seq = ++taken[q.subject];
        practice.row(
            { QStringLiteral("A2") + q.subject + QStringLiteral("0001"), QString::number(seq), plan.numbers[size_t(i)],
                SampleContent::plainText(q.text.join(QString())), q.subject, q.classTerm, q.lesnNum });
    }
}

} // namespace

namespace BankWriter {

bool write(const BankPlan& plan, const QString& databasePath, QString* error)
{
    QDir().mkpath(QFileInfo(databasePath).absolutePath());
    // The database and its -wal and -shm companions are all removed, so the new database starts
    // empty; any one that exists and cannot be removed stops the write before anything is opened.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        if (QFile::exists(databasePath + suffix) && !QFile::remove(databasePath + suffix)) {
            *error = QStringLiteral("無法刪除舊的資料庫:") + databasePath + suffix;
            return false;
        }
    }
    try {
        db::Connection connection(databasePath, db::Connection::Missing::Create);
        connection.open();
        // The schema with the rows: a bank is either whole or not there.
        db::Transaction transaction(connection);
        // The commit is reached only after both writers return; a DbError from any statement skips
        // it and is reported below.
        CreateSchema(connection);
        writeCodeTables(connection, plan);
        writeQuestions(connection, plan);
        // Committing first is required because VACUUM cannot run inside a transaction; the script
        // after it ends write-ahead logging and compacts the file.
        transaction.commit();
        // Fold the write-ahead log into the file, so the installation is the one file database/Examine.db.
        connection.executeScript(
            QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE; VACUUM;"));
        connection.close();
    } catch (const db::DbError& e) {
        *error = databasePath + QStringLiteral(": ") + e.message();
        return false;
    }
    return true;
}

} // namespace BankWriter
