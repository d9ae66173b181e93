#pragma once

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}
class StringGridModel;

/// Columns of the review page's two question lists (chosen and candidates).
namespace QuestionList {
inline constexpr int ColMark = 0;           ///< "V" when marked
inline constexpr int ColDifficulty = 1;     ///< 難度: 易, 中, 難, 挑戰
inline constexpr int ColShortNo = 2;        ///< 題號: characters 4 to 10 of the number
inline constexpr int ColSource = 3;         ///< 出處
inline constexpr int ColText = 4;           ///< the question's text
inline constexpr int ColKey = 5;            ///< QUES_NO
inline constexpr int ColDoc = 6;            ///< the question document
inline constexpr int ColAnsNum = 7;         ///< 答數
inline constexpr int ColLessonKey = 8;      ///< CLASS_TERM + LESN_NUM
inline constexpr int ColDifficultyCode = 9; ///< DIFC_CODE
inline constexpr int ColumnCount = 10;
} // namespace QuestionList

/// One question whose tick the teacher changed in the keyword search.
struct SearchChange
{
    QString type;
    QString quesNo;
    QString difficulty;
    QString ansNum;
    bool add = false; ///< ticked ("A"); false: unticked ("D")
    QString lessonKey;
};

/// The counters of one type row, as the count table shows them.
struct TypeCounts
{
    QString questions[4]; ///< picks of difficulty A, B, C, D
    QString answers[4];
    int questionTotal = 0;
    int answerTotal = 0;
    QString scorePerQues;
    QString scorePerAns;
};

/// The paper's totals as the page shows them.
struct PaperTotals
{
    int questions = 0;
    int answers = 0;
    QString score = QStringLiteral("0"); ///< shortest decimal text of up to 15 significant digits
};

/// The review page's model: the paper's type table, the chosen and the candidate list of the current type, and
/// the selection list, with the counters every move keeps up to date. The grids belong to the page; this class
/// reads and writes them. Counts are converted strictly: a cell that holds no integer (or, for a score, no
/// number) throws, as the page's error box then reports.
class ReviewLists
{
public:
    ReviewLists(StringGridModel& typeTable, StringGridModel& chosen, StringGridModel& candidates);

    // The type table's column indices, addressed through these members as the page's design has it.
    const int ColMainTypeDesc = PaperTypeTable::ColMainTypeDesc;
    const int ColTypeDesc = PaperTypeTable::ColTypeDesc;
    const int ColQuesCount = PaperTypeTable::ColQuesCount;
    const int ColAnsCount = PaperTypeTable::ColAnsCount;
    const int ColTypeCode = PaperTypeTable::ColTypeCode;
    const int ColPickQuesA = PaperTypeTable::ColPickQuesA;
    const int ColPickQuesB = PaperTypeTable::ColPickQuesB;
    const int ColPickQuesC = PaperTypeTable::ColPickQuesC;
    const int ColPickAnsA = PaperTypeTable::ColPickAnsA;
    const int ColPickAnsB = PaperTypeTable::ColPickAnsB;
    const int ColPickAnsC = PaperTypeTable::ColPickAnsC;
    const int ColScorePerQues = PaperTypeTable::ColScorePerQues;
    const int ColScorePerAns = PaperTypeTable::ColScorePerAns;
    const int ColMainTypeCode = PaperTypeTable::ColMainTypeCode;
    const int ColPickQuesD = PaperTypeTable::ColPickQuesD;
    const int ColPickAnsD = PaperTypeTable::ColPickAnsD;

    /// Gives the three grids their columns, titles and widths.
    void setupGrids();

    /// The selection list (MemoQuestion): one line per chosen question.
    QStringList& selection() { return m_selection; }
    const QStringList& selection() const { return m_selection; }

    /// Empties the three grids to a header row and one empty row.
    void clearQuestionLists();
    /// Fills the chosen list from the selection lines of `type` (questions no longer in the bank are left out)
    /// and the candidate list with the other questions of the type in the range. False when a statement failed
    /// (reported); the lists then hold what was read before.
    bool loadTypeQuestions(db::Connection& connection, const RangeBlock& range, const QString& type);
    /// Rewrites the selection lines of the type of `typeRow` from the chosen list: they move to the end, in
    /// the list's order.
    void storeTypeSelection(int typeRow);
    /// Moves the candidate at `candidateRow` to the end of the chosen list and counts it in `typeRow`; returns
    /// its new row, or -1 (nothing changed) when the row holds no question.
    int addCandidateQuestion(int typeRow, int candidateRow);
    /// The mirror image: the chosen question goes to the end of the candidate list; returns its new row or -1.
    int removeSelectedQuestion(int typeRow, int chosenRow);
    /// Applies a change of the keyword search to the counters and the selection list (not to the lists).
    void applySearchChange(const SearchChange& change);
    /// Takes the questions the paper preview deleted off the counters (the selection list is not touched).
    void removeDeletedQuestions(const QStringList& lines);
    /// Rewrites the answer field of every selection line from the bank; a question no longer in the bank keeps
    /// a two-digit "01".
    void refreshAnswerCounts(db::Connection& connection);

    TypeCounts typeCounts(int typeRow) const;
    PaperTotals paperTotals() const;

    /// The type selector's text of a type table row: main type + "-" + type when the subject has main types and
    /// the two differ, else the type.
    QString typeItemText(int typeRow, bool hasMainQuesType) const;

private:
    /// The counter at (col, row) changed by `delta`.
    void add(int col, int row, int delta);
    /// Counts one question in or out of a type row (sign +1 or -1).
    void count(int typeRow, const QString& difficultyCode, int answers, int sign);
    void fillRow(StringGridModel& list, int row, const struct QuestionRecord& record, const QString& quesDocPath);

    StringGridModel& m_typeTable;
    StringGridModel& m_chosen;
    StringGridModel& m_candidates;
    QStringList m_selection;
};

/// The text as an integer; throws std::invalid_argument ("'x' is not a valid integer value") otherwise.
int StrictInt(const QString& text);
/// The text as a decimal number; throws std::invalid_argument otherwise.
double StrictNumber(const QString& text);
