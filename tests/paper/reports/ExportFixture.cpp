/*
 * Builds a small science bank for the export tests and the export page over it. SetUp fixes the
 * clock, writes the report templates, creates the database with its schema, fills the code tables,
 * seven questions and two question documents, and sets up the paper type table. page() then hands
 * out an ExportPage that points at this fixture's connection and type table, so it is valid only
 * between SetUp and TearDown. TearDown quits Excel before dropping the connection.
 */
#include "ExportFixture.h"

#include "DocWriter.h"
#include "ReportWorkbooks.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "platform/db/Query.h"

#include <QDir>

namespace {

// Runs a statement that binds no parameters and ignores any result; used for the fixed code-table
// inserts.
void run(db::Connection& connection, const QString& sql)
{
    db::Query query(connection, sql);
    query.execSql();
}

} // namespace

void ExportFixture::SetUp()
{
    TestContext::SetUp();
    // The fixed clock matches the "20250901102030" timestamp that page() and reportFolder() use.
    context().setClock([] { return QDateTime(QDate(2025, 9, 1), QTime(10, 20, 30)); });
    QDir(appDir()).mkpath(QStringLiteral("database"));
    QString error;
    // An ASSERT here returns from SetUp at once, leaving the connection unset for the rest of the
    // test.
    ASSERT_TRUE(ReportWorkbooks::write(appDir(), &error)) << error.toStdString();
    connection = std::make_unique<db::Connection>(DatabasePath(), db::Connection::Missing::Create);
    connection->open();
    CreateSchema(*connection);
    // Term 9907 is a book of its own, with class grade 99, apart from the two 04 terms.
    run(*connection,
        QStringLiteral("INSERT INTO CodeBookNum (SCHO_GRD, SUBJ_CODE, CLASS_TERM, CLASS_TERM_DESC, CLAS_GRD)"
                       " VALUES ('1', 'NA', '0401', '自然四上', '41'), ('1', 'NA', '0402', '自然四下', '42'),"
                       " ('1', 'NA', '9907', '基測試題', '99')"));
    // Only type 11 is marked with a main question type.
    run(*connection,
        QStringLiteral("INSERT INTO CodeQuesType (SCHO_GRD, SUBJ_CODE, QUES_TYPE, QUES_TYPE_DESC, MAIN_QUES_TYPE)"
                       " VALUES ('1', 'NA', '11', '選擇題', '1'), ('1', 'NA', '37', '是非題', ''),"
                       " ('1', 'NA', '31', '填充題', '')"));
    // Each entry makes one QuesMaster row; a null detail or answer skips that table's row.
    struct Question
    {
        const char* no;
        const char* term;
        const char* lesson;
        const char* type;
        const char* difficulty;
        const char* level;
        int answers;
        const char* remark;
        const char* grade;
        const char* detail; ///< null: no QuesDetail row
        const char* answer; ///< null: no QuesAnswer row
    };
    // 1NA05 has no detail row, 1NA06 has no answer row, and 1NA07's text holds double quotes.
    const Question questions[] = {
        { "1NA01", "0401", "01", "11", "A", "1", 1, "1-a-1", "41", "下列何者會發光？(1)月亮(2)太陽", "(2)" },
        { "1NA02", "0401", "01", "11", "B", "3", 1, "1-a-2", "41",
            "哪個是植物？(1)石頭(2)小草《答案》(2)詳解：小草會長大", "(2)" },
        { "1NA03", "0401", "01", "37", "C", "2", 1, "", "41", "影子和光的方向相反。《答案》○", "○" },
        { "1NA04", "0401", "02", "31", "D", "6", 3, "2-b-1", "41", "植物有（　）、（　）和（　）。", "根,莖,葉" },
        { "1NA05", "0402", "01", "11", "A", "", 1, "", "42", nullptr, "(1)" },
        { "1NA06", "0401", "01", "37", "B", "4", 1, "", "41", "月亮會發光。《答案》×", nullptr },
        { "1NA07", "9907", "01", "11", "B", "5", 1, "9-z", "99", "他說\"好\",對嗎？(1)對(2)不對《答案》(1)", "(1)" },
    };
    for (const Question& q : questions) {
        db::Query master(*connection);
        master.setSql(
            QStringLiteral("INSERT INTO QuesMaster (QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM, QUES_TYPE,"
                           " DIFC_CODE, QUES_CATE, ANS_NUM, REMK, CLAS_GRD) VALUES (:no, '1', 'NA', :term, :lesson,"
                           " :type, :difficulty, :level, :answers, :remark, :grade)"));
        master.bind(QStringLiteral(":no"), q.no)
            .bind(QStringLiteral(":term"), q.term)
            .bind(QStringLiteral(":lesson"), q.lesson);
        master.bind(QStringLiteral(":type"), q.type).bind(QStringLiteral(":difficulty"), q.difficulty);
        master.bind(QStringLiteral(":level"), q.level).bind(QStringLiteral(":answers"), q.answers);
        master.bind(QStringLiteral(":remark"), q.remark).bind(QStringLiteral(":grade"), q.grade);
        master.execSql();
        // Each question's whole text goes in as one detail row, always with DATA_SEQ '0001'.
        if (q.detail) {
            db::Query detail(*connection);
            detail.setSql(
                QStringLiteral("INSERT INTO QuesDetail (QUES_NO, DATA_SEQ, QUES_DETL) VALUES (:no, '0001', :text)"));
            detail.bind(QStringLiteral(":no"), q.no).bind(QStringLiteral(":text"), q.detail);
            detail.execSql();
        }
        if (q.answer) {
            db::Query answer(*connection);
            answer.setSql(QStringLiteral("INSERT INTO QuesAnswer (QUES_NO, QUES_ANSW) VALUES (:no, :answer)"));
            answer.bind(QStringLiteral(":no"), q.no).bind(QStringLiteral(":answer"), q.answer);
            answer.execSql();
        }
    }
    // The first question's options are circled in its document; the bank's text has no answer.
    writeQuestionDocument(QStringLiteral("040101"), QStringLiteral("1NA01"),
        QStringLiteral("下列何者會發光？⑴月亮⑵太陽⑶地球"), QStringLiteral("《答案》(2)"));
    // The document of a question whose bank text is complete is inserted but not read.
    writeQuestionDocument(QStringLiteral("040101"), QStringLiteral("1NA02"), QStringLiteral("文件的題目(1)甲(2)乙"),
        QStringLiteral("《答案》(1)"));

    using namespace PaperTypeTable;
    // Rows 1 to 3 are filled, so row 0 is left as the header. Type 11 scores 2 a question, 37
    // scores 1.5, and 31 scores 2 an answer; 1NA04 has 3 answers, so it is worth 6.
    typeTable.setColCount(ColumnCount);
    typeTable.setRowCount(4);
    const char* const rows[][3] = { { "11", "2", "" }, { "37", "1.5", "" }, { "31", "", "2" } };
    for (int r = 0; r < 3; ++r) {
        typeTable.setCell(ColTypeCode, r + 1, QString::fromLatin1(rows[r][0]));
        typeTable.setCell(ColScorePerQues, r + 1, QString::fromLatin1(rows[r][1]));
        typeTable.setCell(ColScorePerAns, r + 1, QString::fromLatin1(rows[r][2]));
    }
}

