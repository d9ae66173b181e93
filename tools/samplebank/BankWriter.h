#pragma once

#include <QString>

struct BankPlan;

/// Writes the question bank of a plan: a new database/Examine.db under the installation folder with
/// the shared schema and every row of the plan, in one transaction.
namespace BankWriter {

/// Replaces any database file already there. Returns false and sets *error (SQLite's message) on failure.
bool write(const BankPlan& plan, const QString& databasePath, QString* error);

} // namespace BankWriter
