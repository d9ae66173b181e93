/*
 * Holds a Word story as one flat vector of atoms (characters, tabs, breaks, objects, paragraph,
 * cell and row ends, field characters), each sharing run properties by pointer. Every edit
 * (insert, erase, splice, eraseRows) drops the lazily built field index, counts the edit and moves
 * the live ranges, which the model holds weakly, so bookmarks and callers' ranges follow the text.
 * Paragraph, cell and table structure is found by scanning for the atoms that end paragraphs.
 * Field queries use the field index, which text() also uses to know what shows at a range's start.
 * Side parts (styles, numbering, notes, theme, images) are read from the package on first use.
 */
#include "platform/word/model/DocModel.h"

#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"
#include "platform/word/model/TrackedChanges.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

// ---------------------------------------------------------------- atoms

Atom Atom::character(char16_t c, PropsPtr runProps)
{
    // Each factory sets the kind and the character text() shows for the atom; a character atom
    // shows `c` itself.
    Atom a;
    a.kind = AtomKind::Char;
    a.ch = c;
    a.rp = std::move(runProps);
    return a;
}

Atom Atom::tab(PropsPtr runProps)
{
    Atom a;
    a.kind = AtomKind::Tab;
    a.ch = u'\t';
    a.rp = std::move(runProps);
    return a;
}

Atom Atom::lineBreak(char16_t kindChar, PropsPtr runProps)
{
    Atom a;
    a.kind = AtomKind::Break;
    a.ch = kindChar;
    a.rp = std::move(runProps);
    return a;
}

Atom Atom::object(XmlElement element, PropsPtr runProps)
{
    Atom a;
    a.kind = AtomKind::Object;
    // An object shows as one 0x01 character; its element is held shared and immutable, so copies
    // of the atom share it.
    a.ch = 0x01;
    a.xml = std::make_shared<const XmlElement>(std::move(element));
    a.rp = std::move(runProps);
    // A w:object gets a FieldState of its own, whose showCodes lets text() show it as an EMBED
    // field code.
    if (a.xml->name == QLatin1String("w:object"))
        a.field = std::make_shared<FieldState>();
    return a;
}

Atom Atom::paragraphEnd(std::shared_ptr<const MarkInfo> mark, PropsPtr runProps)
{
    Atom a;
    a.kind = AtomKind::ParagraphEnd;
    // A paragraph end shows as a carriage return; its MarkInfo carries the paragraph's properties,
    // its section and whether it lies in a cell.
    a.ch = u'\r';
    a.mark = std::move(mark);
    a.rp = std::move(runProps);
    return a;
}

Atom Atom::cellEnd(std::shared_ptr<const MarkInfo> mark, PropsPtr runProps)
{
    Atom a;
    a.kind = AtomKind::CellEnd;
    // Cell and row ends keep 0x07 here, while text() writes each as the two characters carriage
    // return and bell.
    a.ch = 0x07;
    a.mark = std::move(mark);
    a.rp = std::move(runProps);
    return a;
}

Atom Atom::rowEnd(std::shared_ptr<const RowInfo> row, PropsPtr runProps)
{
    Atom a;
    a.kind = AtomKind::RowEnd;
    a.ch = 0x07;
    a.row = std::move(row);
    a.rp = std::move(runProps);
    return a;
}

// ---------------------------------------------------------------- model

/// Where the fields of the story lie. Field characters pair up as text() reads them: a separator or end
/// belongs to the innermost open field when it is that field's; any other is passed over.
struct DocModel::FieldIndex
{
    // One field, found by pairing its characters through their shared FieldState.
    struct Field
    {
        // The position of the field's begin character.
        int begin = 0;
        int separator = -1; ///< -1 when the field has none
        int parent = -1; ///< the field it lies in (index into fields), or -1
        // All characters of one field point to this same state, which is how a separator or end is
        // matched to its begin.
        const FieldState* state = nullptr;
    };
    std::vector<Field> fields; ///< in the order of their begins
    std::vector<int> chars; ///< the positions of the field characters, in order
    // text() and insideField() start from this entry and follow `parent` outward to get every
    // field open at a position.
    std::vector<int> openAfter; ///< for each of them, the innermost field open after it, or -1
    std::unordered_map<const FieldState*, std::vector<int>> byState; ///< each field's characters, in order

    /// The index into `chars` of the first field character at or after `pos`.
    size_t firstAt(int pos) const { return size_t(std::lower_bound(chars.begin(), chars.end(), pos) - chars.begin()); }
};

DocModel::DocModel()
    : m_package(std::make_unique<OpcPackage>())
{
}
DocModel::~DocModel() = default;

PropsPtr DocModel::emptyRunProps()
{
    // A single shared w:rPr for atoms without properties: every call returns the same pointer, so
    // transformRunProps() transforms it only once.
    static const PropsPtr empty = std::make_shared<const XmlElement>(QStringLiteral("w:rPr"));
    return empty;
}

