#pragma once

#include "common/RangeBlock.h"
#include "common/RangeModel.h"
#include "common/SavedWorkPages.h"
#include "compose/OneStepOutput.h"
#include "platform/db/Connection.h"
#include "platform/ui/PageWindow.h"

#include <memory>

class QTreeWidget;
class HandPickTarget;
class QTreeWidgetItem;
class StringGridModel;
class TypeScoreTarget;

namespace Ui
{
class TFormRange;
}

/// The range page: subject, books, sources, lessons or topics of a composition, the available-question
/// count, Next with its range checks and hand-over, and question-booklet printing.
class TFormRange : public PageWindow, public RangeWorkPage
{
    Q_OBJECT

public:
    explicit TFormRange(QWidget* parent = nullptr);
    ~TFormRange() override;

    // The page's state, read and written by the main menu, saved work and the next pages.
    QString ComposeMode;
    QString SchoGrd;
    QString SubjCode;
    QString CheckedLessonKeys;
    QString LessonList;
    QString TopicList;
    QString ClassTermList;
    QString QuesDocPath;
    QString CommandLineArg;
    bool Have99 = false;
    bool Only99 = false;
    bool TasaSourceTicked = false;
    /// Some question type of the subject has a main type; computed by Next.
    bool HasMainQuesType = false;
    bool FromIntensify = false;
    bool FromRemedyFile = false;

    /// The range as the next pages take it.
    RangeBlock rangeBlock() const;
    /// What the hand-pick page's filters read of this page's ticks.
    HandPickRange handPickRange() const override;

    // ----- saved work (a save reads the page, a resume brings it back)
    QWidget& page() override { return *this; }
    QString composeMode() const override { return ComposeMode; }
    QString schoolLevel() const override { return SchoGrd; }
    RangeModel::Tree subjectTree() const override;
    RangeModel::Tree sourceTree() const override;
    QStringList tickedLessonRows(const QString& mode) const override;
    void restoreRange(SavedWork& saved, const QString& subjectList, const QString& sourceList, bool hasMainTypes,
        const QString& mode) override;

    /// The main menu, shown by the back button and hidden when this page shows.
    void setMainMenu(QWidget* menu) { m_mainMenu = menu; }
    /// The type/score page that Next hands the range to (modes "2", "4", "8").
    void setTypeScorePage(TypeScoreTarget* target) { m_typeScore = target; }
    /// The hand-pick page that Next hands the range to in manual composition (mode "3").
    void setHandPickPage(HandPickTarget* target) { m_handPick = target; }

    /// The layout page, progress window and builders the one-step papers write with.
    void setOneStepLinks(const OneStep::OutputLinks& links) { m_oneStep = links; }

    db::Connection& connection() { return m_connection; }

    void ClearRangeTrees();
    /// Prepares the page for a new composition of ComposeMode: subjects and books, the bank source ticked.
    void InitRangeSelection();
    /// Rebuilds the source tree from the ticked books.
    void LoadSourceTree();
    /// Rebuilds LessonList from the ticks and shows the questions it holds in LabelQCount.
    void CountRangeQuestions() override;
    /// The quoted source code of every ticked lesson node.
    QString CheckedLessonSources() const;

    // Event handlers, also called by other pages (resumed work calls TreeView1Click as the subject tree).
    void FormShow();
    void TreeView1MouseDown(Qt::MouseButton button, const QPoint& pos);
    void TreeView2MouseDown(Qt::MouseButton button, const QPoint& pos);
    void TreeView3MouseDown(Qt::MouseButton button, const QPoint& pos);
    /// The click of the subject tree (`fromSubjectTree`) or of the source tree.
    void TreeView1Click(bool fromSubjectTree);
    void LabelSAllClick();
    void LabelCAllClick();
    void imgAllOpenClick();
    void imgAllCloseClick();
    void Image24Click();
    /// Saves the composition in progress (the range of this page).
    void Image23Click();
    void LabelCellClick();
    /// Opens the help document of the mode.
    void LabelHelpClick();
    /// The shared click of ImageNext, ImageOut and imgPrnQuesList, told apart by `controlName`.
    void ImageNextClick(const QString& controlName);

    // ----- one-step papers
    /// The quick paper (ImageOut): asks for the number of questions and writes one to five copies of a paper
    /// drawn by the automatic-composition settings.
    void QuickPaper();
    /// Writes the automatic paper of `n` questions of SubjCode and LessonList, once per copy, as the remedial
    /// paper (FromRemedyFile) or the strengthening-practice paper (FromIntensify).
    void DirectOutput(int n);
    /// The remedial paper of the remedial-analysis file named by CommandLineArg; a file that cannot be used is
    /// reported. The program ends after it (the main menu closes).
    void RemedyOutput();
    /// The strengthening-practice paper of the lessons of the ticked rows (1 onward) of the practice lookup's
    /// question grid.
    void IntensifyOutput(const StringGridModel& practiceGrid);

    /// Snapshot of a tree of this page for the range model.
    static RangeModel::Tree snapshot(const QTreeWidget* tree);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// How the lessons of the ticked books are shown: a flat list or the chapter tree.
    enum class LessonLayout
    {
        List,
        Chapters
    };
    void loadLessonTree(const QString& bookList, LessonLayout layout);
    bool lessonSourcesPass() const;
    void checkExamRangeLessons(QTreeWidgetItem* node);
    void rebuildCheckedLessonKeys();
    void subjectStep(QTreeWidgetItem* subject);
    bool refuseSubject(const QString& subjCode);
    void showRangeMessage(const QString& text, int flags);
    void handToTypeScorePage();
    void handToHandPickPage();
    void printBooklets();
    void fillTopicGrid(const QString& bookList);
    void setupTopicGrid();
    bool countShown() const;
    /// The quick paper's proposed count: 15 for a science range of strengthening drills only, else 20.
    QString proposedQuickCount() const;
    /// Shows the page and ends a quick paper: the progress window closed, ImageOut enabled.
    void endQuickPaper();
    /// Closes the progress window after the documents of a one-step paper.
    void closeProgress();
    void setMemoQuestion(const QStringList& lines);

    const std::unique_ptr<Ui::TFormRange> m_ui;
    db::Connection m_connection;
    QWidget* m_mainMenu = nullptr;
    TypeScoreTarget* m_typeScore = nullptr;
    HandPickTarget* m_handPick = nullptr;
    OneStep::OutputLinks m_oneStep;
    /// Set by a refused subject tick: the click that follows the press reloads nothing.
    bool m_skipNextClick = false;
};
