#pragma once

#include <QString>

#include <optional>

/// Equations wider than a paper's room that no break divides enough, told alike by the output run and by the
/// installation check of tools/samplebank: LibreOffice sets every equation of a Word document at its own size and
/// never breaks one, so the papers break an equation too wide for its column at its relations and operators
/// (EquationFit), and a fraction, root, bracket or matrix wider than the column by itself prints cut at the column's
/// rule or the page's edge. The teacher may then replace the question or choose one column.
namespace WideEquations {

/// What the teacher is told of the document of question `quesNo` (shown as `shownPath`) when an equation of its
/// question, answer or explanation holds a piece that no break divides wider than `room` points (the room a paper's
/// lines leave it, EquationFit::room), as LibreOffice sets it (MathLines::widestPiece); nullopt when every equation
/// fits. Where the lines run `across` the page, an equation in a table cell has the cell's share of the room, as the
/// papers narrow its table; in vertical text its width runs across the lines, whatever its cell. Reads the document
/// as the insertion does (DocInserter::cachedSource).
std::optional<QString> notice(
    const QString& path, const QString& quesNo, const QString& shownPath, double room, bool across = true);

} // namespace WideEquations
