#include "platform/word/WordError.h"

WordError::WordError(Reason reason, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_reason(reason)
    , m_message(message)
{
}
