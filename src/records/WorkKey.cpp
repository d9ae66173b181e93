#include "records/WorkKey.h"

#include "common/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/os/RandomSource.h"
#include "records/RecordStatements.h"

#include <QDateTime>

QString FormatWorkKey(const QDateTime& when, int first, int second, int third)
{
    QString key = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int number : { first, second, third })
        key += QLatin1Char('-') + ZeroPad(number, 3);
    return key;
}

QString NewWorkKey(db::Connection& connection, const QDateTime& when, RandomSource& random)
{
    // A million keys a second: a handful of draws always finds a free one; the bound only keeps a broken
    // random source from looping for ever.
    constexpr int kAttempts = 1000;
    db::Query insert(connection, RecordSql::insertMaster());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int first = random.nextInt(1, 100);
        const int second = random.nextInt(1, 100);
        const int third = random.nextInt(1, 100);
        const QString key = FormatWorkKey(when, first, second, third);
        insert.bind(QStringLiteral(":key"), key);
        if (insert.execSql() == 1)
            return key;
    }
    throw db::DbError(QStringLiteral("無法產生命題紀錄的代碼。"));
}
