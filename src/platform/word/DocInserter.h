#pragma once

#include <QString>

#include <memory>

class DocModel;

/// Copies part of one document into another, as Word's InsertFile does: the atoms with their bookmarks,
/// and what they refer to: styles merged by name (the destination's win), numbering under fresh ids,
/// relationships and the parts behind them (recursively, with content types), fresh drawing ids, theme
/// fonts resolved to font names. The source's section properties are dropped.
class DocInserter
{
public:
    explicit DocInserter(DocModel& target)
        : m_target(target)
    {
    }

    /// Inserts [from, to) of `source` before `pos` and returns the number of atoms inserted. A span that cuts
    /// a table is widened to whole rows; a table arriving in the middle of a paragraph first splits it.
    int insert(int pos, DocModel& source, int from, int to);

    /// A parsed document for `path`, shared while the file's modification time and size stay the same.
    /// Returns null and sets *error when it cannot be read.
    static std::shared_ptr<DocModel> cachedSource(const QString& path, QString* error = nullptr);

private:
    DocModel& m_target;
};
