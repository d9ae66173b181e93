/*
 * Numbers and records saved papers in PaperMaster, and makes strengthening-practice codes.
 * recordPaper reads the highest number for a level and subject with lastPaperNumber. It derives
 * the next with nextPaperNumber and inserts it with insertPaper, all inside one transaction.
 * RunPapers keeps each number the run recorded and whether a document was made of it. At the end,
 * removeUnmade deletes the rows of papers that left neither a made document nor a file. codeChar
 * and practiceCode build the short practice code from the time.
 */
#include "paper/PaperRecord.h"

#include "common/Database.h"
#include "common/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QDir>

#include <algorithm>

namespace PaperRecord {

namespace {
constexpr int kSerialLength = 6;
}

BoundStatement lastPaperNumber(const QString& prefix)
{
    BoundStatement s;
    // The fixed length and all-digit tail make a descending text sort equal a numeric one. The
    // prefix test ignores case.
    s.sql = QStringLiteral("Select pper_no From PaperMaster"
                           " Where substr(pper_no, 1, length(:prefix)) = :prefix Collate NoCase"
                           " And length(pper_no) = length(:prefix) + 6"
                           " And substr(pper_no, length(:prefix) + 1) Glob '[0-9][0-9][0-9][0-9][0-9][0-9]'"
                           " Order By pper_no Desc Limit 1");
    s.bind(QStringLiteral(":prefix"), prefix);
    s.fields = { QStringLiteral("pper_no") };
    return s;
}

QString nextPaperNumber(const QString& prefix, const QString& lastNumber)
{
    // With prefix "7A" and last "7A000123", mid takes "000123", giving "7A000124". An empty last
    // number counts as serial 0, so the first number ends in "000001".
    const int serial = lastNumber.isEmpty() ? 0 : lastNumber.mid(prefix.size(), kSerialLength).toInt();
    return prefix + ZeroPad(serial + 1, kSerialLength);
}

RangeNames rangeNames(const RangeModel::Tree& subjects, const RangeModel::Tree& sources)
{
    RangeNames names;
    for (const RangeModel::Node& node : subjects) {
        if (!node.checked)
            continue;
        // A level-0 node sets the book names to its caption, replacing whatever names came before
        // it in the tree.
        if (node.level == 0) {
            names.bookNames = node.caption;
            continue;
        }
        if (sources.empty())
            names.classTerms += QStringLiteral(",(") + node.data + QLatin1Char(')');
        for (const RangeModel::Node& source : sources) {
            if (!source.checked)
                continue;
            QString key = node.data;
            // The key's third character is replaced by the source's data. For example, key "01A23"
            // with source "B" gives "01B23".
            if (source.data != u"#")
                key = key.left(2) + source.data + key.mid(3);
            names.classTerms += QStringLiteral(",(") + key + QLatin1Char(')');
        }
        // The check searches for ",name" as a substring so that each book name is added once.
        if (!names.bookNames.contains(QLatin1Char(',') + node.caption))
            names.bookNames += QLatin1Char(',') + node.caption;
    }
    return names;
}

BoundStatement insertPaper(const QString& number, const Paper& paper)
{
    BoundStatement s;
    s.sql = QStringLiteral("Insert Into PaperMaster (pper_no, pper_name, pper_date, subj_code, scho_grd, CLASS_TERM_ST,"
                           " CLASS_TERM_END, ENTRY_DATE, ENTRY_TIME) Values (:no, :name, :date, :subj, :grd, :terms,"
                           " :books, :date, :time)");
    const QString date = paper.time.toString(QStringLiteral("yyyyMMdd"));
    s.bind(QStringLiteral(":no"), number);
    s.bind(QStringLiteral(":name"), paper.name);
    s.bind(QStringLiteral(":date"), date);
    s.bind(QStringLiteral(":subj"), paper.subjCode);
    s.bind(QStringLiteral(":grd"), paper.schoGrd);
    s.bind(QStringLiteral(":terms"), paper.range.classTerms);
    s.bind(QStringLiteral(":books"), paper.range.bookNames);
    s.bind(QStringLiteral(":time"), paper.time.toString(QStringLiteral("hhmmss")));
    return s;
}

std::optional<QString> recordPaper(db::Connection& connection, const Paper& paper)
{
    // Each statement gets its own query, bound from the statement's stored values.
    const auto run = [&connection](const BoundStatement& statement) {
        auto query = std::make_unique<db::Query>(connection);
        query->setSql(statement.sql);
        for (const auto& [name, value] : statement.values)
            query->bind(name, value);
        return query;
    };
    try {
        db::Transaction transaction(connection);
        const QString prefix = paper.schoGrd + paper.subjCode;
        const auto last = run(lastPaperNumber(prefix));
        last->open();
        const QString number = nextPaperNumber(prefix, last->eof() ? QString() : last->fieldStringAt(0));
        // The read is closed before the insert runs on the same connection.
        last->close();
        run(insertPaper(number, paper))->execSql();
        // A throw before this line skips the commit, so neither the number nor the row is
        // committed.
        transaction.commit();
        return number;
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
        return std::nullopt;
    }
}

BoundStatement deletePaper(const QString& number)
{
    BoundStatement s;
    s.sql = QStringLiteral("Delete From PaperMaster Where pper_no = :no");
    s.bind(QStringLiteral(":no"), number);
    return s;
}

void RunPapers::documentMade()
{
    // Does nothing until a paper is recorded.
    if (!m_papers.empty())
        m_papers.back().made = true;
}

void RunPapers::removeUnmade(db::Connection& connection, const QString& folder) const
{
    // The folder is listed once, and each paper's number is matched against the start of every
    // file name.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const Paper& paper : m_papers) {
        // A document saved incomplete is still the teacher's: its paper keeps its row.
        const bool hasFile = std::any_of(
            files.begin(), files.end(), [&](const QString& file) { return file.startsWith(paper.number); });
        if (paper.made || hasFile)
            continue;
        // Each deletion catches its own error, so one failure is shown and the loop goes on to the
        // next paper.
        try {
            const BoundStatement statement = deletePaper(paper.number);
            db::Query query(connection, statement.sql);
            for (const auto& [name, value] : statement.values)
                query.bind(name, value);
            query.execSql();
        } catch (const db::DbError& failure) {
            ShowQueryFailure(failure);
        }
    }
}

QString codeChar(int n)
{
    // Any number outside 0 to 35 gives an empty string.
    if (n >= 0 && n <= 9)
        return QString::number(n);
    if (n >= 10 && n <= 35)
        return QString(QChar(u'A' + (n - 10)));
    return {};
}

QString practiceCode(const QString& subjCode, const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    const int yy = date.year() % 100;
    // The month stays within 1 to 24, the day 1 to 31 and the hour 0 to 23, so each fits one
    // character. Minute * 60 + second is at most 3599, which is E0F in hex, so it never needs more
    // than three digits. For example, MA at 2023-12-31 23:59:59: odd year, so 12 + 12 = 24 gives
    // "O"; 31 gives "V"; 23 gives "N"; 3599 gives "E0F"; the code is "MAOVNE0F".
    return subjCode + codeChar((yy % 2) * 12 + date.month()) + codeChar(date.day()) + codeChar(clock.hour())
        + QStringLiteral("%1").arg(clock.minute() * 60 + clock.second(), 3, 16, QLatin1Char('0')).toUpper();
}

} // namespace PaperRecord
