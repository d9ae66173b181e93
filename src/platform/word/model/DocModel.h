#pragma once

#include "platform/opc/OpcPackage.h"
#include "platform/word/model/XmlElement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace XmlNamespaces {
class Bindings;
}

/// Shared, immutable properties element (w:rPr of a run, w:sectPr of a section, ...).
using PropsPtr = std::shared_ptr<const XmlElement>;

/// What one position of the main story holds. Every atom counts one Word character position.
enum class AtomKind : quint8
{
    Char, ///< one UTF-16 unit of text (field codes included)
    Tab, ///< w:tab
    Break, ///< w:br / w:cr: `ch` is 0x0B (line), 0x0C (page) or 0x0E (column)
    Object, ///< run content kept as XML (w:drawing, w:object, w:pict, w:sym, ...): `xml`
    ParagraphObject, ///< paragraph content outside runs kept as XML (m:oMath, w:del, ...): `xml`
    FieldBegin, ///< w:fldChar begin; `field` is shared by the begin, separator and end of one field
    FieldSeparator,
    FieldEnd,
    ParagraphEnd, ///< a paragraph mark: `mark` (paragraph properties, section properties); `rp` is the mark's
    CellEnd, ///< the mark of a cell's last paragraph: `mark` (its paragraph and cell properties)
    RowEnd, ///< the end of a table row: `row` (row and table properties)
    Block, ///< a body-level element kept as XML (nested table, ...), standing where a paragraph starts
};

/// The state of one complex field, shared by its begin, separator and end atoms.
struct FieldState
{
    bool showCodes = false; ///< the field's own "show codes" flag (Fields.ToggleShowCodes)
    XmlElement fldChar; ///< the begin's w:fldChar as read (w:fldLock, w:dirty, w:ffData, ...)
    /// The document left the field open: reading closed it (see DocxReader).
    bool closedOnReading = false;
};

/// Paragraph and cell marks.
struct MarkInfo
{
    XmlElement pPr { QStringLiteral("w:pPr") }; ///< without w:rPr (the atom's rp) and w:sectPr
    PropsPtr sectPr; ///< set on the mark that ends a section; the final mark holds the body's
    XmlElement tcPr { QStringLiteral("w:tcPr") }; ///< CellEnd only
    bool inCell = false; ///< a ParagraphEnd of a paragraph inside a table cell (not the cell's last one)
};

struct TableInfo
{
    XmlElement tblPr { QStringLiteral("w:tblPr") };
    XmlElement tblGrid { QStringLiteral("w:tblGrid") };
};

/// A row end. Rows that follow each other directly form one table, which takes its properties from
/// its first row's `table`.
struct RowInfo
{
    XmlElement trPr { QStringLiteral("w:trPr") };
    PropsPtr tblPrEx;
    std::shared_ptr<const TableInfo> table;
};

struct Atom
{
    AtomKind kind = AtomKind::Char;
    /// The character Word's Text gives for the atom: the unit itself, '\t', 0x0B/0x0C/0x0E for breaks,
    /// 0x01 for objects, 0x13/0x14/0x15 for field begin/separator/end, '\r' for a paragraph mark, 0x07 for
    /// cell and row ends.
    char16_t ch = 0;
    PropsPtr rp; ///< run properties (a w:rPr element, possibly without children); never null
    PropsPtr xml;
    std::shared_ptr<const MarkInfo> mark;
    std::shared_ptr<const RowInfo> row;
    /// FieldBegin/FieldSeparator/FieldEnd: the field's state. An embedded object (w:object) is Word's EMBED
    /// field: its Object atom carries that field's show-codes flag here.
    std::shared_ptr<FieldState> field;

    static Atom character(char16_t c, PropsPtr runProps);
    static Atom tab(PropsPtr runProps);
    static Atom lineBreak(char16_t kindChar, PropsPtr runProps); ///< 0x0B, 0x0C or 0x0E
    static Atom object(XmlElement element, PropsPtr runProps);
    static Atom paragraphEnd(std::shared_ptr<const MarkInfo> mark, PropsPtr runProps);
    static Atom cellEnd(std::shared_ptr<const MarkInfo> mark, PropsPtr runProps);
    static Atom rowEnd(std::shared_ptr<const RowInfo> row, PropsPtr runProps);

