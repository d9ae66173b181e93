#pragma once

#include "platform/db/DbValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace db {
class Connection;
}

/// One statement with its bound values; a list value is one parameter used as a set through json_each.
struct BoundStatement
{
    QString sql;
    QList<std::pair<QString, db::DbValue>> values;
    QStringList fields; ///< the columns a reader takes, in order

    void bind(const QString& name, const db::DbValue& value) { values.append({ name, value }); }
};

/// Runs a statement and returns its rows, each with the statement's fields in order (NULL read as ""), or
/// nothing when the statement failed; the failure has then been reported to the teacher.
using StatementRunner = std::function<std::optional<QList<QStringList>>(const BoundStatement&)>;

/// Runs statements on `connection` through OpenQuery, which reports a failure as "資料處理失敗".
StatementRunner QueryRunner(db::Connection& connection);
