/*
 * Words the bank's failures and keeps one static record of the connection failures said while a
 * ConnectionFailuresSaidOnce lives. While that record is on, IsConnectionFailureToSay lets each
 * text through only the first time.
 */
#include "common/ConnectionFailures.h"

#include "common/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadOnlyRefusal.h"
#include "platform/os/AppContext.h"

#include <QStringList>

namespace {

/// The connection failures said while a ConnectionFailuresSaidOnce lives.
struct SaidFailures
{
    bool once = false;
    QStringList texts;
};

SaidFailures& saidFailures()
{
    static SaidFailures said;
    return said;
}

} // namespace

QString DatabaseFailureText(const db::DbError& failure)
{
    return db::isReadOnlyRefusal(failure) ? UnwritableInstallationText() : failure.message();
}

QString UnwritableInstallationText()
{
    return QStringLiteral("無法寫入安裝資料夾：%1\n題庫 %2 無法寫入。本程式必須能寫入安裝資料夾及其中的檔案，"
                          "請將安裝資料夾設為目前的使用者可以寫入，再開啟本程式。")
        .arg(AppContext::current().appDir(), DatabasePath());
}

// Constructing starts a fresh record with nothing said. Destroying resets it to the default, where
// once is false and every failure is shown again.
ConnectionFailuresSaidOnce::ConnectionFailuresSaidOnce() { saidFailures() = { true, {} }; }

ConnectionFailuresSaidOnce::~ConnectionFailuresSaidOnce() { saidFailures() = {}; }

bool IsConnectionFailureToSay(const QString& text)
{
    SaidFailures& said = saidFailures();
    if (!said.once)
        return true;
    if (said.texts.contains(text))
        return false;
    said.texts << text;
    return true;
}
