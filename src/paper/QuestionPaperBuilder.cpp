/*
 * Builds one question paper in Word from a request: copies the template to a working copy, opens
 * it, types the title, checks the questions, writes each used type row with its heading and
 * questions, numbers them, finishes the layout and saves. build drives these steps in that order,
 * and prepareQuestions must run before writeRows because headings count only printed questions.
 * State shared across the steps, such as the question, section and section-question counters, the
 * current row's questions and the answer-card data in m_card, is reset at headings and rows and
 * read while numbering and finishing. An error in the body stops the later steps, but an opened
 * document is still finished and saved, and the result is marked incomplete.
 */
#include "paper/QuestionPaperBuilder.h"

#include "common/FileHelpers.h"
#include "common/ListedItems.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/BuildError.h"
#include "paper/OutputNaming.h"
#include "paper/PaperFinishing.h"
#include "paper/PaperPreamble.h"
#include "paper/QuestionInsertion.h"
#include "paper/QuestionNumbering.h"
#include "paper/SectionHeading.h"
#include "paper/VerticalLayout.h"
#include "paper/WorkingCopy.h"
#include "paper/answers/AnswerMarking.h"
#include "paper/fit/ColumnFit.h"
#include "paper/fit/EquationFit.h"
#include "paper/fit/NotesInText.h"
#include "paper/fit/QuestionPlacement.h"
#include "paper/fit/VerticalCells.h"
#include "paper/fit/VerticalObjects.h"
#include "paper/fit/VerticalPages.h"
#include "platform/os/AppContext.h"
#include "platform/os/FileWriting.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFind.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordLists.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("輸出試卷");

// value() gives an empty text for a column the row lacks, so short rows compare and look up as
// empty.
QString cell(const QStringList& row, int col) { return row.value(col); }

} // namespace

QuestionPaperBuilder::QuestionPaperBuilder(WordApplication& word, const QuestionPaperRequest& request,
    const QuestionPaperServices& services)
    : m_word(word)
    , m_request(request)
    , m_services(services)
{
}

QString QuestionPaperBuilder::templateName(bool withAnswers, bool useLayoutTemplate)
{
    // With answers and no layout template this gives "exe/橫書_顯隱.docx".
    QString name = QStringLiteral("exe/橫書");
    if (withAnswers)
        name += QStringLiteral("_顯隱");
    if (useLayoutTemplate)
        name += QStringLiteral("_排版");
    return name + QStringLiteral(".docx");
}

QString QuestionPaperBuilder::titleText(bool practicePaper, const QString& paperCode, const QString& paperTitle)
{
    // The code line is added only to practice papers that have a code; the typed text always ends
    // with a line break after the title.
    if (practicePaper && !paperCode.isEmpty())
        return QStringLiteral("試卷代碼：") + paperCode + QStringLiteral("\r\n") + paperTitle + QStringLiteral("\r\n");
    return paperTitle + QStringLiteral("\r\n");
}

bool QuestionPaperBuilder::horizontal() const
{
    // Layout codes 1 and 2 are horizontal; finishing treats every other code as vertical, while
    // numberQuestion lays out only codes 4 and 5.
    return m_request.LayoutCode == u"1" || m_request.LayoutCode == u"2";
}

WordSelection& QuestionPaperBuilder::sel() const { return m_word.Selection(); }

