/*
 * Builds ExcelRange objects for this sheet from row and column numbers, address text or row lists,
 * and throws a BadReference ExcelError for anything that names no cells inside the sheet. It also
 * decides whether rows may be inserted or deleted. The sheet owns its SheetXml through m_xml and
 * only points at its workbook.
 */
#include "platform/excel/ExcelWorksheet.h"

#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/SheetXml.h"

ExcelWorksheet::ExcelWorksheet(ExcelWorkbook& workbook, QString name, QString partName, std::unique_ptr<SheetXml> xml)
    : m_workbook(&workbook)
    , m_name(std::move(name))
    , m_partName(std::move(partName))
    , m_xml(std::move(xml))
{
}

ExcelWorksheet::~ExcelWorksheet() = default;

ExcelRange ExcelWorksheet::Cells(int row, int column)
{
    // Both indices count from 1 and are bounded by CellArea's limits, so Cells(0, 1) or a column
    // past kMaxColumn throws instead of producing an area off the sheet.
    if (row < 1 || row > CellArea::kMaxRow || column < 1 || column > CellArea::kMaxColumn)
        throw ExcelError(
            ExcelError::Reason::BadReference, QStringLiteral("儲存格位置超出工作表範圍:(%1, %2)").arg(row).arg(column));
    // A single cell is the area whose first and last row and column coincide.
    return ExcelRange(*this, { row, column, row, column });
}

ExcelRange ExcelWorksheet::Range(const QString& reference)
{
    const auto area = CellAddress::parse(reference);
    if (!area)
        throw ExcelError(ExcelError::Reason::BadReference, QStringLiteral("無效的儲存格範圍:") + reference);
    return ExcelRange(*this, *area);
}

ExcelRange ExcelWorksheet::Rows(const QString& rows)
{
    // A bare row such as "11" is widened to "11:11" so the parser sees a row range, while text
    // that already holds a colon passes through unchanged.
    const auto area = CellAddress::parse(rows.contains(QLatin1Char(':')) ? rows : rows + QLatin1Char(':') + rows);
    // Parsing is not enough on its own: "A1:B2" parses but is not whole rows, so it is rejected
    // too.
    if (!area || !area->isWholeRows())
        throw ExcelError(ExcelError::Reason::BadReference, QStringLiteral("無效的列範圍:") + rows);
    return ExcelRange(*this, *area);
}

void ExcelWorksheet::checkRowsCanMove() const
{
    // The sheet's own blocker wins and is checked first. Formulas elsewhere in the workbook are
    // consulted only when the sheet has none, because the row move rewrites no formula text.
    QString blocker = m_xml->rowShiftBlocker();
    if (blocker.isEmpty() && m_workbook->hasFormulas())
        blocker = QStringLiteral("活頁簿含有公式");
    if (!blocker.isEmpty())
        throw ExcelError(ExcelError::Reason::Unsupported,
            QStringLiteral("無法插入或刪除列，") + blocker + QLatin1Char(':') + m_workbook->FullName());
}
