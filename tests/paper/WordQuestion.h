#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// A question document as Word writes one: the question's paragraphs bookmarked "Q" and the question's number, then
/// the answer's ("A") and the explanation's ("R"), then an empty paragraph; footnotes as
/// Word keeps them (its separator notes first, each note in the style Footnote Text, each reference in a run of the
/// style Footnote Reference). The tests that stand such documents in for a paper's questions build them.
struct WordQuestion
{
    /// The question's paragraphs (w:p, w:tbl); a first paragraph without properties of its own holds the bookmark's
    /// start, as the answer's holds its.
    QString question;
    QString answer = QStringLiteral("<w:p><w:r><w:t>WORDANSWER</w:t></w:r></w:p>");
    /// Whether each part's bookmark holds its last paragraph's mark, ending where the next part starts, as the sample
    /// installation's documents have it; else it ends before that mark, as Word writes a bookmark made of a selection
    /// of the part's text.
    bool partsHoldTheirMarks = true;
    /// The content of the footnotes numbered 1, 2, ... (w:p each); empty: the document has no footnotes part.
    QStringList footnotes;
    /// Whether the notes part relates to a picture (rIdNotePicture), which a note shows with picture().
    bool notesShowPicture = false;

    /// The .docx of question `quesNo`.
    QByteArray bytes(const QString& quesNo) const;
    /// Writes it to `path` and returns whether that worked.
    bool write(const QString& path, const QString& quesNo) const;

    /// A run of `text` in the document's own font.
    static QString text(const QString& text);
    /// A reference to footnote `id` as Word writes it; with `customMark`, that mark follows in its run.
    static QString reference(int id, const QString& customMark = {});
    /// A note's paragraph as Word writes it: its own mark (or `customMark` in its place), a space and `content`
    /// (runs).
    static QString notePara(const QString& content, const QString& customMark = {});
    /// A picture in line, the notes' picture (notesShowPicture).
    static QString picture();
    /// A text box anchored in the paragraph as Word 2010 and later write one (its DrawingML with a VML fallback),
    /// holding one paragraph of `content` (runs).
    static QString textBox(const QString& content);
};