QuestionPaperResult QuestionPaperBuilder::build()
{
    const RangeBlock& range = m_request.range;
    m_paperFont = SectionHeading::headingFont(m_request.MemoQuestion, range.SubjCode);
    m_english = SectionHeading::isEnglishSubject(range.SubjCode);

    const QString tempDir = AppContext::current().tempDir();
    m_tempFolder = tempDir + QLatin1Char('/');
    bool versionIsNumber = false;
    // A version text such as "16.0" gives 16; this throw is outside the try below, so it leaves
    // build before any file is named.
    m_wordVersion = int(m_word.Version().toDouble(&versionIsNumber));
    if (!versionIsNumber)
        throw BuildError(QStringLiteral("Word 版本「") + m_word.Version() + QStringLiteral("」不是數字"));

    if (m_english)
        prepareTrackFolder();

    // Output kinds 2 and 4 carry answers.
    m_withAnswers = m_request.OutputKind == u"2" || m_request.OutputKind == u"4";
    const OutputFile file = OutputNaming::questionPaperFile(m_request.OutputKind);
    const QString base = OutputNaming::outputBase(
        file, m_request.OutputPrefix, range.ComposeMode, tempDir, QString(), range.SchoGrd, range.SubjCode);
    m_result.PaperFile = m_services.uniqueOutputName(
        base, OutputNaming::namePart(file, range.ComposeMode).extension);

    if (m_services.showProgress)
        m_services.showProgress();

    const QString templatePath
        = AppContext::current().appPath(templateName(m_withAnswers, m_request.UseLayoutTemplate));
    WorkingCopy paper(m_result.PaperFile);
    // A template that cannot be copied returns early, before Word opens anything.
    if (!PaperPreamble::CopyPaperTemplate(templatePath, paper, !horizontal()))
        return m_result;

    bool complete = true;
    try {
        paper.openInWord(m_word, QStringLiteral("Quellon題庫"));
        m_doc = &m_word.ActiveDocument();
        openAndTitle();
        prepareQuestions();
        writeRows();
        finishBody();
    } catch (const std::exception& error) {
        complete = false;
        ShowMsgBox(kCaption, QStringLiteral("試卷輸出未完成:") + QString::fromUtf8(error.what()), 16);
    }
    // A paper whose document never opened has nothing to finish or save: Word's active document is
    // another paper of the run.
    if (!m_doc)
        return m_result;
    finishPaper(paper);
    // The paper is complete only when no step failed, the file was put in place and no picture was
    // lost.
    m_result.complete = complete && m_result.written && !m_picturesLost;
    return m_result;
}

void QuestionPaperBuilder::prepareTrackFolder()
{
    const QString folder = m_tempFolder + QStringLiteral("AudioCD");
    // A file of that name is no folder: making the folder fails, and the teacher hears so.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("開啟語音檔路徑失敗!"), 0);
    // The first variant of a run recreates the folder; a later variant, told by its title, leaves
    // it as it is.
    if (QFileInfo(folder).isDir() && !AnswerMarking::isLaterVariant(m_request.PaperTitle))
        RecreateFolder(folder);
}

void QuestionPaperBuilder::openAndTitle()
{
    if (horizontal() && m_request.UseLayoutTemplate)
        PaperPreamble::HideNumberingButtons(m_word);
    // The returned size is the body font size that numberQuestion sets before each number.
    m_paperFontSize = PaperPreamble::SetUpPaperPage(m_word, m_request.PaperSize, m_request.LayoutCode);
    sel().TypeText(titleText(m_request.PracticePaper, m_request.PaperCode, m_request.PaperTitle));
    if (PaperPreamble::isTwoColumn(m_request.LayoutCode))
        sel().InsertBreak(wdSectionBreakContinuous);
}

// ---------------------------------------------------------------- rows and headings

void QuestionPaperBuilder::prepareQuestions()
{
    // Which questions cannot be printed is known before the first heading, whose total counts the printed ones.
    m_checked = m_request.checked;
    if (!m_checked) {
        // A check already done for the run is reused, so every output agrees; only without one are
        // the questions checked here.
        m_checked = std::make_shared<const QuestionCheck::Result>(QuestionCheck::check(
            *m_services.connection, m_request.range.QuesDocPath, m_request.PaperTypeTable, m_request.MemoQuestion));
    }
    m_printedRows = SectionHeading::printedRows(m_request.PaperTypeTable, m_request.MemoQuestion, m_checked->leftOut);
}

