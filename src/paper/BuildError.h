#pragma once

#include <QString>

#include <stdexcept>

/// A paper that cannot go on: a cell or a bank value that is not the number the step needs. Like an error of
/// Word or of the database it ends the builder's guarded steps. what() is the UTF-8 of message().
class BuildError : public std::runtime_error
{
public:
    explicit BuildError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
