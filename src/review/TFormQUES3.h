#pragma once

#include "common/RangeBlock.h"
#include "common/SavedWorkPages.h"
#include "platform/preview/PreviewContent.h"
#include "platform/ui/ControlExits.h"
#include "platform/ui/PageWindow.h"
#include "review/ReviewLists.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class GridClick;
class LayoutTarget;
class PreviewZoom;
class QComboBox;
class QLineEdit;
class QLabel;
class QLineEdit;
class StringGridModel;
class StringGridView;
class TFormQUES3Prev;
class TypeScoreLink;
struct GridDrawState;
namespace db {
class Connection;
}

namespace Ui {
class TFormQUES3;
}

/// The review page 預覽題目: the paper one question type at a time, the chosen and the other questions of
/// the type side by side with a preview of the question's document; the teacher moves questions in and out,
/// reorders and scores them, searches by keyword and previews the whole paper, then hands it to the layout page.
class TFormQUES3 : public PageWindow, public ReviewWorkPage
{
    Q_OBJECT

public:
    explicit TFormQUES3(QWidget* parent = nullptr);
    ~TFormQUES3() override;

    /// The pages and dialogs this page reaches: the type/score page (whose connection this page queries
    /// through, whose grid and range the type selector and the keyword search read, and which Back shows), the
    /// main menu, the paper preview and the layout page.
    void setNeighbours(
        TypeScoreLink* typeScorePage, QWidget* mainMenu, TFormQUES3Prev* paperPreview, LayoutTarget* layout);

    /// The range members, written by the page that shows this one.
    RangeBlock& range() override { return m_range; }
    void setHasMainQuesType(bool on) { m_hasMainQuesType = on; }
    bool hasMainQuesType() const { return m_hasMainQuesType; }

    /// The paper's type table (StringGrid1), read by the layout page, the builders and the reports.
    StringGridModel& paperTypeTable();
    /// The view of the type table: its current row is the type the lists show.
    StringGridView* typeTable() const;
    /// The selection list (MemoQuestion).
    QStringList selectionLines() const override { return m_lists->selection(); }
    void setSelectionLines(const QStringList& lines) { m_lists->selection() = lines; }
    /// The type selector (ComboBox1): each item's data is its type code.
    QComboBox* typeSelector() const;
    /// Shows "0" in the eleven count and total labels.
    void resetCounters();
    ReviewLists& lists() { return *m_lists; }

    // ----- saved work (a save reads the page, a resume brings it back)
    QWidget& page() override { return *this; }
    QList<QStringList> paperTypeRows() const override;
    void restoreReview(SavedWork& saved, const RangeBlock& typeScoreRange, const QList<QStringList>& typeGridRows,
        bool hasMainTypes, const QString& mode) override;

    // Operations other pages call.
    /// Empties the type table and both lists, loading no type meanwhile.
    void ClearQuestionLists();
    void RefreshAnswerCounts();
    /// Loads the type of the table's current row (the table's click).
    void StringGrid1Click();
    void RecalcPaperTotals();
    void ShowTypeCounts();
    void AddCandidateQuestion();
    void RemoveSelectedQuestion();

    // Handlers.
    void ComboBox1Change();
    void LabelSearchClick();
    void EditScore1Exit();
    void EditScore2Exit();
    void ImageZoomOnClick();
    void ImageZoomOffClick();
    void ImageDelClick();
    void ImageAddClick();
    void Image10Click();
    void Image11Click();
    void StringGrid2Click();
    void StringGrid3Click();
    void Image24Click();
    void ImageHomeClick();
    /// Saves the composition in progress.
    void Image20Click();
    void ImageUpSClick();
    void ImageNextSClick();
    void LabelHelpClick();

    /// Whether the chosen list (true) or the candidate list was clicked last.
    bool chosenListActive() const { return m_chosenActive; }
    /// Where the previews show a question's footnotes: where the paper of the layout chosen on the layout page
    /// prints them, or, before the teacher has gone on to that page with this paper, the layout it chooses first.
    PreviewNotes previewNotes();
    bool fitPreviewToWidth() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormResize();
    db::Connection& connection();
    int typeRow() const;
    /// The score edit that received the last key: 1 or 2.
    void commitScore(int edit);
    /// Writes the two score edits into the current type row (and its main-type group in Chinese).
    void storeScores();
    void previewRow(StringGridView* list, bool candidate);
    /// Previews the current question of the active list.
    void previewActiveList();
    void listMouseDown(StringGridView* list, const QPoint& pos, int row);
    void drawTypeCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    void drawListCell(StringGridView* list, QPainter& painter, int col, int row, const QRect& rect,
        const GridDrawState& state);
    bool scoreKey(QLineEdit* edit, QKeyEvent* event);
    void layoutCountTable();
    void setActiveList(bool chosen);
    void leaveForMenu();
    /// The type/score page, or null when none was given or it is gone.
    TypeScoreLink* typeScore() const { return m_typeScorePage ? m_typeScore : nullptr; }

    const std::unique_ptr<Ui::TFormQUES3> m_ui;
    std::unique_ptr<ReviewLists> m_lists;
    std::unique_ptr<PreviewZoom> m_zoom;
    RangeBlock m_range;
    bool m_hasMainQuesType = false;
    TypeScoreLink* m_typeScore = nullptr;
    QPointer<QWidget> m_typeScorePage; ///< the type/score page's window, null once it is gone
    QPointer<QWidget> m_mainMenu;
    TFormQUES3Prev* m_paperPreview = nullptr;
    LayoutTarget* m_layout = nullptr;

    bool m_pageShown = false;
    bool m_listsReady = false;
    /// This paper has been handed to the layout page, whose layout choice the previews follow since.
    bool m_layoutVisited = false;
    /// The type table is being emptied for a new paper: its current row moves, but no type is chosen.
    bool m_clearingTypes = false;
    bool m_chosenActive = false;
    int m_lastScoreEdit = 1;
    ControlExits m_exits;
};