    bool isMark() const { return kind == AtomKind::ParagraphEnd || kind == AtomKind::CellEnd; }
    bool isFieldChar() const
    {
        return kind == AtomKind::FieldBegin || kind == AtomKind::FieldSeparator || kind == AtomKind::FieldEnd;
    }
    /// True for the atoms that end a paragraph-like unit (marks and row ends).
    bool endsParagraph() const { return isMark() || kind == AtomKind::RowEnd; }
};

/// A range that follows every edit of the story (bookmarks, Range objects, the selection).
struct LiveRange
{
    int start = 0;
    int end = 0;
};

struct Bookmark
{
    QString name;
    std::shared_ptr<LiveRange> range;
};

/// What reading found wrong with the bookmarks of one name.
enum class BookmarkFault
{
    None,
    NotEnded, ///< the name (and every "_Copy_<n>" companion of it) is started and never ended
};

/// A table of the story as positions: each row lists the positions of its cell ends, then its row end.
struct TableLayout
{
    struct Row
    {
        int start = 0;
        std::vector<int> cellEnds;
        int rowEnd = 0;
    };
    int start = 0;
    int end = 0; ///< one past the last row end
    std::vector<Row> rows;
};

/// A range taken to the end of its last paragraph (DocModel::paragraphRange).
struct ParagraphRange
{
    enum class Fault
    {
        None,
        FieldCut, ///< it starts or ends inside a field
        TextLeftOut, ///< text of its last paragraph lies after it
    };
    int from = 0;
    int to = 0;
    Fault fault = Fault::None;
};

/// The text of part of the story in Word's form, with the position of the atom behind each unit.
struct StoryText
{
    QString text;
    std::vector<int> positions;
};

/// The notes a document may hold besides its main story.
enum class NoteKind : quint8
{
    Footnote,
    Endnote,
};

/// A footnotes or endnotes part: its name in the package, its XML and its relationships.
struct NotesPart
{
    QString name;
    pugi::xml_document xml;
    OpcRelationships rels;
};

/// A Word document: the main story as a flat sequence of atoms plus the side structures (styles,
/// numbering, relationships, media and every other part of the package, kept as read).
///
/// Editing keeps the story well formed: it always ends with the final paragraph mark, table structure
/// (cell and row ends) is never deleted, and every LiveRange handed out follows each insertion and deletion.
class DocModel
{
public:
    DocModel();
    ~DocModel();
    DocModel(const DocModel&) = delete;
    DocModel& operator=(const DocModel&) = delete;

    /// A new document as Word's blank document: one empty paragraph, A4 portrait section, minimal styles.
    static std::unique_ptr<DocModel> createBlank();

    // ----- the story
    int size() const { return int(m_atoms.size()); }
    /// The position of the final paragraph mark; selections never pass it.
    int storyEnd() const { return size() - 1; }
    const Atom& atom(int pos) const { return m_atoms[size_t(pos)]; }
    const std::vector<Atom>& atoms() const { return m_atoms; }
    /// The shared empty run properties.
    static PropsPtr emptyRunProps();

