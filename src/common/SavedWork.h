#pragma once

#include "common/RangeBlock.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class StringGridModel;

/// One saved work as resuming reads it back, read by read, so that each page brings back its own part. A read
/// that fails has shown its "資料處理失敗" box and gives nothing, and the caller goes on without what depended
/// on it. The records area reads it from the bank.
class SavedWork
{
public:
    virtual ~SavedWork() = default;

    /// The saved lesson keys (or topic codes), in the order they were saved.
    virtual std::optional<QStringList> lessons() = 0;
    /// The saved range members, written over `range`: level, subject, the three lists and the two flags.
    virtual bool variables(RangeBlock& range) = 0;
    /// One selection list ('2' type/score, '3' review, '4' hand-pick page), each line carrying the question's
    /// lesson key as the bank holds it now (empty for a question no longer in the bank).
    virtual std::optional<QStringList> selectionLines(QChar listDigit) = 0;
    /// The hand-pick page's filters as (row, code) in the order saved: "001" type, "002" difficulty, "003" lesson.
    virtual std::optional<QList<QPair<QString, QString>>> filters() = 0;
    /// The data rows of the type grid (33 cells), the paper type table (16) and a weight grid (5 cells; data type
    /// '1' chapters, '2' difficulties), in row order.
    virtual std::optional<QList<QStringList>> typeGridRows() = 0;
    virtual std::optional<QList<QStringList>> paperTypeRows() = 0;
    virtual std::optional<QList<QStringList>> weightRows(QChar dataType) = 0;

    /// One question with its text parts, for the hand-pick page's selected list: one entry per text part.
    struct QuestionPart
    {
        QString quesNo;
        QString text;
        QString difficulty;
        QString classTerm;
        QString lessonNum;
        QString type;
        int answers = 0;
        QString typeDesc;
    };
    virtual std::optional<std::vector<QuestionPart>> question(const QString& quesNo) = 0;
};

/// The data rows of a grid (row 1 onwards), each the texts of its columns, as a save keeps them.
QList<QStringList> SavedGridRows(const StringGridModel& grid);
/// Writes the rows read into a grid just reset to its header and one empty row, as resuming refills a grid.
void RefillGrid(StringGridModel& grid, const QList<QStringList>& rowsRead);
