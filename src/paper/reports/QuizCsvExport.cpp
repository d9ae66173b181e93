/*
 * Writes the quiz CSV of a paper. output starts a hidden Word of its own with one scratch document
 * and walks the paper's question lines. For each line whose type is exported, it reads the bank
 * row, reads the question document into the scratch document when the bank names one inside the
 * question folder, normalises the text and appends the line. The scratch document is emptied after
 * every line. The lines go to disk through SaveMemoUtf8 only after the Excel workbooks are saved,
 * and Word is quit on both the success and the failure path.
 */
#include "paper/reports/QuizCsvExport.h"

#include "common/ListedItems.h"
#include "common/OfficeHelpers.h"
#include "common/TextHelpers.h"
#include "paper/OutputNaming.h"
#include "paper/reports/ExcelReport.h"
#include "paper/reports/ExportPage.h"
#include "paper/reports/QuizCsv.h"
#include "paper/reports/ReportError.h"
#include "paper/reports/ReportQueries.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/os/AppContext.h"
#include "platform/os/FileWriting.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordFields.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kExportName = QStringLiteral("匯出CSV");

/// The question and answer parts of a question document, inserted into the scratch document and read with
/// field codes shown; the scratch document is left selected whole.
QString documentText(WordSelection& scratch, const QString& path, const QString& quesNo)
{
    // The question part is inserted before the answer part; moving to the start and then selecting
    // the whole story makes the text read below cover both.
    scratch.InsertFile(path, QStringLiteral("Q") + quesNo);
    scratch.InsertFile(path, QStringLiteral("A") + quesNo);
    scratch.HomeKey(wdStory);
    scratch.WholeStory();
    // Codes are shown only while the text is read, then toggled back, so the scratch document
    // shows the same view for the next question.
    scratch.Fields().ToggleShowCodes();
    const QString text = scratch.Text();
    scratch.Fields().ToggleShowCodes();
    return QuizCsv::markOptionNumbers(text);
}

// Called after every question line, whether read or skipped, so one question's parts never reach
// the next question's text.
void emptyScratch(WordSelection& scratch)
{
    scratch.HomeKey(wdStory);
    scratch.WholeStory();
    scratch.Delete();
}

/// Closes the scratch document unsaved and quits the export's Word.
void closeWord(WordApplication& word)
{
    // Marking the normal template saved keeps Quit from stopping on a save prompt for it.
    word.NormalTemplate().Saved(true);
    if (word.Documents().Count() > 0)
        word.ActiveDocument().Close(wdDoNotSaveChanges);
    word.Quit();
}

} // namespace

namespace QuizCsvExport {

void SaveMemoUtf8(const QStringList& lines, const QString& fileName)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    QString reason;
    // A failed write becomes a ReportError with the file name and the reason, which output's catch
    // shows to the teacher.
    if (!FileWriting::writeAtomically(fileName, bytes, &reason))
        throw ReportError(FileWriting::failureText(fileName, reason));
}

