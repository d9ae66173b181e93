/*
 * Keeps the application's open workbooks and the state tied to them: the active workbook, the
 * selection and a pending Copy. ExcelWorkbooks owns each workbook and tells the application which
 * one is active as workbooks open and close. Before a workbook is destroyed, forgetWorkbook drops
 * any selection or clipboard that points into it, so no stored range outlives its workbook. Cells,
 * Range and Rows go through ActiveWorkbook and throw when none is open. Quit, which the destructor
 * also runs, clears the collection without saving.
 */
#include "platform/excel/ExcelApplication.h"

#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------- workbooks

ExcelWorkbooks::~ExcelWorkbooks() = default;

ExcelWorkbook& ExcelWorkbooks::Open(const QString& fileName)
{
    // The path is made absolute and cleaned, so different spellings of one file match the workbook
    // already open under it.
    const QString path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    for (const auto& book : m_workbooks)
        if (book->FullName() == path) {
            m_application->setActiveWorkbook(book.get());
            return *book;
        }
    // ExcelWorkbook::open throws before anything is added, so a failed open leaves the collection
    // and the active workbook as they were.
    m_workbooks.push_back(ExcelWorkbook::open(*m_application, path));
    m_application->setActiveWorkbook(m_workbooks.back().get());
    // The early return above means reopening a workbook that is already open notes no links a
    // second time.
    if (m_workbooks.back()->outsideLinksRemoved())
        m_application->noteLinksRemoved(path);
    return *m_workbooks.back();
}

ExcelWorkbook& ExcelWorkbooks::Item(int index)
{
    if (index < 1 || index > Count())
        throw ExcelError(ExcelError::Reason::NoSuchItem, QStringLiteral("要求的集合成員不存在。"));
    return *m_workbooks[size_t(index - 1)];
}

void ExcelWorkbooks::remove(ExcelWorkbook& workbook)
{
    auto it = std::find_if(m_workbooks.begin(), m_workbooks.end(), [&](const auto& b) { return b.get() == &workbook; });
    if (it == m_workbooks.end())
        return;
    // forgetWorkbook runs and the active check is made while the workbook still exists, because
    // erase destroys it. If the active workbook closed, the last opened of the rest becomes
    // active, or none does.
    m_application->forgetWorkbook(workbook);
    const bool wasActive = m_application->activeWorkbookOrNull() == &workbook;
    m_workbooks.erase(it);
    if (wasActive)
        m_application->setActiveWorkbook(m_workbooks.empty() ? nullptr : m_workbooks.back().get());
}

std::vector<ExcelWorkbook*> ExcelWorkbooks::all() const
{
    std::vector<ExcelWorkbook*> list;
    for (const auto& b : m_workbooks)
        list.push_back(b.get());
    return list;
}

void ExcelWorkbooks::clear()
{
    // Each workbook's selection and clipboard are dropped before the vector is cleared; clearing
    // it destroys every workbook unsaved.
    for (const auto& b : m_workbooks)
        m_application->forgetWorkbook(*b);
    m_application->setActiveWorkbook(nullptr);
    m_workbooks.clear();
}

// ---------------------------------------------------------------- application

std::unique_ptr<ExcelApplication> ExcelApplication::Create() { return std::make_unique<ExcelApplication>(); }

ExcelApplication::ExcelApplication() = default;

ExcelApplication::~ExcelApplication() { Quit(); }

void ExcelApplication::Visible(bool value)
{
    // Setting false only records the flag.
    m_visible = value;
    if (!value)
        return;
    // Showing Excel hands each workbook, saved, to the desktop's own spreadsheet program; one saved since its
    // last change is not written again.
    for (ExcelWorkbook* book : m_workbooks.all()) {
        if (!book->Saved())
            book->Save();
        AppContext::current().launcher().openDocument(book->FullName());
    }
}

ExcelWorkbook& ExcelApplication::ActiveWorkbook()
{
    if (!m_active)
        throw ExcelError(ExcelError::Reason::NoWorkbook, QStringLiteral("沒有開啟的活頁簿，無法執行此命令。"));
    return *m_active;
}

ExcelWorksheet& ExcelApplication::ActiveSheet() { return ActiveWorkbook().ActiveSheet(); }

ExcelRange ExcelApplication::Cells(int row, int column) { return ActiveSheet().Cells(row, column); }

ExcelRange ExcelApplication::Range(const QString& reference) { return ActiveSheet().Range(reference); }

ExcelRange ExcelApplication::Rows(const QString& rows) { return ActiveSheet().Rows(rows); }

ExcelRange ExcelApplication::Selection()
{
    if (!m_selection)
        throw ExcelError(ExcelError::Reason::NoSelection, QStringLiteral("沒有選取的範圍。"));
    return *m_selection;
}

void ExcelApplication::CutCopyMode(bool value)
{
    // True changes nothing, since only Copy fills the clipboard.
    if (!value)
        m_clipboard.reset();
}

void ExcelApplication::forgetWorkbook(const ExcelWorkbook& workbook)
{
    // Both checks compare workbook addresses only; nothing in the workbook is read.
    if (m_selection && &m_selection->worksheet().workbook() == &workbook)
        m_selection.reset();
    if (m_clipboard && m_clipboard->workbook == &workbook)
        m_clipboard.reset();
}

void ExcelApplication::Quit() { m_workbooks.clear(); }
