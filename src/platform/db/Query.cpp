/*
 * Runs one SQL statement per call on a connection. bind() and addBind() collect values; open() or
 * execSql() drops any earlier result and hands them to run(), which prepares the statement, binds
 * every parameter, steps to the end and finalizes it. open() keeps the rows as typed cells in
 * memory with a case-insensitive column index, while execSql() keeps no rows and reports
 * changes(). The field readers then convert a cell of the current row, found by column name or
 * position, and throw DbError for a missing row or column or for a text that is no number.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>

namespace db {
namespace {

// Finalizes the prepared statement when its unique_ptr goes, so each throw in run() after
// preparing still releases it.
struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Puts a bound name in the form sqlite3_bind_parameter_name reports: "grd" becomes ":grd", while
// ":grd", "@grd" and "$grd" stay as they are.
QString parameterKey(const QString& name)
{
    if (name.startsWith(u':') || name.startsWith(u'@') || name.startsWith(u'$'))
        return name;
    return u':' + name;
}

// Binds by the variant's kind; a text or a list is bound as UTF-8 that SQLite copies
// (SQLITE_TRANSIENT), so the local buffer may go right after. The list {"A","B"} is bound as the
// text ["A","B"].
void bindOne(sqlite3* db, sqlite3_stmt* statement, int index, const DbValue& value)
{
    int rc = SQLITE_OK;
    const auto& v = value.value();
    if (std::holds_alternative<std::monostate>(v)) {
        rc = sqlite3_bind_null(statement, index);
    } else if (const auto* number = std::get_if<qint64>(&v)) {
        rc = sqlite3_bind_int64(statement, index, *number);
    } else if (const auto* real = std::get_if<double>(&v)) {
        rc = sqlite3_bind_double(statement, index, *real);
    } else {
        QByteArray text;
        if (const auto* string = std::get_if<QString>(&v))
            text = string->toUtf8();
        else
            text = QJsonDocument(QJsonArray::fromStringList(std::get<DbValue::List>(v).items))
                       .toJson(QJsonDocument::Compact);
        rc = sqlite3_bind_text64(
            statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

// Accepts only spaces, tabs, line breaks and semicolons after the first statement, so "SELECT
// 1;\n" passes and "SELECT 1; SELECT 2" does not.
bool onlyBlanks(const char* tail)
{
    for (; *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';')
            return false;
    }
    return true;
}

} // namespace

Query::Query(Connection& connection)
    : m_connection(&connection)
{
}

Query::Query(Connection& connection, const QString& sql)
    : m_connection(&connection)
    , m_sql(sql)
{
}

Query::~Query() = default;

void Query::setSql(const QString& sql)
{
    close();
    clearBindings();
    m_sql = sql;
}

Query& Query::bind(const QString& name, const DbValue& value)
{
    // A second bind of the same name replaces the first value, since the hash keeps one value per
    // key.
    m_named.insert(parameterKey(name), value);
    return *this;
}

Query& Query::addBind(const DbValue& value)
{
    // Values are taken in push order, one for each "?" as run() meets them from index 1 upward.
    m_positional.push_back(value);
    return *this;
}

void Query::clearBindings()
{
    m_named.clear();
    m_positional.clear();
}

// Closing first means a failed run leaves no earlier rows readable, and m_active turns true only
// when run() returns.
void Query::open()
{
    close();
    run(true);
    m_active = true;
}

void Query::close()
{
    m_active = false;
    m_columns.clear();
    m_columnIndex.clear();
    m_rows.clear();
    m_row = 0;
}

// changes() counts the rows of the last INSERT, UPDATE or DELETE on the connection, so a statement
// that is no write returns the count of an earlier write.
int Query::execSql()
{
    close();
    run(false);
    return m_connection->changes();
}

void Query::run(bool keepRows)
{
    // Opening here lets a query run again after its connection was closed.
    m_connection->open();
    sqlite3* db = m_connection->handle();
    const QByteArray sql = m_sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // tail points into sql just past the first statement; sql lives until run() returns, so
    // onlyBlanks may read it.
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, &tail);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    // A text holding only blanks or comments prepares with SQLITE_OK and no statement.
    if (!statement)
        throw DbError(QStringLiteral("沒有 SQL 敘述"));
    // One statement per query: a second one would otherwise be ignored without a word.
    if (tail && !onlyBlanks(tail))
        throw DbError(QStringLiteral("一個查詢只能有一個 SQL 敘述: ") + m_sql);

    // Parameters are numbered from 1, and a name written twice in the statement has one index, so
    // its value is bound once. A bare "?" has no name and "?2" has a name starting with '?'; both
    // take the next positional value.
    const int parameters = sqlite3_bind_parameter_count(raw);
    std::size_t nextPositional = 0;
    QSet<QString> usedNames;
    for (int index = 1; index <= parameters; ++index) {
        const char* name = sqlite3_bind_parameter_name(raw, index);
        if (!name || name[0] == '?') {
            if (nextPositional >= m_positional.size())
                throw DbError(QStringLiteral("參數未指定值: ?%1").arg(index));
            bindOne(db, raw, index, m_positional[nextPositional++]);
            continue;
        }
        const QString key = QString::fromUtf8(name);
        const auto found = m_named.constFind(key);
        if (found == m_named.constEnd())
            throw DbError(QStringLiteral("參數未指定值: ") + key);
        bindOne(db, raw, index, found.value());
        usedNames.insert(key);
    }
    // Leftover positional values or named values the statement never uses also throw, before any
    // row is stepped.
    if (nextPositional < m_positional.size())
        throw DbError(QStringLiteral("參數值多於敘述中的 ? 參數: ") + m_sql);
    for (auto it = m_named.constBegin(); it != m_named.constEnd(); ++it) {
        if (!usedNames.contains(it.key()))
            throw DbError(QStringLiteral("敘述中沒有參數: ") + it.key());
    }

    const int columns = sqlite3_column_count(raw);
    if (keepRows) {
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(raw, c));
            m_columns << name;
            // An existing entry keeps its index, so for "SELECT a, A" the lower-case key "a" maps
            // to column 0.
            m_columnIndex.insert(name.toLower(), int(m_columnIndex.value(name.toLower(), c)));
        }
    }
    // A write is stepped to SQLITE_DONE as well, since the statement takes effect only as it is
    // stepped; its rows are just not kept.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!keepRows)
            continue;
        std::vector<Cell> row;
        row.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            // Each cell keeps the storage class of that value, so one column may hold different
            // kinds from row to row; a blob falls to the text case.
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_NULL:
                row.emplace_back(std::monostate());
                break;
            case SQLITE_INTEGER:
                row.emplace_back(qint64(sqlite3_column_int64(raw, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(raw, c));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                // The byte count is read after sqlite3_column_text, so it counts the UTF-8 form
                // and keeps embedded NUL characters.
                row.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(raw, c)));
            }
            }
        }
        m_rows.push_back(std::move(row));
    }
    // The error is built before close(), which drops the rows read so far so no half result is
    // left readable.
    if (rc != SQLITE_DONE) {
        const DbError error(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
        close();
        throw error;
    }
}

// At eof nothing moves, so calling next() past the last row is harmless.
void Query::next()
{
    if (!eof())
        ++m_row;
}

bool Query::hasField(const QString& name) const { return m_columnIndex.contains(name.toLower()); }

const Query::Cell& Query::cell(const QString& name) const
{
    const auto found = m_columnIndex.constFind(name.toLower());
    if (found == m_columnIndex.constEnd())
        throw DbError(QStringLiteral("找不到欄位: ") + name);
    return cellAt(found.value());
}

// The row is checked before the column, so on an empty result every reader throws that there is no
// current row, whatever column it names.
const Query::Cell& Query::cellAt(int index) const
{
    if (eof())
        throw DbError(QStringLiteral("沒有目前的資料列"));
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("欄位位置超出範圍: %1").arg(index));
    return m_rows[m_row][std::size_t(index)];
}

// Whole reals below 1e15 drop the decimal part: 30.0 reads "30", 2.5 reads "2.5" and 1e20 reads
// "1e+20".
QString Query::cellText(const Cell& cell)
{
    if (std::holds_alternative<std::monostate>(cell))
        return QString();
    if (const auto* number = std::get_if<qint64>(&cell))
        return QString::number(*number);
    if (const auto* real = std::get_if<double>(&cell)) {
        if (std::isfinite(*real) && *real == std::trunc(*real) && std::fabs(*real) < 1e15)
            return QString::number(qint64(*real));
        return QString::number(*real, 'g', 15);
    }
    return std::get<QString>(cell);
}

qint64 Query::cellInt(const Cell& cell, const QString& column)
{
    if (std::holds_alternative<std::monostate>(cell))
        return 0;
    if (const auto* number = std::get_if<qint64>(&cell))
        return *number;
    const double real = cellDouble(cell, column);
    if (!(std::fabs(real) < 9.2e18))
        throw DbError(QStringLiteral("欄位 %1 的值超出整數範圍").arg(column));
    return std::llround(real);
}

// Text is trimmed before parsing, so " 12.5 " reads 12.5, a text of only blanks reads 0 and "12a"
// throws.
double Query::cellDouble(const Cell& cell, const QString& column)
{
    if (std::holds_alternative<std::monostate>(cell))
        return 0.0;
    if (const auto* number = std::get_if<qint64>(&cell))
        return double(*number);
    if (const auto* real = std::get_if<double>(&cell))
        return *real;
    const QString text = std::get<QString>(cell).trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("欄位 %1 的值不是數字: %2").arg(column, text));
    return value;
}

QString Query::fieldString(const QString& name) const { return cellText(cell(name)); }

// The value is read as qint64 and then range-checked, so 3000000000 throws instead of wrapping
// around.
int Query::fieldInt(const QString& name) const
{
    const qint64 value = cellInt(cell(name), name);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("欄位 %1 的值超出整數範圍").arg(name));
    return int(value);
}

qint64 Query::fieldInt64(const QString& name) const { return cellInt(cell(name), name); }

double Query::fieldDouble(const QString& name) const { return cellDouble(cell(name), name); }

bool Query::fieldIsNull(const QString& name) const { return std::holds_alternative<std::monostate>(cell(name)); }

QString Query::fieldStringAt(int index) const { return cellText(cellAt(index)); }

// The column's name goes along so a conversion error can name the column.
qint64 Query::fieldInt64At(int index) const { return cellInt(cellAt(index), fieldName(index)); }

double Query::fieldDoubleAt(int index) const { return cellDouble(cellAt(index), fieldName(index)); }

} // namespace db
