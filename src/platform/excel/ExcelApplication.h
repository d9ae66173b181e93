#pragma once

#include "platform/excel/ExcelRange.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/excel/SheetXml.h"
#include "platform/opc/OpcLinks.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ExcelApplication;

/// Excel's Workbooks collection of an application.
class ExcelWorkbooks
{
public:
    explicit ExcelWorkbooks(ExcelApplication& application)
        : m_application(&application)
    {
    }
    ~ExcelWorkbooks();

    /// Opens an .xlsx (a workbook already open under that path is returned as it is) and makes it active.
    /// ExcelError naming the file when it is missing or is not a workbook (a legacy .xls included).
    ExcelWorkbook& Open(const QString& fileName);
    int Count() const { return int(m_workbooks.size()); }
    /// Workbooks(i), 1-based in the order opened; ExcelError out of range.
    ExcelWorkbook& Item(int index);

    /// Closes one workbook (called by ExcelWorkbook::Close): releases its file and destroys it.
    void remove(ExcelWorkbook& workbook);
    std::vector<ExcelWorkbook*> all() const;
    void clear();

private:
    ExcelApplication* m_application;
    std::vector<std::unique_ptr<ExcelWorkbook>> m_workbooks;
};

/// Excel's Application: what a report "starts". Workbooks stay open in it until Quit (or until it is
/// destroyed, which is Quit); their files are registered as open meanwhile. Cells, Range, Rows and
/// Selection act on the active sheet of the active workbook, as in Excel.
class ExcelApplication
{
public:
    static std::unique_ptr<ExcelApplication> Create();
    ExcelApplication();
    ~ExcelApplication();
    ExcelApplication(const ExcelApplication&) = delete;
    ExcelApplication& operator=(const ExcelApplication&) = delete;

    QString Caption() const { return m_caption; }
    void Caption(const QString& value) { m_caption = value; }
    bool Visible() const { return m_visible; }
    /// True saves every open workbook that has changes and hands each to the desktop (AppContext's launcher).
    /// Workbooks opened after that are handed over by the next Visible(true).
    void Visible(bool value);
    QString Version() const { return QStringLiteral("16.0"); }

    ExcelWorkbooks& Workbooks() { return m_workbooks; }
    /// ExcelError when no workbook is open.
    ExcelWorkbook& ActiveWorkbook();
    ExcelWorksheet& ActiveSheet();
    ExcelRange Cells(int row, int column);
    ExcelRange Range(const QString& reference);
    ExcelRange Rows(const QString& rows);
    /// The range last selected; ExcelError when nothing was.
    ExcelRange Selection();
    /// True while a Copy waits to be inserted; setting false forgets it.
    bool CutCopyMode() const { return m_clipboard.has_value(); }
    void CutCopyMode(bool value);
    /// Closes every workbook without saving.
    void Quit();

    // ----- what Excel would have silently done
    /// The files whose links to outside files were dropped when they were opened, each once, in the order met.
    const QStringList& linksRemoved() const { return m_linksRemoved.files(); }
    /// Notes `file` in linksRemoved(), under the name of the file it is a copy of when setOriginal() said so.
    void noteLinksRemoved(const QString& file) { m_linksRemoved.note(file); }
    /// A workbook opened from `copy` is named as `original` in linksRemoved(): a report's working copy is, to
    /// the teacher, the template it was copied from.
    void setOriginal(const QString& copy, const QString& original) { m_linksRemoved.setOriginal(copy, original); }

    // ----- for the object model's implementation files
    void setActiveWorkbook(ExcelWorkbook* workbook) { m_active = workbook; }
    ExcelWorkbook* activeWorkbookOrNull() const { return m_active; }
    void setSelection(const ExcelRange& range) { m_selection = range; }
    /// A pending Copy: the rows taken and the workbook they belong to (style and string indices are the
    /// workbook's own).
    struct Clipboard
    {
        const ExcelWorkbook* workbook = nullptr;
        CellArea area;
        SheetRowBlock rows;
    };
    void setClipboard(Clipboard clipboard) { m_clipboard = std::move(clipboard); }
    const std::optional<Clipboard>& clipboard() const { return m_clipboard; }
    /// Drops the selection and a pending Copy that belong to a workbook being closed.
    void forgetWorkbook(const ExcelWorkbook& workbook);

private:
    QString m_caption = QStringLiteral("Microsoft Excel");
    bool m_visible = false;
    ExcelWorkbooks m_workbooks { *this };
    ExcelWorkbook* m_active = nullptr;
    std::optional<ExcelRange> m_selection;
    std::optional<Clipboard> m_clipboard;
    OpcLinks::Notices m_linksRemoved;
};
