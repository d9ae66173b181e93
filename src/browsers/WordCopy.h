#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class WordApplication;

/// Copies ticked pictures and Word documents of the material library into one new Word document, made
/// from the template "DocTemp" in the private temporary folder.
namespace WordCopy {

/// "DocTemp", the year of the Republic of China calendar (the year less 1911), the month and the day as
/// "MMdd": "DocTemp1130305" for 5 March 2024.
QString baseName(const QDate& date);

/// The first free name of `base` in `folder`: base.docx, then base_1.docx, base_2.docx, ...; an existing
/// file of a name is deleted, and a name whose file stays (a document still open) is passed over.
QString freeName(const QString& folder, const QString& base);

/// Whether a file of this kind (FolderListing::fileKind) can be copied into Word: pictures and Word
/// documents.
bool copiesKind(const QString& kind);

/// What the copy made.
struct Result
{
    /// The new document (empty when none was made).
    QString document;
    /// Files that could not be put into it, each with the reason.
    QStringList notInserted;
    /// Why no document was made.
    QString error;
};

/// Copies the template to `target` (never over a file), opens it in `word` and inserts each of `files` in
/// order at the insertion point: a JPG or BMP picture as an inline picture, a Word document whole; other
/// kinds are passed over. Then makes Word visible, which saves the document and hands it to the desktop.
/// The document stays open in `word`, so its name is not reused while `word` lives.
Result build(WordApplication& word, const QString& templatePath, const QString& target, const QStringList& files);

} // namespace WordCopy
