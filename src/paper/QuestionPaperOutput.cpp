/*
 * Bridges the layout page and QuestionPaperBuilder: copies the page's settings and chosen options
 * into a request, wraps its naming and progress display as services, runs one build, and stores
 * the saved file, audio folder and left-out questions back on the page.
 */
#include "paper/TFormQUES4.h"

#include "paper/QuestionPaperBuilder.h"
#include "platform/os/AppContext.h"

bool TFormQUES4::OutputQuestionPaper(const QString& paperSize, const QString& layoutCode, WordApplication& word,
    const QString& outputKind, bool addScoreRange)
{
    const LayoutChoices chosen = choices();
    QuestionPaperRequest request;
    request.PaperSize = paperSize;
    request.LayoutCode = layoutCode;
    request.OutputKind = outputKind;
    request.AddScoreRange = addScoreRange;
    request.range = Range;
    request.MemoQuestion = MemoQuestion;
    request.PaperTypeTable = typeTableRows();
    request.OutputPrefix = OutputPrefix;
    request.PaperTitle = PaperTitle;
    request.PaperCode = PaperCode;
    request.PracticePaper = chosen.practicePaper;
    request.UseLayoutTemplate = UseLayoutTemplate;
    request.ContinuousNumbering = ContinuousNumbering;
    request.BracketFirst = BracketFirst;
    request.AnswerPaperTicked = chosen.questionAnswerPaper;
    request.checked = QuestionsChecked;

    QuestionPaperServices services;
    services.connection = &m_connection;
    // Names are made unique against MemoFileList, which the saved paper joins below, so later
    // outputs of the run avoid it.
    services.uniqueOutputName = [this](const QString& base, const QString& extension) {
        return OutputNaming::makeUniqueOutputName(MemoFileList, base, extension);
    };
    // Events are processed once so the progress window paints before the page hides.
    services.showProgress = [this] {
        if (m_links.showProgress)
            m_links.showProgress();
        AppContext::current().processEvents();
        hide();
    };
    services.stepProgress = m_links.stepProgress;
    services.answerCard = AnswerCard;

    const QuestionPaperResult result = QuestionPaperBuilder(word, request, services).build();
    // An unwritten paper leaves the file list and last output untouched.
    if (!result.written)
        return false;
    MemoFileList << result.PaperFile;
    LastOutputFile = result.PaperFile;
    if (result.trackCount > 0)
        AudioFolder = result.AudioFolder;
    LeftOutQuestions = result.leftOut;
    // A written but incomplete paper is still listed, yet returns false.
    return result.complete;
}