void QuestionPaperBuilder::writeRows()
{
    const std::vector<QStringList>& rows = m_request.PaperTypeTable;
    // Row 0 is the table's header; each row is compared with the one directly above it, whether
    // that row was skipped or not.
    for (size_t r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        const QStringList& above = rows[r - 1];
        // The row's questions and web mark are cleared before the skip test, so a skipped row
        // leaves nothing behind for the next row.
        m_rowQuestions.clear();
        m_webMark.clear();
        if (SectionHeading::rowSkipped(row))
            continue;
        const QString typeCode = cell(row, PaperTypeTable::ColTypeCode);
        // A new type description resets the section space and main description before the lookup,
        // so a type the bank lacks gets zero and empty.
        if (cell(row, PaperTypeTable::ColTypeDesc) != cell(above, PaperTypeTable::ColTypeDesc)) {
            m_lastTypeCodeLength = int(typeCode.size());
            m_sectionSpace = 0;
            m_mainTypeDesc.clear();
            lookUpType(typeCode);
        }
        // English papers get a heading for every used row.
        if (cell(row, PaperTypeTable::ColMainTypeDesc) != cell(above, PaperTypeTable::ColMainTypeDesc) || m_english)
            writeHeading(int(r), m_english);
        insertTypeQuestions(typeCode);
        endRow();
    }
}

void QuestionPaperBuilder::lookUpType(const QString& typeCode)
{
    const auto attributes = PaperQueries::typeAttributes(
        *m_services.connection, m_request.range.SchoGrd, m_request.range.SubjCode, typeCode);
    // Without attributes the fields keep what they held before this call.
    if (!attributes)
        return;
    m_sectionSpace = attributes->sectionSpace;
    m_mainTypeDesc = attributes->mainTypeDesc;
    m_webMark = attributes->webMark;
}

// Looks the type up again, since a row that needs a heading need not have changed its type
// description.
void QuestionPaperBuilder::writeHeading(int r, bool english)
{
    const QStringList& row = m_request.PaperTypeTable[size_t(r)];
    lookUpType(cell(row, PaperTypeTable::ColTypeCode));
    // The total counts the questions printed.
    const SectionHeading::Score score = SectionHeading::scoreText(m_printedRows, r, !horizontal(), english);
    m_headingScored = score.scored;
    if (score.scored) {
        // Any scored heading marks the card as scored.
        m_card.scoredHeading = true;
        m_headingScore = score.score;
    }
    SectionHeading::HeadingLine line;
    line.font = m_paperFont;
    line.sectionNo = ++m_sectionCounter;
    line.title = SectionHeading::title(row, m_mainTypeDesc, english);
    line.hint = SectionHeading::trueFalseHint(m_request.range.ComposeMode, m_request.OutputKind,
        cell(row, PaperTypeTable::ColMainTypeDesc), m_request.range.SubjCode);
    line.scoreText = score.text;
    SectionHeading::writeHeadingLine(sel(), line);
    // Numbers restart at each heading unless numbering is continuous; the section count always
    // restarts, so the next question sets up the list level.
    if (!m_request.ContinuousNumbering)
        m_questionCounter = 0;
    m_sectionQuestionCounter = 0;
}

// ---------------------------------------------------------------- questions

void QuestionPaperBuilder::insertTypeQuestions(const QString& typeCode)
{
    m_bracketedRow = false;
    const QString prefix = typeCode + QLatin1Char(',');
    for (int i = 0; i < m_request.MemoQuestion.size(); ++i) {
        const QString& line = m_request.MemoQuestion[i];
        // Lines are matched by the "type," prefix, so type "1" does not take the lines of type
        // "11".
        if (!line.startsWith(prefix))
            continue;
        const QString quesNo = GetCsvField(line, 2);
        const QuestionCheck::Question question = m_checked->questions.value(quesNo);
        const PaperQueries::QuestionRecord& record = question.record;
        if (insertQuestion(quesNo, question)) {
            if (m_request.AnswerPaperTicked)
                AnswerMarking::colourAnswer(m_word, quesNo);
            numberQuestion(quesNo, record);
            AnswerMarking::markAfterNumbering(
                m_word, quesNo, m_request.range.SubjCode, record.clasGrd, m_withAnswers);
            // After numbering, the selection returns to the document's end for the next insertion,
            // and the undo history is cleared after each question.
            sel().EndKey(wdStory);
            m_doc->UndoClear();
            copyTrack(record);
        } else {
            // A question that could not be inserted is recorded in the result and takes no number,
            // score or card entry.
            m_result.leftOut << quesNo;
        }
        // Progress advances for every matching line, printed or not.
        if (m_services.stepProgress)
            m_services.stepProgress();
    }
}

