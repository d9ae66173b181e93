#include "support/ScriptedMessageService.h"

namespace {
bool asksQuestion(const MessageRequest& request)
{
    const int buttons = request.flags & 0x0F;
    return request.kind == MessageKind::MessageBox && buttons != 0;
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
    return answer;
}

void ScriptedMessageService::clear()
{
    shown.clear();
    unexpected.clear();
    m_answers.clear();
}
