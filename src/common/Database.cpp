/*
 * Connects the program to the question bank in the installation folder and reports its failures.
 * ConnectDatabase opens a connection, brings its schema up to date through UpgradeSchema and
 * closes it again on any failure. OpenQuery opens a query and shows a failure instead of throwing.
 * MobileMarkTypeFilter builds a condition in which the subject is a bound value.
 */
#include "common/Database.h"

#include "common/ConnectionFailures.h"
#include "common/SchemaMigration.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QRegularExpression>

QString DatabasePath() { return AppContext::current().appDir() + QStringLiteral("/database/Examine.db"); }

QString SchemaSql()
{
    QFile file(QStringLiteral(":/common/schema.sql"));
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT(opened); // compiled into the program
    Q_UNUSED(opened);
    return QString::fromUtf8(file.readAll());
}

void CreateSchema(db::Connection& connection) { connection.executeScript(SchemaSql()); }

bool CheckSchemaVersion(db::Connection& connection, QString* error)
{
    db::Query query(connection, QStringLiteral("PRAGMA user_version"));
    query.open();
    const qint64 version = query.fieldInt64At(0);
    // The version lives in SQLite's user_version. Any other value, older or newer, is refused,
    // with both numbers put in *error.
    if (version == kSchemaVersion)
        return true;
    if (error) {
        *error = QStringLiteral("資料庫版本不符：%1 的版本為 %2，本程式需要版本 %3。")
                     .arg(connection.databasePath())
                     .arg(version)
                     .arg(kSchemaVersion);
    }
    return false;
}

bool ConnectDatabase(db::Connection& connection)
{
    // A connection already open is returned as it is, and its schema is not checked again.
    if (connection.isConnected())
        return true;
    try {
        connection.open();
        QString error;
        // A failed upgrade is thrown as a DbError, so it takes the same path as a failure to open:
        // closed, worded and shown once.
        if (!UpgradeSchema(connection, &error)) {
            connection.close();
            throw db::DbError(error);
        }
    } catch (const db::DbError& failure) {
        connection.close();
        // While the start-up runs, each failure is said once (ConnectionFailuresSaidOnce).
        const QString text = DatabaseFailureText(failure);
        if (IsConnectionFailureToSay(text))
            ShowMsgBox(QStringLiteral("資料庫連接失敗"), text, 16);
        return false;
    }
    return true;
}

bool OpenQuery(db::Query& query)
{
    try {
        query.open();
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
        return false;
    }
    return true;
}

void ShowQueryFailure(const db::DbError& failure)
{
    ShowMsgBox(QStringLiteral("資料處理失敗"), DatabaseFailureText(failure), 16);
}

void SqlFragment::bindTo(db::Query& query) const
{
    for (const auto& [name, value] : values)
        query.bind(name, value);
}

SqlFragment MobileMarkTypeFilter(const QString& subject, const QString& alias)
{
    // The alias comes from the program's own statements, never from outside.
    Q_ASSERT(QRegularExpression(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?$")).match(alias).hasMatch());
    // Subject "CH" takes the first list of fixed codes; every other subject takes the second.
    const QString fixedCodes = subject == QStringLiteral("CH")
        ? QStringLiteral("'11','55','56','57','58','59','60','91','92','93'")
        : QStringLiteral("'37','38','96'");
    SqlFragment fragment;
    // With alias "q." the text reads " And (q.QUES_TYPE In (...) Or Exists (... And QUES_TYPE =
    // q.QUES_TYPE And WEB_MARK = 'Y'))", which goes after an existing condition. The alias is
    // pasted in unquoted, while the subject is bound as :mobile_subj.
    fragment.text = QStringLiteral(" And (") + alias + QStringLiteral("QUES_TYPE In (") + fixedCodes
        + QStringLiteral(") Or Exists (Select QUES_TYPE From CodeQuesType Where SUBJ_CODE = :mobile_subj"
                         " And QUES_TYPE = ")
        + alias + QStringLiteral("QUES_TYPE And WEB_MARK = 'Y'))");
    fragment.values.append({ QStringLiteral(":mobile_subj"), db::DbValue(subject) });
    return fragment;
}
