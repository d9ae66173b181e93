#pragma once

#include <QString>

#include <stdexcept>

/// What ends an export or a report besides a failed automation call or statement: a value of the paper it
/// cannot use (a score that is no number, a grade that is no digit), no Excel to fill, a file it cannot write.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message);
    QString message() const { return m_message; }

    /// The teacher's text of any error that ends an export or a report.
    static QString textOf(const std::exception& error);

private:
    QString m_message;
};
