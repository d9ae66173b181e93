#pragma once

#include "common/RangeModel.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The range page's ticks as a saved work keeps them, and the selection lists as rows; no widgets, no SQL.
namespace WorkRange {

/// The subject list, source list and range description of a save.
struct Summary
{
    QString subjectList;
    QString sourceList;
    QString description;

    bool operator==(const Summary&) const = default;
};

/// Walks the subject tree (subjects at level 0, their books below) and the source tree in index order:
/// every ticked node's data goes into the subject list; each ticked book that is new to it adds one description
/// item per ticked source ("國小" + subject name + book name, then a space and the source name for every source but
/// the first node); with no source node at all the description is "國小" + subject name + "基測".
Summary summarize(const RangeModel::Tree& subjects, const RangeModel::Tree& sources);

/// One selection line as a row of the saved lists.
struct ListRow
{
    QString typeSeq; ///< the list digit and the three-digit type-group counter
    QString quesNo;
    QString difficulty;
    QString type;
    QString answers;

    bool operator==(const ListRow&) const = default;
};

/// The rows of one selection list: the counter starts at 001 and goes up on every line whose type differs from
/// the line before, so a type that comes back later opens a new group.
QList<ListRow> listRows(QChar listDigit, const QStringList& lines);

/// A selection line made from a saved row: type, number, lesson key, difficulty and the answer count as two digits.
QString selectionLine(const QString& type, const QString& quesNo, const QString& lessonKey, const QString& difficulty,
    const QString& answers);

/// Fills a grid's data rows as resuming does: starting from one empty row, each row read goes into the last row,
/// after a new row is added when the last row's first cell already holds a text.
QList<QStringList> refill(const QList<QStringList>& rowsRead);

} // namespace WorkRange