// Builds a package with an empty main part, a styles part holding document defaults and three
// default styles, and the relationship to it.
std::unique_ptr<DocModel> DocModel::createBlank()
{
    auto model = std::make_unique<DocModel>();
    OpcPackage& package = *model->m_package;
    package.addMainPart(QStringLiteral("word/document.xml"), QByteArray(),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    package.setPart(QStringLiteral("word/styles.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"PMingLiU\" "
        "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:kern w:val=\"2\"/><w:sz w:val=\"24\"/>"
        "<w:szCs w:val=\"24\"/><w:lang w:val=\"en-US\" w:eastAsia=\"zh-TW\" w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault>"
        "<w:pPrDefault/></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/><w:qFormat/>"
        "<w:pPr><w:widowControl w:val=\"0\"/></w:pPr></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"a0\"><w:name w:val=\"Default Paragraph Font\"/>"
        "<w:uiPriority w:val=\"1\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"a1\"><w:name w:val=\"Normal Table\"/>"
        "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
        "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
        "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
        "</w:styles>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
    // The styles relationship lets styles() find the part it was just given.
    model->m_rels.add(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"),
        QStringLiteral("styles.xml"));

    // The skeleton holds only the document element, its namespace declarations and an empty body;
    // the story itself lives in m_atoms.
    pugi::xml_node root_ = model->m_skeleton.append_child("w:document");
    const std::pair<const char*, const char*> namespaces[] = {
        { "xmlns:wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas" },
        { "xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006" },
        { "xmlns:o", "urn:schemas-microsoft-com:office:office" },
        { "xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships" },
        { "xmlns:m", "http://schemas.openxmlformats.org/officeDocument/2006/math" },
        { "xmlns:v", "urn:schemas-microsoft-com:vml" },
        { "xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" },
        { "xmlns:w10", "urn:schemas-microsoft-com:office:word" },
        { "xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main" },
        { "xmlns:wne", "http://schemas.microsoft.com/office/word/2006/wordml" },
        { "xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main" },
        { "xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture" },
    };
    for (const auto& [name, uri] : namespaces)
        root_.append_attribute(name) = uri;
    root_.append_child("w:body");

    // The section's page size, margins, column spacing and line grid, in twips as WordprocessingML
    // writes them.
    XmlElement sectPr(QStringLiteral("w:sectPr"));
    XmlElement pgSz(QStringLiteral("w:pgSz"));
    pgSz.setAttribute(QStringLiteral("w:w"), QStringLiteral("11906"));
    pgSz.setAttribute(QStringLiteral("w:h"), QStringLiteral("16838"));
    Props::set(sectPr, pgSz);
    XmlElement pgMar(QStringLiteral("w:pgMar"));
    for (const auto& [n, v] : { std::pair { "w:top", "1440" }, { "w:right", "1800" }, { "w:bottom", "1440" },
             { "w:left", "1800" }, { "w:header", "851" }, { "w:footer", "992" }, { "w:gutter", "0" } })
        pgMar.setAttribute(QString::fromLatin1(n), QString::fromLatin1(v));
    Props::set(sectPr, pgMar);
    XmlElement cols(QStringLiteral("w:cols"));
    cols.setAttribute(QStringLiteral("w:space"), QStringLiteral("425"));
    Props::set(sectPr, cols);
    XmlElement grid(QStringLiteral("w:docGrid"));
    grid.setAttribute(QStringLiteral("w:type"), QStringLiteral("lines"));
    grid.setAttribute(QStringLiteral("w:linePitch"), QStringLiteral("360"));
    Props::set(sectPr, grid);
    // A blank story holds a single paragraph mark, which carries the section's properties as a
    // document's last paragraph does.
    auto mark = std::make_shared<MarkInfo>();
    mark->sectPr = std::make_shared<const XmlElement>(std::move(sectPr));
    model->m_atoms.push_back(Atom::paragraphEnd(mark, emptyRunProps()));
    return model;
}

// ---------------------------------------------------------------- ranges

std::shared_ptr<LiveRange> DocModel::track(int start, int end)
{
    // Ranges are held weakly: one its callers dropped expires, and is swept out here once the list
    // reaches m_pruneAt.
    if (m_ranges.size() >= m_pruneAt)
        pruneRanges();
    // The caller owns the range; the model keeps only a weak pointer to move it on edits.
    auto range = std::make_shared<LiveRange>(LiveRange { start, end });
    m_ranges.push_back(range);
    return range;
}

void DocModel::pruneRanges()
{
    m_ranges.erase(
        std::remove_if(m_ranges.begin(), m_ranges.end(), [](const auto& w) { return w.expired(); }), m_ranges.end());
    // The next pruning waits until as many ranges again were made, so tracking stays linear.
    m_pruneAt = std::max<size_t>(64, 2 * m_ranges.size());
}

void DocModel::shiftRanges(int pos, int count)
{
    // Insertion at `pos`: an end after `pos` moves; an end at `pos` moves only for a collapsed
    // range, so a caret follows what is typed while a range ending there does not grow. Example:
    // inserting 3 at 5 turns [5,5] into [8,8] and [5,9] into [8,12], and leaves [2,5] as it is.
    for (const auto& weak : m_ranges) {
        const auto r = weak.lock();
        if (!r)
            continue;
        const bool collapsed = r->start == r->end;
        if (r->end > pos || (r->end == pos && collapsed))
            r->end += count;
        if (r->start >= pos)
            r->start += count;
    }
}

void DocModel::collapseRanges(int from, int to)
{
    // Positions at or after `to` move back by the span's length, those inside (from, to) go to
    // `from`. Example: from 4, to 7: 9 becomes 6, 5 becomes 4, and 4 stays.
    const int count = to - from;
    auto move = [&](int& x) {
        if (x >= to)
            x -= count;
        else if (x > from)
            x = from;
    };
    for (const auto& weak : m_ranges)
        if (const auto r = weak.lock()) {
            move(r->start);
            move(r->end);
        }
}

std::vector<Bookmark> DocModel::bookmarks() const
{
    // Sorted by start; the stable sort keeps bookmarks that start together in the order they were
    // added.
    std::vector<Bookmark> sorted = m_bookmarks;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Bookmark& a, const Bookmark& b) { return a.range->start < b.range->start; });
    return sorted;
}

std::shared_ptr<LiveRange> DocModel::bookmark(const QString& name) const
{
    // Names are looked up case-folded, so two names differing only in case are one bookmark.
    const auto it = m_bookmarkIndex.constFind(name.toCaseFolded());
    return it == m_bookmarkIndex.cend() ? nullptr : m_bookmarks[*it].range;
}

void DocModel::addBookmark(const QString& name, int start, int end)
{
    // A name already known keeps its index but takes the new spelling and a new range.
    const QString folded = name.toCaseFolded();
    const auto it = m_bookmarkIndex.constFind(folded);
    if (it != m_bookmarkIndex.cend()) {
        m_bookmarks[*it] = Bookmark { name, track(start, end) };
        return;
    }
    m_bookmarkIndex.insert(folded, m_bookmarks.size());
    m_bookmarks.push_back(Bookmark { name, track(start, end) });
}

void DocModel::removeBookmark(const QString& name)
{
    const auto it = m_bookmarkIndex.constFind(name.toCaseFolded());
    if (it == m_bookmarkIndex.cend())
        return;
    // Erasing moves every later bookmark down by one, so the index is rebuilt.
    m_bookmarks.erase(m_bookmarks.begin() + qsizetype(*it));
    reindexBookmarks();
}

void DocModel::reindexBookmarks()
{
    m_bookmarkIndex.clear();
    m_bookmarkIndex.reserve(qsizetype(m_bookmarks.size()));
    for (size_t i = 0; i < m_bookmarks.size(); ++i)
        m_bookmarkIndex.insert(m_bookmarks[i].name.toCaseFolded(), i);
}

// ---------------------------------------------------------------- edits

void DocModel::insert(int pos, std::vector<Atom> atoms)
{
    // Atoms are moved in, the field index is dropped because positions changed, and the ranges are
    // shifted by shiftRanges' rule.
    Q_ASSERT(pos >= 0 && pos <= storyEnd());
    if (atoms.empty())
        return;
    const int count = int(atoms.size());
    m_atoms.insert(m_atoms.begin() + pos, std::make_move_iterator(atoms.begin()), std::make_move_iterator(atoms.end()));
    m_fieldIndex.reset();
    ++m_edits;
    shiftRanges(pos, count);
}

Atom DocModel::splitMarkFor(int pos) const
{
    // A new paragraph mark for splitting the paragraph that holds `pos`: it copies the paragraph's
    // properties and whether it lies in a cell (a cell end making it so), but not its section,
    // which stays with the original mark.
    const int end = paragraphEnd(pos);
    const Atom& original = atom(end);
    auto mark = std::make_shared<MarkInfo>();
    if (original.mark) {
        mark->pPr = original.mark->pPr;
        mark->inCell = original.mark->inCell || original.kind == AtomKind::CellEnd;
    }
    return Atom::paragraphEnd(mark, original.rp ? original.rp : emptyRunProps());
}

int DocModel::erase(int from, int to)
{
    // Out-of-story ends are clamped; an empty span erases nothing and returns `from`.
    from = std::max(from, 0);
    to = std::min(to, storyEnd());
    if (from >= to)
        return from;

    // A field cut at either side goes whole.
    std::tie(from, to) = wholeFields(from, to);
    // wholeFields() bounds the span by size(), so it is clamped to storyEnd() again.
    to = std::min(to, storyEnd());

    // Cell and row ends are never erased, so the table's grid survives whatever text goes.
    std::vector<char> keep(size_t(to - from), 0);
    for (int p = from; p < to; ++p) {
        const Atom& a = atom(p);
        bool kept = a.kind == AtomKind::CellEnd || a.kind == AtomKind::RowEnd;
        // A mark before a table would pull its paragraph into the first cell: Word keeps it.
        if (a.kind == AtomKind::ParagraphEnd && !inTable(p) && p + 1 < size() && inTable(p + 1))
            kept = true;
        keep[size_t(p - from)] = kept;
    }
    // An atom is erased when it lies in the span and is not kept.
    auto deleted = [&](int p) { return p >= from && p < to && !keep[size_t(p - from)]; };

    // Merges: latest first, so the first paragraph that keeps text wins.
    std::vector<int> deletedMarks;
    // Only erased paragraph marks merge paragraphs.
    for (int p = from; p < to; ++p)
        if (deleted(p) && atom(p).kind == AtomKind::ParagraphEnd)
            deletedMarks.push_back(p);
    for (auto it = deletedMarks.rbegin(); it != deletedMarks.rend(); ++it) {
        const int m = *it;
        // The survivor is the next mark that stays; with none, the erased mark's properties go
        // with it.
        int survivor = m + 1;
        while (survivor < size() && (!atom(survivor).isMark() || deleted(survivor)))
            ++survivor;
        if (survivor >= size())
            continue;
        bool hasText = false;
        // A paragraph whose text is all erased leaves the survivor its own properties.
        for (int p = paragraphStart(m); p < m && !hasText; ++p)
            hasText = !deleted(p);
        if (!hasText)
            continue;
        // The survivor keeps the rest of its MarkInfo (its section, its cell) and takes the erased
        // mark's properties. Example: erasing from inside paragraph A to inside paragraph B leaves
        // one paragraph formatted as A; with several erased marks the earliest is handled last and
        // wins.
        auto merged = std::make_shared<MarkInfo>(*atom(survivor).mark);
        merged->pPr = atom(m).mark->pPr;
        m_atoms[size_t(survivor)].mark = merged;
    }

    // A non-empty bookmark wholly inside the deleted span goes.
    const size_t bookmarksBefore = m_bookmarks.size();
    // Collapsed bookmarks and those reaching outside the span stay; one inside goes only when
    // every atom it covers is erased, so a kept cell end saves it.
    m_bookmarks.erase(std::remove_if(m_bookmarks.begin(), m_bookmarks.end(),
                          [&](const Bookmark& b) {
                              if (b.range->start >= b.range->end || b.range->start < from || b.range->end > to)
                                  return false;
                              for (int p = b.range->start; p < b.range->end; ++p)
                                  if (!deleted(p))
                                      return false;
                              return true;
                          }),
        m_bookmarks.end());
    if (m_bookmarks.size() != bookmarksBefore)
        reindexBookmarks();

    // Remove the deleted runs from the back, so earlier positions stay valid.
    for (int p = to; p > from;) {
        if (!deleted(p - 1)) {
            --p;
            continue;
        }
        const int runEnd = p;
        while (p > from && deleted(p - 1))
            --p;
        m_atoms.erase(m_atoms.begin() + p, m_atoms.begin() + runEnd);
        m_fieldIndex.reset();
        ++m_edits;
        collapseRanges(p, runEnd);
    }
    // `from` may have moved back to a field's begin that was erased with it.
    return from;
}

// Replaces several spans in one rebuild of the atom vector.
void DocModel::splice(std::vector<Splice> splices)
{
    if (splices.empty())
        return;
    const size_t n = splices.size();
    // For each splice, how far the edits before it moved its start, and how many atoms it puts.
    std::vector<int> shift(n);
    std::vector<int> counts(n);
    int growth = 0;
    for (size_t i = 0; i < n; ++i) {
        const Splice& s = splices[i];
        // The splices must be sorted and disjoint, and none may replace a paragraph end, a field
        // character or a block.
        Q_ASSERT(s.from >= 0 && s.from <= s.to && s.to <= storyEnd() && (i == 0 || splices[i - 1].to <= s.from));
        Q_ASSERT(std::none_of(m_atoms.begin() + s.from, m_atoms.begin() + s.to,
            [](const Atom& a) { return a.endsParagraph() || a.isFieldChar() || a.kind == AtomKind::Block; }));
        shift[i] = growth;
        counts[i] = int(s.atoms.size());
        growth += counts[i] - (s.to - s.from);
    }
    std::vector<Atom> atoms;
    // Reserving the final size keeps the rebuild to one allocation.
    atoms.reserve(size_t(size() + std::max(growth, 0)));
    int at = 0;
    // Copies the untouched stretch before each splice, then the splice's atoms.
    for (Splice& s : splices) {
        std::move(m_atoms.begin() + at, m_atoms.begin() + s.from, std::back_inserter(atoms));
        std::move(s.atoms.begin(), s.atoms.end(), std::back_inserter(atoms));
        at = s.to;
    }
    std::move(m_atoms.begin() + at, m_atoms.end(), std::back_inserter(atoms));
    // The old vector's atoms were all moved out, so it is replaced whole.
    m_atoms = std::move(atoms);
    m_fieldIndex.reset();
    ++m_edits;

    // Where a boundary at `x` goes: past the growth of the splices wholly before it, then by the rule of those that
    // start at or before it and end at or after it.
    const auto moved = [&](int x, bool end, bool collapsed) {
        size_t i = size_t(std::lower_bound(splices.begin(), splices.end(), x, [](const Splice& s, int value) {
            return s.to < value;
        }) - splices.begin());
        // Past the last splice, `x` moves by the total growth.
        int result = x + (i < n ? shift[i] : growth);
        for (; i < n && splices[i].from <= x; ++i) {
            const int start = splices[i].from + shift[i];
            // An insertion at `x`: a non-collapsed range's end stays before the inserted atoms,
            // any other boundary goes after them.
            if (splices[i].from == splices[i].to) {
                if (end && !collapsed)
                    return start;
                result = start + counts[i];
            } else if (splices[i].from == x) {
                return start;
            } else {
                // A boundary inside or at the end of a replaced span goes to the end of the new
                // atoms; the loop goes on for an insertion at the same place.
                result = start + counts[i];
            }
        }
        return result;
    };
    for (const auto& weak : m_ranges)
        if (const auto r = weak.lock()) {
            const bool collapsed = r->start == r->end;
            // `collapsed` is taken before either end moves, so both ends see the same rule.
            r->end = moved(r->end, true, collapsed);
            r->start = moved(r->start, false, collapsed);
        }
}

// Erases whole rows: `to` must follow a row end.
void DocModel::eraseRows(int from, int to)
{
    Q_ASSERT(from >= 0 && from <= to && to <= storyEnd());
    Q_ASSERT(from == to || atom(to - 1).kind == AtomKind::RowEnd);
    if (from >= to)
        return;
    const size_t bookmarksBefore = m_bookmarks.size();
    m_bookmarks.erase(std::remove_if(m_bookmarks.begin(), m_bookmarks.end(),
                          [&](const Bookmark& b) {
                              // Unlike erase(), a non-collapsed bookmark wholly inside the rows
                              // goes without checking each atom.
                              return b.range->start < b.range->end && b.range->start >= from && b.range->end <= to;
                          }),
        m_bookmarks.end());
    if (m_bookmarks.size() != bookmarksBefore)
        reindexBookmarks();
    m_atoms.erase(m_atoms.begin() + from, m_atoms.begin() + to);
    m_fieldIndex.reset();
    ++m_edits;
    collapseRanges(from, to);
}

void DocModel::transformRunProps(int from, int to, const std::function<XmlElement(const XmlElement&)>& transform)
{
    // Keyed by the old properties' address: atoms sharing properties share the result, and
    // `transform` runs once for each distinct set.
    std::map<const XmlElement*, PropsPtr> done;
    for (int p = std::max(from, 0); p < std::min(to, size()); ++p) {
        Atom& a = m_atoms[size_t(p)];
        const XmlElement* key = a.rp.get();
        auto it = done.find(key);
        if (it == done.end())
            it = done.emplace(key, std::make_shared<const XmlElement>(transform(*a.rp))).first;
        a.rp = it->second;
    }
}

// A null pointer is replaced by the shared empty properties, so every atom keeps some.
void DocModel::setRunProps(int pos, PropsPtr rp) { m_atoms[size_t(pos)].rp = rp ? std::move(rp) : emptyRunProps(); }

void DocModel::setMark(int markPos, std::shared_ptr<const MarkInfo> mark)
{
    Q_ASSERT(atom(markPos).isMark());
    m_atoms[size_t(markPos)].mark = std::move(mark);
}

void DocModel::setRow(int rowEndPos, std::shared_ptr<const RowInfo> row)
{
    Q_ASSERT(atom(rowEndPos).kind == AtomKind::RowEnd);
    m_atoms[size_t(rowEndPos)].row = std::move(row);
}

// ---------------------------------------------------------------- structure

int DocModel::paragraphStart(int pos) const
{
    // A row end is a paragraph of its own; otherwise the start lies just after the previous atom
    // that ends a paragraph.
    pos = std::clamp(pos, 0, storyEnd());
    if (atom(pos).kind == AtomKind::RowEnd)
        return pos;
    while (pos > 0 && !atom(pos - 1).endsParagraph())
        --pos;
    return pos;
}

int DocModel::paragraphEnd(int pos) const
{
    pos = std::clamp(pos, 0, storyEnd());
    // Stops at the first atom ending a paragraph at or after `pos`, or at storyEnd().
    while (pos < storyEnd() && !atom(pos).endsParagraph())
        ++pos;
    return pos;
}

// Example: [4,10) where 10 starts a paragraph gives 9, the previous paragraph's mark; [4,4] gives
// 4.
int DocModel::lastTouched(int from, int to)
{
    // Word's rule: a range that ends at the start of a paragraph holds the previous paragraph's mark and
    // touches no more than that; only a collapsed range touches the paragraph it stands in.
    return to > from ? to - 1 : from;
}

std::vector<int> DocModel::paragraphMarks(int from, int to) const
{
    // The ends are swapped when given backwards.
    std::vector<int> marks;
    if (from > to)
        std::swap(from, to);
    const int last = paragraphEnd(lastTouched(from, to));
    // Walks from paragraph end to paragraph end; ends that are not marks are passed over, and the
    // walk stops at storyEnd() since paragraphEnd() goes no further.
    for (int p = paragraphEnd(from); p <= last; p = paragraphEnd(p + 1)) {
        if (atom(p).isMark())
            marks.push_back(p);
        if (p >= storyEnd())
            break;
    }
    return marks;
}

std::vector<int> DocModel::sectionMarks(int from, int to) const
{
    std::vector<int> marks;
    if (from > to)
        std::swap(from, to);
    const int last = paragraphEnd(lastTouched(from, to));
    for (int p = paragraphEnd(from); p < size(); ++p) {
        const Atom& a = atom(p);
        if (a.kind == AtomKind::ParagraphEnd && (a.mark->sectPr || p == storyEnd())) {
            marks.push_back(p);
            if (p >= last)
                break;
        }
    }
    return marks;
}

bool DocModel::inTable(int pos) const
{
    // A position lies in a table when the atom ending its paragraph is a cell or row end, or a
    // mark set in a cell.
    if (pos < 0 || pos >= size())
        return false;
    const Atom& end = atom(paragraphEnd(pos));
    return end.kind == AtomKind::CellEnd || end.kind == AtomKind::RowEnd
        || (end.kind == AtomKind::ParagraphEnd && end.mark->inCell);
}

int DocModel::cellEnd(int pos) const
{
    // -1 outside a table and on a row end; otherwise the next cell end forward.
    if (!inTable(pos) || atom(pos).kind == AtomKind::RowEnd)
        return -1;
    while (atom(pos).kind != AtomKind::CellEnd)
        ++pos;
    return pos;
}

int DocModel::cellStart(int pos) const
{
    // Walks back until a cell or row end or a paragraph outside the table.
    if (!inTable(pos) || atom(pos).kind == AtomKind::RowEnd)
        return -1;
    while (pos > 0) {
        const Atom& before = atom(pos - 1);
        if (before.kind == AtomKind::CellEnd || before.kind == AtomKind::RowEnd || !inTable(pos - 1))
            break;
        --pos;
    }
    return pos;
}

std::vector<TableLayout> DocModel::tables() const { return tables(0, size()); }

// Scans paragraph by paragraph from the start of the table that holds `from`, so a range starting
// inside a table gets the whole of it.
std::vector<TableLayout> DocModel::tables(int from, int to) const
{
    // Paragraph by paragraph: a paragraph lies in a table, or not, as a whole.
    const auto tableEnd = [&](int end) {
        const Atom& a = atom(end);
        return a.kind == AtomKind::CellEnd || a.kind == AtomKind::RowEnd
            || (a.kind == AtomKind::ParagraphEnd && a.mark->inCell);
    };
    std::vector<TableLayout> result;
    if (size() == 0)
        return result;
    // From the start of the table that holds `from`.
    int p = paragraphStart(from);
    // Backs up over every table paragraph before `from`.
    if (tableEnd(paragraphEnd(p))) {
        while (p > 0 && tableEnd(paragraphEnd(p - 1)))
            p = paragraphStart(p - 1);
    }
    // At least one position is scanned, so a collapsed range finds its table.
    const int last = std::max(to, from + 1);
    while (p < size() && p < last) {
        int end = paragraphEnd(p);
        if (!tableEnd(end)) {
            p = end + 1;
            continue;
        }
        TableLayout table;
        table.start = p;
        TableLayout::Row row { p, {}, -1 };
        // A cell end adds to the current row, a row end closes it; a paragraph marked as in a cell
        // belongs to the cell without adding an end.
        for (; p < size() && tableEnd(end = paragraphEnd(p)); p = end + 1) {
            if (atom(end).kind == AtomKind::CellEnd) {
                row.cellEnds.push_back(end);
            } else if (atom(end).kind == AtomKind::RowEnd) {
                row.rowEnd = end;
                table.rows.push_back(row);
                row = TableLayout::Row { end + 1, {}, -1 };
            }
        }
        // The table ends at the first position after its last table paragraph.
        table.end = p;
        result.push_back(std::move(table));
    }
    return result;
}

const DocModel::FieldIndex& DocModel::fieldIndex() const
{
    // Built on first use after each edit, since every edit resets it.
    if (m_fieldIndex)
        return *m_fieldIndex;
    auto index = std::make_unique<FieldIndex>();
    int open = -1;
    for (int p = 0; p < size(); ++p) {
        const Atom& a = atom(p);
        if (!a.isFieldChar())
            continue;
        const FieldState* state = a.field.get();
        // A begin opens a field inside the innermost open one.
        if (a.kind == AtomKind::FieldBegin) {
            index->fields.push_back(FieldIndex::Field { p, -1, open, state });
            open = int(index->fields.size()) - 1;
        } else if (open >= 0 && index->fields[size_t(open)].state == state) {
            FieldIndex::Field& field = index->fields[size_t(open)];
            if (a.kind == AtomKind::FieldEnd)
                open = field.parent;
            else if (field.separator < 0)
                field.separator = p;
        }
        index->chars.push_back(p);
        index->openAfter.push_back(open);
        index->byState[state].push_back(p);
    }
    m_fieldIndex = std::move(index);
    return *m_fieldIndex;
}

// The latest begin of the same field at or before `pos`; -1 for an atom of no field.
int DocModel::fieldBegin(int pos) const
{
    const FieldIndex& index = fieldIndex();
    const auto it = index.byState.find(atom(pos).field.get());
    if (it == index.byState.end())
        return -1;
    const std::vector<int>& chars = it->second;
    for (auto c = std::upper_bound(chars.begin(), chars.end(), pos); c != chars.begin();) {
        --c;
        if (atom(*c).kind == AtomKind::FieldBegin)
            return *c;
    }
    return -1;
}

int DocModel::fieldSeparator(int pos) const
{
    const FieldIndex& index = fieldIndex();
    const auto it = index.byState.find(atom(pos).field.get());
    if (it == index.byState.end())
        return -1;
    const std::vector<int>& chars = it->second;
    // The field's first separator after its begin, or -1 where its end or nothing comes first.
    for (auto c = std::lower_bound(chars.begin(), chars.end(), std::max(fieldBegin(pos), 0)); c != chars.end(); ++c) {
        if (atom(*c).kind == AtomKind::FieldSeparator)
            return *c;
        if (atom(*c).kind == AtomKind::FieldEnd)
            return -1;
    }
    return -1;
}

// The first end of the field at or after `pos`; a field without one is taken to run to the last
// atom before the story's end.
int DocModel::fieldEnd(int pos) const
{
    const FieldIndex& index = fieldIndex();
    const auto it = index.byState.find(atom(pos).field.get());
    if (it != index.byState.end()) {
        const std::vector<int>& chars = it->second;
        for (auto c = std::lower_bound(chars.begin(), chars.end(), pos); c != chars.end(); ++c)
            if (atom(*c).kind == AtomKind::FieldEnd)
                return *c;
    }
    return storyEnd() - 1;
}

// Widens [from, to) until it cuts no field. `low` and `high` index the field characters inside the
// span; as the span widens they take in the new characters, so each is looked at once.
std::pair<int, int> DocModel::wholeFields(int from, int to, bool keepMendedEnds) const
{
    const FieldIndex& index = fieldIndex();
    // Each field character the span holds, or comes to hold as it widens, is looked at once.
    size_t low = index.firstAt(from);
    size_t high = low;
    for (;;) {
        size_t next;
        if (high < index.firstAt(to))
            next = high++;
        else if (low > index.firstAt(from))
            next = --low;
        else
            break;
        const int p = index.chars[next];
        const int b = fieldBegin(p);
        const int e = fieldEnd(p);
        if (b >= 0 && b < from)
            from = b;
        // With keepMendedEnds, an end that reading supplied does not pull the span's end past it.
        if (e >= to && !(keepMendedEnds && atom(p).field->closedOnReading))
            to = std::min(e + 1, size());
    }
    return { from, to };
}

// Walks the fields open at `pos` outward; a field whose end reading supplied does not count.
bool DocModel::insideField(int pos) const
{
    const FieldIndex& index = fieldIndex();
    const size_t next = index.firstAt(pos);
    for (int f = next == 0 ? -1 : index.openAfter[next - 1]; f >= 0; f = index.fields[size_t(f)].parent) {
        if (!index.fields[size_t(f)].state->closedOnReading)
            return true;
    }
    return false;
}

// Widens a range to whole paragraphs and reports why it cannot be.
ParagraphRange DocModel::paragraphRange(int from, int to) const
{
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());
    if (from == to)
        return { from, to, ParagraphRange::Fault::None };
    // Text typed at the start of a part goes before its bookmark: it is still the part's paragraph.
    if (!inTable(from))
        from = paragraphStart(from);
    ParagraphRange range { from, to, ParagraphRange::Fault::None };
    // A field open at either end cuts the range.
    if (insideField(from) || insideField(to))
        range.fault = ParagraphRange::Fault::FieldCut;
    else if (to < size() && to != paragraphStart(to) && !inTable(to)) {
        // The ends that reading gave fields the document left open are none of its text.
        int mark = to;
        // Passes over ends that reading supplied to reach the paragraph's mark.
        while (atom(mark).kind == AtomKind::FieldEnd && atom(mark).field->closedOnReading)
            ++mark;
        if (atom(mark).kind == AtomKind::ParagraphEnd)
            range.to = mark + 1;
        else
            range.fault = ParagraphRange::Fault::TextLeftOut;
    }
    return range;
}

