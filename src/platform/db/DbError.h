#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace db {

/// A failed database operation, carrying SQLite's own message (or ours, for a misuse such as an unknown field).
class DbError : public std::exception
{
public:
    explicit DbError(const QString& message, int code = 1);

    QString message() const { return m_message; }
    /// The SQLite result code (extended when SQLite gives one).
    int code() const { return m_code; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_code;
};

} // namespace db
