#include "platform/word/WordDocument.h"

#include "platform/opc/OpenFileRegistry.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordSelection.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxWriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------- bookmarks

std::vector<WordBookmark> WordBookmarks::visible() const
{
    std::vector<WordBookmark> list;
    // Names starting with '_' are left out of the visible list.
    for (const Bookmark& b : m_document->model().bookmarks())
        if (!b.name.startsWith(QLatin1Char('_')))
            list.emplace_back(b.name, b.range->start, b.range->end);
    // Stable, so names that differ only in case keep the model's order.
    std::stable_sort(list.begin(), list.end(), [](const WordBookmark& a, const WordBookmark& b) {
        return a.Name().compare(b.Name(), Qt::CaseInsensitive) < 0;
    });
    return list;
}

// Count and Item rebuild and sort the list on each call.
int WordBookmarks::Count() const { return int(visible().size()); }

WordBookmark WordBookmarks::Item(int index) const
{
    const std::vector<WordBookmark> list = visible();
    if (index < 1 || index > int(list.size()))
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("要求的集合成員不存在。"));
    return list[size_t(index - 1)];
}

// Looks in the model directly, so it also finds the '_' names that Count and Item leave out.
bool WordBookmarks::Exists(const QString& name) const { return m_document->model().bookmark(name) != nullptr; }

// ---------------------------------------------------------------- document

WordDocument::WordDocument(WordApplication& application, std::unique_ptr<DocModel> model, const QString& path)
    : m_application(&application)
    , m_model(std::move(model))
    , m_path(path)
{
    m_selection = std::make_unique<WordSelection>(application, *this);
    if (!m_path.isEmpty())
        OpenFileRegistry::acquire(m_path);
}

WordDocument::~WordDocument()
{
    // Matches the acquire made in the constructor or by SaveAs for the current path.
    if (!m_path.isEmpty())
        OpenFileRegistry::release(m_path);
}

QString WordDocument::Name() const { return m_path.isEmpty() ? QStringLiteral("文件1") : QFileInfo(m_path).fileName(); }

void WordDocument::write(const QString& path)
{
    QString error;
    if (!DocxWriter::save(*m_model, path, &error))
        throw WordError(WordError::Reason::WriteFailed, error);
    // Reached only when the writer succeeded; on failure the throw leaves the document marked as
    // changed.
    m_dirty = false;
}

void WordDocument::Save()
{
    if (m_path.isEmpty())
        throw WordError(WordError::Reason::WriteFailed, QStringLiteral("文件尚未命名，無法儲存。"));
    write(m_path);
}

void WordDocument::SaveAs(const QString& path)
{
    // Normalized as Open normalizes, so the comparisons with m_path and the registry match.
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Saving over its own file is allowed; a file held by another open document is refused.
    if (target != m_path && OpenFileRegistry::isOpen(target))
        throw WordError(WordError::Reason::FileLocked, QStringLiteral("檔案使用中，無法覆寫:") + target);
    write(target);
    // The registry hold moves only after the write succeeded.
    if (target != m_path) {
        if (!m_path.isEmpty())
            OpenFileRegistry::release(m_path);
        m_path = target;
        OpenFileRegistry::acquire(m_path);
    }
}

void WordDocument::Close(int saveChanges)
{
    // Any other value closes without saving; remove destroys this object, so nothing may touch it
    // afterwards.
    if (saveChanges == wdSaveChanges)
        Save();
    m_application->Documents().remove(*this);
}

WordRange WordDocument::Range(int start, int end)
{
    const int size = m_model->size();
    // Size 10: Range(-2, 20) gives 0..10, and Range(5, 3) gives the empty range 5..5, because end
    // is never below start.
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    return WordRange(*this, m_model->track(start, end));
}

WordRange WordDocument::Content() { return Range(0, m_model->size()); }