    // ----- edits (every LiveRange follows)
    /// Inserts atoms before `pos`. A range boundary after `pos` moves; at `pos`, a start moves, the end of a
    /// non-empty range stays and a collapsed range moves.
    void insert(int pos, std::vector<Atom> atoms);
    /// Deletes [from, to): cell and row ends and the final paragraph mark stay; a field cut at either side
    /// is deleted whole. A deleted paragraph mark merges its paragraph with the next: the merged paragraph
    /// keeps the first one's properties when text of it remains, else the second's. A non-empty bookmark
    /// wholly inside the span goes. Returns the position where the deletion happened (from, or earlier when
    /// a field was widened).
    int erase(int from, int to);
    /// One edit of splice(): [from, to) replaced by `atoms`, or, where from == to, `atoms` inserted before `from`.
    struct Splice
    {
        int from = 0;
        int to = 0;
        std::vector<Atom> atoms;
    };
    /// Makes many edits in one pass over the story: edit by edit, each would take the time of the story. `splices`
    /// are in story order, each ending at or before the next begins, and what they replace is content of runs (no
    /// mark, cell or row end, field character or block). Ranges follow: an insertion moves them as insert() does; a
    /// boundary at the start of a replaced span stays before the new atoms, one inside it or at its end goes after
    /// them, so that a range that held the old atoms holds the new.
    void splice(std::vector<Splice> splices);
    /// Deletes the whole table rows [from, to) (`from` where a row starts, `to` one past a row end), their cell and
    /// row ends with them, as `erase` keeps them: a table set anew in their place. A non-empty bookmark wholly inside
    /// goes; ranges inside collapse to `from`.
    void eraseRows(int from, int to);
    /// A paragraph mark to insert before `pos` that splits the paragraph holding `pos`: it copies that
    /// paragraph's properties and mark format but not its section properties (those stay with the original).
    Atom splitMarkFor(int pos) const;
    /// Replaces the run properties of the atoms in [from, to) by transform(old); equal inputs share one result.
    void transformRunProps(int from, int to, const std::function<XmlElement(const XmlElement&)>& transform);
    void setRunProps(int pos, PropsPtr rp);
    /// Replaces the mark (paragraph/cell properties) of the mark atom at `markPos`.
    void setMark(int markPos, std::shared_ptr<const MarkInfo> mark);
    void setRow(int rowEndPos, std::shared_ptr<const RowInfo> row);

    // ----- structure
    /// How many insertions and deletions the story has had: positions worked out since stay right while it stays.
    quint64 edits() const { return m_edits; }
    /// The first position of the paragraph holding `pos` (a row end is a paragraph of its own).
    int paragraphStart(int pos) const;
    /// The position of the mark (or row end) that ends the paragraph holding `pos`.
    int paragraphEnd(int pos) const;
    /// The marks of the paragraphs the range [from, to) touches, as Word counts them: from the one holding
    /// `from` to the one holding the range's last position, so a range that ends at the start of a paragraph
    /// does not touch it; a collapsed range touches the paragraph it stands in. Row ends are skipped.
    std::vector<int> paragraphMarks(int from, int to) const;
    /// The positions of the section-ending marks of the sections the range [from, to) touches, by the same
    /// rule (the final mark ends the last section).
    std::vector<int> sectionMarks(int from, int to) const;
    /// True when `pos` lies in a table (cell content, cell ends and row ends).
    bool inTable(int pos) const;
    /// The cell end closing the cell holding `pos`, or -1 outside tables.
    int cellEnd(int pos) const;
    /// The first position of the cell holding `pos`, or -1 outside tables.
    int cellStart(int pos) const;
    std::vector<TableLayout> tables() const;
    /// The tables that [from, to) overlaps (a collapsed range: the table holding it), in story order. Takes the time
    /// of the span and of the tables it reaches into, not of the story.
    std::vector<TableLayout> tables(int from, int to) const;
    /// The other ends of a field: for any of its begin, separator or end positions.
    /// Found through an index of the fields, made on first use after an edit.
    int fieldBegin(int pos) const;
    int fieldSeparator(int pos) const; ///< -1 when the field has none
    int fieldEnd(int pos) const;
    /// [from, to) widened until it cuts no field: to the begin of a field it ends inside, to the end of one it
    /// starts inside. With `keepMendedEnds`, a field that reading closed keeps its end beyond `to` (the caller
    /// closes it where the span ends).
    std::pair<int, int> wholeFields(int from, int to, bool keepMendedEnds = false) const;
    /// [from, to) as a range of whole paragraphs, the way question documents mark their parts: from the start of
    /// its first paragraph (a start inside a table stays, as rows are inserted whole); to where it ends when that
    /// is where a paragraph starts or inside a table, else through the mark when that is all its last paragraph
    /// holds after it. Faulted when it starts or ends inside a field (one that reading closed aside), or leaves
    /// other text of its last paragraph outside it. An empty range stays as it is.
    ParagraphRange paragraphRange(int from, int to) const;
    /// True when [from, to) holds something that prints: text other than white space (of a field, its result), a
    /// picture, object or equation, a table. A comment's mark prints nothing: comments stay behind on insertion.
    bool printsSomething(int from, int to) const;
    /// The positions of [from, to) that print something, as printsSomething reads them, in story order.
    std::vector<int> printedPositions(int from, int to) const;
    /// Run format for text inserted at `pos`: the atom before it in the paragraph, else the one after it,
    /// else the paragraph mark's.
    PropsPtr formatAt(int pos) const;

