/*
 * Keeps the selection as a LiveRange tracked by the model, together with which end is active, and
 * implements movement, typing and editing against the model. Every position change goes through
 * select, which clamps the ends, pulls an insertion point back to the story's end and drops any
 * pending typing format. Each edit erases or inserts atoms, selects the point after the change and
 * marks the document dirty. Movement methods throw WordError for units they do not handle and
 * return how many units moved.
 */
#include "platform/word/WordSelection.h"

#include "platform/word/DocInserter.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

WordSelection::WordSelection(WordApplication& application, WordDocument& document)
    : m_application(&application)
    , m_document(&document)
    , m_range(document.model().track(0, 0))
{
}

WordSelection::~WordSelection() = default;

DocModel& WordSelection::model() const { return m_document->model(); }

int WordSelection::Start() const { return m_range->start; }

int WordSelection::End() const { return m_range->end; }

QString WordSelection::Text() const { return model().text(Start(), End(), m_document->showFieldCodes()).text; }

WordRange WordSelection::Range() { return WordRange(*m_document, model().track(Start(), End())); }

void WordSelection::select(int anchor, int active)
{
    // Only WholeStory (and ranges the caller made) reach past the final paragraph mark; an insertion
    // point never does.
    const int size = model().size();
    anchor = std::clamp(anchor, 0, size);
    active = std::clamp(active, 0, size);
    // Example: select(size, size) leaves the point at storyEnd, before the final paragraph mark.
    if (anchor == active)
        anchor = active = std::min(active, model().storyEnd());
    m_range->start = std::min(anchor, active);
    m_range->end = std::max(anchor, active);
    // Records which end moves, so that anchor() and active() can recover the order: select(8, 3)
    // gives start 3, end 8, with the active end at the start.
    m_activeAtStart = active < anchor;
    m_pending.reset();
}

// Clamps to storyEnd, not to size, so key movement never passes the final mark; extending keeps
// the anchor.
void WordSelection::setActive(int pos, bool extend)
{
    pos = std::clamp(pos, 0, model().storyEnd());
    select(extend ? anchor() : pos, pos);
}

// Uses the pending format when one is set, otherwise the format at the selection's start.
PropsPtr WordSelection::typingFormat() const { return m_pending ? m_pending : model().formatAt(Start()); }

// ---------------------------------------------------------------- movement

int WordSelection::HomeKey(int unit, int extend)
{
    const int before = active();
    if (unit == wdStory) {
        setActive(0, extend);
    } else if (unit == wdLine) {
        // Without extending, a selection first collapses to its start, and the line is then found
        // from there.
        if (!extend && !isCollapsed())
            select(Start(), Start());
        const DocModel& m = model();
        const int pos = active();
        // Inside a cell, the line cannot start before the cell; a paragraph that starts earlier is
        // cut at the cell start.
        const int start
            = m.cellStart(pos) >= 0 ? std::max(m.cellStart(pos), m.paragraphStart(pos)) : m.paragraphStart(pos);
        int line = start;
        // Lines end only at manual line breaks (0x0B), so the line start is just after the nearest
        // one before pos, or the paragraph start when there is none.
        for (int p = pos - 1; p >= start; --p)
            if (m.atom(p).kind == AtomKind::Break && m.atom(p).ch == 0x0B) {
                line = p + 1;
                break;
            }
        setActive(line, extend);
    } else {
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    }
    return std::abs(before - active());
}

int WordSelection::EndKey(int unit, int extend)
{
    const int before = active();
    if (unit == wdStory) {
        setActive(model().storyEnd(), extend);
    } else if (unit == wdLine) {
        if (!extend && !isCollapsed())
            select(End(), End());
        const DocModel& m = model();
        const int pos = active();
        const int end = m.paragraphEnd(pos);
        int line = end;
        // Stops before the first manual line break at or after pos; with none, it stops at the
        // paragraph's end, before its mark.
        for (int p = pos; p < end; ++p)
            if (m.atom(p).kind == AtomKind::Break && m.atom(p).ch == 0x0B) {
                line = p;
                break;
            }
        setActive(line, extend);
    } else {
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    }
    return std::abs(before - active());
}

