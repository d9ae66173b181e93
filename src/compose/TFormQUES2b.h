#pragma once

#include "compose/DrawQueries.h"
#include "platform/ui/ControlExits.h"

#include <QDialog>

#include <memory>

class StringGridView;
struct GridDrawState;

namespace Ui {
class TFormQUES2b;
}

/// The percentage dialog: spreads a total number of questions over chapters, difficulties or question types,
/// by percentage or by count, and refuses OK until they make 100 % and the total. Enter is OK and Escape
/// cancel, as in every dialog. The start-up instance is never shown; it holds the weight grids of the current
/// range for the type/score page.
class TFormQUES2b : public QDialog
{
    Q_OBJECT

public:
    // Columns of the three grids (chapters, difficulties, types share them).
    static constexpr int ColContent = 0;
    static constexpr int ColAvailable = 1;
    static constexpr int ColPercent = 2;
    static constexpr int ColCount = 3;
    static constexpr int ColCode = 4;

    explicit TFormQUES2b(QWidget* parent = nullptr);
    ~TFormQUES2b() override;

    /// Empties the three grids to their header and one empty row and prepares the total box.
    void SetupGrids();
    /// Recomputes the grid's percentages from its counts and the total and shows their sum.
    void Rebalance(StringGridView* grid);

    StringGridView* chapterGrid() const;
    StringGridView* difficultyGrid() const;
    StringGridView* typeGrid() const;
    /// The grid of the checked weighting.
    StringGridView* checkedGrid() const;
    /// The weighting whose radio button is checked.
    Weighting checkedWeighting() const;
    void checkWeighting(Weighting weighting);
    /// The text of the total number of questions.
    QString totalText() const;
    void setTotalText(const QString& total);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void prepareGrid(StringGridView* grid);
    void ShowPercentSum(StringGridView* grid);
    bool StringGridSelectCell(StringGridView* grid, int col, int row);
    void EditRecCountExit();
    void chooseGrid(StringGridView* grid);
    void Image2Click();
    void drawCell(const StringGridView& view, QPainter& painter, int col, int row, const QRect& rect,
        const GridDrawState& state);

    const std::unique_ptr<Ui::TFormQUES2b> m_ui;
    ControlExits m_exits;
};