// Excel quits while the connection is still open; the connection goes before the base context is
// torn down.
void ExportFixture::TearDown()
{
    excel.Quit();
    connection.reset();
    TestContext::TearDown();
}

ExportPage ExportFixture::page()
{
    ExportPage p;
    // This is a raw pointer into the fixture's unique_ptr, so the page must not outlive the test.
    p.connection = connection.get();
    p.range.ComposeMode = QStringLiteral("2");
    p.range.SchoGrd = QStringLiteral("1");
    p.range.SubjCode = QStringLiteral("NA");
    p.range.QuesDocPath = QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("NA"));
    // The term and lesson lists are quoted SQL literal lists, ready to go inside an IN clause.
    p.range.ClassTermList = QStringLiteral("'0401','0402','9907'");
    p.range.LessonList = QStringLiteral("'040101','040102','040201','990701'");
    // The paper's order: true/false questions were picked first.
    p.memoQuestion = { QStringLiteral("37,1NA03,040101,C,01"), QStringLiteral("11,1NA01,040101,A,01"),
        QStringLiteral("31,1NA04,040102,D,03"), QStringLiteral("11,1NA02,040101,B,01"),
        QStringLiteral("37,1NA06,040101,B,01"), QStringLiteral("11,1NA05,040201,A,01"),
        QStringLiteral("11,1NA07,990701,B,01") };
    // This is the same moment as the fixed clock, so the run's folder is reportFolder().
    p.outputTimestamp = QStringLiteral("20250901102030");
    p.subjectText = QStringLiteral("自然科");
    p.hasMainQuesType = true;
    p.checkedBookKeys = QStringLiteral("'0401','0402'");
    p.paperTypeTable = &typeTable;
    p.lessons = { { QStringLiteral("1 光與影"), QStringLiteral("04101"), QString() },
        { QStringLiteral("2 植物的身體"), QStringLiteral("04102"), QStringLiteral("植物") },
        { QStringLiteral("1 水的變化"), QStringLiteral("04201"), QString() },
        { QStringLiteral("1 基測題"), QStringLiteral("99701"), QString() } };
    // The callbacks only count, so tests can check how often progress was shown and stepped.
    p.showProgress = [this] { ++shown; };
    p.stepProgress = [this] { ++steps; };
    return p;
}

void ExportFixture::writeQuestionDocument(
    const QString& classTermLesson, const QString& quesNo, const QString& question, const QString& answer)
{
    DocWriter doc;
    // The positions are taken before each paragraph, so the Q bookmark spans just the question
    // paragraph and the A bookmark spans just the answer paragraph.
    const int q = doc.position();
    doc.paragraph(question);
    const int a = doc.position();
    doc.paragraph(answer);
    doc.bookmark(QStringLiteral("Q") + quesNo, q, a);
    doc.bookmark(QStringLiteral("A") + quesNo, a, doc.position());
    QString error;
    // The file is saved as <lesson folder>/<question number>.docx under the bank's question
    // folder. A failed ASSERT here ends only this helper, not the test that called it.
    ASSERT_TRUE(doc.save(QuesDocFolder(appDir(), QStringLiteral("1"), QStringLiteral("NA")) + classTermLesson
            + QLatin1Char('/') + quesNo + QStringLiteral(".docx"),
        &error))
        << error.toStdString();
}

// The report folder is the temporary directory plus the run's timestamp.
QString ExportFixture::reportFolder() { return context().tempDir() + QStringLiteral("/20250901102030"); }

QList<QStringList> ExportFixture::sheetText(const QString& path, int rows, int columns)
{
    // The workbook is read through an Excel of its own, so the fixture's excel and its open
    // workbooks are left alone.
    ExcelApplication reader;
    ExcelWorksheet& sheet = reader.Workbooks().Open(path).ActiveSheet();
    QList<QStringList> text;
    // Rows and columns count from 1, as Cells expects; sheetText(path, 9, 13) reads A1 to M9.
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c)
            row << sheet.Cells(r, c).Value();
        text << row;
    }
    return text;
}