// Returns false, after telling the teacher why, when the question has no path or its document
// fails; otherwise it records the question for scores, answers and the card.
bool QuestionPaperBuilder::insertQuestion(const QString& quesNo, const QuestionCheck::Question& question)
{
    const PaperQueries::QuestionRecord& record = question.record;
    if (!question.path) {
        ShowMsgBox(kCaption, question.notice(), 64);
        return false;
    }
    const QString& path = *question.path;
    // The problem is copied so that a Word failure during insertion can be handled below as a
    // document problem.
    std::optional<QuestionInsertion::DocumentProblem> problem = question.problem;
    // Faults recorded from here on belong to this insertion.
    const qsizetype knownFaults = m_word.faults().size();
    if (!problem) {
        WordSelection& s = sel();
        s.Font().Name(QStringLiteral("標楷體"));
        try {
            // With answers the whole document is inserted, followed by one backspace; without
            // answers only its "Q" + number bookmark goes in.
            if (m_withAnswers) {
                s.InsertFile(path);
                s.TypeBackspace();
            } else {
                s.InsertFile(path, QStringLiteral("Q") + quesNo);
            }
        } catch (const WordError& error) {
            problem = QuestionInsertion::DocumentProblem { error.message() };
        }
    }
    if (problem) {
        ShowMsgBox(kCaption, problem->message(question.shownPath), 64);
        return false;
    }
    // A picture whose part the document lacks was left out of the question, or a field it leaves open was
    // closed: the question stands, and the teacher hears which document is damaged, once in a run however many
    // papers print the question.
    const QStringList& faults = m_word.faults();
    QStringList unsaid;
    for (qsizetype i = knownFaults; i < faults.size(); ++i) {
        // A fault already listed before index i is not said again; every new fault, said or not,
        // marks a lost picture and so makes the paper incomplete.
        if (!faults.first(i).contains(faults[i]))
            unsaid << faults[i];
        m_picturesLost = true;
    }
    // The damaged documents are listed together in one message.
    if (!unsaid.isEmpty())
        ShowMsgBox(kCaption, QStringLiteral("題目檔案不完整:") + ListedItems::summed(unsaid), 64);

    // Only a question on the paper counts: its score, answer, remedial line and place follow the printed
    // questions.
    m_inserted.insert(quesNo);
    // Every printed question has its place in the score list: one under a heading without a score counts 0.
    m_card.questionScoreList += (m_headingScored ? m_headingScore : QStringLiteral("0")) + QLatin1Char(',');
    ++m_sectionQuestionCounter;
    // The row's first number is one past the current counter, since numberQuestion increments the
    // counter afterwards.
    if (m_rowQuestions.isEmpty())
        m_rowFirstNumber = m_questionCounter + 1;
    m_rowQuestions << quesNo;
    m_card.cardAnswers += NormalizeAnswer(record.quesAnsw);
    ++m_card.cardAnswerCount;
    ++m_card.printedQuestions;
    // The remedial line is numbered by printed questions, so left-out questions leave no gap.
    m_card.remedialLines << QuestionInsertion::remedialLine(m_card.printedQuestions, record);

    if (m_withAnswers)
        QuestionInsertion::typeAnnotations(sel(), record);
    return true;
}

