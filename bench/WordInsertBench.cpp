// Times what a question paper costs the Word stand-in: 100 question documents of a realistic size
// (a paragraph of text, one picture, Q/A/R bookmarks) inserted by bookmark into one document, then saved.

#include "platform/word/WordApplication.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include "support/ScratchFolder.h"
#include "support/Stopwatch.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Writes kQuestions question documents with one application, each saved with Q, A and R bookmarks
// over its question, answer and explanation. A second application then inserts each one by its Q
// bookmark at the end of a single paper and saves that paper. One picture file is written first
// and shared by every question. The stopwatch starts only after all questions exist, so their
// making is not timed; insertion time and insertion-plus-save time are printed with the sizes of
// the first question and of the paper.
constexpr int kQuestions = 100;

// Pads the number to six digits after MA1: 7 gives MA1000007. The same string names the file and,
// after Q, A or R, the bookmarks, so writeQuestion and main must build it alike.
QString questionNumber(int i) { return QStringLiteral("MA1%1").arg(i, 6, 10, QLatin1Char('0')); }

/// A 300 x 200 drawing, like the figures of mathematics questions.
QString writePicture(const QString& folder)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < 20; ++i)
        painter.drawLine(i * 15, 0, 300 - i * 15, 200);
    // The painter is ended before the save, so every line is in the image when it is written.
    painter.end();
    const QString path = folder + QStringLiteral("/figure.png");
    image.save(path, "PNG");
    return path;
}

/// One question document: the question paragraph with its picture, the answer and the explanation.
QString writeQuestion(WordApplication& app, const QString& folder, const QString& picture, int i)
{
    const QString number = questionNumber(i);
    WordDocument& doc = app.Documents().Add();
    WordSelection& sel = app.Selection();
    sel.Font().Name(QStringLiteral("標楷體"));
    sel.Font().Size(12);
    sel.TypeText(QStringLiteral("小明有%1顆蘋果，分給三位同學後，每人拿到的蘋果一樣多，而且還剩下兩顆。"
                                "請問每位同學拿到幾顆蘋果？請寫出算式並說明你的想法。下圖是小明畫的示意圖：")
                     .arg(i + 20));
    sel.InlineShapes().AddPicture(picture);
    // Taken after the picture is added and before the paragraph mark, so the question bookmark
    // spans from 0 through the picture.
    const int questionEnd = sel.End();
    sel.TypeText(QStringLiteral("\r"));
    // Start and end are read around each typed text, so the answer and explanation bookmarks cover
    // only that text and not the paragraph marks between them.
    const int answerStart = sel.Start();
    // The answer varies with i: i = 7 gives 7/3 + 6 = 8.
    sel.TypeText(QStringLiteral("答案：%1顆").arg(i / 3 + 6));
    const int answerEnd = sel.End();
    sel.TypeText(QStringLiteral("\r"));
    const int explanationStart = sel.Start();
    sel.TypeText(QStringLiteral("詳解：先把剩下的兩顆拿走，再平分給三位同學。"));
    const int explanationEnd = sel.End();
    DocModel& model = doc.model();
    // Bookmarks are added to the model after all typing, from the positions recorded above.
    model.addBookmark(QStringLiteral("Q") + number, 0, questionEnd);
    model.addBookmark(QStringLiteral("A") + number, answerStart, answerEnd);
    model.addBookmark(QStringLiteral("R") + number, explanationStart, explanationEnd);
    const QString path = folder + QLatin1Char('/') + number + QStringLiteral(".docx");
    doc.SaveAs(path);
    doc.Close();
    return path;
}

} // namespace

int main()
{
    const QTemporaryDir& folder = scratchFolder();
    WordApplication maker;
    const QString picture = writePicture(folder.path());
    std::vector<QString> questions;
    for (int i = 0; i < kQuestions; ++i)
        questions.push_back(writeQuestion(maker, folder.path(), picture, i));
    // Only the first question's size is reported; the documents differ only in their numbers.
    const qint64 questionBytes = QFileInfo(questions.front()).size();

    // A second application, separate from the maker, does all the timed work.
    WordApplication app;
    const Stopwatch timer;
    WordDocument& paper = app.Documents().Add();
    WordSelection& sel = app.Selection();
    for (int i = 0; i < kQuestions; ++i) {
        // EndKey(6) moves to the end of the whole story before each insertion, and again after the
        // GoTo, so each question lands after the last and the separator is typed after it.
        sel.EndKey(6);
        sel.Font().Name(QStringLiteral("標楷體"));
        sel.InsertFile(questions[size_t(i)], QStringLiteral("Q") + questionNumber(i));
        sel.GoTo(-1, 0, 0, QStringLiteral("Q") + questionNumber(i));
        sel.EndKey(6);
        sel.TypeText(QStringLiteral("\r\n"));
    }
    // Read before the save, so the insertion alone is reported first.
    const auto inserted = static_cast<long long>(timer.wallMs());
    const QString output = folder.filePath(QStringLiteral("paper.docx"));
    paper.SaveAs(output);
    const auto total = static_cast<long long>(timer.wallMs());

    std::printf("questions inserted by bookmark: %d (each %lld bytes, one picture)\n", kQuestions,
        static_cast<long long>(questionBytes));
    std::printf("insertion: %lld ms\n", inserted);
    std::printf(
        "insertion and save: %lld ms (%lld bytes written)\n", total, static_cast<long long>(QFileInfo(output).size()));
    return 0;
}
