#pragma once

#include "common/BoundStatement.h"
#include "common/RangeBlock.h"
#include "common/RangeModel.h"
#include "paper/AnalysisFigures.h"
#include "paper/OutputBuilders.h"
#include "paper/OutputNaming.h"
#include "paper/QuestionCheck.h"
#include "paper/answers/AnswerCardStage.h"
#include "platform/db/Connection.h"
#include "platform/ui/PageWindow.h"

#include <QColor>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class ExcelApplication;
class QLabel;
class QLineEdit;
class QPainter;
class StringGridModel;
class StringGridView;
class WordApplication;

namespace Ui {
class TFormQUES4;
}

/// The pages and program facts the layout page reaches; the program wires them at start-up, tests give
/// their own. Any of them may be missing (null or empty): what needs it then does nothing.
struct LayoutPageLinks
{
    QWidget* mainMenu = nullptr; ///< shown by the home button and by closing the page
    QWidget* reviewPage = nullptr; ///< Back outside manual composition; hidden when this page shows
    QWidget* typeScorePage = nullptr; ///< Back in manual composition ("3")
    /// Manual composition's Back, once the type/score page is shown: its type grid takes the focus and
    /// commits the answer-count cell of row 1, then its score edit takes the focus.
    std::function<void()> resumeTypeScoreEntry;
    /// The main menu's flag of the no-install edition, read whenever the page is shown.
    std::function<bool()> noInstallEdition;
    /// The range page's ticked lessons' sources as quoted characters ('0','2').
    std::function<QString()> checkedLessonSources;
    /// The type/score page's class terms, within which topic composition draws replacement questions.
    std::function<QString()> typeScoreClassTerms;
    /// What the quiz export and the reports read of the range page: its TASA source ticked, the ticked books of
    /// its subject tree ('0301','0302'), and whether the subject's question types have main types.
    std::function<bool()> tasaSourceTicked;
    std::function<QString()> checkedBookKeys;
    std::function<bool()> hasMainQuesType;
    /// The output run's progress window: shown when a builder starts its document, stepped once a question.
    std::function<void()> showProgress;
    std::function<void()> stepProgress;
    /// The output run starts the progress window at a total, names each paper variant in it and closes it.
    std::function<void(int total)> resetProgress;
    std::function<void(const QString& text)> progressPart;
    std::function<void()> closeProgress;
    /// The range page's subject tree (subjects and their books) and source tree, which a saved paper's record
    /// names.
    std::function<RangeModel::Tree()> subjectTree;
    std::function<RangeModel::Tree()> sourceTree;
};

/// What the teacher chose on the page, read from its controls when asked (so a builder sees the state of
/// the moment, as the output run does when it reads the options).
struct LayoutChoices
{
    QString paperName; ///< EditFileName
    bool paperNameShown = true; ///< false in the no-install edition: no question, no saving
    bool questionPaper = false; ///< CheckBoxQ1 題目卷
    bool questionAnswerPaper = false; ///< CheckBoxQ2 題目卷 + 答案卷
    bool cardPaper = false; ///< CheckBoxM1 題目卷 + 答案卡
    bool cardAnswerPaper = false; ///< CheckBoxM2 題目卷 + 答案卷 + 答案卡答案
    bool blankCard = false; ///< CheckBoxM3 空白答案卡
    bool briefAnswers = false; ///< CheckBoxQ3 答案卷 (簡答)
    bool detailedAnswers = false; ///< CheckBoxQ4 答案卷 (詳答)
    bool answerSheet = false; ///< CheckBoxQ5 空白作答卷
    bool quizCsv = false; ///< CheckBoxQ6 匯出CSV
    bool itemAnalysis = false; ///< CheckBoxQ7 試題分析表
    bool twoWaySpec = false; ///< CheckBoxQ8 雙向細目表
    bool practicePaper = false; ///< CheckBoxQ10 強化練習成卷
    bool scoreRange = false; ///< CheckBoxTRange 增加組距: the builders' AddScoreRange
    bool layoutTemplate = false; ///< CheckBox52 排版功能
    bool continuousNumbering = false; ///< CheckBox53 題號連續
    bool bracketFirst = true; ///< rbBraFore 括號在前
    QString paperSize; ///< "A3", "A4", "B4" or "B5"
    QString layoutCode; ///< "4" 直書單欄, "5" 直書雙欄, "1" 橫書單欄, "2" 橫書雙欄
    int sameQuestionVariants = 0; ///< CheckBox16 ticked: the number of ComboBox1, else 0
    int replacementVariants = 0; ///< CheckBox17 ticked: the number of ComboBox3, else 0
    int keptPercent = 25; ///< ComboBox2: the share of each type a replacement variant keeps
};

