#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The remedial-analysis file (".cor") that the remedial-analysis program writes into its folder cor_data: the
/// subject code at the start of line 1, then one lesson per line as "book code,lesson number". Read into the
/// range of a remedial paper.
namespace RemedyFile {

/// The file's folder inside the application folder.
inline constexpr const char* kFolder = "Exe/package.nw/cor_data/";

/// Whether `argument` names a file inside the folder itself: no folder part, no "." or "..", not absolute.
bool IsPlainFileName(const QString& argument);

/// The text of the file's bytes: a byte-order mark selects UTF-8 or UTF-16; without one the bytes are UTF-8
/// when they are valid UTF-8, else Big5 (the zh-TW code page the remedial program writes).
QString Decode(const QByteArray& bytes);

/// The fields of a line by the comma-text rules of the program that writes the file: blanks before a field
/// are skipped, a blank or a comma ends an unquoted field, and a field in double quotes is taken without
/// them ("" inside it standing for one quote).
QStringList CommaFields(const QString& line);

/// The range a remedial file names.
struct Range
{
    QString subjCode; ///< the first two characters of line 1, when they are two letters; else empty
    QString classTermList; ///< one quoted class term (source "0") per run of lines of one book
    QString lessonList; ///< one quoted book code + lesson number per data line
};

/// Reads the decoded text. Lines that cannot be a lesson of the bank (no two fields, a book code that is not
/// three letters or digits, a lesson number that is not letters and digits) are skipped, so the lists hold
/// data only; a file without a usable line gives empty lists.
Range Parse(const QString& text);

} // namespace RemedyFile