QString output(const ExportPage& page, ExcelApplication* excel, QStringList& unread)
{
    AppContext& context = AppContext::current();
    QStringList memoBuff;
    QStringList unreadHere; ///< true/false questions whose answer says neither or both, keyed false
    QDir().mkpath(OutputNaming::reportFolder(context.tempDir(), page.outputTimestamp));
    const bool saved = !page.outputPrefix.isEmpty();
    // A saved paper's CSV lies beside its other outputs, named after the paper number alone.
    const QString caption = saved ? page.outputPrefix + QStringLiteral("CSV")
                                  : page.range.SchoGrd + page.range.SubjCode + QStringLiteral("000001");
    const QString base = OutputNaming::outputBase(OutputFile::QuizCsv, page.outputPrefix, page.range.ComposeMode,
        context.tempDir(), page.outputTimestamp, page.range.SchoGrd, page.range.SubjCode);
    const QString fileName = OutputNaming::makeUniqueOutputName(page.memoFileList, base, QStringLiteral("csv"));
    if (page.showProgress)
        page.showProgress();

    std::unique_ptr<WordApplication> word;
    // Without a Word connection, output returns empty before the try block, so no failure text is
    // shown here and no file is written.
    if (!ConnectWord(word))
        return {};
    word->Visible(false);
    word->Documents().Add();
    WordSelection& scratch = word->Selection();

    try {
        // A missing Excel throws inside the try, so it gets the same failure text as any other
        // error.
        if (!excel)
            throw ReportError(QStringLiteral("Unable to find Excel application."));
        excel->Caption(caption);
        excel->Visible(false);
        memoBuff << QuizCsv::header();
        const QStringList types = QuizCsv::exportedTypes(page.range.SubjCode, page.hasMainQuesType);
        for (const QString& line : page.memoQuestion) {
            // Field 1 of a question line is its type and field 2 its number; lines of other types
            // only advance the progress.
            const QString type = GetCsvField(line, 1);
            if (types.contains(type)) {
                const QString quesNo = GetCsvField(line, 2);
                const QList<QStringList> found
                    = ReportQueries::rows(*page.connection, ReportQueries::quizQuestion(quesNo));
                // A number with no joined detail row in the bank yields no CSV line and no unread
                // entry.
                if (!found.isEmpty()) {
                    const QStringList& q = found.first();
                    QString text = QuizCsv::databaseText(q.at(3));
                    // The bank names the document; a number that leads out of the question folder names none.
                    const QString folder = QDir::cleanPath(page.range.QuesDocPath);
                    // The folder is CLASS_TERM followed by LESN_NUM; cleanPath folds any "..", so
                    // the prefix test rejects a path that leaves the question folder.
                    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + q.at(0) + q.at(1)
                        + QLatin1Char('/') + quesNo + QStringLiteral(".docx"));
                    if (path.startsWith(folder + QLatin1Char('/')) && QFileInfo(path).isFile()) {
                        // The document is read whenever it exists; readsDocument, applied to the
                        // bank text, then decides which of the two texts is kept.
                        const QString fromDocument = documentText(scratch, path, quesNo);
                        if (QuizCsv::readsDocument(text))
                            text = fromDocument;
                    }
                    text = QuizCsv::normalize(text);
                    const bool trueFalse = QuizCsv::isTrueFalse(page.range.SubjCode, type);
                    // A true/false question whose answer cannot be read is still written, and its
                    // number is also noted.
                    if (trueFalse
                        && QuizCsv::readTrueFalse(QuizCsv::answerText(text)) == QuizCsv::TrueFalseAnswer::Unread)
                        unreadHere << quesNo;
                    memoBuff << QuizCsv::line(text, trueFalse);
                }
            }
            if (page.stepProgress)
                page.stepProgress();
            emptyScratch(scratch);
        }
        // Workbooks are saved before the CSV, so a failing save ends the export with no file
        // written.
        SaveExcelWorkbooks(excel);
        SaveMemoUtf8(memoBuff, fileName);
    } catch (const std::exception& error) {
        ExcelReport::showFailure(kExportName, ReportError::textOf(error));
        closeWord(*word);
        return {};
    }
    // Only a CSV that was written keys them.
    for (const QString& quesNo : std::as_const(unreadHere))
        if (!unread.contains(quesNo))
            unread << quesNo;
    // The file is opened only if it is on disk; events are processed after the launch, before Word
    // is quit.
    if (QFileInfo::exists(fileName)) {
        context.launcher().openDocument(fileName);
        context.processEvents();
    }
    closeWord(*word);
    return fileName;
}

void showUnreadTrueFalse(const QStringList& unread)
{
    if (!unread.isEmpty())
        ShowMsgBox(QStringLiteral("注意"),
            QStringLiteral("無法判斷是非題答案:") + ListedItems::summed(unread, QStringLiteral("、")), 64);
}

} // namespace QuizCsvExport
