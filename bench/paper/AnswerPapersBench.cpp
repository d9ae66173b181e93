// answer_papers_bench [--root DIR] [--repeat N] [--out DIR]
//
// Builds the brief answer paper, the detailed answer paper and the blank answer sheet of a 50-question
// mathematics paper on the sample installation, horizontal (one column) and vertical (two columns), and prints
// the time of each build (the first, which reads the question documents, and the median of the repeats) and
// the process's peak memory. Without --root the sample installation is written into a temporary folder first.
// With --out the outputs of the last repeat are copied into DIR.

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "paper/BlankAnswerSheet.h"
#include "paper/BriefAnswerPaper.h"
#include "paper/DetailedAnswerPaper.h"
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
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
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
AnswerPaperRequest paperOf(db::Connection& connection, const QString& subject, int count)
{
    AnswerPaperRequest request;
    request.range.ComposeMode = QStringLiteral("2");
    request.range.SchoGrd = QStringLiteral("1");
    request.range.SubjCode = subject;
    request.range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), QStringLiteral("1"), subject);
    request.PaperTitle = QStringLiteral("　　 國小 數學科 考試卷 ___年 ___班 座號：___ 姓名：__________");
    request.PaperTypeTable.push_back(QStringList(PaperTypeTable::ColumnCount));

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
        if (request.PaperTypeTable.back()[PaperTypeTable::ColTypeCode] != type) {
            QStringList next(PaperTypeTable::ColumnCount, QStringLiteral("0"));
            next[PaperTypeTable::ColMainTypeDesc] = q.fieldStringAt(5);
            next[PaperTypeTable::ColTypeDesc] = q.fieldStringAt(5);
            next[PaperTypeTable::ColMainTypeCode] = QString();
            next[PaperTypeTable::ColTypeCode] = type;
            next[PaperTypeTable::ColScorePerQues] = QStringLiteral("2");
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
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Builds of each output."),
        QStringLiteral("n"), QStringLiteral("9"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Keep the last outputs here."), QStringLiteral("dir"));
    parser.addHelpOption();
    parser.addOptions({ rootOption, repeatOption, outOption });
    parser.process(app);

    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments());
    AppContext::setCurrent(context.get());

    QTemporaryDir scratch;
    QString root = parser.value(rootOption);
    if (root.isEmpty()) {
        QString error;
        const auto sources = SampleContent::load({}, &error);
        const auto plan = sources ? BankProfiles::make(QStringLiteral("sample"), *sources, 0, &error) : std::nullopt;
        root = scratch.filePath(QStringLiteral("sample"));
        if (!plan || !SampleInstallation::generate(*plan, root, &error)) {
            print(QStringLiteral("answer_papers_bench: ") + error);
            return 1;
        }
    }
    context->setAppDir(root);
    db::Connection connection(DatabasePath());
    connection.open();

    AnswerPaperRequest request = paperOf(connection, QStringLiteral("MA"), 50);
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
            std::vector<qint64> times;
            for (int i = 0; i < repeat; ++i) {
                WordApplication word;
                QElapsedTimer timer;
                timer.start();
                const AnswerPaperResult result = build(word);
                times.push_back(timer.nsecsElapsed());
                if (!result.complete) {
                    print(QStringLiteral("answer_papers_bench: %1 was not complete").arg(name));
                    return 1;
                }
            }
            if (parser.isSet(outOption)) {
                QDir().mkpath(parser.value(outOption));
                const QString kept = QDir(parser.value(outOption)).filePath(name + QLatin1String(layout) + QStringLiteral(".docx"));
                QFile::remove(kept);
                QFile::copy(output, kept);
            }
            const qint64 first = times.front();
            std::sort(times.begin(), times.end());
            print(QStringLiteral("%1, layout %2 (%3): first %4 ms, median of %5: %6 ms; peak memory %7 MiB")
                      .arg(name, QLatin1String(layout),
                          *layout == '1' ? QStringLiteral("橫書單欄") : QStringLiteral("直書雙欄"))
                      .arg(first / 1e6, 0, 'f', 1)
                      .arg(repeat)
                      .arg(times[times.size() / 2] / 1e6, 0, 'f', 1)
                      .arg(peakMiB(), 0, 'f', 1));
        }
    }
    AppContext::setCurrent(nullptr);
    return 0;
}
