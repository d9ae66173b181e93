#pragma once

#include "platform/excel/ExcelRange.h"

#include <QString>

#include <memory>

class ExcelWorkbook;
class SheetXml;

/// One worksheet of an open workbook: cells by row and column, ranges by address, whole rows.
class ExcelWorksheet
{
public:
    ExcelWorksheet(ExcelWorkbook& workbook, QString name, QString partName, std::unique_ptr<SheetXml> xml);
    ~ExcelWorksheet();

    QString Name() const { return m_name; }
    /// Cells(row, column), both counted from 1. ExcelError outside the sheet.
    ExcelRange Cells(int row, int column);
    /// Range("B7"), Range("A10:A12"), Range("11:13"). ExcelError for a text that names no cells.
    ExcelRange Range(const QString& reference);
    /// Rows("11:13") or Rows("11"). ExcelError for a text that names no rows.
    ExcelRange Rows(const QString& rows);

    // ----- for the object model's implementation files
    ExcelWorkbook& workbook() const { return *m_workbook; }
    QString partName() const { return m_partName; }
    SheetXml& xml() const { return *m_xml; }
    /// ExcelError unless rows of this sheet can move (see SheetXml::rowShiftBlocker and the workbook's formulas).
    void checkRowsCanMove() const;

private:
    ExcelWorkbook* m_workbook;
    QString m_name;
    QString m_partName;
    std::unique_ptr<SheetXml> m_xml;
};
