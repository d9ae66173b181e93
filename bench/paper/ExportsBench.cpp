// exports_bench [--bank DIR] [--out DIR] [--runs N]
//
// Times the three exports of one paper variant as the output run makes them, each with an Excel of its own:
// the quiz CSV, the item analysis table and the two-way specification table of a 50-question mathematics
// paper on the sample installation. Without --bank the sample installation is written into a temporary
// folder first. With --out the files of the last run are left in DIR/<timestamp>, named as the run names
// them, to be opened and checked.

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"
#include "compose/DrawQueries.h"
#include "paper/AnalysisFigures.h"
#include "paper/ExportPage.h"
#include "paper/ItemAnalysisTable.h"
#include "paper/LayoutQueries.h"
#include "paper/PaperVariants.h"
#include "paper/QuizCsvExport.h"
#include "paper/TwoWaySpecTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/StringGridModel.h"

#include "BankPlan.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Converts the text to the local 8-bit encoding and flushes each line at once, so the timings show
// up as they are made even when stdout is piped.
void print(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

/// Opens nothing: the benchmark times the exports, not the desktop.
class QuietLauncher : public Launcher
{
public:
    // Reporting success tells the exports their files were opened, so no viewer is started between
    // runs.
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&, bool) override { return true; }
};

// One export under test: its label, a run that reports whether the export produced anything, and
// the milliseconds of every run in the order they ran.
struct Timing
{
    QString name;
    std::function<bool()> run;
    std::vector<double> ms;
};

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QApplication is built, so the widgets the exports use need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption bankOption(
        QStringLiteral("bank"), QStringLiteral("The sample installation."), QStringLiteral("dir"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Where the last run's files are left."), QStringLiteral("dir"));
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Runs of each export."), QStringLiteral("n"), QStringLiteral("10"));
    parser.addHelpOption();
    parser.addOptions({ bankOption, outOption, runsOption });
    parser.process(app);

    // Lives until main returns: it holds the generated installation and, without --out, the output
    // folder.
    QTemporaryDir scratch;
    QString root = parser.value(bankOption);
    // Without --bank the sample content is loaded, turned into a plan and written out; a failure
    // at any of the three steps prints the error that step left.
    if (root.isEmpty()) {
        QString error;
        const auto content = SampleContent::load({}, &error);
        const auto plan = content ? BankProfiles::make(QStringLiteral("sample"), *content, 0, &error) : std::nullopt;
        root = scratch.filePath(QStringLiteral("sample"));
        if (!plan || !SampleInstallation::generate(*plan, root, &error)) {
            print(QStringLiteral("exports_bench: ") + error);
            return 1;
        }
    }
    // Made absolute so the folder given to AppContext and the one printed at the end are the same.
    const QString out = parser.isSet(outOption) ? QDir(parser.value(outOption)).absolutePath()
                                                : scratch.filePath(QStringLiteral("temp"));
    QDir().mkpath(out);
    AppContext context(root, out, std::make_unique<QuietLauncher>());
    AppContext::setCurrent(&context);

    db::Connection bank(root + QStringLiteral("/database/Examine.db"));
    bank.open();

    // The paper: up to 50 mathematics questions of the first two books, type by type.
    using namespace PaperTypeTable;
    // Each row gives a type code, its score per question and its score per answer; an empty string
    // leaves that cell blank, as with type 31, scored per answer.
    const char* const types[][3]
        = { { "11", "2", "" }, { "31", "", "2" }, { "37", "2", "" }, { "41", "4", "" }, { "51", "5", "" } };
    StringGridModel typeTable;
    typeTable.setColCount(ColumnCount);
    // Row 0 of the grid stays empty, so the types fill rows 1 to 5.
    typeTable.setRowCount(int(std::size(types)) + 1);
    QStringList selection;
    for (int r = 0; r < int(std::size(types)); ++r) {
        typeTable.setCell(ColTypeCode, r + 1, QString::fromLatin1(types[r][0]));
        typeTable.setCell(ColScorePerQues, r + 1, QString::fromLatin1(types[r][1]));
        typeTable.setCell(ColScorePerAns, r + 1, QString::fromLatin1(types[r][2]));
        db::Query q(bank);
        // At most ten questions of each type, so up to 50 over the five types, and fewer where the
        // bank holds fewer.
        q.setSql(QStringLiteral("SELECT QUES_NO, CLASS_TERM || LESN_NUM AS LESSON, DIFC_CODE, ANS_NUM FROM QuesMaster"
                                " WHERE SUBJ_CODE = 'MA' AND CLASS_TERM IN ('0301', '0302') AND QUES_TYPE = :type"
                                " ORDER BY QUES_NO LIMIT 10"));
        q.bind(QStringLiteral(":type"), QString::fromLatin1(types[r][0]));
        // Each entry reads type, question, lesson, difficulty and answer count, the count padded
        // to two digits: 3 answers become "03".
        for (q.open(); !q.eof(); q.next())
            selection << QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(QString::fromLatin1(types[r][0]), q.fieldString(QStringLiteral("QUES_NO")),
                                 q.fieldString(QStringLiteral("LESSON")), q.fieldString(QStringLiteral("DIFC_CODE")))
                             .arg(q.fieldInt(QStringLiteral("ANS_NUM")), 2, 10, QLatin1Char('0'));
    }

    ExportPage page;
    page.connection = &bank;
    page.range.ComposeMode = QStringLiteral("2");
    page.range.SchoGrd = QStringLiteral("1");
    page.range.SubjCode = QStringLiteral("MA");
    page.range.QuesDocPath = QuesDocFolder(root, QStringLiteral("1"), QStringLiteral("MA"));
    // The same two books as the query above, as a quoted list.
    page.range.ClassTermList = QStringLiteral("'0301','0302'");
    page.memoQuestion = selection;
    // Second-resolution timestamp; it names the subfolder of the output folder that the final
    // message points to.
    page.outputTimestamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    page.subjectText = QStringLiteral("數學科");
    page.paperTypeTable = &typeTable;
    // A failed query gives no value, and then the page's lessons stay empty.
    const auto lessons = QueryRunner(bank)(LayoutQueries::lessonAnalysis(PaperVariants::questionNumbers(selection)));
    // The key joins the first two columns; the content is built with the count in the fifth
    // column, the name from a second call with a count of zero.
    for (const QStringList& row : lessons.value_or(QList<QStringList>()))
        page.lessons.push_back({ AnalysisFigures::lessonRow(row[0], row[1], row[2], row[3], row[4].toInt()).content,
            row[0] + row[1], AnalysisFigures::lessonRow(row[0], row[1], row[2], row[3], 0).lessonName });

    // Each run starts an Excel of its own inside the timed span, so its start-up and shutdown
    // count in the time; a run succeeds when the export returns a non-empty result.
    std::vector<Timing> timings = {
        { QStringLiteral("quiz CSV"),
            [&] {
                ExcelApplication excel;
                return !QuizCsvExport::output(page, &excel).isEmpty();
            },
            {} },
        { QStringLiteral("item analysis table"),
            [&] {
                ExcelApplication excel;
                return !ItemAnalysisTable::output(page, &excel).isEmpty();
            },
            {} },
        { QStringLiteral("two-way specification table"),
            [&] {
                ExcelApplication excel;
                return !TwoWaySpecTable::output(page, &excel).isEmpty();
            },
            {} },
    };
    // A missing or non-numeric value gives 0 from toInt and so one run.
    const int runs = std::max(1, parser.value(runsOption).toInt());
    print(QStringLiteral("exports_bench: %1 questions, %2 runs each").arg(selection.size()).arg(runs));
    for (Timing& t : timings) {
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            // The first failed run of any export ends the benchmark with status 1.
            if (!t.run()) {
                print(QStringLiteral("exports_bench: the %1 failed").arg(t.name));
                return 1;
            }
            // Nanoseconds to fractional milliseconds.
            t.ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Sorted on a copy so the first run stays first in ms; with 10 runs the median is
        // sorted[5], the upper of the two middle values.
        std::vector<double> sorted = t.ms;
        std::sort(sorted.begin(), sorted.end());
        // The width -28 pads the name on the right so the figures line up.
        print(QStringLiteral("%1: first %2 ms, median %3 ms, best %4 ms")
                  .arg(t.name, -28)
                  .arg(t.ms.front(), 0, 'f', 1)
                  .arg(sorted[sorted.size() / 2], 0, 'f', 1)
                  .arg(sorted.front(), 0, 'f', 1));
    }
    // Only with --out, since otherwise the files sit in the temporary folder and go with it.
    if (parser.isSet(outOption))
        print(QStringLiteral("exports_bench: files of the last run in %1/%2").arg(out, page.outputTimestamp));
    return 0;
}