int WordSelection::moveCharacters(int count, bool extend)
{
    const DocModel& m = model();
    const bool showAll = m_document->showFieldCodes();
    int pos = active();
    int moved = 0;
    if (count > 0) {
        for (; moved < count && pos < m.storyEnd(); ++moved) {
            const Atom& a = m.atom(pos);
            // A field whose codes are hidden counts as one character: moving right from its begin
            // jumps past its end, and moving left from after its end lands on its begin.
            if (a.kind == AtomKind::FieldBegin && !showAll && !a.field->showCodes)
                pos = m.fieldEnd(pos) + 1;
            else
                ++pos;
        }
    } else {
        for (; moved < -count && pos > 0; ++moved) {
            const Atom& a = m.atom(pos - 1);
            if (a.kind == AtomKind::FieldEnd && !showAll && !a.field->showCodes)
                pos = m.fieldBegin(pos - 1);
            else
                --pos;
        }
    }
    setActive(pos, extend);
    // Returns the steps actually taken, which are fewer than asked when the story's start or end
    // was reached.
    return moved;
}

int WordSelection::moveCells(int count, bool extend)
{
    const DocModel& m = model();
    int pos = active();
    int moved = 0;
    if (count > 0) {
        for (; moved < count; ++moved) {
            const int end = m.cellEnd(pos);
            if (end < 0)
                break;
            // Steps past the cell end and any row end to the next cell's start. It stops when pos
            // is not in a cell, or when the next position is at the story's end or outside the
            // table.
            int next = end + 1;
            if (next < m.size() && m.atom(next).kind == AtomKind::RowEnd)
                ++next;
            if (next >= m.storyEnd() || !m.inTable(next))
                break;
            pos = next;
        }
    } else {
        for (; moved < -count; ++moved) {
            const int start = m.cellStart(pos);
            if (start <= 0)
                break;
            int previous = start - 1;
            // Steps back over a row end to the previous cell's end and moves to that cell's start;
            // it stops at the table's first cell.
            if (m.atom(previous).kind == AtomKind::RowEnd)
                --previous;
            if (previous < 0 || m.atom(previous).kind != AtomKind::CellEnd)
                break;
            pos = m.cellStart(previous);
        }
    }
    setActive(pos, extend);
    return moved;
}

int WordSelection::MoveLeft(int unit, int count, int extend)
{
    if (unit != wdCharacter && unit != wdCell)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    int used = 0;
    // As in Word, collapsing a selection spends one unit: MoveLeft(wdCharacter, 3) on a selection
    // collapses to its start and moves 2 more characters, returning 3 when both are possible.
    if (!extend && !isCollapsed() && count > 0) {
        select(Start(), Start());
        used = 1;
        --count;
    }
    return used + (unit == wdCell ? moveCells(-count, extend) : moveCharacters(-count, extend));
}

int WordSelection::MoveRight(int unit, int count, int extend)
{
    if (unit != wdCharacter && unit != wdCell)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    int used = 0;
    if (!extend && !isCollapsed() && count > 0) {
        select(End(), End());
        used = 1;
        --count;
    }
    return used + (unit == wdCell ? moveCells(count, extend) : moveCharacters(count, extend));
}

WordRange WordSelection::GoTo(int what, int /*which*/, int /*count*/, const QString& name)
{
    // Only bookmarks are handled, and `which` and `count` are ignored; the result is a new tracked
    // range over the selection.
    if (what != wdGoToBookmark)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    const std::shared_ptr<LiveRange> range = model().bookmark(name);
    if (!range)
        throw WordError(WordError::Reason::BookmarkMissing, QStringLiteral("書籤不存在:") + name);
    select(range->start, range->end);
    return Range();
}

void WordSelection::WholeStory() { select(0, model().size()); }

void WordSelection::Collapse(int direction)
{
    // Direction 0 collapses to the end, any other value to the start.
    const int pos = direction == 0 ? End() : Start();
    select(pos, pos);
}

// ---------------------------------------------------------------- editing

void WordSelection::deleteSelection()
{
    if (isCollapsed())
        return;
    // The model's erase gives the position where the insertion point belongs afterwards.
    const int at = model().erase(Start(), End());
    select(at, at);
    m_document->markDirty();
}

void WordSelection::insertAtoms(std::vector<Atom> atoms)
{
    // The ReplaceSelection option decides whether a selection is deleted or only collapsed to its
    // start before inserting.
    if (!isCollapsed()) {
        if (m_application->Options().ReplaceSelection())
            deleteSelection();
        else
            select(Start(), Start());
    }
    // Inserts at most at storyEnd, so that nothing lands after the final paragraph mark, then puts
    // the point after the inserted atoms.
    const int pos = std::min(Start(), model().storyEnd());
    const int count = int(atoms.size());
    model().insert(pos, std::move(atoms));
    select(pos + count, pos + count);
    m_document->markDirty();
}