void QuestionPaperBuilder::numberQuestion(const QString& quesNo, const PaperQueries::QuestionRecord& record)
{
    WordSelection& s = sel();
    // Colour and size are set at the document's end, where the next text goes, before the question
    // is selected.
    s.EndKey(wdStory);
    s.Font().ColorIndex(wdAuto);
    s.Font().Size(m_paperFontSize);
    const bool vertical = m_request.LayoutCode == u"4" || m_request.LayoutCode == u"5";
    // A note printed in the text is a paragraph of the question's, coloured and indented with the rest of it.
    if (NotesInText::printsInText(m_request.LayoutCode))
        NotesInText::place(*m_doc, { quesNo });
    // Selecting the question's bookmark gives the range the numbering works on.
    s.GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q") + quesNo);
    // The counter rises before numbering, so the first question after a restart is 1.
    ++m_questionCounter;
    if (horizontal()) {
        numberHorizontally(quesNo, record);
    } else if (vertical) {
        VerticalLayout::Question question;
        question.quesNo = quesNo;
        question.quesType = record.quesType;
        question.subjCode = m_request.range.SubjCode;
        question.webMark = m_webMark;
        question.sectionSpace = float(m_sectionSpace);
        question.number = m_questionCounter;
        question.bracketFirst = m_request.BracketFirst;
        // A vertical question that reports a bracket marks the row as bracketed.
        if (VerticalLayout::adjustQuestion(m_word, question))
            m_bracketedRow = true;
    }
}

void QuestionPaperBuilder::numberHorizontally(const QString& quesNo, const PaperQueries::QuestionRecord& record)
{
    using namespace QuestionNumbering;
    WordSelection& s = sel();
    const QString subj = m_request.range.SubjCode;
    // The number goes before the question's text, past a frame or a drop cap that opens it.
    const WordRange question = s.Range();
    const int at = numberedParagraph(question);
    WordRange numbered = m_doc->Range(at, at);
    numbered.Select();
    WordListTemplate& numbers = numberTemplate(m_word);
    // Only a section's first question writes the level; later ones continue the list the first one
    // started.
    if (m_sectionQuestionCounter == 1) {
        LevelSetUp setUp;
        setUp.format = levelFormat(subj, record.quesType, record.clasGrd, m_webMark, m_request.BracketFirst);
        setUp.positions = levelPositions(setUp.format, float(m_sectionSpace), subj, m_request.range.SchoGrd);
        // With continuous numbering the level starts at this question's number, already
        // incremented: after 7 questions it starts at 8.
        setUp.startAt = m_request.ContinuousNumbering ? m_questionCounter : 1;
        if (setUp.format.bracketed)
            m_bracketedRow = true;
        setUpLevel(m_word, setUp, subj, quesNo);
        numbered.Select();
        // With answers the section mark is typed and the list restarted at once; without answers
        // only the question mark is typed, and endRow applies the list to the whole row.
        if (m_withAnswers) {
            s.TypeText(kSectionMark);
            s.Range().ListFormat().ApplyListTemplate(numbers, false, 1);
        } else {
            s.TypeText(kQuestionMark);
        }
    } else {
        s.TypeText(kQuestionMark);
        if (m_withAnswers)
            s.Range().ListFormat().ApplyListTemplate(numbers, true, 1, 1);
    }
    if (m_bracketedRow) {
        // In a bracketed row, Chinese types 01 to 03 are aligned left and all others are
        // justified.
        const bool textType
            = subj == u"CH" && (record.quesType == u"01" || record.quesType == u"02" || record.quesType == u"03");
        s.ParagraphFormat().Alignment(textType ? wdAlignParagraphLeft : wdAlignParagraphJustify);
    }
    // The question's later paragraphs (choices on lines of their own, a picture, a table) stand under its text, as
    // the number's level places the lines of its first paragraph.
    indentFollowing(question, numbered.Start(), numbers.ListLevels(1).TextPosition());
}

