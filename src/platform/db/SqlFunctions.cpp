#include "platform/db/SqlFunctions.h"

#include "platform/db/DbError.h"
#include "platform/os/AppContext.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace db::SqlFunctions {
namespace {

struct RndState
{
    double last = 0.0;
    bool hasLast = false;
};

// A number in [0, 1) fixed by the bits of `seed` (splitmix64 finaliser).
double numberFromSeed(double seed)
{
    std::uint64_t x = 0;
    static_assert(sizeof(x) == sizeof(seed));
    std::memcpy(&x, &seed, sizeof(x));
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return double(x >> 11) * (1.0 / double(1ULL << 53));
}

void rnd(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto* state = static_cast<RndState*>(sqlite3_user_data(context));
    double value = 0.0;
    const bool hasArgument = argc == 1 && sqlite3_value_type(argv[0]) != SQLITE_NULL;
    const double argument = hasArgument ? sqlite3_value_double(argv[0]) : 1.0;
    if (argument < 0)
        value = numberFromSeed(argument);
    else if (argument == 0 && state->hasLast)
        value = state->last;
    else
        value = AppContext::current().random().nextDouble();
    state->last = value;
    state->hasLast = true;
    sqlite3_result_double(context, value);
}

QString valueText(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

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
    if (floored >= -9.2e18 && floored <= 9.2e18)
        sqlite3_result_int64(context, sqlite3_int64(floored));
    else
        sqlite3_result_double(context, floored);
}

void now(sqlite3_context* context, int, sqlite3_value**)
{
    // Local wall-clock time, as the old engine counted it: whole days since 1899-12-30 plus the fraction of the day.
    const QDateTime current = AppContext::current().now();
    const qint64 days = QDate(1899, 12, 30).daysTo(current.date());
    sqlite3_result_double(context, double(days) + current.time().msecsSinceStartOfDay() / 86'400'000.0);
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
    if (!digits)
        return QVariant(qint64(0));
    if (exponent && !exponentDigits) {
        number.truncate(number.indexOf(u'e'));
        exponent = false;
    }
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
    auto* state = new RndState;
    // rnd() is registered twice (no argument, one argument) on the same state; SQLite frees it with the
    // last registration that names the destructor.
    check(db, sqlite3_create_function_v2(db, "rnd", 0, SQLITE_UTF8, state, rnd, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "rnd", 1, SQLITE_UTF8, state, rnd, nullptr, nullptr,
                                         [](void* p) { delete static_cast<RndState*>(p); }));
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    check(db, sqlite3_create_function_v2(db, "val", 1, pure, nullptr, val, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "int", 1, pure, nullptr, intFunction, nullptr, nullptr, nullptr));
    check(db, sqlite3_create_function_v2(db, "now", 0, SQLITE_UTF8, nullptr, now, nullptr, nullptr, nullptr));
}

} // namespace db::SqlFunctions