/// The layout-and-output page, the last page of the composition wizard: the paper's title, name, size,
/// layout, outputs, variants and bracket style, and an analysis of the selection by lesson, difficulty and
/// question type in grids and a pie chart.
///
/// The page holds the state of the paper being output. The page that hands over to it writes `Range` and
/// `MemoQuestion`, calls ResetOutputOptions and BuildAnalysisGrids, copies its placement and shows it. The
/// output run sets the other members before it calls a builder.
///
/// A builder lives in its own files in paper/ (a class, or free functions) and takes the page by reference:
/// it reads the public members below, the paper type table through paperTypeTable(), the teacher's choices
/// through choices(), the bank through connection() and QueryRunner(connection()), and names its files
/// through OutputFileName. Word builders are handed the run's WordApplication, which the output run starts
/// with ConnectWord (common/OfficeHelpers.h).
class TFormQUES4 : public PageWindow
{
    Q_OBJECT

public:
    explicit TFormQUES4(QWidget* parent = nullptr);
    ~TFormQUES4() override;

    void setLinks(const LayoutPageLinks& links) { m_links = links; }
    /// The paper type table (columns in common/PaperTypeTable.h), owned by the review page. During the output run
    /// paperTypeTable() is the run's own copy, which the variants recount.
    void setPaperTypeTable(StringGridModel* table) { m_paperTypeTable = table; }
    StringGridModel* paperTypeTable() const { return m_paperTypeTable; }
    /// The paper type table's rows, row 0 the titles; none without a table.
    std::vector<QStringList> typeTableRows() const;
    /// The page's own connection to the question bank, opened by its first query.
    db::Connection& connection() { return m_connection; }

    // ----- the paper being output
    RangeBlock Range;
    /// The selection list: one line "type,number,lesson key,difficulty,answers" per question.
    QStringList MemoQuestion;
    QString SubjDesc; ///< SUBJ_DESC of the subject, set by ResetOutputOptions
    QString OutputPrefix; ///< path prefix of the saved paper's files; empty: the paper is not saved
    QString PaperTitle; ///< the title line of the current variant (BuildPaperTitle)
    QString PaperSize; ///< "A3", "A4", "B4" or "B5"
    QString LayoutCode; ///< "1" 橫書單欄, "2" 橫書雙欄, "4" 直書單欄, "5" 直書雙欄
    QString PaperCode; ///< the practice paper's code, else empty
    QString LastOutputFile; ///< the document the question-paper builder wrote last
    QString AudioFolder; ///< folder of the listening tracks copied for the paper, empty when none
    QString OutputTimestamp; ///< "YYYYMMDDhhnnss" of the start of the current run
    bool UseLayoutTemplate = false; ///< use the "_排版" template
    bool ContinuousNumbering = false; ///< question numbers run on across sections
    bool BracketFirst = false; ///< choice and true/false questions are numbered "（　　）%1."
    bool PracticeUnsupported = false; ///< the ticked lessons have sources no practice paper can be made of
    /// The question-paper files and quiz CSV files written in the current run: the output run clears it, the
    /// question-paper builder appends each paper after saving it and the quiz export its CSV, so no later output of
    /// the run takes (and deletes) their names.
    QStringList MemoFileList;

