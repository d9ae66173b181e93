/*
 * Implements the SQL functions rnd, val and int as SQLite callbacks and registers them on a
 * connection. val parses text through leadingNumber, which scans a numeric prefix into a qint64 or
 * a double; int floors numbers and texts that are numbers as a whole. A callback reports bad input
 * through sqlite3_result_error, while a failed registration throws DbError.
 */
#include "platform/db/SqlFunctions.h"

#include "platform/db/DbError.h"
#include "platform/os/AppContext.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace db::SqlFunctions {
namespace {

void rnd(sqlite3_context* context, int, sqlite3_value**)
{
    sqlite3_result_double(context, AppContext::current().random().nextDouble());
}

QString valueText(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// Numbers pass through unchanged and NULL gives 0; only texts and blobs go through leadingNumber,
// so val('12abc') is 12 and val('abc') is 0.
void val(sqlite3_context* context, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        return;
    case SQLITE_NULL:
        sqlite3_result_int(context, 0);
        return;
    default:
        break;
    }
    const QVariant number = leadingNumber(valueText(argv[0]));
    if (number.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(context, number.toLongLong());
    else
        sqlite3_result_double(context, number.toDouble());
}

// Unlike val, int(NULL) stays NULL; integers pass unchanged while reals and texts are floored, so
// int(-2.5) is -3.
void intFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    double number = 0.0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        number = sqlite3_value_double(argv[0]);
        break;
    default: {
        // A text must be a number as a whole, as the old engine required ("12" yes, "12a" no).
        bool ok = false;
        number = valueText(argv[0]).trimmed().toDouble(&ok);
        if (!ok) {
            sqlite3_result_error(context, "int(): the value is not a number", -1);
            return;
        }
    }
    }
    const double floored = std::floor(number);
    // A floor beyond about 9.2e18 either way would overflow the cast to sqlite3_int64, so it stays
    // a real.
    if (floored >= -9.2e18 && floored <= 9.2e18)
        sqlite3_result_int64(context, sqlite3_int64(floored));
    else
        sqlite3_result_double(context, floored);
}

void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

} // namespace

QVariant leadingNumber(const QString& text)
{
    // Blanks anywhere are skipped, as the old Val did ("1 2" is 12); reading stops at the first other character
    // that cannot continue the number.
    QString number;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    bool exponentDigits = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        const QChar last = number.isEmpty() ? QChar() : number.back();
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            (exponent ? exponentDigits : digits) = true;
        } else if ((c == u'+' || c == u'-') && (number.isEmpty() || last == u'e')) {
            number += c;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            number += u'e';
            exponent = true;
        } else {
            break;
        }
    }
    // Without a mantissa digit, as in "-" or "e5", the value is 0.
    if (!digits)
        return QVariant(qint64(0));
    // A marker with no exponent digits is dropped, so "5e" and "5e+" both read 5.
    if (exponent && !exponentDigits) {
        number.truncate(number.indexOf(u'e'));
        exponent = false;
    }
    // A whole number too large for qint64 fails toLongLong and falls through to a double.
    if (!point && !exponent) {
        bool ok = false;
        const qint64 whole = number.toLongLong(&ok);
        if (ok)
            return QVariant(whole);
    }
    return QVariant(number.toDouble());
}

void registerAll(sqlite3* db)
{
    // Not deterministic: SQLite calls rnd() anew for every row, so ORDER BY rnd() shuffles the rows.
    check(db, sqlite3_create_function_v2(db, "rnd", 0, SQLITE_UTF8, nullptr, rnd, nullptr, nullptr, nullptr));
    // val and int depend only on their argument, so SQLite may fold repeated calls and allow them
    // in indexes, views and triggers.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    check(db, sqlite3_create_function_v2(db, "val", 1, pure, nullptr, val, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "int", 1, pure, nullptr, intFunction, nullptr, nullptr, nullptr));
}

} // namespace db::SqlFunctions
