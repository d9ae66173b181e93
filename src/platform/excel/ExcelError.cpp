/*
 * Stores the reason and keeps the message text as what().
 */
#include "platform/excel/ExcelError.h"

ExcelError::ExcelError(Reason reason, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_reason(reason)
    , m_message(message)
{
}
