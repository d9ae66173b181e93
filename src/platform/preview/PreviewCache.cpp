/*
 * Keeps laid-out previews in a list, most recently used first, keyed by absolute path, lower-cased
 * bookmark and notes mode. An entry is reused only while the file's modification time and size
 * still match; otherwise it is dropped, and the file is read and built again. Failed reads are
 * cached too, with their error, which shown() turns into a notice page.
 */
#include "platform/preview/PreviewCache.h"

#include "platform/preview/ContentBuilder.h"
#include "platform/preview/PreviewLayout.h"
#include "platform/word/format/WordTables.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include <QFileInfo>

PreviewCache& PreviewCache::shared()
{
    // Built on first use, with the default capacity.
    static PreviewCache cache;
    return cache;
}

PreviewCache::PreviewCache(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

std::shared_ptr<const PreviewLayout> PreviewCache::layout(
    const QString& path, const QString& bookmark, QString* error, PreviewNotes notes)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    const QString mark = bookmark.toLower();
    // A missing file gets a null time and size -1, so its failed entry is reused until the file
    // appears.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->path != absolute || it->bookmark != mark || it->notes != notes)
            continue;
        if (it->modified == modified && it->size == size) {
            // Moves the hit to the front so trimming drops it last.
            m_entries.splice(m_entries.begin(), m_entries, it);
            if (error)
                *error = it->error;
            return it->layout;
        }
        // Stale entry: the loop must stop here, since erasing invalidates `it`.
        m_entries.erase(it);
        break;
    }

    Entry entry { absolute, mark, notes, modified, size, {}, {} };
    ++m_reads;
    // Question documents are shown with the caps they are inserted with.
    if (const std::unique_ptr<DocModel> model = DocxReader::read(absolute, &entry.error, DocxLimits::forInsertion())) {
        // Tables show what their styles give their parts (header fill, bands, header text), as the papers print it.
        WordTableStyles::writeDirect(*model, 0, model->size());
        PreviewContent content;
        if (bookmark.isEmpty()) {
            content = PreviewBuilder::build(*model, 0, -1, notes);
        } else if (const std::shared_ptr<LiveRange> range = model->bookmark(bookmark)) {
            content = PreviewBuilder::build(*model, range->start, range->end, notes);
        } else {
            // Content stays empty, so the layout is empty and carries this error.
            entry.error = QStringLiteral("缺少書籤 ") + bookmark;
        }
        entry.layout = std::make_shared<const PreviewLayout>(content);
    } else {
        entry.layout = std::make_shared<const PreviewLayout>(PreviewContent());
    }
    if (error)
        *error = entry.error;
    m_entries.push_front(std::move(entry));
    // Trims from the back, dropping the least recently used entries.
    while (int(m_entries.size()) > m_capacity)
        m_entries.pop_back();
    return m_entries.front().layout;
}

std::shared_ptr<const PreviewLayout> PreviewCache::shown(
    const QString& path, const QString& bookmark, PreviewNotes notes)
{
    QString error;
    std::shared_ptr<const PreviewLayout> document = layout(path, bookmark, &error, notes);
    if (document->isEmpty() && !error.isEmpty())
        return PreviewLayout::notice(QStringLiteral("題目檔案無法讀取:") + path + QLatin1Char('\n') + error);
    return document;
}

void PreviewCache::clear()
{
    m_entries.clear();
}
