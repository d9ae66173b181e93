// review_bench [--questions N]
//
// Times, on the large bank (100,000 questions unless told), what the review page does: loading one type's chosen
// and candidate lists, moving one question, the keyword search; and, on the sample installation's question
// documents, one question's preview and a paper-preview page of 20 questions (each read afresh); and the
// hand-pick page's reading of a question-number file of 200,000 items.

#include "common/Database.h"
#include "common/RangeBlock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"
#include "platform/ui/StringGridModel.h"
#include "review/NumberFile.h"
#include "review/PaperPreviewPlan.h"
#include "review/ReviewLists.h"
#include "review/ReviewQueries.h"

#include "BankPlan.h"
#include "BankWriter.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

void print(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString quotedList(db::Connection& connection, const QString& sql, const QString& grade, const QString& subject)
{
    db::Query query(connection, sql);
    query.bind(QStringLiteral(":grd"), grade);
    query.bind(QStringLiteral(":subj"), subject);
    query.open();
    QStringList items;
    for (; !query.eof(); query.next())
        items << QLatin1Char('\'') + query.fieldStringAt(0) + QLatin1Char('\'');
    return items.join(QLatin1Char(','));
}

double ms(qint64 nanoseconds) { return nanoseconds / 1e6; }

/// Wall-clock and process CPU time: on a busy machine the CPU time shows what the work itself costs.
class Stopwatch
{
public:
    void start()
    {
        m_wall.start();
        m_cpu = cpuNow();
    }
    qint64 nsecsElapsed() const { return m_wall.nsecsElapsed(); }
    qint64 cpuNsecsElapsed() const { return cpuNow() - m_cpu; }

private:
    static qint64 cpuNow()
    {
        timespec now {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

/// Reads and lays out a document and paints it, as a preview shows it.
void showOnce(PreviewCache& cache, const QString& path)
{
    const auto layout = cache.layout(path);
    QImage image(layout->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout->paint(painter);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption questionsOption(QStringLiteral("questions"), QStringLiteral("Questions of the large bank."),
        QStringLiteral("n"), QStringLiteral("100000"));
    parser.addHelpOption();
    parser.addOption(questionsOption);
    parser.process(app);

    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments());
    AppContext::setCurrent(context.get());

    QString error;
    const auto sources = SampleContent::load({}, &error);
    QTemporaryDir scratch;
    const QString largeRoot = scratch.filePath(QStringLiteral("large"));
    const QString sampleRoot = scratch.filePath(QStringLiteral("sample"));
    QDir().mkpath(largeRoot + QStringLiteral("/database"));
    const auto large = sources ? BankProfiles::make(QStringLiteral("large"), *sources, parser.value(questionsOption).toInt(), &error)
                               : std::nullopt;
    const auto sample = sources ? BankProfiles::make(QStringLiteral("sample"), *sources, 0, &error) : std::nullopt;
    if (!large || !sample || !BankWriter::write(*large, largeRoot + QStringLiteral("/database/Examine.db"), &error)
        || !SampleInstallation::generate(*sample, sampleRoot, &error)) {
        print(QStringLiteral("review_bench: ") + error);
        return 1;
    }
    print(QStringLiteral("large bank of %1 questions").arg(large->questionCount()));
    if (qEnvironmentVariableIsSet("REVIEW_BENCH_KEEP"))
        QFile::copy(largeRoot + QStringLiteral("/database/Examine.db"), qEnvironmentVariable("REVIEW_BENCH_KEEP"));
    context->setAppDir(largeRoot);
    db::Connection connection(DatabasePath());
    connection.open();

    // The subject with the most questions, its whole range, and its type with the most questions.
    db::Query biggest(connection, QStringLiteral("SELECT SCHO_GRD, SUBJ_CODE, QUES_TYPE, count(*) AS n FROM QuesMaster"
                                                 " GROUP BY SCHO_GRD, SUBJ_CODE, QUES_TYPE ORDER BY n DESC LIMIT 1"));
    biggest.open();
    RangeBlock range;
    range.ComposeMode = QStringLiteral("2");
    range.SchoGrd = biggest.fieldString(QStringLiteral("SCHO_GRD"));
    range.SubjCode = biggest.fieldString(QStringLiteral("SUBJ_CODE"));
    const QString type = biggest.fieldString(QStringLiteral("QUES_TYPE"));
    range.LessonList = quotedList(connection, QStringLiteral("SELECT DISTINCT CLASS_TERM || LESN_NUM FROM CodeChapter"
        " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj ORDER BY 1"), range.SchoGrd, range.SubjCode);
    range.QuesDocPath = QuesDocFolder(largeRoot, range.SchoGrd, range.SubjCode);

    StringGridModel table;
    StringGridModel chosen;
    StringGridModel candidates;
    ReviewLists lists(table, chosen, candidates);
    lists.setupGrids();
    QStringList row(PaperTypeTable::ColumnCount, QStringLiteral("0"));
    row[PaperTypeTable::ColTypeCode] = type;
    row[PaperTypeTable::ColQuesCount] = QStringLiteral("10");
    row[PaperTypeTable::ColAnsCount] = QStringLiteral("10");
    row[PaperTypeTable::ColPickQuesA] = QStringLiteral("10");
    row[PaperTypeTable::ColPickAnsA] = QStringLiteral("10");
    table.setRowTexts(1, row);
    db::Query chosenLines(connection, QStringLiteral("SELECT QUES_NO, CLASS_TERM || LESN_NUM AS k, DIFC_CODE FROM QuesMaster"
                                                     " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj AND QUES_TYPE = :type"
                                                     " ORDER BY QUES_NO LIMIT 10"));
    chosenLines.bind(QStringLiteral(":grd"), range.SchoGrd);
    chosenLines.bind(QStringLiteral(":subj"), range.SubjCode);
    chosenLines.bind(QStringLiteral(":type"), type);
    chosenLines.open();
    for (; !chosenLines.eof(); chosenLines.next()) {
        lists.selection() << type + QLatin1Char(',') + chosenLines.fieldString(QStringLiteral("QUES_NO")) + QLatin1Char(',')
                + chosenLines.fieldString(QStringLiteral("k")) + QLatin1Char(',') + QStringLiteral("A,01");
    }

    Stopwatch timer;
    qint64 cpu = 0;
    qint64 slowest = 0;
    qint64 total = 0;
    constexpr int kLoads = 5;
    for (int i = 0; i < kLoads; ++i) {
        lists.clearQuestionLists();
        table.setRowTexts(1, row);
        timer.start();
        lists.loadTypeQuestions(connection, range, type);
        const qint64 t = timer.nsecsElapsed();
        cpu += timer.cpuNsecsElapsed();
        slowest = std::max(slowest, t);
        total += t;
    }
    print(QStringLiteral("list load, subject %1 type %2 (%3 chosen, %4 candidates): mean %5 ms (CPU %6 ms), slowest %7 ms")
              .arg(range.SubjCode, type)
              .arg(chosen.rowCount() - 1)
              .arg(candidates.rowCount() - 1)
              .arg(ms(total / kLoads), 0, 'f', 1)
              .arg(ms(cpu / kLoads), 0, 'f', 1)
              .arg(ms(slowest), 0, 'f', 1));

    constexpr int kMoves = 40;
    slowest = 0;
    total = 0;
    cpu = 0;
    for (int i = 0; i < kMoves; ++i) {
        timer.start();
        if (i % 2 == 0)
            lists.addCandidateQuestion(1, 1);
        else
            lists.removeSelectedQuestion(1, chosen.rowCount() - 1);
        const qint64 t = timer.nsecsElapsed();
        cpu += timer.cpuNsecsElapsed();
        slowest = std::max(slowest, t);
        total += t;
    }
    print(QStringLiteral("move of one question (in and out, %1 moves): mean %2 ms (CPU %3 ms), slowest %4 ms")
              .arg(kMoves)
              .arg(ms(total / kMoves), 0, 'f', 2)
              .arg(ms(cpu / kMoves), 0, 'f', 2)
              .arg(ms(slowest), 0, 'f', 2));

    QStringList types;
    db::Query typeList(connection, QStringLiteral("SELECT DISTINCT QUES_TYPE FROM QuesMaster WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"));
    typeList.bind(QStringLiteral(":grd"), range.SchoGrd);
    typeList.bind(QStringLiteral(":subj"), range.SubjCode);
    typeList.open();
    for (; !typeList.eof(); typeList.next())
        types << typeList.fieldStringAt(0);
    for (const QString& keyword : { QStringLiteral("的"), QStringLiteral("50%"), QStringLiteral("沒有這樣的字") }) {
        timer.start();
        const auto found = ReviewQueries::keywordSearch(connection, range, types, keyword);
        print(QStringLiteral("keyword search \"%1\" over %2 types: %3 found in %4 ms (CPU %5 ms)")
                  .arg(keyword)
                  .arg(types.size())
                  .arg(found ? found->size() : -1)
                  .arg(ms(timer.nsecsElapsed()), 0, 'f', 1)
                  .arg(ms(timer.cpuNsecsElapsed()), 0, 'f', 1));
    }

    // The hand-pick page's question-number file: 100,000 numbers, each twice.
    QStringList numbers;
    for (int i = 0; i < 100000; ++i)
        numbers << QStringLiteral("1MA%1").arg(i, 7, 10, QLatin1Char('0'));
    const QString numberLine = numbers.join(u',') + u',' + numbers.join(u' ');
    timer.start();
    const QStringList distinct = NumberFile::numbers(numberLine);
    print(QStringLiteral("question-number file of %1 items: %2 numbers in %3 ms (CPU %4 ms)")
              .arg(2 * numbers.size())
              .arg(distinct.size())
              .arg(ms(timer.nsecsElapsed()), 0, 'f', 1)
              .arg(ms(timer.cpuNsecsElapsed()), 0, 'f', 1));

    // The sample installation's documents: each read afresh.
    context->setAppDir(sampleRoot);
    db::Connection sampleBank(DatabasePath());
    db::Query documents(sampleBank, QStringLiteral("SELECT QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM || LESN_NUM AS k FROM QuesMaster ORDER BY QUES_NO"));
    documents.open();
    QStringList paths;
    QStringList selection;
    for (; !documents.eof(); documents.next()) {
        paths << QuesDocFolder(sampleRoot, documents.fieldString(QStringLiteral("SCHO_GRD")),
                     documents.fieldString(QStringLiteral("SUBJ_CODE")))
                + documents.fieldString(QStringLiteral("k")) + QLatin1Char('/') + documents.fieldString(QStringLiteral("QUES_NO"))
                + QStringLiteral(".docx");
    }
    slowest = 0;
    total = 0;
    cpu = 0;
    for (const QString& path : paths) {
        PreviewCache cache;
        timer.start();
        showOnce(cache, path);
        const qint64 t = timer.nsecsElapsed();
        cpu += timer.cpuNsecsElapsed();
        slowest = std::max(slowest, t);
        total += t;
    }
    print(QStringLiteral("one question's preview (read, laid out, painted; %1 documents): mean %2 ms (CPU %3 ms), slowest %4 ms")
              .arg(paths.size())
              .arg(ms(total / std::max<qsizetype>(1, paths.size())), 0, 'f', 1)
              .arg(ms(cpu / std::max<qsizetype>(1, paths.size())), 0, 'f', 1)
              .arg(ms(slowest), 0, 'f', 1));
    {
        PreviewCache cache;
        showOnce(cache, paths.front());
        timer.start();
        showOnce(cache, paths.front());
        print(QStringLiteral("the same preview again, from the cache: %1 ms").arg(ms(timer.nsecsElapsed()), 0, 'f', 2));
    }

    slowest = 0;
    total = 0;
    cpu = 0;
    constexpr int kPages = 10;
    for (int page = 0; page < kPages; ++page) {
        QStringList lines;
        for (int i = 0; i < PaperPreviewPlan::kPerPage; ++i)
            lines << QStringLiteral("11,Q%1,0,A,01").arg(i);
        PreviewCache cache;
        timer.start();
        const auto plan = PaperPreviewPlan::entries({ QStringLiteral("11,選擇題,選擇題") }, lines);
        for (const PaperPreviewPlan::Entry& entry : plan)
            showOnce(cache, paths[(page * PaperPreviewPlan::kPerPage + entry.line) % paths.size()]);
        const qint64 t = timer.nsecsElapsed();
        cpu += timer.cpuNsecsElapsed();
        slowest = std::max(slowest, t);
        total += t;
    }
    print(QStringLiteral("paper-preview page of %1 questions (%2 pages): mean %3 ms (CPU %4 ms), slowest %5 ms")
              .arg(PaperPreviewPlan::kPerPage)
              .arg(kPages)
              .arg(ms(total / kPages), 0, 'f', 1)
              .arg(ms(cpu / kPages), 0, 'f', 1)
              .arg(ms(slowest), 0, 'f', 1));
    AppContext::setCurrent(nullptr);
    return 0;
}
