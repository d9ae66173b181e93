#pragma once

#include "platform/db/DbValue.h"

#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
class Query;
class DbError;
} // namespace db

/// The schema version this program expects of its question bank (the bank's PRAGMA user_version).
inline constexpr int kSchemaVersion = 2;

/// The question bank's file: database/Examine.db in the application folder.
QString DatabasePath();

/// The schema script: every table, key and index of the question bank and its user_version. The sample-bank
/// generator and the tests build their databases from this same text.
QString SchemaSql();
/// Creates the schema in an empty database. Throws db::DbError.
void CreateSchema(db::Connection& connection);
/// Returns false and sets *error (a sentence naming the file and both versions) when the opened database
/// does not have the schema version this program expects. Throws db::DbError when it cannot be read.
bool CheckSchemaVersion(db::Connection& connection, QString* error = nullptr);

/// Opens the connection unless it is connected already, and checks its schema version, upgrading a bank of an
/// earlier version (UpgradeSchema). On failure shows "資料庫連接失敗" with SQLite's message (or the version
/// sentence; DatabaseFailureText for a bank that cannot be written), flags 16, and returns false.
bool ConnectDatabase(db::Connection& connection);
/// Opens the query (its SQL and values set by the caller). On failure shows "資料處理失敗" with SQLite's
/// message, flags 16, and returns false. Errors other than database errors pass on.
bool OpenQuery(db::Query& query);
/// Shows the "資料處理失敗" box of a failed statement: SQLite's message, flags 16. For callers that run
/// their statements through named query functions rather than OpenQuery.
void ShowQueryFailure(const db::DbError& failure);

/// A piece of SQL that a statement appends to its text, with the values of the parameters it uses.
struct SqlFragment
{
    QString text;
    QList<QPair<QString, db::DbValue>> values;

    /// Binds the fragment's values to `query`; call it after the query's SQL is set.
    void bindTo(db::Query& query) const;
};

/// The condition that keeps a statement to the question types the mobile-marking answer card can mark:
/// " And (" + alias + "QUES_TYPE In (<the subject's fixed codes>) Or Exists (a CodeQuesType row of the subject
/// and type with WEB_MARK 'Y'))". `alias` names the table holding QUES_TYPE, dot included ("A.", "QuesMaster."),
/// or is empty. The subject is bound as :mobile_subj.
SqlFragment MobileMarkTypeFilter(const QString& subject, const QString& alias);