void QuestionPaperBuilder::endRow()
{
    WordSelection& s = sel();
    if (horizontal()) {
        WordListTemplate& numbers = QuestionNumbering::numberTemplate(m_word);
        if (m_withAnswers) {
            // Section marks are removed here, row by row, before finishBody removes the question
            // marks, since "!@#$%" contains "!@#$" and that later removal would leave "%" behind;
            // the list is restarted at the selection Find leaves.
            s.HomeKey(wdStory);
            WordFind& find = s.Find();
            find.ClearFormatting();
            find.Text(QuestionNumbering::kSectionMark);
            find.Execute();
            if (find.Found()) {
                find.Replacement().ClearFormatting();
                find.Replacement().Text(QString());
                find.Execute(QuestionNumbering::kSectionMark, false, false, false, false, false, true, wdFindContinue,
                    true, QString(), wdReplaceAll);
                s.Range().ListFormat().ApplyListTemplate(numbers, false, 1);
            }
        } else if (!m_rowQuestions.isEmpty()) {
            // The row's list starts at its first question's number, so a second type row under the same
            // heading goes on counting instead of starting again at 1. Each question is numbered once, at its
            // first paragraph, as the papers with answers number it: the paragraphs after it (a passage, the
            // items of its own list, the cells of its table) are its text.
            numbers.ListLevels(1).StartAt(m_rowFirstNumber);
            for (qsizetype i = 0; i < m_rowQuestions.size(); ++i) {
                const WordRange question = s.GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q") + m_rowQuestions[i]);
                const int numbered = QuestionNumbering::numberedParagraph(question);
                // i > 0 continues the list of the row's first question, which restarts at
                // m_rowFirstNumber.
                m_doc->Range(numbered, numbered).ListFormat().ApplyListTemplate(numbers, i > 0, 1);
            }
        }
    }
    s.EndKey(wdStory);
}

void QuestionPaperBuilder::copyTrack(const PaperQueries::QuestionRecord& record)
{
    // The running number rises for every inserted question, with or without a track, so a copy's
    // name keeps the question's place on the paper.
    ++m_questionRunningNumber;
    if (!m_english || record.cdNum.isEmpty())
        return;
    const QString nn = AnswerMarking::trackNumber(record.cdNum);
    const auto source = AnswerMarking::trackSource(m_request.range.SubjCode, record.classTerm, nn);
    // A track whose source is unknown or is not a file is skipped without a message.
    if (!source || !QFileInfo(*source).isFile())
        return;
    const QString copy = m_tempFolder + QStringLiteral("AudioCD/")
        + AnswerMarking::trackCopyName(AnswerMarking::trackTag(m_request.PaperTitle), m_questionRunningNumber, nn);
    QString reason;
    if (FileWriting::copyFile(*source, copy, &reason)) {
        ++m_result.trackCount;
    } else if (!m_trackCopyFailed) {
        // Said once a paper: a full disk refuses every track after the first, and a folder that could not be
        // made has been said already.
        m_trackCopyFailed = true;
        if (QFileInfo(m_tempFolder + QStringLiteral("AudioCD")).isDir())
            ShowMsgBox(QStringLiteral("注意"), FileWriting::failureText(copy, reason), 64);
    }
}

// ---------------------------------------------------------------- finishing

