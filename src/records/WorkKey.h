#pragma once

#include <QString>

class QDateTime;
class RandomSource;

namespace db {
class Connection;
}

/// The key of a saved work: the save's local date and time as "yyyyMMdd-HHmmss", then three times a dash and a
/// number from 1 to 100 written with three digits (27 characters, for example 20240305-142501-047-100-003).
QString FormatWorkKey(const QDateTime& when, int first, int second, int third);

/// Makes a new key of `when` with numbers from `random` and inserts the saved work's master row holding only that
/// key. A key that already names a saved work (a second save in the same second) is drawn again, so every save
/// gets a key of its own. Throws db::DbError; the caller runs it inside the save's transaction.
QString NewWorkKey(db::Connection& connection, const QDateTime& when, RandomSource& random);
