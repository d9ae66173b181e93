// paper_build_bench [--root DIR] [--questions N] [--repeat N] [--out DIR]
//
// Builds the question paper (kind "1") and the question-and-answer paper (kind "2") of a 50-question and a
// 100-question mathematics paper, horizontal (one column) and vertical (two columns), and prints the time of each
// build (the first, which reads every question document, and the median of the repeats, which find them read)
// and the process's peak memory after it. Without --root an installation of the "large" profile is written into a
// temporary folder first: the sample bank's questions and documents repeated under new numbers (the sample
// bank itself has fewer than 100 questions of one subject). With --out the last build of every paper is kept in
// DIR, named by its questions, kind and layout, to be opened or converted. What the builder says (a question it
// leaves out, say) shows no box: it is printed once at the end, and the program ends with 1.

#include "common/Database.h"
#include "paper/OutputNaming.h"
#include "paper/QuestionPaperBuilder.h"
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
#include <QTemporaryDir>

#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("A sample installation."), QStringLiteral("dir"));
    const QCommandLineOption questionsOption(QStringLiteral("questions"),
        QStringLiteral("Questions of the installation written without --root."), QStringLiteral("n"), QStringLiteral("700"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Builds of each paper."),
        QStringLiteral("n"), QStringLiteral("9"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Where the last build of every paper is kept."), QStringLiteral("dir"));
    parser.addHelpOption();
    parser.addOptions({ rootOption, questionsOption, repeatOption, outOption });
    parser.process(app);

    QString refusal;
    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments(), &refusal);
    if (!context) {
        print(QStringLiteral("paper_build_bench: ") + refusal);
        return 1;
    }
    AppContext::setCurrent(context.get());
    const QuietMessages messages;

    QTemporaryDir scratch;
    QString error;
    const auto root = BenchBanks::installation(parser.value(rootOption), QStringLiteral("large"),
        parser.value(questionsOption).toInt(), scratch.filePath(QStringLiteral("sample")), &error);
    if (!root) {
        print(QStringLiteral("paper_build_bench: ") + error);
        return 1;
    }
    context->setAppDir(*root);
    db::Connection connection(DatabasePath());
    connection.open();
    print(QStringLiteral("peak memory before the papers: %1 MiB").arg(Memory::peakMiB(), 0, 'f', 1));

    const int repeat = std::max(1, parser.value(repeatOption).toInt());
    const QString out = parser.value(outOption);
    if (!out.isEmpty() && !QDir().mkpath(out)) {
        print(QStringLiteral("paper_build_bench: cannot make ") + out);
        return 1;
    }
    for (int count : { 50, 100 }) {
        const BenchPaper paper = BenchPaper::firstQuestions(
            connection, QStringLiteral("MA"), count, { QStringLiteral("1"), QString(), true });
        QuestionPaperRequest request;
        paper.fill(request);
        request.UseLayoutTemplate = true;
        for (const char* layout : { "1", "5" }) {
            for (const char* kind : { "1", "2" }) {
                request.LayoutCode = QString::fromLatin1(layout);
                request.OutputKind = QString::fromLatin1(kind);
                request.PaperSize = QStringLiteral("A4");
                QStringList files;
                QuestionPaperServices services;
                services.connection = &connection;
                services.uniqueOutputName = [&files](const QString& base, const QString& extension) {
                    return OutputNaming::makeUniqueOutputName(files, base, extension);
                };
                // Each build in a Word of its own, made before its timing starts.
                std::optional<WordApplication> word;
                bool complete = true;
                const Samples builds = timeRuns(
                    repeat,
                    [&](int) {
                        const QuestionPaperResult result = QuestionPaperBuilder(*word, request, services).build();
                        files << result.PaperFile;
                        complete = result.complete;
                        return complete;
                    },
                    [&](int) { word.emplace(); });
                if (!complete) {
                    print(QStringLiteral("paper_build_bench: the paper was not complete: ")
                        + messages.unexpected().join(QStringLiteral(" / ")));
                    return 1;
                }
                if (!out.isEmpty()) {
                    const QString kept = QDir(out).filePath(QStringLiteral("%1q-kind%2-layout%3.docx")
                                                                .arg(request.MemoQuestion.size())
                                                                .arg(QLatin1String(kind), QLatin1String(layout)));
                    QFile::remove(kept);
                    QFile::copy(files.last(), kept);
                }
                print(QStringLiteral("%1 questions, kind %2, layout %3 (%4): first %5 ms, median of %6: %7 ms "
                                     "(processor %9 ms); peak memory %8 MiB")
                          .arg(request.MemoQuestion.size())
                          .arg(QLatin1String(kind), QLatin1String(layout),
                              *layout == '1' ? QStringLiteral("橫書單欄") : QStringLiteral("直書雙欄"))
                          .arg(builds.firstWall(), 0, 'f', 1)
                          .arg(repeat)
                          .arg(builds.medianWall(), 0, 'f', 1)
                          .arg(Memory::peakMiB(), 0, 'f', 1)
                          .arg(builds.medianCpu(), 0, 'f', 1));
            }
        }
    }
    if (!messages.unexpected().isEmpty())
        print(QStringLiteral("paper_build_bench: the builder said: ")
            + messages.unexpected().join(QStringLiteral(" / ")));
    AppContext::setCurrent(nullptr);
    return messages.unexpected().isEmpty() ? 0 : 1;
}
