#pragma once

#include <QString>
#include <QStringList>

#include <variant>

namespace db {

/// One value bound to a statement parameter: NULL, integer, real, text, or a list of texts.
/// A list is bound as one JSON array text; the statement expands it with json_each, as in
/// `LESN_KEY IN (SELECT value FROM json_each(:lessons))`.
class DbValue
{
public:
    struct List
    {
        QStringList items;
    };

    DbValue() = default;
    DbValue(const QString& text)
        : m_value(text)
    {
    }
    DbValue(const char* text)
        : m_value(QString::fromUtf8(text))
    {
    }
    DbValue(int number)
        : m_value(qint64(number))
    {
    }
    DbValue(long number)
        : m_value(qint64(number))
    {
    }
    DbValue(long long number)
        : m_value(qint64(number))
    {
    }
    DbValue(double number)
        : m_value(number)
    {
    }
    DbValue(const QStringList& items)
        : m_value(List { items })
    {
    }

    static DbValue null() { return DbValue(); }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    const std::variant<std::monostate, qint64, double, QString, List>& value() const { return m_value; }

private:
    std::variant<std::monostate, qint64, double, QString, List> m_value;
};

} // namespace db
