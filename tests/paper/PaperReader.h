#pragma once

#include "platform/word/WordApplication.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

/// A saved paper opened again through the Word stand-in, read as a teacher sees it: paragraphs with the
/// list numbers Word shows, the text and format of the questions' bookmarks, fields and pictures.
class PaperReader
{
public:
    explicit PaperReader(const QString& path);

    struct Paragraph
    {
        QString text; ///< without the paragraph mark; fields show their results
        QString number; ///< the list number as shown ("3.", "（　　）3."), empty when not numbered
    };
    const std::vector<Paragraph>& paragraphs() const { return m_paragraphs; }
    /// The paragraph holding the start of a bookmark, or -1.
    int paragraphOf(const QString& bookmark) const;

    /// The story's text with field results.
    QString text() const;
    /// The story's text with field codes.
    QString codes() const;
    bool hasBookmark(const QString& name) const;
    QString bookmarkText(const QString& name) const;
    /// The w:color values (empty for none) and East Asian font names of the text of a bookmark.
    QSet<QString> colours(const QString& bookmark) const;
    QSet<QString> fonts(const QString& bookmark) const;
    /// The codes of the document's fields, in order.
    QStringList fieldCodes() const;
    /// Pictures of the whole document, or of one bookmark.
    int pictureCount(const QString& bookmark = {}) const;
    /// EQ fields of the whole document, or of one bookmark.
    int eqFieldCount(const QString& bookmark = {}) const;
    WordDocument& document() { return *m_doc; }

private:
    WordApplication m_app;
    WordDocument* m_doc = nullptr;
    std::vector<Paragraph> m_paragraphs;
    std::vector<int> m_paragraphEnds;
};
