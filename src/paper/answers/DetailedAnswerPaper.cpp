/*
 * Writes the detailed answer paper's body. writeRow walks the question lines of a row's type code,
 * and writeQuestion copies each question it finds into the paper at the cursor, recolours it and
 * numbers the answer. m_questionNo is shared by these steps: it is raised before numbering, so the
 * first question numbered is 1, and only then does numberHorizontally set up the list level. Each
 * question ends with the cursor at the story's end, where the next one is inserted.
 */
#include "paper/answers/DetailedAnswerPaper.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/PaperPreamble.h"
#include "paper/QuestionNumbering.h"
#include "paper/VerticalLayout.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordLists.h"

QString DetailedAnswerPaper::templateFor(const QString& layoutCode)
{
    return PaperPreamble::isVerticalText(layoutCode) ? QStringLiteral("exe/直書_解答卷.docx")
                                                     : QStringLiteral("exe/橫書_解答卷.docx");
}

QString DetailedAnswerPaper::templateName() const { return templateFor(m_request.LayoutCode); }

bool DetailedAnswerPaper::wholeDocument(const QString& subjCode, const QString& clasGrd)
{
    return subjCode == u"NA" && QuestionNumbering::gradeOf(clasGrd) >= 4;
}

float DetailedAnswerPaper::textPositionCm(const QString& subjCode)
{
    return subjCode == u"CH" || subjCode == u"SO" ? -0.2f : 0.5f;
}

void DetailedAnswerPaper::writeRow(int r)
{
    // Progress steps once per line, whether or not a question is found for it, so it counts lines
    // rather than questions written.
    for (const QString& line : linesOfType(cell(r, PaperTypeTable::ColTypeCode))) {
        if (const auto question = questionOf(line))
            writeQuestion(*question);
        stepProgress();
    }
}

void DetailedAnswerPaper::writeQuestion(const Question& question)
{
    WordSelection& s = sel();
    const QString answer = QStringLiteral("A") + question.quesNo;
    if (wholeDocument(m_request.range.SubjCode, question.record.clasGrd)) {
        s.InsertFile(question.path);
        s.TypeBackspace();
        s.GoTo(wdGoToBookmark, 0, 0, answer);
        s.Font().ColorIndex(wdBlue);
        s.ParagraphFormat().AutoAdjustRightIndent(false);
        s.ParagraphFormat().DisableLineHeightGrid(true);
        s.Font().Name(QStringLiteral("標楷體"));
        try {
            s.GoTo(wdGoToBookmark, 0, 0, QStringLiteral("R") + question.quesNo);
            s.Font().Size(14);
            s.Font().ColorIndex(wdGreen);
            s.Font().Name(QStringLiteral("標楷體"));
        } catch (const WordError&) {
            // A question without an explanation shows its answer alone.
        }
        // With the answer and explanation formatted, the question's own text under its "Q"
        // bookmark is selected, and the backspace deletes it.
        s.GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q") + question.quesNo);
        s.TypeBackspace();
    } else {
        // Only the range under the answer bookmark is taken from the file here, not the question,
        // so nothing has to be deleted afterwards.
        s.InsertFile(question.path, answer);
        try {
            s.InsertFile(question.path, QStringLiteral("R") + question.quesNo);
            s.Font().Size(14);
            s.Font().ColorIndex(wdGreen);
        } catch (const WordError&) {
            // A question without an explanation shows its answer alone.
        }
    }
    // The answer bookmark is found again because the inserts moved the selection. Selecting it a
    // second time, after the collapse, leaves the whole answer selected for numbering, which reads
    // its range.
    s.GoTo(wdGoToBookmark, 0, 0, answer);
    s.MoveLeft();
    s.Font().ColorIndex(wdAuto);
    s.GoTo(wdGoToBookmark, 0, 0, answer);
    // The count is raised before numbering, so the first question gets 1, which numberHorizontally
    // treats as the start of a new list.
    ++m_questionNo;
    if (horizontal())
        numberHorizontally();
    else
        numberVertically();
    // The cursor goes to the story's end so that the next question's InsertFile lands after this
    // one.
    s.EndKey(wdStory);
}

void DetailedAnswerPaper::numberHorizontally()
{
    WordSelection& s = sel();
    const WordRange answer = s.Range();
    const int at = QuestionNumbering::numberedParagraph(answer);
    m_word.ActiveDocument().Range(at, at).Select();
    WordListTemplate& numbers = QuestionNumbering::numberTemplate(m_word);
    // Only the first question writes the level: "%1.", number at 0.5 cm, text at textPositionCm,
    // starting at 1, in black. Later questions reuse it.
    const bool first = m_questionNo == 1;
    if (first) {
        QuestionNumbering::LevelSetUp setUp;
        setUp.format = { QStringLiteral("%1."), false, false };
        setUp.positions = { 0.5f, textPositionCm(m_request.range.SubjCode) };
        setUp.startAt = 1;
        WordListLevel& level = numbers.ListLevels(1);
        level.NumberStyle(0);
        QuestionNumbering::writeLevel(level, setUp, wdBlack);
    }
    // The list continues the previous one for every question but the first, so the numbers run 1,
    // 2, 3 across the paper rather than restarting.
    s.Range().ListFormat().ApplyListTemplate(numbers, !first, 1, 1);
    // The answer's later paragraphs are lined up with the list's text position, counted from the
    // numbered paragraph's start.
    QuestionNumbering::indentFollowing(answer, s.Start(), numbers.ListLevels(1).TextPosition());
}

void DetailedAnswerPaper::numberVertically()
{
    WordSelection& s = sel();
    // The answer's first paragraph of text takes the number; the paragraphs after it keep their own indents.
    const int at = QuestionNumbering::numberedParagraph(s.Range());
    // Justification applies to the whole answer while it is still selected, before the selection
    // moves to the numbered paragraph.
    s.ParagraphFormat().Alignment(wdAlignParagraphJustify);
    WordRange numbered = m_word.ActiveDocument().Range(at, at);
    numbered.ParagraphFormat().LeftIndent(double(CmToPoints(0)));
    numbered.ParagraphFormat().FirstLineIndent(double(CmToPoints(0)));
    numbered.Select();
    s.Font().ColorIndex(wdDarkBlue);
    s.Font().Spacing(0);
    s.Font().Name(QStringLiteral("PMingLiU"));
    s.Font().Size(12);
    s.Font().Underline(0);
    // When numberFieldCode gives a code, the number goes in as a field. Otherwise it is typed as
    // digits and a dot, so question 12 gives "12.".
    if (const auto code = VerticalLayout::numberFieldCode(m_questionNo))
        s.Fields().Add(s.Range(), wdFieldEmpty, *code, false);
    else
        s.TypeText(QString::number(m_questionNo) + QLatin1Char('.'));
    s.ParagraphFormat().LineSpacing(21);
    // "At least" lets the line grow past 21 points for a taller number, where an exact height
    // would cut it.
    s.ParagraphFormat().LineSpacingRule(wdLineSpaceAtLeast);
    s.ParagraphFormat().DisableLineHeightGrid(true);
    s.Font().ColorIndex(wdAuto);
}
