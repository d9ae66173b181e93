#pragma once

#include <QString>
#include <QStringList>

/// What the type/score page's Next hands on: the selection in the order of the type grid, and the paper's type
/// table and type selector built from the type grid's rows (each row as the grid's 33 cells).
namespace PaperHandOver {

/// The lines of each type in the order of `typeCodes`, each type's lines in their order; lines of a type that
/// has no code there are dropped.
QStringList reorderByTypes(const QStringList& lines, const QStringList& typeCodes);

/// The 16 cells of the paper type table's row of a type grid row: names, codes, counts (whole numbers, "0"
/// when empty) and the committed scores.
QStringList paperTypeRow(const QStringList& typeGridRow);

/// The type selector's text of a type grid row: main type + "-" + type when the subject has main types and the
/// two differ, else the type.
QString selectorText(const QStringList& typeGridRow, bool hasMainQuesType);

} // namespace PaperHandOver
