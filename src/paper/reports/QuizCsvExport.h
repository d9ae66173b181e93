#pragma once

#include <QString>
#include <QStringList>

class ExcelApplication;
struct ExportPage;

/// The quiz CSV export: the paper's choice and true/false questions as a CSV file for an outside quiz tool,
/// written in UTF-8 and handed to the program the desktop opens CSV files with.
namespace QuizCsvExport {

/// Writes the CSV of the paper (beside the saved paper, or in the run's report folder) and opens it.
/// The question texts come from the question documents, read in a hidden Word of the export's own, or from
/// the bank's plain text. The true/false questions whose answer cannot be read (keyed "2") are added to
/// `unread`, each once: the output run names them once, whatever the number of its variants
/// (showUnreadTrueFalse). Returns the file, or empty when the export could not be made: the teacher has then been
/// told once and no file is written.
QString output(const ExportPage& page, ExcelApplication* excel, QStringList& unread);

/// Tells the teacher which true/false questions the quiz tool gets keyed "2" without a readable answer, so that
/// they can be checked; nothing when there are none.
void showUnreadTrueFalse(const QStringList& unread);

/// Writes the lines as UTF-8 with a byte-order mark, each line ended by CR LF, over any file of that name
/// (a temporary file renamed over it, so a failed write leaves no half file). Throws ReportError.
void SaveMemoUtf8(const QStringList& lines, const QString& fileName);

} // namespace QuizCsvExport
