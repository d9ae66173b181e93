// Times documents with very many bookmarks, one paragraph under each: 40,000 of a question bank export opened,
// and the most that a document inserted into a paper may hold (its caps) inserted whole, then again by one
// bookmark.

#include "platform/word/WordApplication.h"
#include "platform/word/model/DocModel.h"

#include "support/ScratchFolder.h"
#include "support/Stopwatch.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kBookmarks = 40000;
/// Five elements a paragraph (paragraph, bookmark start and end, run, text) under the insertion cap of 50,000.
constexpr int kInsertedBookmarks = 9000;

QString writeDocument(const QString& folder, int bookmarks)
{
    WordApplication maker;
    WordDocument& doc = maker.Documents().Add();
    WordSelection& sel = maker.Selection();
    QString text;
    for (int i = 0; i < bookmarks; ++i)
        text += QStringLiteral("第%1題\r").arg(i + 1);
    sel.TypeText(text);
    DocModel& model = doc.model();
    int start = 0;
    for (int i = 0; i < bookmarks; ++i) {
        const int end = start + QStringLiteral("第%1題\r").arg(i + 1).size();
        model.addBookmark(QStringLiteral("Q%1").arg(i + 1, 7, 10, QLatin1Char('0')), start, end);
        start = end;
    }
    const QString path = folder + QStringLiteral("/bookmarks%1.docx").arg(bookmarks);
    doc.SaveAs(path);
    doc.Close();
    return path;
}

} // namespace

int main()
{
    const QString folder = scratchFolder().path();
    const QString path = writeDocument(folder, kBookmarks);
    const QString inserted = writeDocument(folder, kInsertedBookmarks);

    Stopwatch timer;
    const auto report = [&](const char* what) {
        std::printf("%s: %lld ms (processor %lld ms)\n", what, static_cast<long long>(timer.wallMs()),
            static_cast<long long>(timer.cpuMs()));
    };

    WordApplication app;
    timer.restart();
    WordDocument& opened = app.Documents().Open(path);
    report("open");
    std::printf("document of %d bookmarks (%lld bytes)\n", opened.Bookmarks().Count(),
        static_cast<long long>(QFileInfo(path).size()));
    opened.Close();

    std::printf("inserted: document of %d bookmarks (%lld bytes)\n", kInsertedBookmarks,
        static_cast<long long>(QFileInfo(inserted).size()));
    app.Documents().Add();
    timer.restart();
    app.Selection().InsertFile(inserted);
    report("insert whole");
    timer.restart();
    app.Selection().InsertFile(inserted, QStringLiteral("Q0004500"));
    report("insert by one bookmark (source cached)");
    return 0;
}
