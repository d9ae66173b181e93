#pragma once

#include "common/RangeBlock.h"
#include "paper/PaperQueries.h"
#include "paper/QuestionCheck.h"
#include "paper/answers/AnswerCardStage.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WordApplication;
class WordDocument;
class WordSelection;
class WorkingCopy;

namespace db {
class Connection;
}

/// What the layout page hands the question-paper builder: the call's arguments and the page's state.
struct QuestionPaperRequest
{
    QString PaperSize; ///< "A3", "A4", "B4" or "B5"
    QString LayoutCode; ///< "1" 橫書單欄, "2" 橫書雙欄, "4" 直書單欄, "5" 直書雙欄
    QString OutputKind; ///< "1" question paper, "2" with answers, "3" and "4" the same with an answer card
    bool AddScoreRange = false; ///< 增加組距

    RangeBlock range; ///< ComposeMode, QuesDocPath, SchoGrd, SubjCode are read
    QStringList MemoQuestion; ///< the selection lines
    std::vector<QStringList> PaperTypeTable; ///< the type table's rows, row 0 the titles
    QString OutputPrefix; ///< empty for a paper that is not saved
    QString PaperTitle;
    QString PaperCode; ///< the practice-paper code, or empty
    bool PracticePaper = false; ///< 強化練習成卷 is ticked
    bool UseLayoutTemplate = false; ///< 排版功能
    bool ContinuousNumbering = false; ///< 題號連續
    bool BracketFirst = true; ///< 括號在前
    bool AnswerPaperTicked = false; ///< 題目卷 + 答案卷 is ticked: answers are coloured right after insertion
    /// The output run's check of this selection, shared by every output of the variant; the builder checks the
    /// questions itself when it is empty.
    std::shared_ptr<const QuestionCheck::Result> checked;
};

/// What the builder uses of its surroundings.
struct QuestionPaperServices
{
    db::Connection* connection = nullptr;
    /// The run's unique output name for a base name without extension (the layout page's naming over the
    /// files of the run); returns the full name with the extension.
    std::function<QString(const QString& base, const QString& extension)> uniqueOutputName;
    /// Shows the progress window, lets it paint once and hides the layout page.
    std::function<void()> showProgress;
    /// One question done.
    std::function<void()> stepProgress;
    /// The answer card, QR code and remedial list of a mobile-marking paper; may be empty.
    AnswerCardBuilder answerCard;
};

/// What one build leaves.
struct QuestionPaperResult
{
    bool written = false; ///< the paper was saved under its name (maybe incomplete): its file is whole
    bool complete = false; ///< every step ran and the paper was saved
    QString PaperFile;
    int trackCount = 0; ///< listening tracks copied; AudioFolder is set when above 0
    QString AudioFolder;
    QStringList leftOut; ///< QUES_NO of the questions that could not be put on the paper, in paper order
};

/// Writes one question paper through Word: template and page, title, a heading and the questions of every
/// type row with their numbers, answers and tracks, the finishing steps and the save. Every question that
/// cannot be inserted is reported and left out of the paper and of everything the paper counts; any other
/// error of the body is reported once ("試卷輸出未完成:"), the paper is still finished and saved, and the
/// result is not complete.
class QuestionPaperBuilder
{
public:
    QuestionPaperBuilder(WordApplication& word, const QuestionPaperRequest& request,
        const QuestionPaperServices& services);

    QuestionPaperResult build();

    /// The template of a paper, relative to the executable's folder.
    static QString templateName(bool withAnswers, bool useLayoutTemplate);
    /// The title typed at the top: the practice code line first when asked for.
    static QString titleText(bool practicePaper, const QString& paperCode, const QString& paperTitle);

private:
    void prepareTrackFolder();
    void openAndTitle();
    void prepareQuestions();
    void writeRows();
    void lookUpType(const QString& typeCode);
    void writeHeading(int r, bool english);
    void insertTypeQuestions(const QString& typeCode);
    bool insertQuestion(const QString& quesNo, const QuestionCheck::Question& question);
    void numberQuestion(const QString& quesNo, const PaperQueries::QuestionRecord& record);
    void numberHorizontally(const QString& quesNo, const PaperQueries::QuestionRecord& record);
    void endRow();
    void copyTrack(const PaperQueries::QuestionRecord& record);
    void finishBody();
    void finishPaper(WorkingCopy& paper);

    bool horizontal() const;
    WordSelection& sel() const;

    WordApplication& m_word;
    const QuestionPaperRequest& m_request;
    const QuestionPaperServices& m_services;
    QuestionPaperResult m_result;

    QString m_paperFont;
    QString m_tempFolder;
    int m_wordVersion = 0;
    bool m_withAnswers = false;
    bool m_picturesLost = false; ///< a question lost a picture, or had its fields mended: the paper is not complete
    bool m_trackCopyFailed = false; ///< a listening track could not be copied (said once)
    bool m_english = false;
    int m_paperFontSize = 12;
    WordDocument* m_doc = nullptr;

    // Type attributes of the current row.
    double m_sectionSpace = 0;
    QString m_mainTypeDesc;
    QString m_webMark;
    int m_lastTypeCodeLength = 0;

    // Counters of the paper.
    int m_sectionCounter = 0;
    int m_questionCounter = 0;
    int m_sectionQuestionCounter = 0;
    int m_questionRunningNumber = 0;
    bool m_bracketedRow = false;
    QStringList m_rowQuestions; ///< the questions of the current row on the paper, in order
    int m_rowFirstNumber = 0;
    QString m_headingScore;
    bool m_headingScored = false; ///< the current heading carries a score
    AnswerCardInputs m_card;
    QSet<QString> m_inserted;
    std::shared_ptr<const QuestionCheck::Result> m_checked;
    /// The type table's rows with the counts of the questions printed, for the headings' totals.
    std::vector<QStringList> m_printedRows;
};
