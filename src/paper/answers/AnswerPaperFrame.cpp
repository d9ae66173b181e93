/*
 * Runs the build shared by the answer documents: copy the template to a working file, open it in
 * Word, check the selection's questions, write the title and one section per heading group, run
 * the closing steps, report new document faults and save. Subclasses plug in through virtual hooks
 * that writeBody and writeHeading call in a fixed order. Rows use the shared counters m_questionNo
 * and m_sectionNo. They also call questionOf, which reads the check result stored by
 * checkQuestions, so that check runs before the first row.
 */
#include "paper/answers/AnswerPaperFrame.h"

#include "common/ListedItems.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/PaperFinishing.h"
#include "paper/PaperPreamble.h"
#include "paper/SectionHeading.h"
#include "paper/WorkingCopy.h"
#include "paper/fit/ColumnFit.h"
#include "paper/fit/EquationFit.h"
#include "paper/fit/QuestionPlacement.h"
#include "paper/fit/VerticalPages.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordFind.h"
#include "platform/word/format/WordFormat.h"

#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("輸出試卷");
const QString kUnfinished = QStringLiteral("答案卷輸出未完成:");

} // namespace

AnswerPaperFrame::AnswerPaperFrame(
    WordApplication& word, const AnswerPaperRequest& request, const AnswerPaperServices& services)
    : m_word(word)
    , m_request(request)
    , m_services(services)
{
}

AnswerPaperFrame::~AnswerPaperFrame() = default;

QString AnswerPaperFrame::wordCaption() const { return QStringLiteral("Quellon題庫"); }

bool AnswerPaperFrame::headedRow(int r) const
{
    // Row r is compared with the row directly above it, whether that row is used or skipped. Row 1
    // is compared with the titles in row 0.
    return m_english || cell(r, PaperTypeTable::ColMainTypeDesc) != cell(r - 1, PaperTypeTable::ColMainTypeDesc);
}

bool AnswerPaperFrame::horizontal() const { return !PaperPreamble::isVerticalText(m_request.LayoutCode); }

WordSelection& AnswerPaperFrame::sel() const { return m_word.Selection(); }

QString AnswerPaperFrame::cell(int r, int column) const
{
    // QStringList::value gives an empty string for a missing column. The row index itself is not
    // range-checked.
    return m_request.PaperTypeTable[size_t(r)].value(column);
}

AnswerPaperResult AnswerPaperFrame::build()
{
    const RangeBlock& range = m_request.range;
    m_headingFont = SectionHeading::headingFont(m_request.MemoQuestion, range.SubjCode);
    m_english = SectionHeading::isEnglishSubject(range.SubjCode);
    // Version text such as "16.0" becomes 16, which finish compares with 15.
    m_wordVersion = int(m_word.Version().toDouble());
    m_result.PaperFile = m_services.outputName();

    // A missing template stops the build before the progress window appears. The result is then
    // neither written nor complete, but PaperFile is already set.
    const QString templatePath = AppContext::current().appPath(templateName());
    if (!QFileInfo(templatePath).isFile()) {
        ShowMsgBox(kCaption, QStringLiteral("找不到範本檔:") + templatePath, 64);
        return m_result;
    }
    if (m_services.showProgress)
        m_services.showProgress();
    WorkingCopy paper(m_result.PaperFile);
    QString why;
    if (!paper.copyTemplate(templatePath, &why)) {
        ShowMsgBox(kCaption, kUnfinished + why, 16);
        return m_result;
    }

    // Word's fault list grows over the whole run, so only the entries past this count belong to
    // this build.
    const qsizetype knownFaults = m_word.faults().size();
    bool opened = false;
    bool complete = true;
    try {
        paper.openInWord(m_word, wordCaption());
        opened = true;
        checkQuestions();
        writeBody();
    } catch (const std::exception& error) {
        complete = false;
        ShowMsgBox(kCaption, kUnfinished + QString::fromUtf8(error.what()), 16);
    }
    // A document that never opened has nothing to finish or save: Word's active document is another
    // output of the run.
    if (!opened)
        return m_result;
    if (hasClosingSteps()) {
        try {
            finish();
        } catch (const std::exception& error) {
            // A body failure has already been reported, so a second failure in finish adds no
            // message.
            if (complete)
                ShowMsgBox(kCaption, kUnfinished + QString::fromUtf8(error.what()), 16);
            complete = false;
        }
    }
    // Each damaged document is said once in a run, however many papers print its parts.
    const QStringList& faults = m_word.faults();
    QStringList unsaid;
    // Every new fault makes the build incomplete, but a fault is listed only if it does not appear
    // earlier in the list. Example: with 2 known faults and the list [a, b, a, c], only c is
    // listed.
    for (qsizetype i = knownFaults; i < faults.size(); ++i) {
        complete = false;
        if (!faults.first(i).contains(faults[i]))
            unsaid << faults[i];
    }
    if (!unsaid.isEmpty())
        ShowMsgBox(kCaption, QStringLiteral("題目檔案不完整:") + ListedItems::summed(unsaid), 64);
    m_result.written = paper.putInPlace(&why);
    if (!m_result.written)
        ShowMsgBox(kCaption, kUnfinished + why, 16);
    m_result.complete = complete && m_result.written;
    return m_result;
}

void AnswerPaperFrame::checkQuestions()
{
    m_checked = m_request.checked;
    // The frame queries the database itself only when no shared check was passed in, and that
    // needs a connection.
    if (!m_checked) {
        m_checked = std::make_shared<const QuestionCheck::Result>(QuestionCheck::check(
            *m_services.connection, m_request.range.QuesDocPath, m_request.PaperTypeTable, m_request.MemoQuestion));
    }
    m_leftOut = m_checked->leftOut;
    // The question paper's omissions are appended after the check's own, without duplicates.
    for (const QString& no : m_request.LeftOutQuestions) {
        if (!m_leftOut.contains(no))
            m_leftOut << no;
    }
}

