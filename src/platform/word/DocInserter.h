#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class DocModel;

/// Copies part of one document into another, as Word's InsertFile does: the atoms with their bookmarks,
/// and what they refer to: styles merged by name (the destination's win), numbering under fresh ids,
/// relationships and the parts behind them (recursively, with content types), fresh drawing ids, theme
/// fonts resolved to font names; the footnotes and endnotes the atoms refer to, under fresh ids in the target's
/// notes parts (made when it has none) and numbered as the source numbers them where the target has no numbering
/// of its own; the namespaces of other vocabularies that the source declared, for the target's parts to declare where
/// they use them. Comments stay behind. The source's section properties are dropped. A picture or object whose
/// part is missing from the source is left out, and said so in faults(), as is one that reading left out
/// (DocModel::lossesIn) and a span whose fields reading had to mend (DocxReader); a field the source leaves
/// open ends within the inserted span.
///
/// A list drawn with picture bullets brings them with their pictures, a SmartArt diagram the drawing its data
/// names; a REF, PAGEREF or NOTEREF field whose bookmark stays behind gives way to the result it shows.
class DocInserter
{
public:
    /// `sourceName` names the source in faults and errors (its file).
    DocInserter(DocModel& target, const QString& sourceName)
        : m_target(target)
        , m_sourceName(sourceName)
    {
    }

    /// Inserts [from, to) of `source` before `pos` and returns the number of atoms inserted. A span that cuts
    /// a table is widened to whole rows; a table arriving in the middle of a paragraph first splits it.
    int insert(int pos, DocModel& source, int from, int to);
    /// What the insertion left out, one teacher-readable line each.
    const QStringList& faults() const { return m_faults; }

    /// The part of `source` that InsertFile inserts for bookmark `name`: its range taken to whole paragraphs
    /// (DocModel::paragraphRange). Throws WordError naming `sourceName` when the bookmark is missing
    /// (BookmarkMissing) or its range cannot be taken so (BadFormat, with rangeFault's reason).
    static std::pair<int, int> bookmarkSpan(const DocModel& source, const QString& name, const QString& sourceName);
    /// Why bookmark `name`'s range cannot be inserted as whole paragraphs, one teacher-readable line; empty when
    /// it can, or when there is no such bookmark.
    static QString rangeFault(const DocModel& source, const QString& name);

    /// How many bytes the documents kept by cachedSource() may hold together.
    static constexpr qint64 kCacheBytes = qint64(64) << 20;
    /// A parsed document for `path`, shared while the file's modification time and size stay the same.
    /// Returns null and sets *error when it cannot be read or holds more than an inserted document may
    /// (DocxLimits::forInsertion). The documents used last are kept, up to kCacheBytes together.
    static std::shared_ptr<DocModel> cachedSource(const QString& path, QString* error = nullptr);
    /// How many times cachedSource() has read a document from its file (rather than found it kept) since the
    /// program started.
    static quint64 sourcesRead();

private:
    DocModel& m_target;
    QString m_sourceName;
    QStringList m_faults;
};
