#pragma once

#include "paper/answers/AnswerPaperFrame.h"

#include <QStringList>

/// The blank answer sheet "作答卷": the paper's title and, under each section heading, a bordered table of
/// empty answer boxes, one per answer blank, each labelled with the answer it is for ("7", or "8-1" and "8-2"
/// for a question of two blanks). Every question of the sheet has its boxes once, under the number it has on
/// the paper: a table holds the rows of one heading (an English subject's row alone); in "EY" subjects the rows
/// of one heading get a table per type description. Horizontal layouts fill the table row by row; vertical
/// layouts lay it across the page, the first label row in the last table column.
class BlankAnswerSheet : public AnswerPaperFrame
{
public:
    using AnswerPaperFrame::AnswerPaperFrame;

    /// The labels of a question numbered `number` with `blanks` answer blanks: "n" for one blank, "n-1" to
    /// "n-k" for k blanks, none for 0.
    static QStringList labels(int number, int blanks);

    /// The boxes of a question type: per table row (horizontal) or table column (vertical), and the box size.
    struct BoxLayout
    {
        int cols = 10;
        int lines = 1;
    };
    /// ans_cols (0 or less gives 10) and ans_lines; 10 and 1 for a type without a row.
    static BoxLayout boxLayout(std::optional<std::pair<int, int>> typeRow);

    /// The label of box i (from 1), empty past the last label.
    static QString labelAt(const QStringList& labels, int i);
    /// Label rows of a table: the labels divided by cols, rounded up.
    static int labelRows(int labelCount, int cols);
    /// The cell width of a vertical table in points.
    static double verticalCellWidth(int lines, int rows, int usableWidth);

protected:
    QString templateName() const override;
    QString wordCaption() const override;
    void pageReady() override;
    bool numberAsField() const override { return true; }
    void writeRow(int r) override;
    bool hasClosingSteps() const override { return false; }

private:
    /// The used rows whose boxes share the table that begins at row j.
    std::vector<int> tableRows(int j) const;
    void writeHorizontalTable(const QStringList& labels, const BoxLayout& layout);
    void writeVerticalTable(const QStringList& labels, const BoxLayout& layout);
    void drawBorders();

    /// The rows before this one have their boxes in a table already.
    int m_tablesEnd = 0;
    int m_usableWidth = 0;
    int m_usableHeight = 0;
};
