#include "range/OneStepDraw.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"

#include <algorithm>
#include <utility>

namespace OneStep {

namespace {

void bindFragment(const SqlFragment& fragment, BoundStatement& statement)
{
    for (const auto& [name, value] : fragment.values)
        statement.bind(name, value);
}

/// The subject's automatic-composition types with their shares, in the order of the paper.
BoundStatement shareRows(const DrawRequest& request)
{
    BoundStatement s;
    s.bind(QStringLiteral(":grd"), request.schoGrd);
    s.bind(QStringLiteral(":subj"), request.subjCode);
    s.sql = QStringLiteral("SELECT A.QUES_TYPE, A.QUES_PERC, B.QUES_TYPE_DESC, B.MAIN_QUES_TYPE, B.MAIN_QUES_TYPE_DESC"
                           " FROM CodeExamAutoSet A, CodeQuesType B"
                           " WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj");
    if (request.mobileMarking) {
        const SqlFragment mobile = MobileMarkTypeFilter(request.subjCode, QStringLiteral("B."));
        s.sql += mobile.text;
        bindFragment(mobile, s);
    }
    s.sql += QStringLiteral(" AND A.QUES_TYPE = B.QUES_TYPE AND A.SCHO_GRD = B.SCHO_GRD AND A.SUBJ_CODE = B.SUBJ_CODE");
    // Direct output follows the settings' own order first.
    s.sql += request.picker == Picker::Direct ? QStringLiteral(" ORDER BY A.DATA_SEQ, B.QUES_TYPE_SEQ, A.QUES_TYPE")
                                              : QStringLiteral(" ORDER BY B.QUES_TYPE_SEQ, A.QUES_TYPE");
    s.fields = QStringList { QStringLiteral("QUES_TYPE"), QStringLiteral("QUES_PERC"), QStringLiteral("QUES_TYPE_DESC"),
        QStringLiteral("MAIN_QUES_TYPE"), QStringLiteral("MAIN_QUES_TYPE_DESC") };
    return s;
}

/// The questions of one type in the range, in random order: QUES_NO, QUES_TYPE, ANS_NUM, CLASS_TERM_LESN_NUM,
/// DIFC_CODE; of one difficulty and at most `limit` when given.
BoundStatement typeQuestions(
    const DrawRequest& request, const QString& typeCode, const QString& difficulty = {}, int limit = -1)
{
    BoundStatement s;
    s.bind(QStringLiteral(":grd"), request.schoGrd);
    s.bind(QStringLiteral(":subj"), request.subjCode);
    s.bind(QStringLiteral(":type"), typeCode);
    const SqlFragment range = RangeLists::keyCondition(
        request.lessonList, request.bookKeys ? RangeLists::Key::BookLesson : RangeLists::Key::Lesson, true);
    bindFragment(range, s);
    s.sql
        = QStringLiteral("SELECT A.QUES_NO, A.QUES_TYPE, A.ANS_NUM, A.CLASS_TERM || A.LESN_NUM AS CLASS_TERM_LESN_NUM,"
                         " A.DIFC_CODE FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj AND ")
        + range.text;
    if (request.mobileMarking) {
        const SqlFragment mobile = MobileMarkTypeFilter(request.subjCode, QStringLiteral("A."));
        s.sql += mobile.text;
        bindFragment(mobile, s);
    }
    s.sql += QStringLiteral(" AND A.QUES_TYPE = :type");
    if (!difficulty.isEmpty()) {
        s.sql += QStringLiteral(" AND A.DIFC_CODE = :difc");
        s.bind(QStringLiteral(":difc"), difficulty);
    }
    if (request.picker == Picker::Direct) {
        // Direct output leaves out the question sources that are not fit for it: the strengthening drills and
        // literacy references in science, the challenge questions in mathematics.
        if (request.subjCode == QLatin1String("NA"))
            s.sql += QStringLiteral(" AND substr(A.CLASS_TERM, 3, 1) <> '2' AND substr(A.CLASS_TERM, 3, 1) <> '4'");
        else if (request.subjCode == QLatin1String("MA"))
            s.sql += QStringLiteral(" AND substr(A.CLASS_TERM, 3, 1) <> '9'");
    }
    s.sql += QStringLiteral(" ORDER BY rnd()");
    if (limit >= 0) {
        s.sql += QStringLiteral(" LIMIT :k");
        s.bind(QStringLiteral(":k"), limit);
    }
    s.fields = QStringList { QStringLiteral("QUES_NO"), QStringLiteral("QUES_TYPE"), QStringLiteral("ANS_NUM"),
        QStringLiteral("CLASS_TERM_LESN_NUM"), QStringLiteral("DIFC_CODE") };
    return s;
}

enum Field
{
    FQuesNo,
    FType,
    FAnsNum,
    FLessonKey,
    FDifficulty
};

/// Takes the first question of `rows` not yet selected, with its own difficulty. False when none is left.
bool takeFirstNew(const QList<QStringList>& rows, Selection& selection)
{
    for (const QStringList& row : rows) {
        if (selection.numbers.contains(row[FQuesNo]))
            continue;
        selection.append(row[FType], row[FQuesNo], row[FLessonKey], row[FDifficulty], ZeroPad(row[FAnsNum].toInt(), 2));
        return true;
    }
    return false;
}

QStringList tableRow(const QStringList& share, const QString& scorePerQuestion)
{
    enum
    {
        SType,
        SPerc,
        STypeDesc,
        SMainType,
        SMainTypeDesc
    };
    using namespace PaperTypeTable;
    QStringList row(ColumnCount);
    const bool main = !share[SMainType].isEmpty();
    row[ColMainTypeDesc] = main ? share[SMainTypeDesc] : share[STypeDesc];
    row[ColTypeDesc] = share[STypeDesc];
    row[ColQuesCount] = QStringLiteral("0");
    row[ColAnsCount] = QStringLiteral("0");
    row[ColTypeCode] = share[SType];
    for (int col = ColPickQuesA; col <= ColPickAnsB; ++col)
        row[col] = QStringLiteral("0");
    // The share stays in the table, where the count of each type is read from.
    row[ColPickAnsC] = QString::number(share[SPerc].toInt());
    row[ColScorePerQues] = scorePerQuestion;
    row[ColMainTypeCode] = main ? share[SMainType] : share[STypeDesc];
    return row;
}

} // namespace

DifficultyCounts PickerSplit(int k)
{
    // With no availability to respect, whatever the split lacks goes to B first.
    return SplitByDifficulty(std::max(k, 0), k, k, k);
}

QList<int> ShareCounts(const QList<int>& shares, int n)
{
    long long sum = 0;
    for (int share : shares)
        sum += share;
    QList<int> counts;
    if (sum <= 0)
        return counts;
    // Whole shares and counts: the integer quotient is the truncated one.
    for (int share : shares)
        counts << int(std::max(0LL, (long long)share * n / sum));
    return counts;
}

QString DrawnAnswerCount(Picker picker, const QString& typeCode, const QString& ansNum)
{
    if (picker == Picker::Direct) {
        if (typeCode == QLatin1String("01") || typeCode == QLatin1String("02"))
            return QStringLiteral("01");
        return (QStringLiteral("00") + QString::number(ansNum.toInt())).right(2);
    }
    return (QStringLiteral("00") + ansNum).right(2);
}

void Selection::append(const QString& type, const QString& quesNo, const QString& lessonKey, const QString& difficulty,
    const QString& answers)
{
    lines << QStringList { type, quesNo, lessonKey, difficulty, answers }.join(QLatin1Char(','));
    numbers.insert(quesNo);
}

bool PickQuestions(
    const StatementRunner& run, const DrawRequest& request, int k, const QString& typeCode, Selection& selection)
{
    if (k <= 0)
        return true;
    const DifficultyCounts split = PickerSplit(k);
    int picked = 0;
    const std::pair<QString, int> parts[]
        = { { QStringLiteral("A"), split.a }, { QStringLiteral("B"), split.b }, { QStringLiteral("C"), split.c } };
    for (const auto& [difficulty, n] : parts) {
        if (n <= 0)
            continue;
        const auto rows = run(typeQuestions(request, typeCode, difficulty, n));
        if (!rows)
            return false;
        for (const QStringList& row : *rows) {
            // Another type's pick or an earlier copy never shares a number with this type, but a question is
            // still never taken twice.
            if (selection.numbers.contains(row[FQuesNo]))
                continue;
            selection.append(row[FType], row[FQuesNo], row[FLessonKey], difficulty,
                DrawnAnswerCount(request.picker, typeCode, row[FAnsNum]));
            ++picked;
        }
    }
    if (picked >= k)
        return true;
    const auto rows = run(typeQuestions(request, typeCode));
    if (!rows)
        return false;
    for (int i = 0; i < rows->size() && picked < k; ++i) {
        const QStringList& row = rows->at(i);
        if (selection.numbers.contains(row[FQuesNo]))
            continue;
        selection.append(row[FType], row[FQuesNo], row[FLessonKey], row[FDifficulty], ZeroPad(row[FAnsNum].toInt(), 2));
        ++picked;
    }
    return true;
}

Draw DrawPaper(const StatementRunner& run, const DrawRequest& request, const std::function<void()>& pump)
{
    using namespace PaperTypeTable;
    Draw draw;
    const auto shares = run(shareRows(request));
    if (pump)
        pump();
    // A failed read of the settings is told by its message and stops the draw like a subject without them.
    QList<int> weights;
    if (shares) {
        for (const QStringList& share : *shares) {
            draw.table << tableRow(share, request.scorePerQuestion);
            weights << share[1].toInt();
        }
    }
    const QList<int> counts = ShareCounts(weights, request.questionCount);
    if (counts.isEmpty()) {
        draw.outcome = shares ? DrawOutcome::NoShares : DrawOutcome::Failed;
        return draw;
    }

    Selection selection;
    for (int row = 0; row < draw.table.size(); ++row) {
        // A picker that fails has said so; the passes below fill up what it left.
        PickQuestions(run, request, counts[row], draw.table[row][ColTypeCode], selection);
    }

    const int n = request.questionCount;
    for (int pass = 0; pass < kFillUpPasses && selection.lines.size() < n; ++pass) {
        for (int row = 0; row < draw.table.size() && selection.lines.size() < n; ++row) {
            const auto rows = run(typeQuestions(request, draw.table[row][ColTypeCode]));
            if (!rows) {
                draw.outcome = DrawOutcome::Failed;
                return draw;
            }
            takeFirstNew(*rows, selection);
        }
    }
    draw.lines = selection.lines;
    if (selection.lines.size() < n) {
        draw.outcome = DrawOutcome::Short;
        return draw;
    }

    // Types left without a question lose their row; the others count their questions and answers.
    QList<QStringList> kept;
    for (QStringList row : std::as_const(draw.table)) {
        for (const QString& line : std::as_const(selection.lines)) {
            if (GetCsvField(line, 1) != row[ColTypeCode])
                continue;
            row[ColQuesCount] = QString::number(row[ColQuesCount].toInt() + 1);
            row[ColAnsCount] = QString::number(row[ColAnsCount].toInt() + GetCsvField(line, 5).toInt());
        }
        if (row[ColQuesCount] != QLatin1String("0"))
            kept << row;
    }
    draw.table = kept;
    draw.outcome = DrawOutcome::Drawn;
    return draw;
}

} // namespace OneStep
