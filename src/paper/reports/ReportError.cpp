/*
 * Keeps the teacher's message as a QString beside the runtime_error text, and turns any exception
 * that ends a report into one text.
 */
#include "paper/reports/ReportError.h"

#include "platform/db/DbError.h"
#include "platform/excel/ExcelError.h"
#include "platform/word/WordError.h"

ReportError::ReportError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// The four typed errors give their own message; any other exception falls back to what(), read as
// UTF-8.
QString ReportError::textOf(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const ReportError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const ExcelError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const WordError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const db::DbError*>(&error))
        return e->message();
    return QString::fromUtf8(error.what());
}
