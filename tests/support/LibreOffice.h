#pragma once

#include <QString>
#include <QStringList>

/// Reads documents back with real office software: LibreOffice converts them headless (all files of one
/// call in one start, as each start takes seconds), pdftotext reads PDFs. Tests skip when a tool is missing.
/// A test that converts must hold "LibreOffice" in its name: CTest gives such tests the profile prepared for
/// the run, of which each test process converts on a copy of its own (tests/CMakeLists.txt).
namespace LibreOffice {

/// Whether soffice (and, for PDF text, pdftotext) can be found.
bool available();
bool pdfToTextAvailable();
/// Converts `files` into `outDir` with a --convert-to filter ("pdf", or the CSV filter below); returns
/// false and sets *error when soffice fails or a converted file is missing. Each output is named after
/// its input's base name and the filter's extension.
bool convert(const QStringList& files, const QString& filter, const QString& outDir, QString* error);
/// The file that convert() writes for `document` into `outDir` with a filter of this extension ("pdf", "csv").
QString convertedPath(const QString& document, const QString& outDir, const QString& extension = QStringLiteral("pdf"));
/// The filter that writes the active sheet as CSV in UTF-8 (comma-separated, double-quoted text).
QString csvFilter();
/// The text of a PDF in reading order (pdftotext -raw); null on failure.
QString pdfText(const QString& pdf, QString* error);
/// `text` without any white space: pdftotext spaces and breaks lines where the layout does, so tests compare
/// what a page reads without them.
QString withoutSpaces(QString text);
/// The rows of a CSV written with csvFilter(), split into fields (quotes and doubled quotes resolved).
QList<QStringList> readCsv(const QString& path);

} // namespace LibreOffice
