#pragma once

#include "platform/excel/CellAddress.h"

#include <QString>

/// References inside formula text (defined names such as the print area) as a row edit moves them.
namespace FormulaReferences {

/// The formula with every reference qualified by `sheetName` ("雙向細目表!$A$1:$P$15", "'My sheet'!$7:$9")
/// moved by `edit`, keeping its "$" marks; a reference whose rows were all deleted becomes "#REF!".
/// References to other sheets and unqualified ones are left as they are.
QString shiftSheetReferences(const QString& formula, const QString& sheetName, const RowShift& edit);

} // namespace FormulaReferences
