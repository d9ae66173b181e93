// review_bench [--questions N]
//
// Times, on the large bank (100,000 questions unless told), what the review page does: loading one type's chosen
// and candidate lists, moving one question, the keyword search; and, on the sample installation's question
// documents, one question's preview and a paper-preview page of 20 questions (each read afresh), and the preview of a
// question of tables nested 50 deep, 60 columns each; and the hand-pick page's reading of a question-number file of
// 200,000 items.

#include "common/Database.h"
#include "common/RangeBlock.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/opc/OpcPackage.h"
#include "platform/os/AppContext.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"
#include "platform/ui/StringGridModel.h"
#include "review/NumberFile.h"
#include "review/PaperPreviewPlan.h"
#include "review/ReviewLists.h"
#include "review/ReviewQueries.h"

#include "support/BenchBanks.h"
#include "support/Print.h"
#include "support/Samples.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

/// Reads and lays out a document and paints it, as a preview shows it.
void showOnce(PreviewCache& cache, const QString& path)
{
    // The layout comes from the cache, so a run reads the document only when its cache has not
    // seen that path yet. That is why each timed run below gets a fresh cache.
    const auto layout = cache.layout(path);
    // The image is at least 1 by 1, so a layout of zero size still gets a valid image to paint
    // into.
    QImage image(layout->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout->paint(painter);
}

/// A question document whose one table holds tables nested `depth` deep, each of `columns` columns, the next in its
/// first cell, every cell with a word of its own.
bool writeDeepNest(const QString& path, int depth, int columns)
{
    // The lambda calls itself through the std::function it is stored in, captured by reference.
    // Each level puts the next table in its first cell while level < depth, so depth 50 gives 50
    // tables. With 60 columns that is 3,000 cells.
    const std::function<QString(int)> table = [&](int level) {
        // Integer division shares the 8000 twips of table width among the columns. For 60 columns
        // each is 133, which adds up to 7,980.
        const int width = 8000 / columns;
        QString grid;
        QString cells;
        for (int c = 0; c < columns; ++c) {
            grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
            // The nested table goes before the cell's own paragraph, so every cell ends with a
            // paragraph, as WordprocessingML asks. Each cell's text names its level and column,
            // for example L1C0.
            cells += QStringLiteral(
                "<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>%2<w:p><w:r><w:t>L%3C%4</w:t>"
                "</w:r></w:p></w:tc>")
                         .arg(width)
                         .arg(c == 0 && level < depth ? table(level + 1) : QString())
                         .arg(level)
                         .arg(c);
        }
        // Each table has a single row holding all of its cells.
        return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"8000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>%1</w:tblGrid>"
                              "<w:tr>%2</w:tr></w:tbl>")
            .arg(grid, cells);
    };
    // Paragraphs before and after the outer table give the body text outside the nesting.
    const QString body = QStringLiteral("<w:p><w:r><w:t>NESTSTEM</w:t></w:r></w:p>") + table(1)
        + QStringLiteral("<w:p><w:r><w:t>NESTEND</w:t></w:r></w:p>");
    // The package holds only the main document part, with the WordprocessingML main content type.
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
                   "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>")
            + body.toUtf8() + "</w:body></w:document>",
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    // The result is whether the save worked. On false, main prints the path and ends with 1.
    return package.save(path);
}

} // namespace

