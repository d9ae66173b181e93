#pragma once

// How the facade grows: the members under "formatting and objects" are declared here and implemented
// in their own files (format/WordFormat.cpp, WordFind.cpp, WordFields.cpp, drawing/WordShapes.cpp,
// format/WordTables.cpp, format/WordLists.cpp), which define the returned types in headers of the same names.
// Those files work on the document model through document().model() and the selection's positions (start(),
// end(), select(), typingFormat(), setPendingFormat()). Everything else is implemented in WordSelection.cpp.

#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/model/DocModel.h"

#include <QString>

#include <memory>

class WordApplication;
class WordDocument;

class WordFont;
class WordParagraphFormat;
class WordFind;
class WordFields;
class WordInlineShapes;
class WordTables;
class WordPageSetup;
class WordRows;
class WordColumns;
class WordCells;

/// Word's Selection of one document: an anchor and an active end in the main story, with the pending
/// run format of a collapsed selection.
///
/// Positions follow Word's rules: the selection never passes the final paragraph mark (only WholeStory
/// takes it); a move without extend on a non-collapsed selection collapses it towards the move and uses
/// up one count; any move drops the pending format.
class WordSelection
{
public:
    WordSelection(WordApplication& application, WordDocument& document);
    ~WordSelection();

    // ----- positions
    int Start() const;
    int End() const;
    QString Text() const;
    WordRange Range();

    /// wdStory (6) goes to the start of the story; wdLine (5) to the start of the line: after the last
    /// manual line break of the paragraph (or cell) before the insertion point, else the paragraph start.
    /// Returns the number of characters moved, as Word does.
    int HomeKey(int unit = wdLine, int extend = 0);
    /// wdStory: to the end of the story (before the final paragraph mark); wdLine: to the paragraph's end.
    int EndKey(int unit = wdLine, int extend = 0);
    /// wdCharacter (1): a field whose codes are hidden counts as one unit; wdCell (12): to the start of the
    /// next (previous) cell's text. Returns the units moved.
    int MoveLeft(int unit = 1, int count = 1, int extend = 0);
    int MoveRight(int unit = 1, int count = 1, int extend = 0);
    /// GoTo(wdGoToBookmark (-1), 0, 0, name) selects exactly the bookmark; WordError when it is absent.
    WordRange GoTo(int what, int which, int count, const QString& name);
    void WholeStory();
    void Collapse(int direction = 1); ///< wdCollapseStart (1) or wdCollapseEnd (0)

    // ----- editing
    /// Types `text` at the selection (a non-collapsed selection is deleted first while ReplaceSelection is
    /// on). "\r\n", "\r" and "\n" each give one paragraph mark, U+000B a line break, "\t" a tab.
    void TypeText(const QString& text);
    void TypeBackspace();
    /// Deletes the selection, or `count` characters after a collapsed one (a paragraph mark merges).
    void Delete(int unit = 1, int count = 1);
    /// Inserts a .docx at the selection: the whole body (its final paragraph mark included) or the
    /// content of bookmark `range`. The insertion point ends after the inserted content. WordError (naming
    /// the file and the reason) when the file is missing, damaged or hostile, and nothing is inserted; a
    /// picture whose part is missing is left out and noted in the application's faults().
    void InsertFile(const QString& fileName, const QString& range = {});
    /// wdSectionBreakContinuous (3) or wdPageBreak (7).
    void InsertBreak(int type = 7);

    // ----- formatting and objects
    WordFont Font();
    WordParagraphFormat ParagraphFormat();
    WordFind& Find();
    WordFields Fields();
    WordInlineShapes InlineShapes();
    WordTables Tables();
    WordPageSetup PageSetup();
    WordRows Rows();
    WordColumns Columns();
    WordCells Cells();
    /// Text direction of the cells of the selection (w:textDirection of w:tcPr).
    void Orientation(int value);
    /// Inserts an empty paragraph right above the table row holding the selection's start (before the table
    /// when that is its first row, so a document that begins with a table gets a paragraph before it; the
    /// rows below a later row become a table of their own) and puts the insertion point in it. WordError
    /// when the selection does not start in a table.
    void SplitTable();

    // ----- for the facade's implementation files
    WordApplication& application() const { return *m_application; }
    WordDocument& document() const { return *m_document; }
    DocModel& model() const;
    int start() const { return Start(); }
    int end() const { return End(); }
    int anchor() const { return m_activeAtStart ? m_range->end : m_range->start; }
    int active() const { return m_activeAtStart ? m_range->start : m_range->end; }
    bool isCollapsed() const { return m_range->start == m_range->end; }
    /// Sets anchor and active end (clamped to the story) and drops the pending format.
    void select(int anchor, int active);
    /// The pending format of a collapsed selection, or null when none was set since the last move.
    PropsPtr pendingFormat() const { return m_pending; }
    void setPendingFormat(PropsPtr format) { m_pending = std::move(format); }
    /// The run format text typed now gets: the pending format, else DocModel::formatAt(start).
    PropsPtr typingFormat() const;
    /// Inserts atoms at the insertion point (deleting a non-collapsed selection first) and puts the
    /// insertion point after them.
    void insertAtoms(std::vector<Atom> atoms);

private:
    int moveCharacters(int count, bool extend);
    int moveCells(int count, bool extend);
    void setActive(int pos, bool extend);
    void deleteSelection();

    WordApplication* m_application;
    WordDocument* m_document;
    // The selected span follows edits as any range does; the active end is one of its ends.
    std::shared_ptr<LiveRange> m_range;
    bool m_activeAtStart = false;
    PropsPtr m_pending;
    std::shared_ptr<WordFind> m_find; ///< created by Find(); persists with the selection
};
