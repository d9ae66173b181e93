#pragma once

#include <QByteArray>

/// Sets an environment variable for the life of the object (a null value unsets it), then gives it back
/// the value it had.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        set(value, !value.isNull());
    }
    ~ScopedEnvironment() { set(m_saved, m_wasSet); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const QByteArray& value, bool present)
    {
        if (present)
            qputenv(m_name, value);
        else
            qunsetenv(m_name);
    }

    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};
