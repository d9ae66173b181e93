/*
 * Finds or writes the question banks the benchmarks run on, and reads lesson and class-term lists
 * out of an open bank. Writing starts in plan, which loads the sample content and shapes it into a
 * BankPlan for a profile. installation hands that plan to SampleInstallation, and writeLargeBank
 * hands it to BankWriter under a Stopwatch. wholeSubject and classTermList both run their SQL
 * through quotedList, binding the same grade and subject.
 */
#include "support/BenchBanks.h"

#include "support/Stopwatch.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include "BankPlan.h"
#include "BankWriter.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Loads the sample content with an empty argument and makes the profile's plan from it; when
// loading fails, no profile is asked for and error keeps what loading said.
std::optional<BankPlan> plan(const QString& profile, int questions, QString* error)
{
    const auto sources = SampleContent::load({}, error);
    return sources ? BankProfiles::make(profile, *sources, questions, error) : std::nullopt;
}

QString quotedList(db::Connection& bank, const QString& sql, const QString& grade, const QString& subject)
{
    // The SQL must name :grd and :subj, and only the first column of each row is used. Rows 11 and
    // 12 give '11','12'; no rows give an empty string.
    db::Query query(bank, sql);
    query.bind(QStringLiteral(":grd"), grade);
    query.bind(QStringLiteral(":subj"), subject);
    query.open();
    QStringList items;
    for (; !query.eof(); query.next())
        items << QLatin1Char('\'') + query.fieldStringAt(0) + QLatin1Char('\'');
    return items.join(QLatin1Char(','));
}

} // namespace

namespace BenchBanks {

bool holdsBank(const QString& root, QString* error)
{
    // The bank is looked for only at this fixed place below root; a folder or nothing at that path
    // both count as no bank.
    const QString database = QDir(root).filePath(QStringLiteral("database/Examine.db"));
    if (QFileInfo(database).isFile())
        return true;
    *error = QStringLiteral("no question bank in %1 (%2 is not a file)").arg(root, database);
    return false;
}

std::optional<QString> installation(
    const QString& given, const QString& profile, int questions, const QString& folder, QString* error)
{
    // A given folder is used as it is and never written into; only an empty given leads to
    // generating into folder.
    if (!given.isEmpty())
        return holdsBank(given, error) ? std::optional<QString>(given) : std::nullopt;
    const auto made = plan(profile, questions, error);
    if (!made || !SampleInstallation::generate(*made, folder, error))
        return std::nullopt;
    return folder;
}

std::optional<LargeBank> writeLargeBank(int questions, const QString& root, QString* error)
{
    const auto made = plan(QStringLiteral("large"), questions, error);
    if (!made)
        return std::nullopt;
    // The database folder is made before the writer gets a path inside it.
    QDir(root).mkpath(QStringLiteral("database"));
    // The stopwatch starts after planning, so writeMs covers only the writing of the database
    // file.
    const Stopwatch writing;
    if (!BankWriter::write(*made, root + QStringLiteral("/database/Examine.db"), error))
        return std::nullopt;
    // The question count comes from the plan, not from the questions argument.
    return LargeBank { made->questionCount(), writing.wallMs() };
}

RangeBlock wholeSubject(db::Connection& bank, const QString& grade, const QString& subject)
{
    RangeBlock range;
    range.ComposeMode = QStringLiteral("2");
    range.SchoGrd = grade;
    range.SubjCode = subject;
    // A lesson is class term and lesson number run together, so term A with lesson 5 gives 'A5',
    // quoted and comma-joined like the other lessons.
    range.LessonList = quotedList(bank,
        QStringLiteral("SELECT DISTINCT CLASS_TERM || LESN_NUM FROM CodeChapter"
                       " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj ORDER BY 1"),
        grade, subject);
    return range;
}

QString classTermList(db::Connection& bank, const QString& grade, const QString& subject)
{
    // The class terms come from CodeBookNum, not CodeChapter, each once and sorted.
    return quotedList(bank,
        QStringLiteral("SELECT DISTINCT CLASS_TERM FROM CodeBookNum WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"
                       " ORDER BY 1"),
        grade, subject);
}

} // namespace BenchBanks
