// Times a document with very many bookmarks: 40,000 paragraphs of a question bank export, each under its
// own bookmark, opened, inserted whole into a paper, and inserted again by one bookmark.

#include "platform/word/DocModel.h"
#include "platform/word/WordApplication.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kBookmarks = 40000;

QString writeDocument(const QString& folder)
{
    WordApplication maker;
    WordDocument& doc = maker.Documents().Add();
    WordSelection& sel = maker.Selection();
    QString text;
    for (int i = 0; i < kBookmarks; ++i)
        text += QStringLiteral("第%1題\r").arg(i + 1);
    sel.TypeText(text);
    DocModel& model = doc.model();
    int start = 0;
    for (int i = 0; i < kBookmarks; ++i) {
        const int end = start + QStringLiteral("第%1題\r").arg(i + 1).size();
        model.addBookmark(QStringLiteral("Q%1").arg(i + 1, 7, 10, QLatin1Char('0')), start, end);
        start = end;
    }
    const QString path = folder + QStringLiteral("/bookmarks.docx");
    doc.SaveAs(path);
    doc.Close();
    return path;
}

} // namespace

int main()
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = writeDocument(folder.path());

    WordApplication app;
    QElapsedTimer timer;
    timer.start();
    WordDocument& opened = app.Documents().Open(path);
    const qint64 open = timer.restart();
    const int count = opened.Bookmarks().Count();
    opened.Close();

    app.Documents().Add();
    timer.restart();
    app.Selection().InsertFile(path);
    const qint64 insertWhole = timer.restart();
    app.Selection().InsertFile(path, QStringLiteral("Q0020000"));
    const qint64 insertOne = timer.elapsed();

    std::printf("document of %d bookmarks (%lld bytes)\n", count, static_cast<long long>(QFileInfo(path).size()));
    std::printf("open: %lld ms\n", static_cast<long long>(open));
    std::printf("insert whole: %lld ms\n", static_cast<long long>(insertWhole));
    std::printf("insert by one bookmark (source cached): %lld ms\n", static_cast<long long>(insertOne));
    return 0;
}
