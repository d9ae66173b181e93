// samplebank: lays out the bundled sample installation, or checks one.
//
//   samplebank --profile sample --out DIR        the installation of a profile in DIR
//   samplebank --profile sample --out DIR --keep-existing   the same, unless DIR already has a usable database
//   samplebank --profile large --questions N --out DIR
//   samplebank --check DIR                       exit status 1 and one line per problem when DIR is broken

#include "BankPlan.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

// qPrintable converts through the local 8-bit encoding, so the Chinese folder name in the notice
// prints only as far as the console's locale allows.
void print(FILE* stream, const QString& line) { std::fputs(qPrintable(line + QLatin1Char('\n')), stream); }

qint64 folderSize(const QString& root)
{
    qint64 total = 0;
    // Counts the files of every subfolder, hidden ones included; folders themselves add nothing.
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        total += QFileInfo(it.next()).size();
    return total;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds or checks the bundled sample installation of Quellon."));
    parser.addHelpOption();
    const QCommandLineOption profileOption(QStringLiteral("profile"),
        QStringLiteral("Profile to build: ") + BankProfiles::names().join(QStringLiteral(", ")), QStringLiteral("name"),
        QStringLiteral("sample"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Installation folder to write."), QStringLiteral("dir"));
    const QCommandLineOption questionsOption(QStringLiteral("questions"),
        QStringLiteral("Number of questions of the large profile."), QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption checkOption(
        QStringLiteral("check"), QStringLiteral("Check the installation in dir."), QStringLiteral("dir"));
    const QCommandLineOption keepOption(QStringLiteral("keep-existing"),
        QStringLiteral("Leave an installation that already has its database untouched."));
    parser.addOptions({ profileOption, outOption, questionsOption, checkOption, keepOption });
    parser.process(app);

    // --check takes precedence over every other option, and with it nothing is written. Exit
    // status 1 means problems were found and listed on stderr; 0 means none were.
    if (parser.isSet(checkOption)) {
        const QStringList problems = SampleInstallation::check(parser.value(checkOption));
        for (const QString& problem : problems)
            print(stderr, problem);
        if (!problems.isEmpty())
            return 1;
        print(stdout, QStringLiteral("OK: ") + parser.value(checkOption));
        return 0;
    }
    // Exit status 2 marks a usage error, and 1 marks a failure while loading, building or
    // checking.
    if (!parser.isSet(outOption)) {
        print(stderr, QStringLiteral("samplebank: --out DIR or --check DIR is required"));
        return 2;
    }
    // The teacher's saved work and paper records live in the database: never lay a sample over them unasked.
    const QString out = parser.value(outOption);
    if (parser.isSet(keepOption)) {
        QString reason;
        // A usable installation ends the run with status 0 before any content is loaded or
        // anything is written.
        if (SampleInstallation::keepsExisting(out, &reason)) {
            print(stdout, QStringLiteral("samplebank: %1 already holds an installation; left as it is").arg(out));
            return 0;
        }
        // The reason is printed only when a database file is actually there. For an empty or new
        // folder, the layout goes ahead without a message.
        if (QFileInfo::exists(out + QStringLiteral("/database/Examine.db")))
            print(stdout, QStringLiteral("samplebank: the installation in %1 is not usable (%2); laid out anew").arg(out, reason));
    }
    bool countOk = false;
    // This is checked for every profile, not just large. The default 100000 passes, but a bad
    // value given with the sample profile still stops the run.
    const int largeCount = parser.value(questionsOption).toInt(&countOk);
    if (!countOk || largeCount < 1) {
        print(stderr, QStringLiteral("samplebank: --questions needs a positive number"));
        return 2;
    }

    QString error;
    const auto content = SampleContent::load({}, &error);
    if (!content) {
        print(stderr, QStringLiteral("samplebank: ") + error);
        return 1;
    }
    // A profile that cannot be made ends with status 2, unlike a content load failure, which ends
    // with 1.
    const auto plan = BankProfiles::make(parser.value(profileOption), *content, largeCount, &error);
    if (!plan) {
        print(stderr, QStringLiteral("samplebank: ") + error);
        return 2;
    }
    QElapsedTimer timer;
    // The timer starts after the content and plan are ready, so the reported seconds cover
    // generate() alone.
    timer.start();
    QString movedAside;
    if (!SampleInstallation::generate(*plan, out, &error, &movedAside)) {
        print(stderr, QStringLiteral("samplebank: ") + error);
        return 1;
    }
    if (!movedAside.isEmpty())
        print(stdout,
            QStringLiteral("samplebank: the papers already in %1/試卷管理 were moved to %2: the new bank numbers its "
                           "papers from 1 again")
                .arg(out, movedAside));
    // The size covers the whole of out after the run, including files generate() left in place and
    // any folder it moved aside.
    print(stdout,
        QStringLiteral("samplebank: profile %1, %2 questions written to %3 in %4 s (the folder now holds %5 MB)")
            .arg(plan->profile)
            .arg(plan->questionCount())
            .arg(out)
            .arg(double(timer.elapsed()) / 1000, 0, 'f', 1)
            .arg(double(folderSize(out)) / (1024 * 1024), 0, 'f', 1));
    return 0;
}
