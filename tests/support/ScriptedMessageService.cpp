#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
bool asksQuestion(const MessageRequest& request)
{
    // Only the low four bits of flags are read, and any nonzero value among them makes the box a
    // question.
    const int buttons = request.flags & 0x0F;
    return request.kind == MessageKind::MessageBox && buttons != 0;
}

std::string describe(const MessageRequest& request)
{
    return (request.caption + QStringLiteral(" / ") + request.text + QStringLiteral(" / flags %1").arg(request.flags))
        .toStdString();
}

/// A stand-in for the box on screen: while the box is up its own window is the active one and its button has
/// the keyboard focus. All of it happens at once, without running the event loop (a test's timers stay put).
class BoxWindow
{
public:
    explicit BoxWindow(const QString& caption)
        : m_previous(QApplication::activeWindow())
    {
        m_window.setWindowTitle(caption);
        m_window.setAttribute(Qt::WA_DontShowOnScreen);
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        m_button.setFocus(Qt::OtherFocusReason);
    }

    ~BoxWindow()
    {
        m_window.hide();
        if (m_previous && m_previous->isVisible())
            QApplication::setActiveWindow(m_previous);
    }

    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

private:
    QPointer<QWidget> m_previous;
    QWidget m_window { nullptr, Qt::Dialog };
    // Declared after m_window, so it is destroyed before its parent window rather than deleted
    // twice.
    QPushButton m_button { QStringLiteral("OK"), &m_window };
};

} // namespace

int ScriptedMessageService::show(const MessageRequest& request)
{
    shown.append(request);
    const BoxWindow box(request.caption);
    if (!asksQuestion(request))
        return IdOk;
    // With no script, the question is recorded and answered Cancel, so the code under test goes on
    // instead of blocking.
    if (m_answers.empty()) {
        unexpected.append(request);
        return IdCancel;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
    // The answer is returned even when it is not one of the box's codes, so the test still sees
    // what the code does with it.
    if (!msgBoxLayout(request.flags).codes.contains(answer))
        misanswered.append(request);
    return answer;
}

void ScriptedMessageService::verify() const
{
    for (const MessageRequest& request : unexpected)
        ADD_FAILURE() << "unanswered question: " << describe(request);
    for (const MessageRequest& request : misanswered)
        ADD_FAILURE() << "scripted answer is not a button of: " << describe(request);
    EXPECT_EQ(unusedAnswers(), 0u) << "scripted answers left unused";
}

void ScriptedMessageService::clear()
{
    shown.clear();
    unexpected.clear();
    misanswered.clear();
    m_answers.clear();
}