    // ----- text
    /// Word's text of [from, to): '\r' for a paragraph mark, "\r\a" for a cell or row end, a field's code
    /// between U+0013 and U+0015 while codes show (`showAllCodes` or the field's flag), else its result.
    /// Takes the time of the span (and of the fields open at `from`), not of the story before it.
    StoryText text(int from, int to, bool showAllCodes) const;

    // ----- what reading mended
    /// Positions where reading mended the story: a field character without its field dropped, a field
    /// the document left open closed (at its begin). They follow edits.
    void noteRepair(int pos) { m_repairs.push_back(track(pos, pos)); }
    /// True when reading mended something in [from, to).
    bool repairedIn(int from, int to) const;
    /// Where reading left out a picture or object whose part or relationship is missing, and what is missing
    /// ("缺少 word/media/image1.png"). They follow edits.
    void noteLoss(int pos, const QString& what) { m_losses.emplace_back(track(pos, pos), what); }
    /// What reading left out in [from, to), in story order.
    QStringList lossesIn(int from, int to) const;
    /// True when reading dropped links to outside files or fields that fetch one (DocxLinks).
    bool outsideLinksRemoved() const { return m_outsideLinksRemoved; }
    /// True when reading dropped chunks of other documents that the package held (DocxLinks).
    bool embeddedContentRemoved() const { return m_embeddedContentRemoved; }

    // ----- ranges and bookmarks
    /// A range that follows edits for as long as someone holds it.
    std::shared_ptr<LiveRange> track(int start, int end);
    /// Bookmarks in document order of their start.
    std::vector<Bookmark> bookmarks() const;
    /// Case-insensitive, as Word's (names are indexed case-folded).
    std::shared_ptr<LiveRange> bookmark(const QString& name) const;
    /// Adds a bookmark, replacing one of the same name.
    void addBookmark(const QString& name, int start, int end);
    void removeBookmark(const QString& name);
    /// What reading found wrong with the bookmarks named `name` (case-insensitive, as Word's names): a name never
    /// ended has no range. A name whose bookmarks are as LibreOffice saves parts that end where a paragraph starts
    /// (started more than once, empty, unended, with "NAME_Copy_<n>" companions) is read from the first start of
    /// any of them to the last end (DocxReader). As read; edits do not change it.
    BookmarkFault bookmarkFaultOnReading(const QString& name) const
    {
        return m_bookmarkFaults.value(name.toCaseFolded(), BookmarkFault::None);
    }

    // ----- side structures
    /// The package as read; the main part, styles, numbering and main relationships are rewritten on save.
    OpcPackage& package() { return *m_package; }
    const OpcPackage& package() const { return *m_package; }
    QString mainPart() const { return m_mainPart; }
    OpcRelationships& relationships() { return m_rels; }
    const OpcRelationships& relationships() const { return m_rels; }
    /// The styles part (parsed on first use; an empty w:styles when missing or not a w:styles). Styles
    /// based on each other in a loop, which other office software cannot resolve, lose the w:basedOn that
    /// closes the loop; a second definition of a style id goes.
    pugi::xml_document& styles();
    /// Mends the styles as styles() does on reading; for styles merged from other documents since.
    void mendStyles();
    /// The numbering part (parsed on first use; created with its relationship when missing).
    pugi::xml_document& numbering();
    bool hasNumbering() const;
    /// The numbering part's list instances (w:num) and definitions (w:abstractNum), the first of each id: a document
    /// may hold thousands, looked up paragraph by paragraph. Made on first use after numbering() last handed the part
    /// out, for whoever took it may have changed it.
    struct ListIndex
    {
        QHash<QString, pugi::xml_node> nums;
        QHash<QString, pugi::xml_node> abstractNums;
    };
    const ListIndex& listIndex();
    /// The footnotes or endnotes part (parsed on first use, its tracked changes accepted as the main story's are);
    /// null when the document has none, or when its part is not one.
    NotesPart* notes(NoteKind kind);
    /// The notes part that notes are added to, written on save: the document's own, else a new one holding only
    /// the separator and continuation-separator notes, with its relationship.
    NotesPart& notesForWriting(NoteKind kind);
    /// The font name a theme font attribute value ("minorEastAsia", ...) stands for, from the theme part.
    QString themeFontName(const QString& themeValue) const;
    /// Stores a media part (word/media/imageN.ext, with its default content type) and returns the id of
    /// a new image relationship from the main part.
    QString addImage(const QByteArray& data, const QString& extension, const QString& contentType);
    /// A fresh id for wp:docPr / pic:cNvPr.
    int nextDrawingId();
    /// About how many bytes of memory the document holds.
    qint64 memoryBytes() const;

