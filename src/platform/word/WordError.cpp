/*
 * Builds WordError values; badValue puts the member name and the offending number into the
 * message.
 */
#include "platform/word/WordError.h"

WordError::WordError(Reason reason, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_reason(reason)
    , m_message(message)
{
}

WordError WordError::badValue(const char* member, double value)
{
    return WordError(
        Reason::BadValue, QStringLiteral("數值超出範圍: %1 = %2").arg(QString::fromLatin1(member)).arg(value));
}
