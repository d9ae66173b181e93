#pragma once

#include "review/HandPickQueries.h"

#include <QStringList>

class StringGridModel;

/// Columns of the hand-pick page's candidate grid (StringGrid1).
namespace CandidateGrid {
inline constexpr int ColTick = 0;           ///< 狀態: "V" when picked
inline constexpr int ColType = 1;           ///< 題型: the first 8 characters of the type's name
inline constexpr int ColDifficulty = 2;     ///< 難度: 簡單, 中等, 困難, 挑戰
inline constexpr int ColText = 4;           ///< 待選題目
inline constexpr int ColDoc = 6;            ///< 檔名: the question document
inline constexpr int ColQuesNo = 7;         ///< 題號
inline constexpr int ColAnsNum = 8;         ///< 答數
inline constexpr int ColDifficultyCode = 9; ///< 難度Code
inline constexpr int ColTypeCode = 10;      ///< 題型Code
inline constexpr int ColShortNo = 12;       ///< 查詢用題號: the number without level and subject
inline constexpr int ColClassTerm = 13;
inline constexpr int ColLessonNum = 14;
inline constexpr int ColumnCount = 15;
} // namespace CandidateGrid

/// The hand-pick page's model: the candidate grid, the picked questions' grid, the per-type summary and the
/// selection list, kept in step by every picking operation. The grids belong to the page.
class HandPickLists
{
public:
    HandPickLists(StringGridModel& candidates, StringGridModel& picked, StringGridModel& summary);

    // The picked grid's and the summary's column indices, as the page's design names them.
    const int SelColType = 0;
    const int SelColDifficulty = 1;
    const int SelColQuestion = 2;
    const int SelColDoc = 3;
    const int SelColQuesNo = 4;
    const int SumColMainType = 0;
    const int SumColType = 1;
    const int SumColQuesCount = 2;
    const int SumColAnsCount = 3;
    const int SumColTypeCode = 4;
    const int SumColEasy = 5;
    const int SumColMedium = 6;
    const int SumColHard = 7;

    /// Gives the grids their columns, titles and widths.
    void setupGrids();

    QStringList& selection() { return m_selection; }
    const QStringList& selection() const { return m_selection; }
    /// Whether the question is picked (its number stands between commas in the selection).
    bool isPicked(const QString& quesNo) const;

    /// Empties the three grids and the selection.
    void clear();
    /// One summary row per type, counters "0".
    void fillSummary(const QList<HandPickQueries::TypeRow>& types);
    /// The candidates, ticked when picked.
    void fillCandidates(const QList<QuestionRecord>& records, const QString& quesDocPath, const QString& schoGrd,
        const QString& subjCode);

    /// Picks the question of a candidate row, as the bank has it (`record`); returns the picked grid's new row.
    int addQuestion(int candidateRow, const QuestionRecord& record);
    /// Picks a question by its number (`record` from the bank): the picked grid shows its short number as its type.
    int addQuestionByNumber(const QuestionRecord& record, const QString& quesDocPath, const QString& schoGrd,
        const QString& subjCode);
    /// Un-picks the question of a candidate row (its tick is the caller's).
    void removeCandidate(int candidateRow);
    /// Un-picks the question of a picked row and clears its candidate ticks; the caller deletes the row.
    void removePicked(int pickedRow);
    /// Un-picks everything.
    void clearAll();
    /// Picks every unticked candidate from the grid's own columns; returns the picked grid's last new row (-1
    /// when none was picked).
    int selectAll();

    /// "簡單" for A, "中等" for B, "挑戰" for D, "困難" for anything else.
    static QString difficultyLabel(const QString& code);
    /// The number without its leading level and subject.
    static QString shortNumber(const QString& quesNo, const QString& schoGrd, const QString& subjCode);

private:
    int appendPicked(const QStringList& cells);
    int summaryRow(const QString& type) const;
    void count(const QString& type, int answers, const QString& difficultyCode, int sign);

    StringGridModel& m_candidates;
    StringGridModel& m_picked;
    StringGridModel& m_summary;
    QStringList m_selection;
};
