// answer_papers_bench [--root DIR] [--repeat N] [--out DIR]
//
// Builds the brief answer paper, the detailed answer paper and the blank answer sheet of a 50-question
// mathematics paper on the sample installation, horizontal (one column) and vertical (two columns), and prints
// the time of each build (the first, which reads the question documents, and the median of the repeats) and
// the process's peak memory. Without --root the sample installation is written into a temporary folder first.
// With --out the outputs of the last repeat are copied into DIR.

#include "common/Database.h"
#include "paper/answers/BlankAnswerSheet.h"
#include "paper/answers/BriefAnswerPaper.h"
#include "paper/answers/DetailedAnswerPaper.h"
#include "platform/db/Connection.h"
#include "platform/os/AppContext.h"
#include "platform/word/WordApplication.h"

#include "support/BenchBanks.h"
#include "support/BenchPaper.h"
#include "support/Memory.h"
#include "support/Print.h"
#include "support/QuietMessages.h"
#include "support/Samples.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("A sample installation."), QStringLiteral("dir"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Builds of each output."),
        QStringLiteral("n"), QStringLiteral("9"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Keep the last outputs here."), QStringLiteral("dir"));
    parser.addHelpOption();
    parser.addOptions({ rootOption, repeatOption, outOption });
    parser.process(app);

    QString refusal;
    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments(), &refusal);
    if (!context) {
        print(QStringLiteral("answer_papers_bench: ") + refusal);
        return 1;
    }
    AppContext::setCurrent(context.get());
    const QuietMessages messages;

    QTemporaryDir scratch;
    QString error;
    const auto root = BenchBanks::installation(
        parser.value(rootOption), QStringLiteral("sample"), 0, scratch.filePath(QStringLiteral("sample")), &error);
    if (!root) {
        print(QStringLiteral("answer_papers_bench: ") + error);
        return 1;
    }
    context->setAppDir(*root);
    db::Connection connection(DatabasePath());
    connection.open();

    AnswerPaperRequest request;
    BenchPaper::firstQuestions(connection, QStringLiteral("MA"), 50, { QStringLiteral("2"), QString(), false })
        .fill(request);
    int made = 0;
    QString output;
    AnswerPaperServices services;
    services.connection = &connection;
    services.outputName = [&] {
        output = scratch.filePath(QStringLiteral("output%1.docx").arg(++made));
        return output;
    };
    const std::pair<QString, std::function<AnswerPaperResult(WordApplication&)>> outputs[] = {
        { QStringLiteral("簡答卷"), [&](WordApplication& word) { return BriefAnswerPaper(word, request, services).build(); } },
        { QStringLiteral("詳解卷"), [&](WordApplication& word) { return DetailedAnswerPaper(word, request, services).build(); } },
        { QStringLiteral("作答卷"), [&](WordApplication& word) { return BlankAnswerSheet(word, request, services).build(); } },
    };
    const int repeat = std::max(1, parser.value(repeatOption).toInt());
    print(QStringLiteral("answer_papers_bench: %1 questions, A4").arg(request.MemoQuestion.size()));
    for (const char* layout : { "1", "5" }) {
        request.LayoutCode = QString::fromLatin1(layout);
        request.PaperSize = QStringLiteral("A4");
        for (const auto& [name, build] : outputs) {
            // Each build in a Word of its own, made before its timing starts.
            std::optional<WordApplication> word;
            bool complete = true;
            const Samples builds = timeRuns(
                repeat,
                [&](int) {
                    complete = build(*word).complete;
                    return complete;
                },
                [&](int) { word.emplace(); });
            if (!complete) {
                print(QStringLiteral("answer_papers_bench: %1 was not complete: ").arg(name)
                    + messages.unexpected().join(QStringLiteral(" / ")));
                return 1;
            }
            if (parser.isSet(outOption)) {
                QDir().mkpath(parser.value(outOption));
                const QString kept = QDir(parser.value(outOption)).filePath(name + QLatin1String(layout) + QStringLiteral(".docx"));
                QFile::remove(kept);
                QFile::copy(output, kept);
            }
            print(QStringLiteral("%1, layout %2 (%3): first %4 ms, median of %5: %6 ms; peak memory %7 MiB")
                      .arg(name, QLatin1String(layout),
                          *layout == '1' ? QStringLiteral("橫書單欄") : QStringLiteral("直書雙欄"))
                      .arg(builds.firstWall(), 0, 'f', 1)
                      .arg(repeat)
                      .arg(builds.medianWall(), 0, 'f', 1)
                      .arg(Memory::peakMiB(), 0, 'f', 1));
        }
    }
    if (!messages.unexpected().isEmpty())
        print(QStringLiteral("answer_papers_bench: the builders said: ")
            + messages.unexpected().join(QStringLiteral(" / ")));
    AppContext::setCurrent(nullptr);
    return messages.unexpected().isEmpty() ? 0 : 1;
}
