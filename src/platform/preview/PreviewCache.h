#pragma once

#include "platform/preview/PreviewContent.h"

#include <QDateTime>
#include <QString>

#include <list>
#include <memory>

class PreviewLayout;

/// The laid-out documents of the previews, kept by file (path, modification time and size) and bookmark, so
/// moving back and forth between questions reads each file once. A changed file is read again.
class PreviewCache
{
public:
    /// The cache every preview of the program shares.
    static PreviewCache& shared();

    explicit PreviewCache(int capacity = 64);

    /// The whole document in `path`, or the part the bookmark marks (its name compared without regard to
    /// case), its footnotes where `notes` says. An empty layout, and *error set, when the file is missing,
    /// unreadable, not a Word package (a legacy binary document included) or has no such bookmark.
    std::shared_ptr<const PreviewLayout> layout(const QString& path, const QString& bookmark = {},
        QString* error = nullptr, PreviewNotes notes = PreviewNotes::InText);

    /// What a preview shows of the file: its layout, or, when it cannot be read, a page that says so in the
    /// words the paper outputs use: "題目檔案無法讀取:", the path, and why on a line of its own.
    std::shared_ptr<const PreviewLayout> shown(
        const QString& path, const QString& bookmark = {}, PreviewNotes notes = PreviewNotes::InText);

    void clear();
    /// How many times a file was read (for checks that moving between rows reads nothing again).
    int reads() const { return m_reads; }

private:
    struct Entry
    {
        QString path;
        QString bookmark;
        PreviewNotes notes = PreviewNotes::InText;
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const PreviewLayout> layout;
        QString error;
    };

    int m_capacity;
    int m_reads = 0;
    std::list<Entry> m_entries; ///< most recently used first
};
