/*
 * The three answer outputs share one template. It fills a request from the page's current paper,
 * wires the output name and progress through services, and runs the chosen builder. Each public
 * method only picks the builder type and the output file. The outputKind and addScoreRange
 * parameters are never read.
 */
#include "paper/TFormQUES4.h"

#include "paper/answers/BlankAnswerSheet.h"
#include "paper/answers/BriefAnswerPaper.h"
#include "paper/answers/DetailedAnswerPaper.h"
#include "platform/os/AppContext.h"

namespace {

/// Builds one answer output of the page's current paper with builder B.
template <typename B>
bool buildAnswerOutput(TFormQUES4& page, const LayoutPageLinks& links, const QString& paperSize,
    const QString& layoutCode, WordApplication& word, OutputFile file)
{
    // Every request field is taken from the page as it stands when the output starts.
    AnswerPaperRequest request;
    request.PaperSize = paperSize;
    request.LayoutCode = layoutCode;
    request.range = page.Range;
    request.MemoQuestion = page.MemoQuestion;
    request.PaperTypeTable = page.typeTableRows();
    request.PaperTitle = page.PaperTitle;
    request.ContinuousNumbering = page.ContinuousNumbering;
    request.LeftOutQuestions = page.LeftOutQuestions;
    request.checked = page.QuestionsChecked;

    AnswerPaperServices services;
    services.connection = &page.connection();
    // The file kind is captured by value, and the name is asked of the page only when the builder
    // calls for it.
    services.outputName = [&page, file] { return page.OutputFileName(file); };
    // The lambda runs the optional progress link, lets pending events be processed and hides the
    // page. It holds page and links by reference, so both must outlive the build.
    services.showProgress = [&page, &links] {
        if (links.showProgress)
            links.showProgress();
        AppContext::current().processEvents();
        page.hide();
    };
    services.stepProgress = links.stepProgress;
    // The builder is a temporary made for this one build. The output counts as done only when its
    // result reports complete.
    return B(word, request, services).build().complete;
}

} // namespace

bool TFormQUES4::OutputBriefAnswerPaper(const QString& paperSize, const QString& layoutCode, WordApplication& word,
    const QString& /*outputKind*/, bool /*addScoreRange*/)
{
    return buildAnswerOutput<BriefAnswerPaper>(*this, m_links, paperSize, layoutCode, word, OutputFile::BriefAnswers);
}

bool TFormQUES4::OutputDetailedAnswerPaper(const QString& paperSize, const QString& layoutCode, WordApplication& word,
    const QString& /*outputKind*/, bool /*addScoreRange*/)
{
    return buildAnswerOutput<DetailedAnswerPaper>(
        *this, m_links, paperSize, layoutCode, word, OutputFile::DetailedAnswers);
}

bool TFormQUES4::OutputBlankAnswerSheet(
    const QString& paperSize, const QString& layoutCode, WordApplication& word, bool /*addScoreRange*/)
{
    return buildAnswerOutput<BlankAnswerSheet>(*this, m_links, paperSize, layoutCode, word, OutputFile::AnswerSheet);
}
