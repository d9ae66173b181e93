#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

namespace db::SqlFunctions {

/// Registers on `db` the functions the statements use beyond SQLite's own:
/// - rnd(): a random number in [0, 1) drawn per row from AppContext's random source (a test seeds it);
/// - val(x): the leading number of a text (blanks ignored), 0 when there is none;
/// - int(x): the largest integer not above a number or numeric text;
/// Throws DbError when SQLite refuses a registration.
void registerAll(sqlite3* db);

/// The value of val(): a qint64 when the leading number is whole and fits, else a double; 0 when none.
QVariant leadingNumber(const QString& text);

} // namespace db::SqlFunctions
