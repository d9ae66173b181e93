#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class StringGridView;

/// The click of a grid as the pages rely on it: it runs when the teacher releases the mouse over the grid,
/// and whenever the current row moves otherwise (the keys, or the program setting the row). A press first
/// runs `mouseDown` with the row under the pointer, before the grid moves its current row.
class GridClick : public QObject
{
    Q_OBJECT

public:
    GridClick(StringGridView* grid, std::function<void()> click);

    /// Runs on a press with the pointer position (in the grid's viewport) and the row under it (-1 outside rows).
    std::function<void(const QPoint& pos, int row)> mouseDown;
    /// Runs on a release, before the click, with the pointer position.
    std::function<void(const QPoint& pos)> mouseUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StringGridView* m_grid;
    std::function<void()> m_click;
    bool m_pressed = false;
};
