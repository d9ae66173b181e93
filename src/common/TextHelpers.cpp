#include "common/TextHelpers.h"

QString QuoteSql(const QString& text)
{
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString HashToZero(const QString& text)
{
    QString zeroed = text;
    return zeroed.replace(QLatin1Char('#'), QLatin1Char('0'));
}

QString GetCsvField(const QString& list, int n)
{
    QString rest = list;
    QString field;
    for (int pass = 0; pass < n; ++pass) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0) {
            field = rest;
            rest.clear();
        } else {
            field = rest.left(comma);
            rest = rest.mid(comma + 1);
        }
    }
    return n < 1 ? QString() : field;
}

QString ZeroPad(int value, int width)
{
    const QString digits = QString::number(value);
    if (digits.size() >= width)
        return digits;
    return (QString(19, QLatin1Char('0')) + digits).right(width);
}
