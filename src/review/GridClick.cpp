/*
 * Watches the grid's viewport for mouse events and its selection model for current-row changes:
 * m_pressed is set on a press, so a row change during the press runs no click, and the release
 * clears it and runs mouseUp and then the click once.
 */
#include "review/GridClick.h"

#include "platform/ui/StringGridView.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

GridClick::GridClick(StringGridView* grid, std::function<void()> click)
    : QObject(grid)
    , m_grid(grid)
    , m_click(std::move(click))
{
    grid->viewport()->installEventFilter(this);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // A press moves the row too: its click follows on the release.
        if (!m_pressed)
            m_click();
    });
}

bool GridClick::eventFilter(QObject*, QEvent* event)
{
    // A double click is handled as a press, and a release without an earlier press runs nothing;
    // false is returned so the grid still gets every event.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_pressed = true;
        if (mouseDown)
            mouseDown(pos, m_grid->rowAt(pos.y()));
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        if (mouseUp)
            mouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
        m_click();
    }
    return false;
}