void WordSelection::TypeText(const QString& text)
{
    if (!isCollapsed()) {
        if (m_application->Options().ReplaceSelection())
            deleteSelection();
        else
            select(Start(), Start());
    }
    const PropsPtr format = typingFormat();
    const DocModel& m = model();
    std::vector<Atom> atoms;
    atoms.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A CR followed by LF makes one paragraph break, while a lone CR or LF also makes one.
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // Every break uses a mark built for the current start, which does not move until all
            // the atoms are inserted, so each new paragraph copies the mark of the paragraph being
            // typed into.
            atoms.push_back(m.splitMarkFor(Start()));
        } else if (c == u'\t') {
            atoms.push_back(Atom::tab(format));
        } else if (c == 0x0B || c == 0x0C) {
            atoms.push_back(Atom::lineBreak(c, format));
        } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            continue; // other control characters have no place in the text (nor in XML)
        } else {
            atoms.push_back(Atom::character(c, format));
        }
    }
    insertAtoms(std::move(atoms));
}

void WordSelection::TypeBackspace()
{
    if (!isCollapsed()) {
        deleteSelection();
        return;
    }
    const int pos = Start();
    if (pos == 0)
        return;
    const Atom& before = model().atom(pos - 1);
    // Backspace never joins cells or rows; at a cell or row end, and at position 0, it does
    // nothing.
    if (before.kind == AtomKind::CellEnd || before.kind == AtomKind::RowEnd)
        return;
    const int at = model().erase(pos - 1, pos);
    select(at, at);
    m_document->markDirty();
}

void WordSelection::Delete(int unit, int count)
{
    if (unit != wdCharacter)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    if (!isCollapsed()) {
        deleteSelection();
        return;
    }
    const int pos = Start();
    // A count below 1 deletes one character, and the end is capped at storyEnd so the final mark
    // stays: Delete(wdCharacter, 0) deletes one.
    const int at = model().erase(pos, std::min(pos + std::max(count, 1), model().storyEnd()));
    select(at, at);
    m_document->markDirty();
}

void WordSelection::InsertFile(const QString& fileName, const QString& range)
{
    if (!QFileInfo::exists(fileName))
        throw WordError(WordError::Reason::FileNotFound, QStringLiteral("找不到檔案:") + fileName);
    QString error;
    const std::shared_ptr<DocModel> source = DocInserter::cachedSource(fileName, &error);
    if (!source)
        throw WordError(WordError::Reason::BadFormat, error);
    int from = 0;
    int to = source->size();
    // A non-empty `range` names a bookmark of the source, and only its span is inserted; otherwise
    // the whole source is inserted.
    if (!range.isEmpty())
        std::tie(from, to) = DocInserter::bookmarkSpan(*source, range, fileName);
    // The selection is deleted here whatever ReplaceSelection says.
    deleteSelection();
    const int pos = Start();
    DocInserter inserter(model(), fileName);
    const int count = inserter.insert(pos, *source, from, to);
    // Problems met while inserting, and any removed outside links or embedded content, are
    // reported to the application before the point moves past the inserted atoms.
    for (const QString& fault : inserter.faults())
        m_application->noteFault(fault);
    if (source->outsideLinksRemoved())
        m_application->noteLinksRemoved(fileName);
    if (source->embeddedContentRemoved())
        m_application->noteEmbeddedRemoved(fileName);
    select(pos + count, pos + count);
    m_document->markDirty();
}

void WordSelection::InsertBreak(int type)
{
    if (type == wdPageBreak) {
        // A page break is a 0x0C break atom in the typing format, inserted like typed text.
        insertAtoms({ Atom::lineBreak(0x0C, typingFormat()) });
        return;
    }
    if (type != wdSectionBreakContinuous)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("參數值不正確。"));
    deleteSelection();
    DocModel& m = model();
    const int pos = Start();
    // The new mark ends the first part with a copy of the section's properties; the section the
    // insertion point stays in starts with a continuous break.
    const int sectionMark = m.sectionMarks(pos, pos).back();
    const Atom& original = m.atom(sectionMark);
    XmlElement sectPr = original.mark->sectPr ? *original.mark->sectPr : XmlElement(QStringLiteral("w:sectPr"));
    Atom mark = m.splitMarkFor(pos);
    auto info = std::make_shared<MarkInfo>(*mark.mark);
    info->sectPr = std::make_shared<const XmlElement>(sectPr);
    mark.mark = info;
    auto following = std::make_shared<MarkInfo>(*original.mark);
    // This w:type is set after the new mark got its own copy, so the first part keeps the original
    // break type and only the following section becomes continuous.
    Props::set(sectPr, Props::valElement(QStringLiteral("w:type"), QStringLiteral("continuous")));
    following->sectPr = std::make_shared<const XmlElement>(sectPr);
    m.setMark(sectionMark, following);
    m.insert(pos, { mark });
    select(pos + 1, pos + 1);
    m_document->markDirty();
}
