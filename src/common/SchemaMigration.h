#pragma once

class QString;

namespace db {
class Connection;
}

/// Brings a question bank of an earlier schema version up to the version this program expects, keeping its
/// rows. Version 1 becomes 2: the saved-work detail tables are rebuilt so that deleting a saved work's master
/// row deletes its detail rows with it (detail rows of no saved work are left behind). The whole upgrade is one
/// transaction. Returns false and sets *error when the bank has a version it cannot upgrade (nothing changed);
/// throws db::DbError when the upgrade fails (nothing changed either).
bool UpgradeSchema(db::Connection& connection, QString* error = nullptr);
