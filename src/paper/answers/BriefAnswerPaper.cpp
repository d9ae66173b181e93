/*
 * Writes the brief answer paper. In choice and true/false groups, each number and its answer share
 * a line, five to a line, with the answer taken from a mark document when one exists. In other
 * groups, the question's "A" bookmark part is inserted and numbered at its first paragraph.
 * m_answersInRow carries both the mode and the line count between headingWritten, beforeHeading
 * and writeChoiceAnswer. A value of -1 means a non-choice group, and 0 to 4 count the answers
 * already on the current line.
 */
#include "paper/answers/BriefAnswerPaper.h"

#include "common/PaperTypeTable.h"
#include "paper/PaperPreamble.h"
#include "paper/QuestionNumbering.h"
#include "paper/VerticalLayout.h"
#include "platform/os/AppContext.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"

#include <QFileInfo>

QString BriefAnswerPaper::templateFor(const QString& layoutCode)
{
    return PaperPreamble::isVerticalText(layoutCode) ? QStringLiteral("exe/直書_簡答卷.docx")
                                                     : QStringLiteral("exe/橫書_簡答卷.docx");
}

QString BriefAnswerPaper::templateName() const { return templateFor(m_request.LayoutCode); }

int BriefAnswerPaper::choiceDigit(const QString& answer)
{
    int digit = 0;
    // The highest digit from 1 to 6 found, ASCII or full-width, wins. For example, "2,4" gives 4,
    // and an answer with no such digit gives 0, meaning no mark document.
    for (int d = 1; d <= 6; ++d) {
        if (answer.contains(QChar(u'0' + d)) || answer.contains(QChar(u'０' + d)))
            digit = d;
    }
    return digit;
}

QString BriefAnswerPaper::oneLine(const QString& answer)
{
    QString text = answer;
    text.remove(u'\r');
    text.remove(u'\n');
    // The vertical-tab character 0x0B is removed along with CR and LF, so the answer stays on the
    // choice line.
    text.remove(QChar(0x0B));
    return text;
}

void BriefAnswerPaper::beforeHeading()
{
    // A line of one to four answers ends before the next heading.
    if (m_answersInRow >= 1) {
        sel().TypeText(QStringLiteral("\r\n"));
        m_answersInRow = -1;
    }
}

void BriefAnswerPaper::headingWritten(int r)
{
    const QString mainType = cell(r, PaperTypeTable::ColMainTypeDesc);
    // 0 starts a line of choice answers. -1 sends every question of the group to writeAnswer.
    m_answersInRow = mainType.contains(QStringLiteral("選擇")) || mainType.contains(QStringLiteral("是非")) ? 0 : -1;
}

void BriefAnswerPaper::writeRow(int r)
{
    for (const QString& line : linesOfType(cell(r, PaperTypeTable::ColTypeCode))) {
        if (const auto question = questionOf(line)) {
            ++m_questionNo;
            if (m_answersInRow >= 0) {
                writeNumber();
                writeChoiceAnswer(*question);
            } else {
                writeAnswer(*question);
            }
        }
        stepProgress();
    }
}

void BriefAnswerPaper::writeNumber()
{
    WordSelection& s = sel();
    if (horizontal()) {
        s.Font().Name(QStringLiteral("PMingLiU"));
        s.Font().Size(14);
        s.Font().ColorIndex(wdBlack);
        s.Font().Bold(true);
        s.TypeText(QString::number(m_questionNo) + QLatin1Char('.'));
        return;
    }
    s.Font().Spacing(0);
    s.Font().Name(QStringLiteral("PMingLiU"));
    s.Font().Underline(0);
    s.Font().ColorIndex(wdBlue);
    s.Font().Size(14);
    s.Font().Bold(true);
    // In vertical text, the number is a field when VerticalLayout supplies a code for it, and
    // plain text otherwise. The colour is reset afterwards so the text that follows is not blue.
    if (const auto code = VerticalLayout::numberFieldCode(m_questionNo))
        s.Fields().Add(s.Range(), wdFieldEmpty, *code, false);
    else
        s.TypeText(QString::number(m_questionNo) + QLatin1Char('.'));
    s.Font().ColorIndex(wdAuto);
}

void BriefAnswerPaper::writeAnswer(const Question& question)
{
    // The answer goes in first and the number before its first paragraph of text, past a frame or a drop cap that
    // opens it: typed into a frame, the number would stand apart from the answer.
    WordSelection& s = sel();
    const int start = s.Start();
    s.InsertFile(question.path, QStringLiteral("A") + question.quesNo);
    WordDocument& document = m_word.ActiveDocument();
    // The inserted part runs from the recorded start to where the selection stands after the
    // insertion. numberedParagraph picks the position inside that part where the number goes.
    const int at = QuestionNumbering::numberedParagraph(document.Range(start, s.Start()));
    document.Range(at, at).Select();
    writeNumber();
    // The selection goes back to the end so the next question is appended.
    s.EndKey(wdStory);
}

void BriefAnswerPaper::writeChoiceAnswer(const Question& question)
{
    WordSelection& s = sel();
    // The count goes up first, so the fifth answer on a line sees 5.
    ++m_answersInRow;
    s.Font().ColorIndex(wdBlue);
    s.Font().Bold(false);
    const int digit = choiceDigit(question.record.quesAnsw);
    // Only digits 1 to 6 name a mark document, Exe/Sel_<digit>.docx. Otherwise the answer text is
    // typed.
    const QString mark
        = digit > 0 ? AppContext::current().appPath(QStringLiteral("Exe/Sel_%1.docx").arg(digit)) : QString();
    bool inserted = false;
    if (!mark.isEmpty() && QFileInfo(mark).isFile()) {
        try {
            s.InsertFile(mark);
            inserted = true;
        } catch (const WordError&) {
            // A damaged mark document: the answer is typed instead, as when it is missing.
        }
    }
    if (inserted) {
        // The mark document's own paragraph mark would break the line.
        s.EndKey(wdStory);
        s.MoveLeft(wdCharacter, 1);
        s.Delete();
    } else {
        s.Font().Name(QStringLiteral("PMingLiU"));
        s.Font().Size(16);
        s.Font().ColorIndex(wdBlue);
        s.TypeText(oneLine(question.record.quesAnsw));
    }
    // After five answers the line ends and the count restarts. Otherwise a full-width space
    // separates the answers.
    if (m_answersInRow == 5) {
        m_answersInRow = 0;
        s.TypeText(QStringLiteral("\r\n"));
    } else {
        s.Font().Name(QStringLiteral("PMingLiU"));
        s.Font().Size(16);
        s.TypeText(QStringLiteral("　"));
    }
}
