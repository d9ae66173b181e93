/*
 * Carries out Range calls by editing the sheet's XML through its worksheet, then marks the
 * workbook changed. Value writes cell by cell and refits each row's height. Copy stores whole rows
 * on the application's clipboard, where Insert takes them. Insert and Delete move whole rows in
 * the sheet, then shift the workbook's defined names by the same RowShift so the names follow the
 * moved cells.
 */
#include "platform/excel/ExcelRange.h"

#include "platform/excel/ExcelApplication.h"
#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/excel/SheetXml.h"

namespace {

// A value written to whole rows would fill sixteen thousand cells a row; nothing here asks for that.
constexpr qint64 kMaxCellsWritten = 1 << 20;

} // namespace

QString ExcelRange::Value() const
{
    return m_sheet->xml().value(m_area.firstRow, m_area.firstColumn, m_sheet->workbook().sharedStrings());
}

void ExcelRange::Value(const QString& text)
{
    // Checked before any cell is written, so a range that is too large changes nothing. A whole
    // row is 16384 cells, so 64 whole rows pass and 65 throw.
    if (qint64(m_area.rowCount()) * m_area.columnCount() > kMaxCellsWritten)
        throw ExcelError(ExcelError::Reason::Unsupported, QStringLiteral("範圍太大，無法寫入:") + Address());
    ExcelWorkbook& workbook = m_sheet->workbook();
    for (int row = m_area.firstRow; row <= m_area.lastRow; ++row) {
        for (int column = m_area.firstColumn; column <= m_area.lastColumn; ++column)
            m_sheet->xml().setText(row, column, text);
        // The height is refitted once per row, after all of that row's cells are written.
        m_sheet->xml().fitRowHeight(row, workbook.cellFormats(), workbook.sharedStrings());
    }
    workbook.markChanged();
    workbook.application().CutCopyMode(false);
}

void ExcelRange::Select() { m_sheet->workbook().application().setSelection(*this); }

void ExcelRange::Merge()
{
    m_sheet->xml().merge(m_area);
    m_sheet->workbook().markChanged();
}

void ExcelRange::Copy()
{
    ExcelApplication::Clipboard clipboard;
    clipboard.workbook = &m_sheet->workbook();
    clipboard.area = m_area;
    // Only whole rows carry contents to the clipboard; for any other area only the area is kept,
    // and Insert refuses it.
    if (m_area.isWholeRows())
        clipboard.rows = m_sheet->xml().copyRows(m_area.firstRow, m_area.lastRow);
    m_sheet->workbook().application().setClipboard(std::move(clipboard));
}

void ExcelRange::requireWholeRows(const char* member) const
{
    if (!m_area.isWholeRows())
        throw ExcelError(
            ExcelError::Reason::Unsupported, QString::fromLatin1(member) + QStringLiteral("只支援整列:") + Address());
}

void ExcelRange::Insert(int)
{
    requireWholeRows("Insert");
    // Checked before any change, so a refused row move leaves the sheet as it was.
    m_sheet->checkRowsCanMove();
    ExcelApplication& application = m_sheet->workbook().application();
    const auto& clipboard = application.clipboard();
    // By default the shift is as many rows as the range has. With a pending Copy it becomes the
    // copied row count, so the names move by what is actually inserted.
    RowShift edit { m_area.firstRow, m_area.rowCount() };
    if (clipboard) {
        if (clipboard->workbook != &m_sheet->workbook() || !clipboard->area.isWholeRows())
            throw ExcelError(ExcelError::Reason::Unsupported,
                QStringLiteral("複製的儲存格只能以整列插入同一活頁簿:") + CellAddress::area(clipboard->area));
        edit.count = clipboard->rows.rowCount;
        m_sheet->xml().insertRows(m_area.firstRow, clipboard->rows);
    } else {
        m_sheet->xml().insertBlankRows(m_area.firstRow, m_area.rowCount());
    }
    m_sheet->workbook().shiftDefinedNames(*m_sheet, edit);
    m_sheet->workbook().markChanged();
}

void ExcelRange::Delete(int)
{
    requireWholeRows("Delete");
    m_sheet->checkRowsCanMove();
    m_sheet->xml().deleteRows(m_area.firstRow, m_area.lastRow);
    // A deletion is a negative count: deleting rows 5:7 gives {5, -3}.
    m_sheet->workbook().shiftDefinedNames(*m_sheet, { m_area.firstRow, -m_area.rowCount() });
    m_sheet->workbook().markChanged();
}
