// compose_bench [--bank DIR] [--questions N]
//
// Times, on the large bank, what the type/score page does with a subject's whole range: counting what every
// question type offers (the fill of the type grid), and drawing a paper of 50 questions spread over the types.
// Without --bank the database of the "large" profile is written into a temporary folder first.

#include "common/Database.h"
#include "common/RangeBlock.h"
#include "common/TypeGridColumns.h"
#include "compose/TypeDraw.h"
#include "compose/TypeFill.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"

#include "support/BenchBanks.h"
#include "support/Print.h"
#include "support/Samples.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption bankOption(QStringLiteral("bank"), QStringLiteral("Installation folder holding database/Examine.db."),
        QStringLiteral("dir"));
    const QCommandLineOption questionsOption(QStringLiteral("questions"), QStringLiteral("Questions of the large bank."),
        QStringLiteral("n"), QStringLiteral("100000"));
    parser.addHelpOption();
    parser.addOptions({ bankOption, questionsOption });
    parser.process(app);

    QString refusal;
    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments(), &refusal);
    if (!context) {
        print(QStringLiteral("compose_bench: ") + refusal);
        return 1;
    }
    AppContext::setCurrent(context.get());
    context->random().seed(2024);

    QTemporaryDir scratch;
    QString root = parser.value(bankOption);
    if (root.isEmpty()) {
        QString error;
        root = scratch.path();
        const auto bank = BenchBanks::writeLargeBank(parser.value(questionsOption).toInt(), root, &error);
        if (!bank) {
            print(QStringLiteral("compose_bench: ") + error);
            return 1;
        }
        print(QStringLiteral("large bank of %1 questions written in %2 ms")
                  .arg(bank->questions)
                  .arg(qint64(bank->writeMs)));
    } else if (QString error; !BenchBanks::holdsBank(root, &error)) {
        print(QStringLiteral("compose_bench: ") + error);
        return 1;
    }
    context->setAppDir(root);

    db::Connection connection(DatabasePath());
    connection.open();
    const StatementRunner run = QueryRunner(connection);

    // The subject with the most questions, and its whole range.
    db::Query biggest(connection, QStringLiteral("SELECT SCHO_GRD, SUBJ_CODE, count(*) AS n FROM QuesMaster"
                                                 " GROUP BY SCHO_GRD, SUBJ_CODE ORDER BY n DESC LIMIT 1"));
    biggest.open();
    RangeBlock range = BenchBanks::wholeSubject(
        connection, biggest.fieldString(QStringLiteral("SCHO_GRD")), biggest.fieldString(QStringLiteral("SUBJ_CODE")));
    range.ClassTermList = BenchBanks::classTermList(connection, range.SchoGrd, range.SubjCode);

    // Each step runs several times: the first run reads the bank from disk, and a shared machine adds noise;
    // the best and the median of the runs are printed, in wall time and in processor time (which waiting for
    // a busy machine's cores does not inflate).
    constexpr int kRuns = 7;
    const auto timed = [](const auto& step) {
        const Samples samples = timeRuns(kRuns, [&](int) { step(); });
        return QStringLiteral("best %1 ms, median %2 ms of %3 runs (processor time: best %4 ms, median %5 ms)")
            .arg(samples.bestWall(), 0, 'f', 1)
            .arg(samples.medianWall(), 0, 'f', 1)
            .arg(kRuns)
            .arg(samples.bestCpu(), 0, 'f', 1)
            .arg(samples.medianCpu(), 0, 'f', 1);
    };
    TypeFillResult fill;
    const QString fillTime = timed([&] { fill = TypeFill::fill(range, run, false, false); });
    print(QStringLiteral("fill of the type grid, subject %1 (%2 questions of %3 types in range): %4")
              .arg(range.SubjCode)
              .arg(fill.totalAvailable)
              .arg(fill.rows.size() - 1)
              .arg(fillTime));

    // 50 questions, one type after the other while they last.
    QList<int> counts(fill.rows.size(), 0);
    for (int given = 0, round = 0; given < 50 && round < 50; ++round) {
        for (qsizetype r = 1; r < fill.rows.size() && given < 50; ++r) {
            if (counts[r] < fill.rows[r][TypeGrid::ColAvailQues].toInt()) {
                ++counts[r];
                ++given;
            }
        }
    }
    int drawn = 0;
    const QString drawTime = timed([&] {
        drawn = 0;
        for (qsizetype r = 1; r < fill.rows.size(); ++r) {
            if (counts[r] == 0)
                continue;
            const QStringList& row = fill.rows[r];
            const DifficultyCounts available { row[TypeGrid::ColAvailQuesA].toInt(), row[TypeGrid::ColAvailQuesB].toInt(),
                row[TypeGrid::ColAvailQuesC].toInt(), 0 };
            if (const auto result
                = TypeDraw::byQuestionCount(range, run, row[TypeGrid::ColTypeCode], counts[r], available, std::nullopt))
                drawn += int(result->lines.size());
        }
    });
    print(QStringLiteral("draw of a %1-question paper: %2").arg(drawn).arg(drawTime));
    AppContext::setCurrent(nullptr);
    return 0;
}