void AnswerPaperFrame::writeBody()
{
    PaperPreamble::SetUpPaperPage(m_word, m_request.PaperSize, m_request.LayoutCode);
    // The hook runs after the page set-up, so a subclass can measure the final page.
    pageReady();
    WordSelection& s = sel();
    s.TypeText(m_request.PaperTitle + QStringLiteral("\r\n"));
    if (PaperPreamble::isTwoColumn(m_request.LayoutCode))
        s.InsertBreak(wdSectionBreakContinuous);

    const std::vector<QStringList>& rows = m_request.PaperTypeTable;
    // Row 0 holds the titles, so the walk starts at row 1.
    for (size_t r = 1; r < rows.size(); ++r) {
        AppContext::current().processEvents();
        if (SectionHeading::rowSkipped(rows[r]))
            continue;
        if (headedRow(int(r))) {
            writeHeading(int(r));
            // Numbering restarts at each heading unless it is continuous. The reset comes before
            // headingWritten runs.
            if (!m_request.ContinuousNumbering)
                m_questionNo = 0;
            headingWritten(int(r));
        }
        writeRow(int(r));
        // This moves the selection back to the document's end, so the next row is appended after
        // everything already written.
        s.EndKey(wdStory);
    }
    // Two columns are set only after the whole body is written, and only by builders that have
    // closing steps.
    if (hasClosingSteps() && PaperPreamble::isTwoColumn(m_request.LayoutCode))
        s.PageSetup().TextColumns().SetCount(2);
    if (hasClosingSteps()) {
        QuestionPlacement::placeQuestions(m_word.ActiveDocument(), m_checked->questions.keys());
        ColumnFit::fitToColumns(m_word.ActiveDocument());
        EquationFit::fitToLines(m_word.ActiveDocument());
        VerticalPages::endSectionsAtPages(m_word.ActiveDocument());
    }
}

void AnswerPaperFrame::writeHeading(int r)
{
    beforeHeading();
    const QString typeCode = cell(r, PaperTypeTable::ColTypeCode);
    const auto attributes = PaperQueries::typeAttributes(
        *m_services.connection, m_request.range.SchoGrd, m_request.range.SubjCode, typeCode);
    SectionHeading::HeadingLine line;
    line.font = m_headingFont;
    // The pre-increment makes the first heading section 1. Section numbers never restart.
    line.sectionNo = ++m_sectionNo;
    line.title = SectionHeading::title(
        m_request.PaperTypeTable[size_t(r)], attributes ? attributes->mainTypeDesc : QString(), m_english);
    // The total counts the questions printed, as the question paper's does.
    const std::vector<QStringList> printed
        = SectionHeading::printedRows(m_request.PaperTypeTable, m_request.MemoQuestion, m_leftOut);
    // The total uses m_leftOut, so it depends on checkQuestions having run.
    line.scoreText = SectionHeading::scoreText(printed, r, !horizontal(), m_english).text;
    line.numberAsField = numberAsField();
    SectionHeading::writeHeadingLine(sel(), line);
}

void AnswerPaperFrame::finish()
{
    WordSelection& s = sel();
    // Tone marks are fixed only for the CH subject in vertical text on Word 15 or later.
    if (m_request.range.SubjCode == u"CH" && m_wordVersion >= 15 && !horizontal())
        PaperFinishing::FixVerticalToneMarks(s);
    // The answer marker of the question documents is not printed.
    s.HomeKey(wdStory);
    WordFind& find = s.Find();
    find.ClearFormatting();
    find.Text(QStringLiteral("《答案》"));
    find.Replacement().Text(QString());
    find.Forward(true);
    // Replace-all with wrap-around, starting from the top, removes every marker in one call.
    find.Execute(QStringLiteral("《答案》"), false, false, false, false, false, true, wdFindContinue, true, QString(),
        wdReplaceAll);
    PaperFinishing::SetCircleFont(m_word);
}

std::optional<AnswerPaperFrame::Question> AnswerPaperFrame::questionOf(const QString& line)
{
    const QString no = GetCsvField(line, 2);
    const QuestionCheck::Question checked = m_checked->questions.value(no);
    std::optional<QString> notice;
    // The check's verdict comes first. Only a printable question is then tested against the
    // question paper's omissions.
    if (!checked.printable())
        notice = checked.notice();
    else if (m_request.LeftOutQuestions.contains(no))
        notice = QStringLiteral("題目檔案無法讀取:") + checked.shownPath + QStringLiteral("\n題目卷已略去此題");
    if (notice) {
        ShowMsgBox(kCaption, *notice, 64);
        // Callers count a number only for a returned question, so a left-out question uses up
        // none.
        m_result.leftOut << no;
        return std::nullopt;
    }
    return Question { no, checked.record, *checked.path };
}

QStringList AnswerPaperFrame::linesOfType(const QString& typeCode) const
{
    QStringList lines;
    // Without this guard the prefix "," would match lines that begin with a comma.
    if (typeCode.isEmpty())
        return lines;
    // The comma keeps code "1" from matching a line of type "12".
    const QString prefix = typeCode + QLatin1Char(',');
    for (const QString& line : m_request.MemoQuestion) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

void AnswerPaperFrame::stepProgress()
{
    if (m_services.stepProgress)
        m_services.stepProgress();
}
