/*
 * Turns the ticked nodes of tree snapshots into quoted, comma-separated range lists, mostly by
 * crossing ticked lessons or books with ticked sources. Keys are read by position: characters 1-2,
 * a source character third, then the rest. withSource swaps that third character, and bookOf cuts
 * a key down to the book row that BookLookup confirms before an entry is kept.
 */
#include "common/RangeModel.h"

#include "common/TextHelpers.h"

namespace RangeModel
{

namespace
{

// Built once; it is both the book row asked about before any "#" entry is kept and the lone entry
// when a source tree has no nodes.
const QString kShared = QString::fromUtf16(kSharedTestBook);

/// Characters 1-2 of a key, then `source`, then the key from character 4 on.
QString withSource(const QString& key, const QString& source)
{
    // Example: key "ABCDEF" with source "#" gives "AB#DEF"; a two-character key "AB" gives "AB#".
    return key.left(2) + source + key.mid(3);
}

/// The book row of a key in another source: characters 1-2, the source, character 4.
QString bookOf(const QString& key, const QString& source)
{
    return key.left(2) + source + key.mid(3, 1);
}

bool isSpecialKey(const QString& subject, const QString& key)
{
    return key.size() >= 3 && isSpecialSource(subject, key.at(2));
}

// Pointers into `tree`, in its order; they are valid only while the tree is neither changed nor
// destroyed.
std::vector<const Node*> ticked(const Tree& tree)
{
    std::vector<const Node*> out;
    for (const Node& node : tree) {
        if (node.checked)
            out.push_back(&node);
    }
    return out;
}

} // namespace

void appendEntry(QString& list, const QString& entry)
{
    // Example: list "'a'" and entry "b'c" give "'a','b''c'"; an empty entry still adds "''".
    if (!list.isEmpty())
        list += QLatin1Char(',');
    list += QLatin1Char('\'') + QuoteSql(entry) + QLatin1Char('\'');
}

bool isSpecialSource(const QString& subject, QChar source)
{
    if (subject == QLatin1String("NA"))
        return source == u'2' || source == u'4';
    if (subject == QLatin1String("MA"))
        return source == u'9' || source == u'B';
    if (subject == QLatin1String("PE"))
        return source == u'B';
    return false;
}

QString buildRangeClassTerms(const Tree& sources, const Tree& lessons, const QString& subject, BookLookup& books)
{
    const bool sharedBook = books.bookExists(kShared);
    const bool copiesShared = subject == QLatin1String("CH") || subject == QLatin1String("EN");
    const auto tickedSources = ticked(sources);
    QString list;
    // The test below is on whether the source tree has nodes, not ticks, so a source tree with
    // nodes but no ticks makes every lesson add nothing.
    for (const Node* lesson : ticked(lessons)) {
        const QString& h = lesson->data;
        if (sources.empty()) {
            appendEntry(list, h);
            continue;
        }
        bool seenBankSource = false;
        for (const Node* source : tickedSources) {
            const QString& s = source->data;
            const QChar code = s.isEmpty() ? QChar() : s.at(0);
            QString g;
            // Example for subject "NA": lesson "AB2X" with special source "2" stays "AB2X", and
            // with "4" becomes an empty entry. With source "0" it stays "AB2X", because its own
            // source is special, while "AB1X" becomes "AB0X".
            if (isSpecialSource(subject, code))
                g = (h.size() >= 3 && h.at(2) == code) ? h : QString();
            else
                g = isSpecialKey(subject, h) ? h : withSource(h, s);
            if (s == QLatin1String("0"))
                seenBankSource = true;
            if (s == QLatin1String("#")) {
                // A "#" entry depends only on the shared-test book; any other source needs this
                // lesson's book row in that source.
                if (sharedBook)
                    appendEntry(list, g);
            } else if (books.bookExists(bookOf(h, s))) {
                appendEntry(list, g);
            }
            // Only for CH and EN with the shared-test book present, once source "0" has been
            // reached in tick order, a copy of the lesson with "#" as its source is added.
            if (copiesShared && sharedBook && seenBankSource)
                appendEntry(list, withSource(h, QStringLiteral("#")));
        }
    }
    return list;
}

QString buildLessonClassTerms(const Tree& subjects, const Tree& sources, BookLookup& books)
{
    // With no source nodes, the list is the shared-test book alone, whatever is ticked and without
    // asking BookLookup.
    if (sources.empty())
        return QLatin1Char('\'') + kShared + QLatin1Char('\'');
    const bool sharedBook = books.bookExists(kShared);
    const auto tickedSources = ticked(sources);
    QString list;
    for (const Node* book : ticked(subjects)) {
        // Level-0 nodes are skipped; only deeper ticked nodes are taken as books.
        if (book->level == 0)
            continue;
        for (const Node* source : tickedSources) {
            const QString k = withSource(book->data, source->data);
            if (source->data == QLatin1String("#")) {
                if (sharedBook)
                    appendEntry(list, k);
            } else if (books.bookExists(bookOf(book->data, source->data))) {
                appendEntry(list, k);
            }
        }
    }
    return list;
}

QString buildClassTermKeys(const Tree& subjects, const Tree& sources)
{
    if (sources.empty())
        return QLatin1Char('\'') + kShared + QLatin1Char('\'');
    const auto tickedSources = ticked(sources);
    QString list;
    for (const Node* book : ticked(subjects)) {
        if (book->level == 0)
            continue;
        for (const Node* source : tickedSources)
            appendEntry(list, withSource(book->data, source->data));
    }
    return list;
}

QString checkedLevel1Keys(const Tree& tree)
{
    QString list;
    for (const Node* node : ticked(tree)) {
        if (node->level == 1)
            appendEntry(list, node->data);
    }
    return list;
}

QString checkedLessonSources(const Tree& lessons)
{
    QString list;
    for (const Node* node : ticked(lessons))
        appendEntry(list, node->data.mid(2, 1));
    return list;
}

QString checkedKeys(const Tree& tree)
{
    QString keys;
    for (const Node* node : ticked(tree))
        keys += QLatin1Char('\'') + node->data + QLatin1Char('\'');
    return keys;
}

bool containsKey(const QString& keys, const QString& data)
{
    return keys.contains(QLatin1Char('\'') + data + QLatin1Char('\''));
}

SourceFlags sourceFlags(const Tree& sources)
{
    SourceFlags flags;
    for (const Node* node : ticked(sources)) {
        // With no ticked source, only99 stays true; anyTicked tells that case apart.
        flags.anyTicked = true;
        if (node->data != QLatin1String("#"))
            flags.only99 = false;
        else
            flags.have99 = true;
        if (node->data == QLatin1String("8"))
            flags.tasaTicked = true;
    }
    return flags;
}

QString topicList(const std::vector<TopicRow>& rows)
{
    QString list;
    for (const TopicRow& row : rows) {
        if (!row.mark.isEmpty())
            appendEntry(list, row.code);
    }
    return list;
}

} // namespace RangeModel
