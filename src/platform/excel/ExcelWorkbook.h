#pragma once

#include "platform/excel/CellAddress.h"
#include "platform/excel/CellFormats.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ExcelApplication;
class ExcelWorksheet;
class OpcPackage;

namespace pugi {
class xml_document;
}

/// An open .xlsx workbook: its package, its worksheets and its file. Saving writes the parts that changed
/// and keeps every other part byte for byte. The file is registered as open (OpenFileRegistry) until the
/// workbook is closed, so that the system cannot delete or overwrite it meanwhile.
class ExcelWorkbook
{
public:
    /// Reads the workbook at the absolute `path`. ExcelError naming the file when it is missing, a legacy
    /// binary .xls, not a zip package, a damaged package or a package without a workbook.
    static std::unique_ptr<ExcelWorkbook> open(ExcelApplication& application, const QString& path);
    ~ExcelWorkbook();

    /// The absolute path of the file.
    QString FullName() const { return m_path; }
    QString Name() const;
    bool Saved() const { return !m_changed; }
    /// True when reading dropped links to outside files (XlsxLinks).
    bool outsideLinksRemoved() const { return m_outsideLinksRemoved; }
    /// Writes the workbook over its file (a temporary file renamed over it). ExcelError when that fails.
    void Save();
    /// Writes the workbook to `path` (the same way), which becomes its file. ExcelError when another open
    /// workbook or document holds that file or writing fails; the workbook then keeps its file.
    void SaveAs(const QString& path);
    /// Closes the workbook, saving first when asked; the object is destroyed.
    void Close(bool saveChanges = false);
    /// The sheet shown when the workbook opens. ExcelError when that sheet is not a worksheet.
    ExcelWorksheet& ActiveSheet();

    // ----- for the object model's implementation files
    ExcelApplication& application() const { return *m_application; }
    const QStringList& sharedStrings() const { return m_sharedStrings; }
    const CellFormats& cellFormats() const { return m_cellFormats; }
    void markChanged() { m_changed = true; }
    /// Whether any worksheet holds a formula, or the workbook keeps a calculation chain.
    bool hasFormulas() const;
    /// Moves the defined names (print area, print titles) that refer to `sheet` with a row edit.
    void shiftDefinedNames(const ExcelWorksheet& sheet, const RowShift& edit);

private:
    ExcelWorkbook(ExcelApplication& application, const QString& path);

    struct Sheet
    {
        QString name;
        std::unique_ptr<ExcelWorksheet> worksheet; ///< null for a chart or dialog sheet
    };

    ExcelApplication* m_application;
    QString m_path;
    std::unique_ptr<OpcPackage> m_package;
    QString m_workbookPart;
    std::unique_ptr<pugi::xml_document> m_workbookXml;
    bool m_workbookXmlChanged = false;
    std::vector<Sheet> m_sheets;
    int m_activeTab = 0;
    QStringList m_sharedStrings;
    CellFormats m_cellFormats;
    bool m_changed = false;
    bool m_outsideLinksRemoved = false;
};
