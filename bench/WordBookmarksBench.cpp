// Times a document with very many bookmarks: 40,000 paragraphs of a question bank export, each under its
// own bookmark, opened, inserted whole into a paper, and inserted again by one bookmark.

#include "platform/word/DocModel.h"
#include "platform/word/WordApplication.h"

#include "support/ScratchFolder.h"
#include "support/Stopwatch.h"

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
    const QString path = writeDocument(scratchFolder().path());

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

    app.Documents().Add();
    timer.restart();
    app.Selection().InsertFile(path);
    report("insert whole");
    timer.restart();
    app.Selection().InsertFile(path, QStringLiteral("Q0020000"));
    report("insert by one bookmark (source cached)");
    return 0;
}
