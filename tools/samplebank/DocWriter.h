#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class WordApplication;
class WordDocument;

/// Writes one .docx through the Word stand-in, paragraph by paragraph at the insertion point, the way
/// Word would have made it: bookmarks over typed paragraphs, fields, pictures and tables.
/// The new document starts as Word's blank document: one empty paragraph, which stays last.
class DocWriter
{
public:
    DocWriter();
    ~DocWriter();
    DocWriter(const DocWriter&) = delete;
    DocWriter& operator=(const DocWriter&) = delete;

    /// The insertion point (a Word character position).
    int position() const;
    /// Types one paragraph and its mark. "{f:a/b}" in the text becomes an EQ fraction field.
    void paragraph(const QString& marked);
    /// Types text into the current paragraph without ending it, fractions as in paragraph().
    void text(const QString& marked);
    /// A manual line break: a new line inside the current paragraph.
    void lineBreak();
    /// Ends the current paragraph.
    void endParagraph();
    /// A paragraph holding the picture in `imagePath`, scaled down to `maxHeight` points when it is taller
    /// (0: its natural size).
    void picture(const QString& imagePath, double maxHeight = 0);
    /// The picture in `imagePath` inline in the current paragraph, scaled down to `maxWidth` points when
    /// it is wider.
    void inlinePicture(const QString& imagePath, double maxWidth);
    /// A table of the given cells (every row as long as the first), followed by the insertion point.
    void table(const QList<QStringList>& rows);
    /// A bordered table of the given cells in an inline text box of the current paragraph, so the table
    /// stays inside that paragraph: each column as wide as its longest text, in full-width characters of
    /// `pointSize`. Returns the box's width in twips.
    int tableBox(const QList<QStringList>& rows, int pointSize);
    /// A bookmark over [start, end).
    void bookmark(const QString& name, int start, int end);
    /// Sets the font of everything typed so far (Word's Font.Name and Font.Size on the whole story).
    void font(const QString& name, int size);

    /// Saves as `path` (its folder is made) and closes the document. Returns false and sets *error.
    bool save(const QString& path, QString* error);

private:
    /// An EQ field that writes the fraction numerator/denominator.
    void fractionField(const QString& numerator, const QString& denominator);

    std::unique_ptr<WordApplication> m_word;
    WordDocument* m_document = nullptr;
};
