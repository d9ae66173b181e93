/*
 * Keeps a page window and the application's other windows minimised and restored together, and
 * places pages either at the fixed restored size centred on their screen or at another page's
 * position on hand-over. PageWindow::changeEvent reacts only to window-state changes that come
 * from outside. Every function here that changes a window state itself holds a Placing guard,
 * which raises the shared g_placing counter so that those changes are ignored. Coming back from
 * minimised, or leaving maximised while m_resetOnUnmaximize is set, resets the bounds on a later
 * event-loop turn rather than inside the event itself.
 */
#include "platform/ui/PageWindow.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace {
// Window-state changes made by this file itself are not the teacher's minimise or restore.
int g_placing = 0;

// Scope guard over g_placing. It counts instead of setting a flag, so guards whose lifetimes
// overlap keep the counter raised until the last one ends.
struct Placing
{
    Placing() { ++g_placing; }
    ~Placing() { --g_placing; }
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;
};

// Uses the form's own screen, then the primary screen. With no screen at all it falls back to an
// area exactly the restored size at the origin, which RestoredPageBounds then fills completely.
QRect availableArea(const QWidget& form)
{
    QScreen* screen = form.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kRestoredPageSize);
}
} // namespace

QRect RestoredPageBounds(const QRect& available)
{
    const int width = std::min(kRestoredPageSize.width(), available.width());
    const int height = std::min(kRestoredPageSize.height(), available.height());
    // Example: an available area of 1920 x 1040 at (0, 0) gives width 810 and left (1920 - 810) /
    // 2 = 555, and top (1040 - 630) / 2 = 205. On an area only 700 pixels high the height shrinks
    // to 700 and the top offset is 0.
    const int left = available.left() + std::max(0, (available.width() - width) / 2);
    const int top = available.top() + std::max(0, (available.height() - height) / 2);
    return { left, top, width, height };
}

void ResetFormBounds(QWidget& form)
{
    const Placing placing;
    // The maximised or minimised state is dropped first; otherwise resize and move would change
    // only the normal bounds hidden behind that state.
    form.setWindowState(Qt::WindowNoState);
    const QRect bounds = RestoredPageBounds(availableArea(form));
    form.resize(bounds.size());
    form.move(bounds.topLeft());
}

QRect HandOverBounds(const QRect& sourceFrame, const QRect& sourceClient)
{
    // Example: a frame at (-8, -31) gives a shift of (8, 31), moving the client area so the
    // frame's left and top land on 0. A frame at a positive position shifts nothing.
    const QPoint frameShift(std::max(0, -sourceFrame.x()), std::max(0, -sourceFrame.y()));
    return sourceClient.translated(frameShift);
}

bool CopyFormPlacement(const QWidget& source, QWidget& target)
{
    const Placing placing;
    if (source.windowState() & Qt::WindowMaximized) {
        // Keeps the target's other state flags but clears minimised, so the maximised window is
        // actually shown.
        target.setWindowState((target.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return true;
    }
    target.setWindowState(Qt::WindowNoState);
    target.setGeometry(HandOverBounds(source.frameGeometry(), source.geometry()));
    return true;
}

PageWindow::PageWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

void PageWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The base handler runs first. Only a window-state change that this file did not make itself
    // goes further.
    if (event->type() != QEvent::WindowStateChange || g_placing > 0)
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    // Only transitions count: an event where minimised was already set before and is still set now
    // triggers nothing.
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) {
        minimiseApplication();
    } else if ((before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized)) {
        restoreApplication();
        resetBoundsLater();
    } else if (m_resetOnUnmaximize && (before & Qt::WindowMaximized) && now == Qt::WindowNoState) {
        resetBoundsLater();
    }
}

void PageWindow::minimiseApplication()
{
    const Placing placing;
    m_minimisedWithMe.clear();
    // Skips this page, hidden windows and windows that are already minimised, which therefore stay
    // minimised on restore. Windows that are neither plain windows nor dialogs are also skipped.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || !window->isWindow()
            || (window->windowState() & Qt::WindowMinimized))
            continue;
        if (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog)
            continue;
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        m_minimisedWithMe.emplace_back(window);
    }
}

void PageWindow::restoreApplication()
{
    const Placing placing;
    for (const QPointer<QWidget>& window : m_minimisedWithMe) {
        // QPointer turns null for a window destroyed in the meantime. A window the user already
        // restored separately is left as it is.
        if (window && (window->windowState() & Qt::WindowMinimized))
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    m_minimisedWithMe.clear();
}

void PageWindow::resetBoundsLater()
{
    // The window manager is still finishing its own state change: place the window once it is done.
    QTimer::singleShot(0, this, [this] {
        // Skipped if the page was minimised again before the timer fired.
        if (!(windowState() & Qt::WindowMinimized))
            ResetFormBounds(*this);
    });
}