    // ----- options and analysis
    /// Every option back to its default for a new paper of Range's level, subject and mode; reads the
    /// subject's name and layouts from the bank. OutputPrefix is left as it is.
    void ResetOutputOptions();
    /// The code of the paper layout the page's radio buttons choose.
    QString chosenLayout() const { return layoutCode(); }
    /// The layout the reset of the output options chooses for a paper of `range` (by its subject and book); the
    /// two-column vertical layout when the subject is not found.
    QString defaultLayout(const RangeBlock& range);
    /// EditSubjDesc from the subject's name in the bank (for the one-step papers, which never show the page).
    void LoadSubjectName();
    /// Rebuilds the three analysis grids from MemoQuestion.
    void BuildAnalysisGrids();
    /// Rebuilds the pie and its legend from the grid the view radios choose.
    void ShowAnalysisChart();
    LayoutChoices choices() const;

    // ----- titles and variants
    /// The title line of `variant` (0 for none) in `style` (TitleLine::kSameQuestions, kPartialReplacement,
    /// or empty) from the title edits.
    void BuildPaperTitle(QString& title, int variant, const QString& style) const;
    /// Reorders each type's lines of MemoQuestion, the types taken from the paper type table.
    void ShuffleQuestionsWithinTypes();
    /// Replaces all but `percent` % of each type's questions in MemoQuestion by others of the range and
    /// recounts the paper type table; false when a replacement cannot be found (the types done before keep
    /// their new questions). A database error is thrown, to reach the error box.
    bool ReplaceQuestionsForVariant(int percent);
    /// The paper type table's counts from MemoQuestion (in the output run, its own copy of the table).
    void RecountPaperTypeTable();

    // ----- output files
    /// The file name of `file` for the current paper: OutputPrefix (or the unsaved prefix in the private
    /// temporary folder, reports in the run's report folder, which is created), the suffix and extension,
    /// made unique against MemoFileList and the files on disk. The caller appends a question paper's name
    /// to MemoFileList once it is saved.
    QString OutputFileName(OutputFile file);
    /// Refuses a paper name that cannot be part of a file name: shows why, keeps the name in its edit and
    /// focuses it, and returns false. An empty name passes.
    bool CheckPaperName();

    // ----- the output run
    /// The output button: checks the outputs and the paper name, numbers and records a saved paper, and for each
    /// paper variant runs every ticked builder with one Word; at the end the page is shown again and the
    /// documents handed to the teacher. An error of one builder is shown and the run goes on.
    void Image28Click();
    /// The builders the run calls, filled with the page's own; tests put doubles in their place.
    OutputBuilders Builders;

    // ----- builders
    /// Writes the question paper of kind `outputKind` ("1" 題目卷, "2" 題目答案卷, "3" and "4" the same with the
    /// answer card of a mobile-marking composition) in `word`, for the members above and the paper type table
    /// (paper/QuestionPaperBuilder.h). Once the paper is written its file is appended to MemoFileList and kept
    /// in LastOutputFile, AudioFolder names the listening tracks gathered (when any) and LeftOutQuestions the
    /// questions that could not be printed. False when the paper is not complete: its template could not be
    /// copied, its body stopped at an error, or it could not be saved (each said to the teacher).
    bool OutputQuestionPaper(const QString& paperSize, const QString& layoutCode, WordApplication& word,
        const QString& outputKind, bool addScoreRange);
    /// Opens a finished document for the teacher (the desktop's application for Word documents); true.
    bool OpenWordDocument(const QString& path);
    /// The answer card, score QR code and remedial list of a mobile-marking paper (kinds "3" and "4"): the page's
    /// own (paper/answers/AnswerCardOutput.h) unless replaced; none while empty.
    AnswerCardBuilder AnswerCard;
    /// The blank answer card for the selection's size, copied into the temporary folder, opened in `word` and
    /// saved. False when its template is missing ("找不到答案卡範本:", the run goes on) or it could not be saved.
    bool OutputBlankAnswerCard(WordApplication& word);
    /// The questions the current variant leaves out (their documents missing or unreadable, as the output run's
    /// check or the question paper found), in paper order: every output of the paper leaves them out, so
    /// numbers agree everywhere.
    QStringList LeftOutQuestions;
    /// The output run's check of the current variant's questions, made before its first output and handed to
    /// each builder; empty outside a run, where a builder checks the questions itself.
    std::shared_ptr<const QuestionCheck::Result> QuestionsChecked;

