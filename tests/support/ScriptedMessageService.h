#pragma once

#include "platform/ui/MessageService.h"

#include <QList>

#include <deque>

/// Records every box and answers from a script. A box that needs an answer (more than one button)
/// with none scripted is recorded as unexpected and answered Cancel; a scripted answer that is not one of
/// the box's buttons is recorded too. verify() fails the running test on either, and on answers left unused.
/// While a box is "up", a modal window of its own holds the keyboard focus, as a real box does; afterwards
/// the window that was active gets it back.
class ScriptedMessageService : public MessageService
{
public:
    int show(const MessageRequest& request) override;

    /// Queues the button code for the next box that asks a question.
    void answerNext(int code) { m_answers.push_back(code); }

    QList<MessageRequest> shown;      ///< every box, in order
    QList<MessageRequest> unexpected; ///< questions that found no scripted answer
    QList<MessageRequest> misanswered; ///< questions whose scripted answer is not one of their buttons
    std::size_t unusedAnswers() const { return m_answers.size(); }
    /// Adds a test failure for each unexpected or misanswered question and for unused answers.
    void verify() const;
    void clear();

private:
    std::deque<int> m_answers;
};