namespace {

/// Whether `a`, shown as `shown`, prints something (DocModel::printsSomething).
bool atomPrints(const Atom& a, QChar shown)
{
    // Characters print unless they show as white space; objects print except comment marks; blocks
    // and cell and row ends print; tabs, breaks, marks and field characters do not.
    switch (a.kind) {
    case AtomKind::Char:
        return !shown.isSpace();
    case AtomKind::Object:
    case AtomKind::ParagraphObject:
        return a.xml->name != QLatin1String("w:commentReference") && a.xml->name != QLatin1String("w:annotationRef");
    case AtomKind::Block:
    case AtomKind::CellEnd:
    case AtomKind::RowEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DocModel::printsSomething(int from, int to) const
{
    // Reads with codes as the document shows them, so hidden field codes print nothing.
    const StoryText shown = text(from, to, false);
    for (qsizetype i = 0; i < shown.text.size(); ++i)
        if (atomPrints(atom(shown.positions[size_t(i)]), shown.text[i]))
            return true;
    return false;
}

std::vector<int> DocModel::printedPositions(int from, int to) const
{
    const StoryText shown = text(from, to, false);
    std::vector<int> printed;
    for (qsizetype i = 0; i < shown.text.size(); ++i) {
        const int pos = shown.positions[size_t(i)];
        // An atom showing several characters, as an object or a cell end does, is listed once.
        if (atomPrints(atom(pos), shown.text[i]) && (printed.empty() || printed.back() != pos))
            printed.push_back(pos);
    }
    return printed;
}

bool DocModel::repairedIn(int from, int to) const
{
    // A repair counts where its range starts within [from, to).
    return std::any_of(m_repairs.begin(), m_repairs.end(),
        [&](const std::shared_ptr<LiveRange>& r) { return r->start >= from && r->start < to; });
}

QStringList DocModel::lossesIn(int from, int to) const
{
    std::vector<std::pair<int, QString>> found;
    // In story order; the stable sort keeps losses at one place in the order recorded.
    for (const auto& [range, what] : m_losses)
        if (range->start >= from && range->start < to)
            found.emplace_back(range->start, what);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& [pos, what] : found)
        texts << what;
    return texts;
}

// The properties text typed at `pos` takes: the atom before it in its paragraph, else the
// paragraph's first atom, else its mark.
PropsPtr DocModel::formatAt(int pos) const
{
    pos = std::clamp(pos, 0, storyEnd());
    const int start = paragraphStart(pos);
    const int end = paragraphEnd(pos);
    if (pos > start)
        return atom(pos - 1).rp;
    if (pos < end)
        return atom(pos).rp;
    return atom(end).rp ? atom(end).rp : emptyRunProps();
}

// ---------------------------------------------------------------- text

StoryText DocModel::text(int from, int to, bool showAllCodes) const
{
    StoryText out;
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());

    // A field open at the reading point.
    struct Open
    {
        const FieldState* field;
        bool show;
        bool inCode;
        /// Whether this field hides what follows: its code while codes do not show, else its result.
        bool hides() const { return show ? !inCode : inCode; }
    };
    std::vector<Open> stack;
    // Text shows only while no open field hides it.
    int hiding = 0; // fields of the stack that hide what follows
    const auto visible = [&] { return hiding == 0; };
    const auto push = [&](const Open& open) {
        stack.push_back(open);
        hiding += open.hides();
    };
    const auto put = [&](QStringView s, int p) {
        out.text += s;
        out.positions.insert(out.positions.end(), size_t(s.size()), p);
    };

    // What shows at `from` depends on the fields open there: the index gives them, outermost first.
    const FieldIndex& index = fieldIndex();
    // Rebuilds the stack of fields open at `from`, outermost pushed first.
    if (const size_t first = index.firstAt(from); first > 0) {
        std::vector<int> open;
        for (int f = index.openAfter[first - 1]; f >= 0; f = index.fields[size_t(f)].parent)
            open.push_back(f);
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            const FieldIndex::Field& field = index.fields[size_t(*it)];
            // The field is still in its code when it has no separator or its separator lies at or
            // after `from`.
            push(Open {
                field.state, showAllCodes || field.state->showCodes, field.separator < 0 || field.separator >= from });
        }
    }
    out.text.reserve(to - from);
    out.positions.reserve(size_t(to - from));