void QuestionPaperBuilder::finishBody()
{
    WordSelection& s = sel();
    if (PaperPreamble::isTwoColumn(m_request.LayoutCode)) {
        s.PageSetup().TextColumns().SetCount(2);
        s.PageSetup().TextColumns().EvenlySpaced(true);
        s.PageSetup().TextColumns().LineBetween(true);
    }
    if (m_withAnswers)
        s.Range().ListFormat().RemoveNumbers(1);
    // Non-Chinese papers that looked up any type row set the text colour of every printed question
    // back to automatic.
    if (m_request.range.SubjCode != u"CH" && m_lastTypeCodeLength > 0) {
        for (const QString& line : m_request.MemoQuestion) {
            const QString quesNo = GetCsvField(line, 2);
            // Only questions on the paper have a bookmark to go to.
            if (!m_inserted.contains(quesNo))
                continue;
            s.GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q") + quesNo);
            s.Font().ColorIndex(wdAuto);
        }
    }
    const bool vertical = !horizontal();
    if (m_request.AddScoreRange) {
        // The score-range block is inserted at the top from the "TitleRange" bookmark of its
        // document.
        s.HomeKey(wdStory);
        m_word.Selection().InsertFile(
            AppContext::current().appPath(PaperFinishing::scoreRangeDocument(vertical, m_request.PaperSize)),
            QStringLiteral("TitleRange"));
    }
    if (!vertical) {
        s.HomeKey(wdStory);
        WordFind& find = s.Find();
        find.ClearFormatting();
        find.Replacement().ClearFormatting();
        find.Replacement().Text(QString());
        // Removes every question mark left on a horizontal paper; the section marks were removed
        // earlier, row by row.
        find.Execute(QuestionNumbering::kQuestionMark, false, false, false, false, false, true, wdFindContinue, true,
            QString(), wdReplaceAll);
    } else if (m_request.PaperSize == u"A3" || m_request.PaperSize == u"B4") {
        // After a score-range block the paragraphs follow it; without one they go to the top of the paper,
        // never over the question that the colour step left selected.
        if (!m_request.AddScoreRange)
            s.HomeKey(wdStory);
        // Vertical A3 and B4 papers get four blank paragraphs.
        s.TypeText(QStringLiteral("\r\n\r\n\r\n\r\n"));
    }
    m_word.ActiveWindow().View().ShowFieldCodes(false);
    // Vertical steps run only over the inserted questions; text boxes shared between questions are
    // split before the questions are placed.
    if (vertical)
        VerticalObjects::splitSharedTextBoxes(*m_doc, m_inserted.values());
    QuestionPlacement::placeQuestions(*m_doc, m_inserted.values());
    if (vertical) {
        VerticalObjects::turnVmlBoxes(*m_doc, m_inserted.values());
        VerticalObjects::turnLoneTextBoxes(*m_doc, m_inserted.values());
        VerticalObjects::keepTextBoxSizes(*m_doc, m_inserted.values());
        VerticalObjects::setEquationsAcross(*m_doc, m_inserted.values());
        VerticalObjects::letLinesHoldObjects(*m_doc, m_inserted.values());
        VerticalObjects::setRightToLeftFaces(*m_doc, m_inserted.values());
        VerticalObjects::drawRulesAsBorders(*m_doc, m_inserted.values());
        VerticalObjects::writeTableStyles(*m_doc, m_inserted.values());
        VerticalCells::turnGrids(*m_doc, m_inserted.values());
        if (PaperPreamble::isTwoColumn(m_request.LayoutCode)) {
            VerticalObjects::splitLongParagraphs(*m_doc, m_inserted.values());
            VerticalObjects::splitLongTables(*m_doc, m_inserted.values());
        }
    }
    // Column, equation and page fitting run over the whole document, whatever its layout.
    ColumnFit::fitToColumns(*m_doc);
    EquationFit::fitToLines(*m_doc);
    PaperFinishing::ShrinkEmptyEnd(*m_doc);
    VerticalPages::endSectionsAtPages(*m_doc);
}

void QuestionPaperBuilder::finishPaper(WorkingCopy& paper)
{
    // Tone-mark repair runs only for Chinese vertical papers in Word 15 or later.
    if (m_request.range.SubjCode == u"CH" && m_wordVersion >= 15 && !horizontal())
        PaperFinishing::FixVerticalToneMarks(sel());
    PaperFinishing::SetCircleFont(m_word);
    // The answer card is made only in compose mode 8 for output kinds 3 and 4, and only when a
    // card service is given.
    const bool withCard = m_request.range.ComposeMode == u"8"
        && (m_request.OutputKind == u"3" || m_request.OutputKind == u"4");
    if (withCard && m_services.answerCard) {
        AnswerCardStage stage { m_word, m_request.OutputKind, m_request.LayoutCode, m_tempFolder, m_card };
        m_services.answerCard(stage);
    }
    QString why;
    // Saving happens even after a failed step, so the teacher gets what was built; a failed save
    // is reported and leaves written false.
    m_result.written = paper.putInPlace(&why);
    if (!m_result.written)
        ShowMsgBox(kCaption, QStringLiteral("試卷輸出未完成:") + why, 16);
    // The audio folder is reported only when a track was copied.
    if (m_result.trackCount > 0)
        m_result.AudioFolder = m_tempFolder + QStringLiteral("AudioCD");
}
