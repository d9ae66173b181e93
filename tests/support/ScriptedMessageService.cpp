#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace {
bool asksQuestion(const MessageRequest& request)
{
    const int buttons = request.flags & 0x0F;
    return request.kind == MessageKind::MessageBox && buttons != 0;
}

std::string describe(const MessageRequest& request)
{
    return (request.caption + QStringLiteral(" / ") + request.text + QStringLiteral(" / flags %1").arg(request.flags))
        .toStdString();
}
} // namespace

int ScriptedMessageService::show(const MessageRequest& request)
{
    shown.append(request);
    if (!asksQuestion(request))
        return IdOk;
    if (m_answers.empty()) {
        unexpected.append(request);
        return IdCancel;
    }
    const int answer = m_answers.front();
    m_answers.pop_front();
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
