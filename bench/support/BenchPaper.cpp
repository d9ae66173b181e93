/*
 * Builds benchmark papers from a question bank in the shape a paper builder's request takes. Both
 * factory methods start from emptyPaper, run a query over kQuestionColumns and pass it to
 * addQuestions. For each row, addQuestions appends a selection line, records the quoted lesson if
 * it is new, and counts the question in a type-table row. firstQuestions runs one query across all
 * types. ofTypes runs one query per requested type and pushes that type's row first.
 */
#include "support/BenchPaper.h"

#include "common/PaperTypeTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"

namespace {

using namespace PaperTypeTable;

/// What the queries read of a question: type, number, lesson, difficulty, answer count, type name.
const QString kQuestionColumns = QStringLiteral(
    "Select M.QUES_TYPE, M.QUES_NO, M.CLASS_TERM || M.LESN_NUM, M.DIFC_CODE, M.ANS_NUM, T.QUES_TYPE_DESC From "
    "QuesMaster M Join CodeQuesType T On T.SCHO_GRD = M.SCHO_GRD And T.SUBJ_CODE = M.SUBJ_CODE And "
    "T.QUES_TYPE = M.QUES_TYPE ");

// Row 0 of the type table is ColumnCount empty strings; its empty type code makes the first
// question of firstQuestions start a row of its own.
BenchPaper emptyPaper(const QString& subject)
{
    BenchPaper paper;
    paper.range.ComposeMode = QStringLiteral("2");
    paper.range.SchoGrd = QStringLiteral("1");
    paper.range.SubjCode = subject;
    paper.range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), QStringLiteral("1"), subject);
    paper.title = QStringLiteral("　　 國小 數學科 考試卷 ___年 ___班 座號：___ 姓名：__________");
    paper.typeTable.push_back(QStringList(ColumnCount));
    return paper;
}

/// A type's row before its questions: counts 0, no names yet.
QStringList typeRow(const QString& type, const BenchPaper::Scoring& scoring)
{
    // Every column starts as "0" so that counts such as ColQuesCount can be incremented; the three
    // name columns are then emptied until a question fills them.
    QStringList row(ColumnCount, QStringLiteral("0"));
    for (const int col : { ColMainTypeDesc, ColTypeDesc, ColMainTypeCode })
        row[col] = QString();
    row[ColTypeCode] = type;
    row[ColScorePerQues] = scoring.perQuestion;
    row[ColScorePerAns] = scoring.perAnswer;
    return row;
}

/// Adds the questions the query reads to the paper; a question of another type than the last row's starts a row.
void addQuestions(BenchPaper& paper, db::Query& questions, const BenchPaper::Scoring& scoring)
{
    for (questions.open(); !questions.eof(); questions.next()) {
        const QString type = questions.fieldStringAt(0);
        const QString lesson = questions.fieldStringAt(2);
        const QString typeName = questions.fieldStringAt(5);
        // The answer count is padded to two digits, so 3 gives "03" and 12 stays "12"; a full line
        // reads like "A,17,L1,2,03".
        paper.selection << QStringList { type, questions.fieldStringAt(1), lesson, questions.fieldStringAt(3),
            QStringLiteral("%1").arg(questions.fieldInt64At(4), 2, 10, QLatin1Char('0')) }
                               .join(u',');
        const QString quoted = QLatin1Char('\'') + lesson + QLatin1Char('\'');
        if (!paper.lessons.contains(quoted))
            paper.lessons << quoted;
        // A new row starts only when the type differs from the last row's, so the query's order
        // decides the rows: a type that comes back after another type gets a second row.
        if (paper.typeTable.back()[ColTypeCode] != type)
            paper.typeTable.push_back(typeRow(type, scoring));
        QStringList& row = paper.typeTable.back();
        row[ColMainTypeDesc] = typeName;
        row[ColTypeDesc] = typeName;
        // With mainTypeCode false, the main-type code column stays empty.
        row[ColMainTypeCode] = scoring.mainTypeCode ? typeName : QString();
        // The count is kept as text, so "2" becomes "3".
        row[ColQuesCount] = QString::number(row[ColQuesCount].toInt() + 1);
    }
}

} // namespace

BenchPaper BenchPaper::firstQuestions(db::Connection& bank, const QString& subject, int count, const Scoring& scoring)
{
    BenchPaper paper = emptyPaper(subject);
    db::Query questions(bank,
        kQuestionColumns + QStringLiteral("Where M.SUBJ_CODE = :subj Order By T.QUES_TYPE_SEQ, M.QUES_NO Limit :n"));
    questions.bind(QStringLiteral(":subj"), subject);
    questions.bind(QStringLiteral(":n"), count);
    addQuestions(paper, questions, scoring);
    return paper;
}

BenchPaper BenchPaper::ofTypes(db::Connection& bank, const QString& subject, const QStringList& classTerms,
    const std::vector<std::pair<QString, Scoring>>& types, int perType)
{
    BenchPaper paper = emptyPaper(subject);
    for (const auto& [type, scoring] : types) {
        // The row is pushed before the query, so the first question's type matches it and
        // addQuestions counts into it. A type with no matching question keeps its row with a count
        // of 0.
        paper.typeTable.push_back(typeRow(type, scoring));
        db::Query questions(bank,
            kQuestionColumns
                + QStringLiteral("Where M.SUBJ_CODE = :subj And M.CLASS_TERM In (Select value From json_each(:terms))"
                                 " And M.QUES_TYPE = :type Order By M.QUES_NO Limit :n"));
        questions.bind(QStringLiteral(":subj"), subject);
        questions.bind(QStringLiteral(":terms"), classTerms);
        questions.bind(QStringLiteral(":type"), type);
        questions.bind(QStringLiteral(":n"), perType);
        addQuestions(paper, questions, scoring);
    }
    return paper;
}
