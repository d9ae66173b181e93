#pragma once

#include "platform/excel/CellAddress.h"
#include "platform/excel/ExcelEnums.h"

#include <QString>

class ExcelWorksheet;

/// Excel's Range: a rectangle of one worksheet, as Cells, Range and Rows give it. A light value that
/// refers to its sheet; it must not outlive the workbook.
class ExcelRange
{
public:
    ExcelRange(ExcelWorksheet& sheet, const CellArea& area)
        : m_sheet(&sheet)
        , m_area(area)
    {
    }

    /// The text of the top-left cell (a number or boolean as stored).
    QString Value() const;
    /// Writes the text into every cell of the range, as a string, keeping each cell's style; an empty text
    /// clears the cells. Like typing in Excel, it ends a pending Copy.
    void Value(const QString& text);
    /// Makes this range the application's Selection.
    void Select();
    /// Merges the range into one cell.
    void Merge();
    /// Copies the range for a later Insert (Application.CutCopyMode becomes true).
    void Copy();
    /// Inserts rows before the range's first row: the copied rows when a Copy of whole rows is pending,
    /// else as many empty rows as the range has, formatted like the row above. Whole rows only; the shift
    /// direction does not matter for them, as in Excel.
    void Insert(int shift = xlShiftDown);
    /// Deletes the range's rows, the rows below moving up. Whole rows only.
    void Delete(int shift = xlShiftUp);

    /// "A10:A12", "B7" or "11:13".
    QString Address() const { return CellAddress::area(m_area); }
    const CellArea& area() const { return m_area; }
    ExcelWorksheet& worksheet() const { return *m_sheet; }

private:
    void requireWholeRows(const char* member) const;

    ExcelWorksheet* m_sheet;
    CellArea m_area;
};