    /// The XML of the main part around the body (root attributes, w:background, body attributes).
    pugi::xml_document& documentSkeleton() { return m_skeleton; }
    const pugi::xml_document& documentSkeleton() const { return m_skeleton; }

    // ----- namespaces of content taken from other documents
    /// The namespaces of other vocabularies that the root of `part` (the skeleton, the styles, the numbering or a
    /// notes part of this document) declares, for content taken from it; made once per part.
    std::shared_ptr<const XmlNamespaces::Bindings> namespacesOf(const pugi::xml_document& part) const;
    /// Remembers the namespaces of a part that content of this document came from: writing declares those of
    /// them that a written part uses and does not declare (XmlNamespaces::declareUsed).
    void takeNamespaces(std::shared_ptr<const XmlNamespaces::Bindings> namespaces);
    const std::vector<std::shared_ptr<const XmlNamespaces::Bindings>>& takenNamespaces() const
    {
        return m_takenNamespaces;
    }

    /// Loading and writing.
    friend class DocxReader;
    friend class DocxWriter;
    friend class DocInserter;

private:
    struct FieldIndex;
    /// The fields of the story, indexed (made on first use after an edit).
    const FieldIndex& fieldIndex() const;

    /// True when `pos` lies inside a field other than one that reading closed: after its begin, not after its end.
    bool insideField(int pos) const;
    /// The last position a range touches (its start when collapsed).
    static int lastTouched(int from, int to);
    void shiftRanges(int pos, int count);
    void collapseRanges(int from, int to);
    void pruneRanges();
    void reindexBookmarks();

    std::vector<Atom> m_atoms;
    mutable std::unique_ptr<FieldIndex> m_fieldIndex; ///< null after an edit
    quint64 m_edits = 0;
    std::vector<std::shared_ptr<LiveRange>> m_repairs;
    std::vector<std::pair<std::shared_ptr<LiveRange>, QString>> m_losses;
    bool m_outsideLinksRemoved = false;
    bool m_embeddedContentRemoved = false;
    std::vector<std::weak_ptr<LiveRange>> m_ranges;
    size_t m_pruneAt = 64;
    std::vector<Bookmark> m_bookmarks;
    QHash<QString, size_t> m_bookmarkIndex; ///< case-folded name -> position in m_bookmarks
    QHash<QString, BookmarkFault> m_bookmarkFaults; ///< case-folded name -> what reading found wrong

    std::unique_ptr<OpcPackage> m_package;
    QString m_mainPart = QStringLiteral("word/document.xml");
    OpcRelationships m_rels;
    pugi::xml_document m_skeleton;
    std::optional<pugi::xml_document> m_styles;
    std::optional<pugi::xml_document> m_numbering;
    std::optional<ListIndex> m_listIndex; ///< dropped whenever numbering() hands the part out
    int m_maxDrawingId = 0;
    std::unique_ptr<NotesPart> m_notes[2]; ///< by NoteKind, once read
    bool m_notesRead[2] = {};
    bool m_notesChanged[2] = {}; ///< handed out for writing: the writer puts them back into the package
    mutable std::map<const pugi::xml_document*, std::shared_ptr<const XmlNamespaces::Bindings>> m_partNamespaces;
    std::vector<std::shared_ptr<const XmlNamespaces::Bindings>> m_takenNamespaces; ///< each once, first taken first
};
