#pragma once

// Members of the Word stand-in's facade are declared where Word has them. The members marked
// "formatting and objects" are implemented in their own files (format/WordFormat.*, format/WordLists.*,
// WordFields.*, drawing/WordShapes.*, format/WordTables.*, WordFind.*), which also define the types they return;
// include those headers where such a member is called. Everything else here is implemented in WordRange.cpp.

#include <QString>

#include <memory>

class DocModel;
class WordDocument;
struct LiveRange;

class WordFont;
class WordParagraphFormat;
class WordListFormat;
class WordFields;
class WordInlineShapes;
class WordTables;
class WordParagraphs;
class WordFrames;
class WordPageSetup;

/// Word's Range: a start and an end in a document's main story that follow every edit, as long as the
/// object (or a copy of it) lives.
class WordRange
{
public:
    WordRange(WordDocument& document, std::shared_ptr<LiveRange> range);

    int Start() const;
    int End() const;
    void SetRange(int start, int end);
    /// Word's text of the range (see DocModel::text), with field codes as the window shows them.
    QString Text() const;
    /// Makes the range the document's selection.
    void Select();
    /// Information(wdWithInTable): 1 when the range starts in a table, else 0. WordError for other types.
    int Information(int type) const;

    WordDocument& document() const { return *m_document; }
    DocModel& model() const;
    LiveRange& live() const { return *m_range; }

    // ----- formatting and objects
    WordFont Font();
    WordParagraphFormat ParagraphFormat();
    WordListFormat ListFormat();
    WordFields Fields();
    WordInlineShapes InlineShapes();
    WordTables Tables();
    WordParagraphs Paragraphs();
    WordFrames Frames();
    /// The page set-up of the sections the range touches.
    WordPageSetup PageSetup();
    /// 1 puts the text into horizontal-in-vertical layout (w:eastAsianLayout vert, vertCompress).
    void HorizontalInVertical(int value);
    /// Text direction: 0 horizontal, 1 vertical far east (w:textDirection tbRl on every section touched).
    void Orientation(int value);
    /// The text direction of the first section the range touches.
    int Orientation() const;

private:
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_range;
};
