#pragma once

#include "common/RangeBlock.h"
#include "paper/PaperQueries.h"
#include "paper/QuestionCheck.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WordApplication;
class WordSelection;

namespace db {
class Connection;
}

/// What the layout page hands an answer paper or the answer sheet: the call's arguments and the page's state.
struct AnswerPaperRequest
{
    QString PaperSize; ///< "A3", "A4", "B4" or "B5"
    QString LayoutCode; ///< "1" to "6": horizontal text 1, 2, 6; vertical 3, 4, 5; two columns 2, 3, 5, 6

    RangeBlock range; ///< QuesDocPath, SchoGrd, SubjCode are read
    QStringList MemoQuestion; ///< the selection lines
    std::vector<QStringList> PaperTypeTable; ///< the type table's rows, row 0 the titles
    QString PaperTitle;
    bool ContinuousNumbering = false; ///< 題號連續
    /// The questions the question paper of this variant left out: they are left out here too, so every
    /// answer carries the number its question has on the paper.
    QStringList LeftOutQuestions;
    /// The output run's check of this selection, shared by every output of the variant; the builder checks the
    /// questions itself when it is empty.
    std::shared_ptr<const QuestionCheck::Result> checked;
};

/// What the builders use of their surroundings.
struct AnswerPaperServices
{
    db::Connection* connection = nullptr;
    /// The run's unique full output name for the builder's output (the layout page's naming).
    std::function<QString()> outputName;
    /// Shows the progress window and hides the layout page.
    std::function<void()> showProgress;
    /// One selection line done.
    std::function<void()> stepProgress;
};

/// What one build leaves.
struct AnswerPaperResult
{
    bool written = false; ///< the document was saved under its name (maybe incomplete): its file is whole
    bool complete = false; ///< every step ran, nothing was lost, and the document was saved
    QString PaperFile;
    QStringList leftOut; ///< QUES_NO of the questions left out of this output, in paper order
};

/// The frame the brief answer paper, the detailed answer paper and the blank answer sheet share: the output
/// name, the template copy, the opening and page set-up, the title line, the walk over the type rows with a
/// heading for each group of types, the closing steps and the save. A builder says what it writes for a row.
///
/// Every question of the paper is checked before the first heading: one the question paper left out, or whose
/// document is missing, unreadable or without its "Q" and "A" bookmarks, is left out of the headings' totals
/// and, at its place, reported and left out without using up a number. Any other error ends the body with one
/// message ("答案卷輸出未完成:"); the closing steps still run and the document is saved, and the result is not
/// complete. A picture that had to be left out of an inserted part is said once per output.
class AnswerPaperFrame
{
public:
    AnswerPaperFrame(WordApplication& word, const AnswerPaperRequest& request, const AnswerPaperServices& services);
    virtual ~AnswerPaperFrame();
    AnswerPaperResult build();

protected:

    /// The template, relative to the executable's folder.
    virtual QString templateName() const = 0;
    /// Word's caption while the document is written.
    virtual QString wordCaption() const;
    /// After the page set-up, before the title.
    virtual void pageReady() {}
    /// Before a heading line is written.
    virtual void beforeHeading() {}
    /// Whether the heading's section number is a field.
    virtual bool numberAsField() const { return false; }
    /// After the heading of row r.
    virtual void headingWritten(int /*r*/) {}
    /// Writes the content of a used row.
    virtual void writeRow(int r) = 0;
    /// The closing steps after the body: two text columns, tone marks, the answer markers, the circle font.
    virtual bool hasClosingSteps() const { return true; }

    /// A question of the paper that can be written.
    struct Question
    {
        QString quesNo;
        PaperQueries::QuestionRecord record;
        QString path; ///< its document
    };
    /// The question of a selection line, or nullopt when it is left out (reported, added to the left-out list).
    std::optional<Question> questionOf(const QString& line);
    /// The selection lines of a type, in list order (a line belongs when it begins with the code and ",").
    QStringList linesOfType(const QString& typeCode) const;
    void stepProgress();

    /// Whether used row r opens a section with a heading of its own: its main type differs from the row
    /// above's, or the subject is English (every row its own).
    bool headedRow(int r) const;
    bool horizontal() const;
    WordSelection& sel() const;
    QString cell(int r, int column) const;

    WordApplication& m_word;
    const AnswerPaperRequest& m_request;
    const AnswerPaperServices& m_services;
    QString m_headingFont;
    int m_wordVersion = 0;
    bool m_english = false;
    int m_sectionNo = 0;
    int m_questionNo = 0;

private:
    void checkQuestions();
    void writeBody();
    void writeHeading(int r);
    void finish();

    AnswerPaperResult m_result;
    std::shared_ptr<const QuestionCheck::Result> m_checked;
    QStringList m_leftOut; ///< the check's and the question paper's, for the headings' totals
};
