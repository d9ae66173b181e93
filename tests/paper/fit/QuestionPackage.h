#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// A question document as Word writes one, built in a test: an opening paragraph of the word `opening`, the question's
/// own paragraphs and tables, a closing paragraph of the word `closing` and the choices, all bookmarked "Q" and the
/// question's number; then its answer and explanation, bookmarked "A" and "R". Its styles, numbering and further
/// parts (a chart) are what the question needs.
struct QuestionPackage
{
    /// A part besides the document's own, named by a relationship of the main document where `relId` is given.
    struct Part
    {
        QString name; ///< "word/charts/chart1.xml"
        QByteArray data;
        QString contentType; ///< recorded as the part's override; empty: the package's default for its extension
        QString relId;
        QString relType;
    };

    QString opening = QStringLiteral("QOPEN");
    QString closing = QStringLiteral("QCLOSE");
    QString body; ///< WordprocessingML of the question between its opening and closing paragraphs
    QString answer; ///< WordprocessingML of paragraphs the answer holds after its label
    QString styles; ///< w:style elements besides Word's Normal
    QString numbering; ///< children of w:numbering; empty: no numbering part
    std::vector<Part> parts;

    QByteArray bytes(const QString& quesNo) const;

    /// A paragraph of one run of `text`, `before` and `after` it within the paragraph (bookmarks).
    static QString paragraph(const QString& text, const QString& before = {}, const QString& after = {});
};
