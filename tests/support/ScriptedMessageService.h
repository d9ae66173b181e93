#pragma once

#include "platform/ui/MessageService.h"

#include <QList>

#include <deque>

/// Records every box and answers from a script. A box that needs an answer (more than one button)
/// with none scripted is recorded as unexpected and answered Cancel; tests check both lists at the end.
class ScriptedMessageService : public MessageService
{
public:
    int show(const MessageRequest& request) override;

    /// Queues the button code for the next box that asks a question.
    void answerNext(int code) { m_answers.push_back(code); }

    QList<MessageRequest> shown;     ///< every box, in order
    QList<MessageRequest> unexpected; ///< questions that found no scripted answer
    std::size_t unusedAnswers() const { return m_answers.size(); }
    void clear();

private:
    std::deque<int> m_answers;
};