    // ----- answer papers and the answer sheet (paper/AnswerPaperOutput.cpp)
    /// The brief answer paper 簡答卷 of the current variant in `word` (paper/answers/BriefAnswerPaper.h). The answer
    /// papers leave out LeftOutQuestions and every question they cannot write, so each answer has its number
    /// from the question paper. False when the paper is not complete: its template is missing, its body
    /// stopped at an error, a picture was lost, or it could not be saved (each said to the teacher). The
    /// output kind ("1") and the score range are not used.
    bool OutputBriefAnswerPaper(const QString& paperSize, const QString& layoutCode, WordApplication& word,
        const QString& outputKind, bool addScoreRange);
    /// The detailed answer paper 詳解卷 (paper/answers/DetailedAnswerPaper.h); as above, the output kind ("2") and
    /// the score range not used. The one-step papers call it directly.
    bool OutputDetailedAnswerPaper(const QString& paperSize, const QString& layoutCode, WordApplication& word,
        const QString& outputKind, bool addScoreRange);
    /// The blank answer sheet 作答卷 (paper/answers/BlankAnswerSheet.h); as above, the score range not used.
    bool OutputBlankAnswerSheet(const QString& paperSize, const QString& layoutCode, WordApplication& word,
        bool addScoreRange);

    // ----- exports and reports (paper/PaperExports.cpp)
    /// The quiz CSV of the paper's choice and true/false questions, its file appended to MemoFileList; false when
    /// it could not be made (the teacher has been told). `excel` is the application ConnectExcel made for the
    /// call, or null.
    bool ExportQuizCsv(ExcelApplication* excel);
    /// The true/false questions of the run's quiz CSVs whose answer could not be read (keyed "2"), each once, in
    /// the order first met: the run names them once at its end, not once per variant.
    QStringList UnreadTrueFalse;
    /// The item analysis table, filled in `excel` and left open there; false when it could not be made.
    bool OutputItemAnalysisTable(ExcelApplication* excel);
    /// The two-way specification table, filled in `excel` and left open there; false when it could not be
    /// made. It reads the by-lesson analysis grid, which the run rebuilds for every variant after the first.
    bool OutputTwoWaySpecTable(ExcelApplication* excel);
    /// The subject as the teacher left it in EditSubjDesc (titles and reports name the subject so).
    QString subjectText() const;
    /// The rows of the by-lesson analysis grid as BuildAnalysisGrids left them.
    QList<AnalysisFigures::Row> lessonAnalysis() const;
    const LayoutPageLinks& links() const { return m_links; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isManual() const { return Range.ComposeMode == QLatin1String("3"); }
    void setupAnalysisGrids();
    void setLayoutCode(const QString& code);
    QString layoutCode() const;
    /// A legend line of `content` and its `share` (its whole percentage) beside a square of `colour`.
    void addLegendEntry(const QString& content, const QString& share, const QColor& colour);
    void clearLegend();
    void showAnalysisGrid(int which);
    static void drawAnalysisCell(const StringGridView& view, QPainter& painter, int col, int row, const QRect& rect);

    void FormShow();
    void FormResize();
    void Image23Click();
    void Image25Click();
    void LabelHelpClick();
    void CheckBox16Click();
    void CheckBox17Click();
    void CheckBoxQ10Click();
    void ComboBoxTypeChange();
    void Chart1MouseMove();
    void Panel9MouseMove();
    void ScrollBar1Change(int position);
    void ScrollBar2Change(int position);

    const std::unique_ptr<Ui::TFormQUES4> m_ui;
    LayoutPageLinks m_links;
    StringGridModel* m_paperTypeTable = nullptr;
    db::Connection m_connection;
    StatementRunner m_run;
    /// The legend: a colour square and a text box per slice.
    std::vector<QLabel*> m_legendSquares;
    std::vector<QLineEdit*> m_legendTexts;
    /// The rotation scroll bar's previous position: the pie turns by the difference.
    int m_rotationPosition = 0;
    /// Card pictures reported missing or unreadable in the current output run: each is said once a run.
    QSet<QString> m_reportedCardPictures;
    /// The score QR codes' paper identities and the practice papers' codes given out since the page was made:
    /// no two papers share one, however fast they are made.
    QSet<QString> m_issuedIdentities;
};