int main(int argc, char* argv[])
{
    // Without a display, painting falls back to the offscreen platform. A platform already set in
    // the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // A GUI application object is needed because the previews paint onto QImage with QPainter.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    // A value that is not a number makes toInt return 0, and that is passed on as the bank size.
    const QCommandLineOption questionsOption(QStringLiteral("questions"), QStringLiteral("Questions of the large bank."),
        QStringLiteral("n"), QStringLiteral("100000"));
    parser.addHelpOption();
    parser.addOption(questionsOption);
    parser.process(app);

    QString refusal;
    const std::unique_ptr<AppContext> context = AppContext::createForProcess(app.arguments(), &refusal);
    if (!context) {
        print(QStringLiteral("review_bench: ") + refusal);
        return 1;
    }
    // The context is made current before the database paths are resolved. It is cleared again
    // before main returns.
    AppContext::setCurrent(context.get());

    QString error;
    // Both banks are written under this temporary folder, which QTemporaryDir removes when main
    // returns.
    QTemporaryDir scratch;
    const QString largeRoot = scratch.filePath(QStringLiteral("large"));
    const QString sampleRoot = scratch.filePath(QStringLiteral("sample"));
    const auto large = BenchBanks::writeLargeBank(parser.value(questionsOption).toInt(), largeRoot, &error);
    // The sample installation is written fresh into sampleRoot. Either failure reports its reason
    // through the same error string.
    if (!large || !BenchBanks::installation({}, QStringLiteral("sample"), 0, sampleRoot, &error)) {
        print(QStringLiteral("review_bench: ") + error);
        return 1;
    }
    print(QStringLiteral("large bank of %1 questions").arg(large->questions));
    // Setting REVIEW_BENCH_KEEP keeps a copy of the large bank's database file at the path it
    // names.
    if (qEnvironmentVariableIsSet("REVIEW_BENCH_KEEP"))
        QFile::copy(largeRoot + QStringLiteral("/database/Examine.db"), qEnvironmentVariable("REVIEW_BENCH_KEEP"));
    // DatabasePath resolves under the application folder, so this connection opens the large bank.
    context->setAppDir(largeRoot);
    db::Connection connection(DatabasePath());
    connection.open();

    // The subject with the most questions, its whole range, and its type with the most questions.
    db::Query biggest(connection, QStringLiteral("SELECT SCHO_GRD, SUBJ_CODE, QUES_TYPE, count(*) AS n FROM QuesMaster"
                                                 " GROUP BY SCHO_GRD, SUBJ_CODE, QUES_TYPE ORDER BY n DESC LIMIT 1"));
    // Because of LIMIT 1, the query's single row is its current row, and the fields below are read
    // from it.
    biggest.open();
    RangeBlock range = BenchBanks::wholeSubject(
        connection, biggest.fieldString(QStringLiteral("SCHO_GRD")), biggest.fieldString(QStringLiteral("SUBJ_CODE")));
    const QString type = biggest.fieldString(QStringLiteral("QUES_TYPE"));
    // The documents folder is set on the range by hand, for the large root's grade and subject.
    range.QuesDocPath = QuesDocFolder(largeRoot, range.SchoGrd, range.SubjCode);

    StringGridModel table;
    StringGridModel chosen;
    StringGridModel candidates;
    ReviewLists lists(table, chosen, candidates);
    lists.setupGrids();
    // Every column starts at 0. The type and its counts of 10 are then set on row 1. The printouts
    // below subtract one row from each grid's rowCount.
    QStringList row(PaperTypeTable::ColumnCount, QStringLiteral("0"));
    row[PaperTypeTable::ColTypeCode] = type;
    row[PaperTypeTable::ColQuesCount] = QStringLiteral("10");
    row[PaperTypeTable::ColAnsCount] = QStringLiteral("10");
    row[PaperTypeTable::ColPickQuesA] = QStringLiteral("10");
    row[PaperTypeTable::ColPickAnsA] = QStringLiteral("10");
    table.setRowTexts(1, row);
    // The first 10 questions of the type, by number, make up the chosen selection. Column k joins
    // the term and the lesson.
    db::Query chosenLines(connection, QStringLiteral("SELECT QUES_NO, CLASS_TERM || LESN_NUM AS k, DIFC_CODE FROM QuesMaster"
                                                     " WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj AND QUES_TYPE = :type"
                                                     " ORDER BY QUES_NO LIMIT 10"));
    chosenLines.bind(QStringLiteral(":grd"), range.SchoGrd);
    chosenLines.bind(QStringLiteral(":subj"), range.SubjCode);
    chosenLines.bind(QStringLiteral(":type"), type);
    chosenLines.open();
    for (; !chosenLines.eof(); chosenLines.next()) {
        // Each selection line is the type, the question number, the term-and-lesson key and then
        // A,01, in the same comma-separated shape as the preview lines further down.
        lists.selection() << type + QLatin1Char(',') + chosenLines.fieldString(QStringLiteral("QUES_NO")) + QLatin1Char(',')
                + chosenLines.fieldString(QStringLiteral("k")) + QLatin1Char(',') + QStringLiteral("A,01");
    }

    // The third argument of timeRuns runs before each timed load. It clears the lists and restores
    // row 1, so all five loads start from the same state.
    constexpr int kLoads = 5;
    const Samples loads = timeRuns(
        kLoads, [&](int) { lists.loadTypeQuestions(connection, range, type); },
        [&](int) {
            lists.clearQuestionLists();
            table.setRowTexts(1, row);
        });
    print(QStringLiteral("list load, subject %1 type %2 (%3 chosen, %4 candidates): mean %5 ms (CPU %6 ms), slowest %7 ms")
              .arg(range.SubjCode, type)
              .arg(chosen.rowCount() - 1)
              .arg(candidates.rowCount() - 1)
              .arg(loads.meanWall(), 0, 'f', 1)
              .arg(loads.meanCpu(), 0, 'f', 1)
              .arg(loads.slowestWall(), 0, 'f', 1));

    // Even runs move a candidate in and odd runs take the last chosen row out. After 40 moves, 20
    // have gone each way.
    constexpr int kMoves = 40;
    const Samples moves = timeRuns(kMoves, [&](int i) {
        if (i % 2 == 0)
            lists.addCandidateQuestion(1, 1);
        else
            lists.removeSelectedQuestion(1, chosen.rowCount() - 1);
    });
    print(QStringLiteral("move of one question (in and out, %1 moves): mean %2 ms (CPU %3 ms), slowest %4 ms")
              .arg(kMoves)
              .arg(moves.meanWall(), 0, 'f', 2)
              .arg(moves.meanCpu(), 0, 'f', 2)
              .arg(moves.slowestWall(), 0, 'f', 2));

    // The keyword search is given every type of the subject, not just the biggest one.
    QStringList types;
    db::Query typeList(connection, QStringLiteral("SELECT DISTINCT QUES_TYPE FROM QuesMaster WHERE SCHO_GRD = :grd AND SUBJ_CODE = :subj"));
    typeList.bind(QStringLiteral(":grd"), range.SchoGrd);
    typeList.bind(QStringLiteral(":subj"), range.SubjCode);
    typeList.open();
    for (; !typeList.eof(); typeList.next())
        types << typeList.fieldStringAt(0);
    for (const QString& keyword : { QStringLiteral("的"), QStringLiteral("50%"), QStringLiteral("沒有這樣的字") }) {
        const Stopwatch timer;
        // The search result is optional. A missing result prints as -1 found.
        const auto found = ReviewQueries::keywordSearch(connection, range, types, keyword);
        print(QStringLiteral("keyword search \"%1\" over %2 types: %3 found in %4 ms (CPU %5 ms)")
                  .arg(keyword)
                  .arg(types.size())
                  .arg(found ? found->size() : -1)
                  .arg(timer.wallMs(), 0, 'f', 1)
                  .arg(timer.cpuMs(), 0, 'f', 1));
    }

    // The hand-pick page's question-number file: 100,000 numbers, each twice.
    QStringList numbers;
    // Each number is 1MA followed by a seven-digit, zero-padded index, so i = 42 gives 1MA0000042.
    for (int i = 0; i < 100000; ++i)
        numbers << QStringLiteral("1MA%1").arg(i, 7, 10, QLatin1Char('0'));
    // The same 100,000 numbers appear once joined by commas and once by spaces, with a comma
    // between the halves. That makes 200,000 items, of which only 100,000 are distinct.
    const QString numberLine = numbers.join(u',') + u',' + numbers.join(u' ');
    const Stopwatch timer;
    const QStringList distinct = NumberFile::numbers(numberLine);
    print(QStringLiteral("question-number file of %1 items: %2 numbers in %3 ms (CPU %4 ms)")
              .arg(2 * numbers.size())
              .arg(distinct.size())
              .arg(timer.wallMs(), 0, 'f', 1)
              .arg(timer.cpuMs(), 0, 'f', 1));

    // The sample installation's documents: each read afresh.
    context->setAppDir(sampleRoot);
    // DatabasePath now resolves under the sample root, because setAppDir was changed just above.
    db::Connection sampleBank(DatabasePath());
    db::Query documents(sampleBank, QStringLiteral("SELECT QUES_NO, SCHO_GRD, SUBJ_CODE, CLASS_TERM || LESN_NUM AS k FROM QuesMaster ORDER BY QUES_NO"));
    documents.open();
    QStringList paths;
    QStringList selection;
    for (; !documents.eof(); documents.next()) {
        // A document's path is its subject folder, then its term-and-lesson key as a subfolder,
        // then its question number with .docx.
        paths << QuesDocFolder(sampleRoot, documents.fieldString(QStringLiteral("SCHO_GRD")),
                     documents.fieldString(QStringLiteral("SUBJ_CODE")))
                + documents.fieldString(QStringLiteral("k")) + QLatin1Char('/') + documents.fieldString(QStringLiteral("QUES_NO"))
                + QStringLiteral(".docx");
    }
    // Each document, and each page, is read afresh into a cache of its own.
    std::optional<PreviewCache> cache;
    // Emplacing destroys the previous cache, so the next run starts with nothing cached.
    const auto freshCache = [&](int) { cache.emplace(); };
    // Run i previews document i, so every question of the sample bank is shown once, each from an
    // empty cache.
    const Samples previews = timeRuns(
        int(paths.size()), [&](int i) { showOnce(*cache, paths[i]); }, freshCache);
    print(QStringLiteral("one question's preview (read, laid out, painted; %1 documents): mean %2 ms (CPU %3 ms), slowest %4 ms")
              .arg(paths.size())
              .arg(previews.meanWall(), 0, 'f', 1)
              .arg(previews.meanCpu(), 0, 'f', 1)
              .arg(previews.slowestWall(), 0, 'f', 1));
    {
        // The first call fills this cache. Only the second call, which finds the layout there, is
        // timed.
        PreviewCache warm;
        showOnce(warm, paths.front());
        const Stopwatch again;
        showOnce(warm, paths.front());
        print(QStringLiteral("the same preview again, from the cache: %1 ms").arg(again.wallMs(), 0, 'f', 2));
    }

    // Each line stands for a question of type 11 with a placeholder number. There are as many
    // lines as one preview page holds.
    constexpr int kPages = 10;
    QStringList lines;
    for (int i = 0; i < PaperPreviewPlan::kPerPage; ++i)
        lines << QStringLiteral("11,Q%1,0,A,01").arg(i);
    const Samples pages = timeRuns(
        kPages,
        [&](int page) {
            const auto plan = PaperPreviewPlan::entries({ QStringLiteral("11,選擇題,選擇題") }, lines);
            for (const PaperPreviewPlan::Entry& entry : plan)
                showOnce(*cache, paths[(page * PaperPreviewPlan::kPerPage + entry.line) % paths.size()]);
        },
        freshCache);
    print(QStringLiteral("paper-preview page of %1 questions (%2 pages): mean %3 ms (CPU %4 ms), slowest %5 ms")
              .arg(PaperPreviewPlan::kPerPage)
              .arg(kPages)
              .arg(pages.meanWall(), 0, 'f', 1)
              .arg(pages.meanCpu(), 0, 'f', 1)
              .arg(pages.slowestWall(), 0, 'f', 1));

    // A question of tables nested 50 deep, 60 columns each: read, laid out, and the part of it a window shows painted.
    const QString nest = scratch.filePath(QStringLiteral("nest.docx"));
    // At depth 50 with 60 columns the document holds 3,000 cells.
    if (!writeDeepNest(nest, 50, 60)) {
        print(QStringLiteral("review_bench: cannot write ") + nest);
        return 1;
    }
    constexpr int kNests = 3;
    const Samples nests = timeRuns(
        kNests,
        [&](int) {
            const auto layout = cache->layout(nest);
            // An 800 by 600 image with a matching clip limits the painting to what one window
            // shows, while the whole document is still read and laid out.
            QImage window(QSize(800, 600), QImage::Format_RGB32);
            window.fill(Qt::white);
            QPainter painter(&window);
            painter.setClipRect(window.rect());
            layout->paint(painter);
        },
        freshCache);
    print(QStringLiteral(
        "a question of tables nested 50 deep, 60 columns each (read, laid out, its first screen painted; "
        "%1 runs): mean %2 ms (CPU %3 ms), slowest %4 ms")
              .arg(kNests)
              .arg(nests.meanWall(), 0, 'f', 1)
              .arg(nests.meanCpu(), 0, 'f', 1)
              .arg(nests.slowestWall(), 0, 'f', 1));
    // The current context is cleared before the unique_ptr destroys it at the end of main.
    AppContext::setCurrent(nullptr);
    return 0;
}
