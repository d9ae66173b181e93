/*
 * Becomes the current message service on construction and clears it on destruction; show answers
 * each request and records the texts that were not expected.
 */
#include "support/QuietMessages.h"

#include <utility>

QuietMessages::QuietMessages(QStringList expected)
    : m_expected(std::move(expected))
{
    MessageService::setCurrent(this);
}

QuietMessages::~QuietMessages() { MessageService::setCurrent(nullptr); }

int QuietMessages::show(const MessageRequest& request)
{
    if (request.flags == 68)
        return IdNo;
    if (!m_expected.contains(request.text) && !m_unexpected.contains(request.text))
        m_unexpected << request.text;
    return IdOk;
}