    for (int p = from; p < to; ++p) {
        const Atom& a = atom(p);
        switch (a.kind) {
        case AtomKind::FieldBegin: {
            const bool show = showAllCodes || a.field->showCodes;
            // The begin character shows only where codes show; the field is pushed either way, in
            // its code.
            if (visible() && show)
                put(u"\u0013", p);
            push(Open { a.field.get(), show, true });
            break;
        }
        case AtomKind::FieldSeparator:
            // A separator of the innermost field switches it to its result, adjusting `hiding`;
            // any other is passed over.
            if (!stack.empty() && stack.back().field == a.field.get()) {
                hiding -= stack.back().hides();
                stack.back().inCode = false;
                hiding += stack.back().hides();
            }
            break;
        case AtomKind::FieldEnd: {
            // An end not of the innermost field is passed over; a matching one pops it before
            // deciding whether its own character shows.
            if (stack.empty() || stack.back().field != a.field.get())
                break;
            const bool show = stack.back().show;
            hiding -= stack.back().hides();
            stack.pop_back();
            if (visible() && show)
                put(u"\u0015", p);
            break;
        }
        case AtomKind::CellEnd:
        case AtomKind::RowEnd:
            // Cell and row ends show as carriage return and bell, both mapped to the one position.
            if (visible())
                put(u"\r\a", p);
            break;
        case AtomKind::Object:
            if (!visible())
                break;
            // An embedded object with codes showing reads as an EMBED field with the first ProgID
            // found in its subtree.
            if (a.xml->name == QLatin1String("w:object") && (showAllCodes || (a.field && a.field->showCodes))) {
                QString progId;
                a.xml->forEach([&](const XmlElement& e) {
                    if (progId.isEmpty() && e.hasAttribute(u"ProgID"))
                        progId = e.attribute(u"ProgID");
                });
                put(QString(QChar(0x13)) + QStringLiteral(" EMBED ") + progId + QStringLiteral(" ") + QChar(0x15), p);
            } else {
                const char16_t c = a.ch;
                put(QStringView(&c, 1), p);
            }
            break;
        // Everything else shows its own character.
        default:
            if (visible()) {
                const char16_t c = a.ch;
                put(QStringView(&c, 1), p);
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- side structures

namespace {

// Relationship types the side parts are found by.
const char* const kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const kRelNumbering = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
const char* const kRelTheme = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
const char* const kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

/// What tells the two kinds of notes apart in a package and in their parts.
struct NoteNames
{
    const char* relationship;
    const char* root;
    const char* note;
    const char* file;
};

// The fixed names for each kind of note, built once.
const NoteNames& noteNames(NoteKind kind)
{
    static const NoteNames footnotes { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes",
        "w:footnotes", "w:footnote", "footnotes.xml" };
    static const NoteNames endnotes { "http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes",
        "w:endnotes", "w:endnote", "endnotes.xml" };
    return kind == NoteKind::Footnote ? footnotes : endnotes;
}

/// Reads the part that `rel` names (relative to `mainPart`) into `doc`; without `rel`, or when the part is
/// empty or does not parse, `doc` holds an empty `root` element in the WordprocessingML namespace.
void loadRelatedXml(pugi::xml_document& doc, const OpcPackage& package, const QString& mainPart,
    const OpcRelationship* rel, const char* root)
{
    // A part that is missing, fails to parse or has another root is replaced by an empty root.
    const QByteArray bytes = rel ? package.part(OpcPackage::resolveTarget(mainPart, rel->target)) : QByteArray();
    if (bytes.isEmpty() || !OpcXml::load(doc, bytes) || std::strcmp(doc.document_element().name(), root) != 0) {
        doc.reset();
        doc.append_child(root).append_attribute("xmlns:w")
            = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    }
}

/// Removes second definitions of a style id and each w:basedOn that closes a loop.
void mendStyleSheet(pugi::xml_node root)
{
    // The first definition of each id is kept.
    std::map<QByteArray, pugi::xml_node> byId;
    for (pugi::xml_node style = root.child("w:style"); style;) {
        const pugi::xml_node next = style.next_sibling("w:style");
        if (!byId.emplace(QByteArray(style.attribute("w:styleId").value()), style).second)
            root.remove_child(style);
        style = next;
    }
    std::set<QByteArray> settled; // styles whose chain of bases ends
    // Follows each style's chain of bases; one reaching a settled style, a missing id or a style
    // without a base ends. When a style comes up again, the last style on the chain loses its
    // w:basedOn. Example: A on B, B on C, C on A: C's basedOn goes.
    for (const auto& [id, style] : byId) {
        std::vector<QByteArray> chain;
        std::set<QByteArray> onChain; // a chain as long as the styles are is looked up, not searched
        QByteArray current = id;
        while (!settled.count(current)) {
            const auto it = byId.find(current);
            if (it == byId.end())
                break;
            if (onChain.count(current)) {
                byId[chain.back()].remove_child("w:basedOn");
                break;
            }
            chain.push_back(current);
            onChain.insert(current);
            const pugi::xml_node basedOn = it->second.child("w:basedOn");
            if (!basedOn)
                break;
            current = basedOn.attribute("w:val").value();
        }
        // Every style on the chain now ends, so later chains stop at them.
        settled.insert(chain.begin(), chain.end());
    }
}

} // namespace

pugi::xml_document& DocModel::styles()
{
    // Read and mended once; mendStyles() mends it again after edits.
    if (!m_styles) {
        m_styles.emplace();
        loadRelatedXml(*m_styles, *m_package, m_mainPart, m_rels.findByType(QLatin1String(kRelStyles)), "w:styles");
        mendStyleSheet(m_styles->document_element());
    }
    return *m_styles;
}

void DocModel::mendStyles()
{
    if (m_styles)
        mendStyleSheet(m_styles->document_element());
}

bool DocModel::hasNumbering() const
{
    // Asks without creating the part.
    return m_numbering.has_value() || m_rels.findByType(QLatin1String(kRelNumbering));
}

pugi::xml_document& DocModel::numbering()
{
    // The caller may edit the numbering, so the list index is dropped on every call.
    m_listIndex.reset();
    if (!m_numbering) {
        m_numbering.emplace();
        const OpcRelationship* rel = m_rels.findByType(QLatin1String(kRelNumbering));
        loadRelatedXml(*m_numbering, *m_package, m_mainPart, rel, "w:numbering");
        // Without a numbering part one is added, empty, with its relationship, so the new list
        // definitions are written somewhere.
        if (!rel) {
            const QString part = OpcPackage::resolveTarget(m_mainPart, QStringLiteral("numbering.xml"));
            m_package->setPart(part, QByteArray(),
                QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"));
            m_rels.add(QLatin1String(kRelNumbering), OpcPackage::relativeTarget(m_mainPart, part));
        }
    }
    return *m_numbering;
}

const DocModel::ListIndex& DocModel::listIndex()
{
    // The first definition of each id wins.
    if (!m_listIndex) {
        const pugi::xml_node root = numbering().document_element();
        ListIndex index;
        for (const pugi::xml_node n : root.children()) {
            if (std::strcmp(n.name(), "w:num") == 0) {
                const QString id = QString::fromUtf8(n.attribute("w:numId").value());
                if (!index.nums.contains(id))
                    index.nums.insert(id, n);
            } else if (std::strcmp(n.name(), "w:abstractNum") == 0) {
                const QString id = QString::fromUtf8(n.attribute("w:abstractNumId").value());
                if (!index.abstractNums.contains(id))
                    index.abstractNums.insert(id, n);
            }
        }
        m_listIndex = std::move(index);
    }
    return *m_listIndex;
}

NotesPart* DocModel::notes(NoteKind kind)
{
    const size_t k = size_t(kind);
    // Read once: null when there is no internal relationship, or the part does not parse or has
    // another root.
    if (!m_notesRead[k]) {
        m_notesRead[k] = true;
        const NoteNames& names = noteNames(kind);
        if (const OpcRelationship* rel = m_rels.findByType(QLatin1String(names.relationship)); rel && !rel->external) {
            auto notes = std::make_unique<NotesPart>();
            notes->name = OpcPackage::resolveTarget(m_mainPart, rel->target);
            // A space of a run of its own is text, as in the main story.
            if (!notes->name.isEmpty()
                && OpcXml::load(
                    notes->xml, m_package->part(notes->name), pugi::parse_default | pugi::parse_ws_pcdata_single)
                && std::strcmp(notes->xml.document_element().name(), names.root) == 0) {
                // Read as they print, as the main story is: their tracked changes accepted.
                TrackedChanges::accept(notes->xml.document_element());
                // The notes' own relationships, for their images and links.
                notes->rels = m_package->relationships(notes->name);
                m_notes[k] = std::move(notes);
            }
        }
    }
    return m_notes[k].get();
}

NotesPart& DocModel::notesForWriting(NoteKind kind)
{
    const size_t k = size_t(kind);
    // Marked as changed so the part is written back.
    m_notesChanged[k] = true;
    if (NotesPart* own = notes(kind))
        return *own;
    const NoteNames& names = noteNames(kind);
    auto notes = std::make_unique<NotesPart>();
    // A relationship of this type that notes() could not read is removed.
    if (const OpcRelationship* rel = m_rels.findByType(QLatin1String(names.relationship)))
        m_rels.remove(rel->id); // a part that is not a notes part, or none: a new one stands for it
    QString name = OpcPackage::resolveTarget(m_mainPart, QString::fromLatin1(names.file));
    // The first free name: footnotes.xml, then footnotes1.xml, footnotes2.xml and so on.
    for (int n = 1; m_package->hasPart(name); ++n)
        name = OpcPackage::resolveTarget(
            m_mainPart, QString::fromLatin1(names.file).replace(u'.', QString::number(n) + u'.'));
    notes->name = name;
    m_rels.add(QLatin1String(names.relationship), OpcPackage::relativeTarget(m_mainPart, name));
    // Word's separator notes: the short line above the notes of a page and the long one above notes
    // continued from the page before.
    pugi::xml_node root = notes->xml.append_child(names.root);
    root.append_attribute("xmlns:w") = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    root.append_attribute("xmlns:r") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::pair<const char*, const char*> separators[]
        = { { "separator", "w:separator" }, { "continuationSeparator", "w:continuationSeparator" } };
    // The two separator notes get ids -1 and 0.
    int id = -1;
    for (const auto& [type, mark] : separators) {
        pugi::xml_node note = root.append_child(names.note);
        note.append_attribute("w:type") = type;
        note.append_attribute("w:id") = id++;
        pugi::xml_node p = note.append_child("w:p");
        pugi::xml_node spacing = p.append_child("w:pPr").append_child("w:spacing");
        spacing.append_attribute("w:after") = "0";
        spacing.append_attribute("w:line") = "240";
        spacing.append_attribute("w:lineRule") = "auto";
        p.append_child("w:r").append_child(mark);
    }
    m_notes[k] = std::move(notes);
    return *m_notes[k];
}

// Reads the theme on each call; an empty name where there is none or it does not parse.
QString DocModel::themeFontName(const QString& themeValue) const
{
    const OpcRelationship* rel = m_rels.findByType(QLatin1String(kRelTheme));
    if (!rel)
        return {};
    const QByteArray bytes = m_package->part(OpcPackage::resolveTarget(m_mainPart, rel->target));
    pugi::xml_document theme;
    if (!OpcXml::load(theme, bytes))
        return {};
    // A value starting with "major" picks the headings' fonts, any other the body's; an EastAsia
    // or Bidi ending picks the slot.
    const bool major = themeValue.startsWith(QLatin1String("major"));
    const pugi::xml_node font = theme.document_element()
                                    .child("a:themeElements")
                                    .child("a:fontScheme")
                                    .child(major ? "a:majorFont" : "a:minorFont");
    const char* slot = "a:latin";
    if (themeValue.endsWith(QLatin1String("EastAsia")))
        slot = "a:ea";
    else if (themeValue.endsWith(QLatin1String("Bidi")))
        slot = "a:cs";
    QString name = QString::fromUtf8(font.child(slot).attribute("typeface").value());
    if (name.isEmpty() && QLatin1String(slot) == QLatin1String("a:ea")) {
        // An empty East Asian slot means the script font; these documents are Traditional Chinese.
        for (pugi::xml_node f : font.children("a:font"))
            if (QString::fromUtf8(f.attribute("script").value()) == QLatin1String("Hant"))
                name = QString::fromUtf8(f.attribute("typeface").value());
    }
    return name;
}

QString DocModel::addImage(const QByteArray& data, const QString& extension, const QString& contentType)
{
    // The first free name word/media/imageN with the lower-cased extension.
    const QString ext = extension.toLower();
    QString part;
    for (int n = 1;; ++n) {
        part = QStringLiteral("word/media/image%1.%2").arg(n).arg(ext);
        if (!m_package->hasPart(part))
            break;
    }
    m_package->setPart(part, data);
    // An extension with a content type already keeps it.
    if (!m_package->hasDefaultContentType(ext))
        m_package->setDefaultContentType(ext, contentType);
    // Returns what adding the image relationship gives back.
    return m_rels.add(QLatin1String(kRelImage), OpcPackage::relativeTarget(m_mainPart, part));
}

// Each call gives an id one larger than the largest seen.
int DocModel::nextDrawingId() { return ++m_maxDrawingId; }

std::shared_ptr<const XmlNamespaces::Bindings> DocModel::namespacesOf(const pugi::xml_document& part) const
{
    // Cached by the part's address, built from its root's declarations on first use.
    std::shared_ptr<const XmlNamespaces::Bindings>& known = m_partNamespaces[&part];
    if (!known)
        known = XmlNamespaces::Bindings::ofRoot(part.document_element());
    return known;
}

void DocModel::takeNamespaces(std::shared_ptr<const XmlNamespaces::Bindings> namespaces)
{
    // Each set is kept once, compared by pointer.
    if (std::find(m_takenNamespaces.begin(), m_takenNamespaces.end(), namespaces) == m_takenNamespaces.end())
        m_takenNamespaces.push_back(std::move(namespaces));
}

// An estimate, not a count of allocated bytes.
qint64 DocModel::memoryBytes() const
{
    // Atoms share their properties; a little per atom and per bookmark stands for what they point to.
    return m_package->memoryBytes() + qint64(m_atoms.size()) * qint64(sizeof(Atom) + 32)
        + qint64(m_bookmarks.size()) * 128;
}
