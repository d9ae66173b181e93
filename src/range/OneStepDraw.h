#pragma once

#include "compose/DifficultySplit.h"
#include "compose/DrawQueries.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

/// The draw of a paper made without the wizard pages: the quick paper of the range page and direct output
/// (the remedial paper and the strengthening-practice paper). Both share the question count out over the
/// subject's automatic-composition types, pick each type's questions by difficulty, fill up to the count in
/// passes over the types and write the paper type table; where they differ, the request says how.
namespace OneStep {

/// Which of the two pickers draws the questions of a type.
enum class Picker
{
    Quick, ///< the range page's quick paper
    Direct, ///< direct output: subject exclusions, and "01" answers for the first two types
};

struct DrawRequest
{
    Picker picker = Picker::Quick;
    QString schoGrd;
    QString subjCode;
    QString lessonList;
    /// The lesson keys are book code + lesson (every question source of the book matches), as a remedial
    /// file gives them; otherwise CLASS_TERM + LESN_NUM.
    bool bookKeys = false;
    /// Composition "8": only the types the answer card can mark.
    bool mobileMarking = false;
    /// What the paper type table's score-per-question cell holds for every type ("" for none).
    QString scorePerQuestion;
    /// N, the questions of the paper.
    int questionCount = 0;
};

/// The questions of one type and difficulty that a picker asks for.
DifficultyCounts PickerSplit(int k);

/// The count of each type: share x n / (sum of the shares), truncated. Empty when the shares sum to 0 or less.
QList<int> ShareCounts(const QList<int>& shares, int n);

/// The answer-count field (NN) of a question a picker drew by difficulty.
QString DrawnAnswerCount(Picker picker, const QString& typeCode, const QString& ansNum);

/// The selection being drawn: its lines and the question numbers they hold, so that no question is taken twice.
struct Selection
{
    QStringList lines;
    QSet<QString> numbers;

    void append(const QString& type, const QString& quesNo, const QString& lessonKey, const QString& difficulty,
        const QString& answers);
};

/// Draws up to k questions of the type into `selection`: by difficulty (PickerSplit), then any difficulty until
/// the type has k. False when a statement failed (its message has been shown); what was drawn stays.
bool PickQuestions(
    const StatementRunner& run, const DrawRequest& request, int k, const QString& typeCode, Selection& selection);

enum class DrawOutcome
{
    Drawn, ///< the selection holds N questions
    NoShares, ///< the subject has no automatic-composition types (or their shares sum to 0)
    Short, ///< the range cannot give N questions in the passes
    Failed, ///< a statement failed; its message has been shown
};

/// One drawn paper: the paper type table's rows (16 columns, no title row) and the selection list.
struct Draw
{
    DrawOutcome outcome = DrawOutcome::Failed;
    QList<QStringList> table;
    QStringList lines;
};

/// The fill-up passes over the types: at most this many.
inline constexpr int kFillUpPasses = 11;

/// Draws one paper. `pump` lets the window system work once the types are read.
Draw DrawPaper(const StatementRunner& run, const DrawRequest& request, const std::function<void()>& pump = {});

} // namespace OneStep
