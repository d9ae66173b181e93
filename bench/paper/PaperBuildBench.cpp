// paper_build_bench [--root DIR] [--questions N] [--repeat N] [--out DIR]
//
// Builds the question paper (kind "1") and the question-and-answer paper (kind "2") of a 50-question and a
// 100-question mathematics paper, horizontal (one column) and vertical (two columns), and prints the time of each
// build (the first, which reads every question document, and the median of the repeats, which find them read)
// and the process's peak memory after it. Without --root an installation of the "large" profile is written into a
// temporary folder first: the sample bank's questions and documents repeated under new numbers (the sample
// bank itself has fewer than 100 questions of one subject). With --out the last build of every paper is kept in
// DIR, named by its questions, kind and layout, to be opened or converted.

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "paper/OutputNaming.h"
#include "paper/QuestionPaperBuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/word/WordApplication.h"

#include "BankPlan.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/resource.h>

namespace {

void print(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

/// The first `count` questions of the subject in type order, with the type table that goes with them.
QuestionPaperRequest paperOf(db::Connection& connection, const QString& subject, int count)
{
    QuestionPaperRequest request;
    request.range.ComposeMode = QStringLiteral("2");
    request.range.SchoGrd = QStringLiteral("1");
    request.range.SubjCode = subject;
    request.range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), QStringLiteral("1"), subject);
    request.PaperTitle = QStringLiteral("　　 國小 數學科 考試卷 ___年 ___班 座號：___ 姓名：__________");
    request.UseLayoutTemplate = true;
    QStringList titles;
    for (int c = 0; c < PaperTypeTable::ColumnCount; ++c)
        titles << QString();
    request.PaperTypeTable.push_back(titles);

    db::Query q(connection,
        QStringLiteral("Select M.QUES_TYPE, M.QUES_NO, M.CLASS_TERM || M.LESN_NUM, M.DIFC_CODE, M.ANS_NUM, "
                       "T.QUES_TYPE_DESC From QuesMaster M Join CodeQuesType T On T.SCHO_GRD = M.SCHO_GRD And "
                       "T.SUBJ_CODE = M.SUBJ_CODE And T.QUES_TYPE = M.QUES_TYPE Where M.SUBJ_CODE = :subj "
                       "Order By T.QUES_TYPE_SEQ, M.QUES_NO Limit :n"));
    q.bind(QStringLiteral(":subj"), subject);
    q.bind(QStringLiteral(":n"), count);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString type = q.fieldStringAt(0);
        request.MemoQuestion << QStringList { type, q.fieldStringAt(1), q.fieldStringAt(2), q.fieldStringAt(3),
            QStringLiteral("%1").arg(q.fieldInt64At(4), 2, 10, QLatin1Char('0')) }
                                    .join(u',');
        QStringList& row = request.PaperTypeTable.back();
        if (row[PaperTypeTable::ColTypeCode] != type) {
            QStringList next(PaperTypeTable::ColumnCount, QStringLiteral("0"));
            next[PaperTypeTable::ColMainTypeDesc] = q.fieldStringAt(5);
            next[PaperTypeTable::ColTypeDesc] = q.fieldStringAt(5);
            next[PaperTypeTable::ColMainTypeCode] = q.fieldStringAt(5);
            next[PaperTypeTable::ColTypeCode] = type;
            next[PaperTypeTable::ColScorePerQues] = QStringLiteral("1");
            next[PaperTypeTable::ColScorePerAns] = QString();
            request.PaperTypeTable.push_back(next);
        }
        QStringList& current = request.PaperTypeTable.back();
        current[PaperTypeTable::ColQuesCount] = QString::number(current[PaperTypeTable::ColQuesCount].toInt() + 1);
    }
    return request;
}

} // namespace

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

    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments());
    AppContext::setCurrent(context.get());

    QTemporaryDir scratch;
    QString root = parser.value(rootOption);
    if (root.isEmpty()) {
        QString error;
        const auto sources = SampleContent::load({}, &error);
        const auto plan = sources ? BankProfiles::make(QStringLiteral("large"), *sources,
                                        parser.value(questionsOption).toInt(), &error)
                                  : std::nullopt;
        root = scratch.filePath(QStringLiteral("sample"));
        if (!plan || !SampleInstallation::generate(*plan, root, &error)) {
            print(QStringLiteral("paper_build_bench: ") + error);
            return 1;
        }
    }
    context->setAppDir(root);
    db::Connection connection(DatabasePath());
    connection.open();
    print(QStringLiteral("peak memory before the papers: %1 MiB").arg(peakMiB(), 0, 'f', 1));

    const int repeat = std::max(1, parser.value(repeatOption).toInt());
    const QString out = parser.value(outOption);
    if (!out.isEmpty() && !QDir().mkpath(out)) {
        print(QStringLiteral("paper_build_bench: cannot make ") + out);
        return 1;
    }
    for (int count : { 50, 100 }) {
        QuestionPaperRequest request = paperOf(connection, QStringLiteral("MA"), count);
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
                // Wall time, and processor time, which a busy machine does not inflate.
                std::vector<qint64> times;
                std::vector<double> cpuTimes;
                for (int i = 0; i < repeat; ++i) {
                    WordApplication word;
                    QElapsedTimer timer;
                    timer.start();
                    const std::clock_t cpu = std::clock();
                    const QuestionPaperResult result = QuestionPaperBuilder(word, request, services).build();
                    times.push_back(timer.nsecsElapsed());
                    cpuTimes.push_back(double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC);
                    if (!result.complete) {
                        print(QStringLiteral("paper_build_bench: the paper was not complete"));
                        return 1;
                    }
                    files << result.PaperFile;
                }
                if (!out.isEmpty()) {
                    const QString kept = QDir(out).filePath(QStringLiteral("%1q-kind%2-layout%3.docx")
                                                                .arg(request.MemoQuestion.size())
                                                                .arg(QLatin1String(kind), QLatin1String(layout)));
                    QFile::remove(kept);
                    QFile::copy(files.last(), kept);
                }
                const qint64 first = times.front();
                std::sort(times.begin(), times.end());
                std::sort(cpuTimes.begin(), cpuTimes.end());
                print(QStringLiteral("%1 questions, kind %2, layout %3 (%4): first %5 ms, median of %6: %7 ms "
                                     "(processor %9 ms); peak memory %8 MiB")
                          .arg(request.MemoQuestion.size())
                          .arg(QLatin1String(kind), QLatin1String(layout),
                              *layout == '1' ? QStringLiteral("橫書單欄") : QStringLiteral("直書雙欄"))
                          .arg(first / 1e6, 0, 'f', 1)
                          .arg(repeat)
                          .arg(times[times.size() / 2] / 1e6, 0, 'f', 1)
                          .arg(peakMiB(), 0, 'f', 1)
                          .arg(cpuTimes[cpuTimes.size() / 2], 0, 'f', 1));
            }
        }
    }
    AppContext::setCurrent(nullptr);
    return 0;
}
