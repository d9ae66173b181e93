#pragma once

#include "paper/answers/AnswerPaperFrame.h"

/// The detailed answer paper "詳解卷": under the paper's headings every question's answer and explanation,
/// copied from its document (bookmarks "A" and "R" + QUES_NO), numbered as a list in horizontal layouts and
/// by stacked vertical numbers in vertical ones. Natural science from grade 4 on takes the whole document,
/// deletes the question again and colours the answer and the explanation.
class DetailedAnswerPaper : public AnswerPaperFrame
{
public:
    using AnswerPaperFrame::AnswerPaperFrame;

    /// "exe/直書_解答卷.docx" for vertical layouts, "exe/橫書_解答卷.docx" for the others.
    static QString templateFor(const QString& layoutCode);
    /// Whether the question goes in whole: subject "NA" and its CLAS_GRD's grade 4 or more (a CLAS_GRD that
    /// does not begin with a digit is an error there).
    static bool wholeDocument(const QString& subjCode, const QString& clasGrd);
    /// The text position of the list numbers, in centimetres: -0.2 for "CH" and "SO", 0.5 for the others.
    static float textPositionCm(const QString& subjCode);

protected:
    QString templateName() const override;
    void writeRow(int r) override;

private:
    void writeQuestion(const Question& question);
    void numberHorizontally();
    void numberVertically();
};
