#pragma once

#include "common/HandPickRange.h"
#include "common/RangeBlock.h"
#include "common/SavedWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/ui/PageWindow.h"
#include "review/HandPickLists.h"

#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class PreviewZoom;
class QKeyEvent;
class StringGridView;
class TypeScoreLink;
struct GridDrawState;

namespace Ui {
class TForm32;
}

/// The hand-pick page 題目輸入 of manual composition: the questions of the range in a filterable list, the
/// questions picked so far and a summary per type; the teacher picks question by question (by tick, by number,
/// all at once, or from a file of numbers) and hands the picks to the type/score page for scoring.
class TForm32 : public PageWindow, public HandPickWorkPage
{
    Q_OBJECT

public:
    explicit TForm32(QWidget* parent = nullptr);
    ~TForm32() override;

    /// The range page (Back, its placement), the type/score page (Next) and the main menu (Home).
    void setNeighbours(QWidget* rangePage, TypeScoreLink* typeScorePage, QWidget* mainMenu);
    /// How the question-number file is chosen: returns its path, or empty when none was chosen.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }

    // The range members, written before PrepareSelection.
    RangeBlock& range() override { return m_range; }
    QString SourceCodes;
    QString SourceNames;
    std::vector<LessonNode> LessonNodes;
    bool HasMainQuesType = false;
    bool TasaSourceTicked = false;
    /// Writes the five members above from what the range page hands on.
    void receiveFilters(const HandPickRange& filters);

    HandPickLists& lists() { return *m_lists; }
    QStringList selectionLines() const override { return m_lists->selection(); }
    StringGridView* questionGrid() const;

    // ----- saved work (a save reads the page, a resume brings it back)
    QWidget& page() override { return *this; }
    QStringList filterCodes() const override;
    void restorePicks(SavedWork& saved, const HandPickRange& filters) override;

    /// Prepares the page for the range: filters, summary and the whole range's questions; nothing picked.
    void PrepareSelection();
    /// Rebuilds the range filter for the source filter chosen.
    void FillRangeCombo();
    /// Rebuilds the question list under the filters, ticking the picked questions.
    void LoadQuestionList();
    /// Picks the question of a candidate row.
    void AddQuestion(int row);
    /// Picks the question of the range whose number is `number`; false when its statement failed. A number
    /// not in the range, or already picked, picks nothing.
    bool AddQuestionByNumber(const QString& number, bool* found = nullptr);
    /// Un-picks: `from` 1 a candidate row, 2 a row of the picked questions.
    void RemoveQuestion(int row, int from);

    // Handlers.
    void StringGrid1MouseUp(const QPoint& pos);
    void Image13Click();
    void ImageDelClick();
    void ImageClearAllClick();
    void imgSelAllClick();
    void ButtonTestClick();
    void ComboBoxQuesTypeChange();
    void ComboBoxMainQuesTypeChange();
    void ComboBoxSourceChange();
    void StringGrid1Click();
    void StringGrid2Click();
    void ImageZoomOnClick();
    void ImageZoomOffClick();
    void ImageNextSClick();
    void ImageUpSClick();
    void ImageHomeClick();
    /// Saves the composition in progress.
    void Image20Click();
    void LabelHelpClick();

    bool fitPreviewToWidth() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormResize();
    void preview(StringGridView* grid, int docColumn);
    void updateCount();
    QString code(const QComboBox* combo) const;
    void fillTypeCombo(const QList<HandPickQueries::TypeRow>& types, const QString& prompt);
    void drawCandidate(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    void drawPicked(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    void drawSummary(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);
    void leave(QWidget* to, bool copyPlacement);

    const std::unique_ptr<Ui::TForm32> m_ui;
    std::unique_ptr<HandPickLists> m_lists;
    std::unique_ptr<PreviewZoom> m_zoom;
    db::Connection m_connection;
    RangeBlock m_range;
    QPointer<QWidget> m_rangePage;
    TypeScoreLink* m_typeScore = nullptr;
    QPointer<QWidget> m_typeScorePage; ///< the type/score page's window, null once it is gone
    QPointer<QWidget> m_mainMenu;
    std::function<QString()> m_chooseFile;
    bool m_previewEnabled = true;
    bool m_bulkAdding = false;
};
