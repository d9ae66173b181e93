#pragma once

#include "records/WorkSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class RandomSource;

namespace db {
class Connection;
}

/// Writing, listing and deleting saved works in the record tables; no widgets.
namespace WorkStore {

/// Writes the detail rows and completes the master row of the saved work `key` (made by NewWorkKey) from
/// `snapshot`; `when` gives the save date and time. Throws db::DbError at the first statement that fails.
void SaveWork(db::Connection& connection, const WorkSnapshot& snapshot, const QString& key, const QDateTime& when);

/// One save, all or nothing: the key and every row in one transaction, rolled back when any statement fails.
/// Returns the new key. Throws db::DbError.
QString SaveComposition(
    db::Connection& connection, const WorkSnapshot& snapshot, const QDateTime& when, RandomSource& random);

/// Deletes every row of the saved work from every record table, master row last, in one transaction.
/// Throws db::DbError (nothing is deleted then).
void DeleteWork(db::Connection& connection, const QString& key);

/// One saved work as the records window lists it.
struct WorkListing
{
    QString key;
    QString saveDate; ///< yyyymmdd
    QString method;
    QString lastStep;
    QString selectedCount;
    QString description;
};
/// Every saved work, in key order (oldest first). Throws db::DbError.
std::vector<WorkListing> ListWorks(db::Connection& connection);

} // namespace WorkStore
