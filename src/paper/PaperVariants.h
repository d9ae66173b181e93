#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class RandomSource;
class StringGridModel;

/// The paper variants of one output run: the same questions in another order within each question type, or
/// a part of each type's questions drawn anew from the range. Both rewrite the selection list in place.
namespace PaperVariants {

/// A permutation of 1..n as decimal texts, drawn so that no number stays in its place: a draw that would
/// keep a number j < n in place j is drawn again, and a permutation ending in n is thrown away whole.
/// n = 1 gives "1"; n < 1 gives nothing.
QStringList randomPermutation(int n, RandomSource& random);

/// Reorders the lines of each type in `typeCodes` among the places that type's lines hold in `lines`,
/// wherever they stand; empty codes are skipped.
void shuffleWithinTypes(QStringList& lines, const QStringList& typeCodes, RandomSource& random);

/// How many of a type's `count` questions a partial-replacement variant keeps at `percent`: count x percent
/// / 100 + 0.5, truncated.
int keptCount(int count, int percent);

/// A replacement for question `quesNo` of type `type`: the selection line "type,number,lesson key,
/// difficulty,answers" of a question of the range whose number is not in `taken`, or empty when none is left.
using ReplacementSource = std::function<QString(const QString& type, const QString& quesNo, const QStringList& taken)>;

/// Keeps the first keptCount(...) lines of each type (in list order, wherever they stand) and replaces every
/// other line by a question that is neither in the list (before or after the type's replacements so far)
/// nor drawn for the type already. Returns false when some line finds no replacement; the types finished
/// before it are then already rewritten.
bool replaceForVariant(QStringList& lines, int percent, const ReplacementSource& candidates);

/// The question number (second field) of every selection line.
QStringList questionNumbers(const QStringList& lines);

/// Rewrites the count columns of each row of the paper type table from the selection lines of its type:
/// questions and answers in all, and per difficulty A to D.
void recountTypeTable(StringGridModel& table, const QStringList& lines);

} // namespace PaperVariants
