#pragma once

#include "common/RangeBlock.h"
#include "common/SavedWorkPages.h"
#include "compose/DifficultySplit.h"
#include "compose/DrawQueries.h"
#include "compose/OneStepOutput.h"
#include "compose/RunningTotals.h"
#include "platform/db/Connection.h"
#include "platform/ui/ControlExits.h"
#include "platform/ui/PageWindow.h"
#include "review/TypeScoreLink.h"

#include <QColor>
#include <QPointer>

#include <memory>
#include <optional>

class LayoutTarget;
class QLineEdit;
class StringGridView;
class TFormQUES3;
class TFormQUES2a;
class TFormQUES2b;
struct GridDrawState;

namespace Ui {
class TFormQUES2;
}

/// The type/score page: one row per question type of the range with what it offers per difficulty; the
/// teacher types counts and scores, and each committed count draws that type's questions at once into the
/// selection list.
class TFormQUES2 : public PageWindow, public TypeScoreLink, public TypeScoreWorkPage
{
    Q_OBJECT

public:
    /// Uses the start-up difficulty and percentage dialogs when given, else makes its own.
    explicit TFormQUES2(TFormQUES2a* difficultyDialog = nullptr, TFormQUES2b* weights = nullptr,
        QWidget* parent = nullptr);
    ~TFormQUES2() override;

    /// The pages this one goes back to: the range page, the hand-pick page (manual composition) and the menu.
    void setNeighbourPages(QWidget* rangePage, QWidget* handPickPage, QWidget* mainMenu);

    /// The pages Next hands the paper to: the review page, and in manual composition the layout page.
    void setNextPages(TFormQUES3* reviewPage, LayoutTarget* layoutPage);
    /// Next: checks the counts and scores, puts the selection in type order, writes the paper's type table and
    /// hands the paper to the review page (or in manual composition to the layout page).
    void ImageNextSClick();

    /// The layout page, progress window and builders that the output button writes the paper with.
    void setOneStepLinks(const OneStep::OutputLinks& links) { m_oneStep = links; }

    /// The output button: writes the paper drawn on this page at once, without the review and layout pages.
    void Image24Click();

    /// The page itself, for the pages that reach it through their interfaces.
    QWidget& page() override { return *this; }

    /// The range, written by whoever shows the page.
    RangeBlock& range() override { return m_range; }
    /// The subject groups its question types under main types.
    void setHasMainQuesType(bool on) override { m_hasMainQuesType = on; }
    bool hasMainQuesType() const { return m_hasMainQuesType; }

    /// Empties the grid to its 33 columns and one empty row, the totals and the selection list.
    void InitTypeGrid();
    /// Fills the grid and the percentage dialog's weight grids with what the range offers. With
    /// `tasaSourceTicked` every chapter is labelled with its plain lesson name.
    void FillTypeGrid(bool tasaSourceTicked = false) override;
    /// For resumed work: 99-book questions outside the range take the range's lesson from quesrange.
    void RangeLessonOfQuestion();

    /// The commit point: checks and commits the current cell, draws a type whose count changed, and says
    /// whether (col, row) may become current. Other operations call it to commit the current cell.
    bool StringGrid1SelectCell(int col, int row) override;
    /// Draws the type of `row` for the count committed in `col` (題數 or 答數), split automatically or by
    /// the counts per difficulty given.
    void PickTypeQuestions(int col, int row, const std::optional<DifficultyCounts>& counts);
    /// Recomputes the subtotals, group sums and the three totals.
    void RecalcTotals();
    /// Merges the main-type, score and subtotal cells of each run of rows of one main type (after the grid
    /// was filled from outside, as resumed work does).
    void updateGroupSpans();

    /// The selection list, one line per chosen question.
    QStringList selectionLines() const override;
    void setSelectionLines(const QStringList& lines) override;

    StringGridView* typeGrid() const override;
    TFormQUES2b* weights() const { return m_weights; }
    /// The page's own connection; the review, search and layout pages query through it as well.
    db::Connection& connection() override { return m_connection; }

    // ----- saved work (a save reads the page, a resume brings it back)
    QList<QStringList> typeGridRows() const override;
    WeightGridRows weightGridRows() const override;
    void restoreTypeScore(SavedWork& saved, bool hasMainTypes, const QString& mode) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    TypeRows typeRows() const;
    void writeTypeRows(const TypeRows& rows);
    bool isComputerComposition() const;
    bool isManual() const;

    bool ValidateEntry(int col, int row);
    void clearTypeRow(int row);
    void runDifficultyDialog(int row);
    void TallyChapter(const QString& lessonKey);
    void commitCurrentCell();

    void FormShow();
    void FormResize();
    void drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    /// Every change of the grid editor's text: its colour, and the score box of a main-type group.
    void StringGrid1SetEditText(int row);
    /// Gives the grid's editor the colour and alignment last set for it.
    void applyEditorLook();
    void gridKeyPress(QChar& key);
    void gridKeyDown(int& key);
    void widenColumns();

    void placeEntry(int col, int row);
    void hideEntry();
    void EditEntryExit();
    void EditEntryKeyDown(int key);

    void ImageUpClick();
    void ImageDownClick();
    /// Moves the selected type row, or with main types its whole group, one place up or down.
    void moveRow(bool up);
    void moveGroup(bool up);
    void ImageReflashClick();
    void regroup();
    void ImageUpSClick();
    void ImageHomeClick();
    /// Saves the composition in progress, its current cell committed first.
    void Image20Click();
    void Image25Click();
    void LabelHelpClick();
    void Image1Click();
    void ButtonTestClick();

    const std::unique_ptr<Ui::TFormQUES2> m_ui;
    QLineEdit* m_entry = nullptr; ///< EditEntry: the score box of a main-type group
    // The dialogs made here when none were given; they are windows of their own, not children of the page.
    std::unique_ptr<TFormQUES2a> m_ownDifficultyDialog;
    std::unique_ptr<TFormQUES2b> m_ownWeights;
    TFormQUES2a* m_difficultyDialog = nullptr;
    TFormQUES2b* m_weights = nullptr;
    QPointer<QWidget> m_rangePage;
    QPointer<QWidget> m_handPickPage;
    QPointer<QWidget> m_mainMenu;
    QPointer<TFormQUES3> m_reviewPage;
    LayoutTarget* m_layoutPage = nullptr;
    db::Connection m_connection;
    StatementRunner m_run;
    RangeBlock m_range;
    OneStep::OutputLinks m_oneStep;
    bool m_hasMainQuesType = false;

    // The look of the grid's editor, kept from cell to cell.
    QColor m_editorColor;
    bool m_editorCentred = false;

    // The score box of a main-type group.
    bool m_entryShown = false;
    bool m_entryIsPerQuestion = false;
    bool m_entryChanged = false;
    QString m_entryGroupCode;
    int m_entryColumn = 0;
    int m_entryRow = 0;

    ControlExits m_exits;
};
