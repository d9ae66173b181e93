#pragma once

#include "paper/answers/AnswerPaperFrame.h"

/// The brief answer paper "簡答卷": under the paper's headings each question's number and its answer. Choice
/// and true/false answers run five to a line, a choice key 1 to 6 shown by its prepared mark document
/// ("Exe/Sel_<d>.docx"), any other such answer typed from the bank; every other answer is copied from the
/// question's document (its bookmark "A" + QUES_NO).
class BriefAnswerPaper : public AnswerPaperFrame
{
public:
    using AnswerPaperFrame::AnswerPaperFrame;

    /// "exe/直書_簡答卷.docx" for vertical layouts, "exe/橫書_簡答卷.docx" for the others.
    static QString templateFor(const QString& layoutCode);
    /// The highest digit 1 to 6 the answer holds, half- or full-width, or 0 when it holds none.
    static int choiceDigit(const QString& answer);
    /// The answer typed on one line: carriage returns, line feeds and vertical tabs removed.
    static QString oneLine(const QString& answer);

protected:
    QString templateName() const override;
    void beforeHeading() override;
    void headingWritten(int r) override;
    void writeRow(int r) override;

private:
    void writeNumber();
    /// The answer part of a question in a section that is not a choice or true/false one, with its number.
    void writeAnswer(const Question& question);
    void writeChoiceAnswer(const Question& question);

    /// Answers in the current line of a choice or true/false section (0 to 4); -1 in other sections.
    int m_answersInRow = -1;
};
