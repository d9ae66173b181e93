/*
 * Draws the questions of one type from a range, either to set counts per difficulty or until the
 * drawn questions' answer counts reach a target, and gathers the selection lines and
 * per-difficulty figures in a TypeDrawResult. Each draw runs statements from DrawQueries through
 * the given runner. In every row, row[1] is the question's answer count, row[0] and row[2] go into
 * the line, and in the whole-type fallback row[3] gives the difficulty. A failed statement returns
 * nothing at once, discarding all that was gathered.
 */
#include "compose/TypeDraw.h"

#include "common/SelectionList.h"

namespace {

const QString kLevels[] = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") };

// Maps 0 to 3 onto a to d; any other index gives d.
int& level(DifficultyCounts& counts, int index)
{
    switch (index) {
    case 0:
        return counts.a;
    case 1:
        return counts.b;
    case 2:
        return counts.c;
    default:
        return counts.d;
    }
}

/// The difficulty a stored DIFC_CODE counts under: "A", "B" and "C" their own, any other value D.
int levelIndexOf(const QString& code)
{
    for (int index = 0; index < 3; ++index) {
        if (code == kLevels[index])
            return index;
    }
    return 3;
}

} // namespace

namespace TypeDraw {

QString answerTargetMessage()
{
    return QStringLiteral("本題型答案數量問題，不適合這樣的答案數出題；\r\n請考慮題目數出題﹝或嘗試用【難易度】出題﹞！");
}

std::optional<TypeDrawResult> byQuestionCount(const RangeBlock& range, const StatementRunner& run,
    const QString& type, int n, const DifficultyCounts& available, const std::optional<DifficultyCounts>& explicitCounts)
{
    TypeDrawResult result;
    // Explicit counts replace the split, e.g. {2, 1, 0, 0} draws two A and one B; levels of zero
    // are skipped. questions keeps these requested counts even when a statement returns fewer
    // rows.
    result.questions = explicitCounts ? *explicitCounts : SplitByDifficulty(n, available.a, available.b, available.c);
    for (int index = 0; index < 4; ++index) {
        const int k = level(result.questions, index);
        if (k <= 0)
            continue;
        const auto rows = run(DrawQueries::questionCountDraw(range, type, kLevels[index], k));
        if (!rows)
            return std::nullopt;
        for (const QStringList& row : *rows) {
            const int answers = row[1].toInt();
            // Answers are summed per level from the questions actually returned.
            level(result.answers, index) += answers;
            result.lines << SelectionList::makeLine(type, row[0], row[2], kLevels[index], row[1]);
            result.drawnLessonKeys << row[2];
        }
    }
    result.questionCount = result.questions.sum();
    result.answerCount = result.answers.sum();
    return result;
}

std::optional<TypeDrawResult> byAnswerCount(const RangeBlock& range, const StatementRunner& run, const QString& type,
    int n, const DifficultyCounts& available, const std::optional<DifficultyCounts>& explicitTargets)
{
    // initial is kept apart because targets is used up as questions are taken.
    const DifficultyCounts initial
        = explicitTargets ? *explicitTargets : SplitByDifficulty(n, available.a, available.b, available.c);
    DifficultyCounts targets = initial;
    TypeDrawResult result;

    for (int index = 0; index < 4; ++index) {
        int& target = level(targets, index);
        if (target <= 0)
            continue;
        const auto rows = run(DrawQueries::answerCountDraw(range, type, kLevels[index]));
        if (!rows)
            return std::nullopt;
        // Greedy fit: with target 5 and rows of 3, 4 and 2 answers, 3 is taken (2 left), 4 is
        // skipped as too many, and 2 is taken (0 left).
        for (const QStringList& row : *rows) {
            // Stop once the target is met, so questions without answers do not flood the paper.
            if (target == 0)
                break;
            const int answers = row[1].toInt();
            if (answers > target)
                continue;
            target -= answers;
            result.lines << SelectionList::makeLine(type, row[0], row[2], kLevels[index], row[1]);
            ++level(result.questions, index);
        }
    }
    // Every level met exactly: the answers equal the initial targets and the answer count is n.
    if (targets.sum() == 0) {
        result.answers = initial;
        result.questionCount = result.questions.sum();
        result.answerCount = n;
        return result;
    }

    // The targets per difficulty cannot be met exactly: fill the whole target from the type instead.
    int missing = n;
    // Each attempt starts again from empty figures, so only the last attempt's lines are kept; the
    // loop runs again only while part of n is still unmet.
    for (int attempt = 0; attempt < 10 && missing != 0; ++attempt) {
        missing = n;
        result.lines.clear();
        result.questions = {};
        result.answers = {};
        const auto rows = run(DrawQueries::answerCountDraw(range, type, QString()));
        if (!rows)
            return std::nullopt;
        for (const QStringList& row : *rows) {
            if (missing == 0)
                break;
            const int answers = row[1].toInt();
            if (answers > missing)
                continue;
            missing -= answers;
            // A difficulty other than "A", "B" or "C" counts under D.
            const int index = levelIndexOf(row[3]);
            result.lines << SelectionList::makeLine(type, row[0], row[2], row[3], row[1]);
            ++level(result.questions, index);
            level(result.answers, index) += answers;
        }
    }
    // Whatever stays unmet after the last attempt is reported as a miss and taken off the answer
    // count.
    result.answerTargetMissed = missing > 0;
    result.questionCount = result.questions.sum();
    result.answerCount = n - missing;
    return result;
}

} // namespace TypeDraw
