#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

/// The exit of a control, as the original's forms knew it: it happens when the focus moves from the control
/// (or any widget inside it, such as a grid's in-place editor) to another widget of the same top-level window.
/// The focus going to a message box, a modal dialog, a popup or another window, or the window losing its
/// activation, is no exit, and neither is the focus coming back to the control afterwards; when it lands on
/// another widget of the window instead, that move is the exit. A handler that shows a message therefore never
/// runs again while its own box is up.
///
/// A page registers each exit handler in its constructor, one line each, on a member it declares last:
///
///     ControlExits m_exits;   // in the class, after every member the handlers use
///
///     m_exits.add(m_ui->EditRecCount, [this] { EditRecCountExit(); });
///
/// Destroying the member ends its handlers, so a page that is torn down (its widgets hidden, the focus moving
/// through them) never runs one. Handlers run in the order they were added; one may move the focus itself.
class ControlExits
{
public:
    ControlExits() = default;
    ~ControlExits();
    ControlExits(const ControlExits&) = delete;
    ControlExits& operator=(const ControlExits&) = delete;

    /// Runs `handler` at every exit of `control`.
    void add(QWidget* control, std::function<void()> handler);

private:
    std::vector<int> m_ids;
};
