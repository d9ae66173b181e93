// question_preview [--layout N] DOCUMENT.docx OUT.png OUT.tsv
//
// Draws a question document as the review page draws it (question, answer and explanation, at true size) into a PNG
// of two pixels to a preview pixel (fewer for a drawing so long that it would pass 16,384 pixels), and writes every
// piece of text the drawing holds as a TSV: a header line, then one line per run of text drawn at one size on one
// baseline: page, x, y, width, height (points from the drawing's top left corner, y downwards), size (the font's size
// in points) and the text. What pdftotext -bbox is to a print, this is to the review page. Its footnotes stand where
// the paper of layout N (1, 2, 4 or 5) prints them, after what refers to them unless told otherwise, as the two-column
// papers do. A document the preview cannot read ends the program with status 1 and says why.

#include "platform/preview/DrawnText.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewGeometry.h"
#include "platform/preview/PreviewLayout.h"
#include "review/QuestionPreview.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kPngScale = 2;
constexpr double kMaxPngPixels = 16384;

int fail(const QString& message)
{
    std::fprintf(stderr, "question_preview: %s\n", qPrintable(message));
    return 1;
}

QString points(double pixels) { return QString::number(pixels / kPreviewPixelsPerPoint, 'f', 2); }

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws a question document as the review page does."));
    parser.addHelpOption();
    const QCommandLineOption layoutOption(QStringLiteral("layout"),
        QStringLiteral("The paper layout whose placement of footnotes to show: 1, 2, 4 or 5."), QStringLiteral("N"),
        QStringLiteral("2"));
    parser.addOption(layoutOption);
    parser.addPositionalArgument(QStringLiteral("document"), QStringLiteral("The question document (.docx)."));
    parser.addPositionalArgument(QStringLiteral("png"), QStringLiteral("The drawing to write."));
    parser.addPositionalArgument(QStringLiteral("tsv"), QStringLiteral("The text drawn, to write."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 3)
        return fail(QStringLiteral("usage: question_preview [--layout N] DOCUMENT.docx OUT.png OUT.tsv"));
    const QString paperLayout = parser.value(layoutOption);
    if (!QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") }.contains(
            paperLayout))
        return fail(QStringLiteral("no paper layout ") + paperLayout + QStringLiteral(": 1, 2, 4 or 5"));

    QString error;
    const std::shared_ptr<const PreviewLayout> layout
        = PreviewCache::shared().layout(arguments[0], {}, &error, QuestionPreview::notesOf(paperLayout));
    if (!error.isEmpty())
        return fail(arguments[0] + QStringLiteral(": ") + error);
    const QSize size = layout->size().expandedTo(QSize(1, 1));

    const double scale = std::min(kPngScale, kMaxPngPixels / std::max(size.width(), size.height()));
    QImage image((QSizeF(size) * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        layout->paint(painter);
    }
    if (!image.save(arguments[1], "PNG"))
        return fail(QStringLiteral("cannot write ") + arguments[1]);

    DrawnText drawn(size);
    {
        QPainter painter(&drawn);
        layout->paint(painter);
    }
    QFile tsv(arguments[2]);
    if (!tsv.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write ") + arguments[2]);
    QTextStream out(&tsv);
    out << "page\tx\ty\twidth\theight\tsize\ttext\n";
    for (const DrawnRun& run : drawn.runs()) {
        QString text = run.text;
        text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out << "1\t" << points(run.rect.x()) << '\t' << points(run.rect.y()) << '\t' << points(run.rect.width()) << '\t'
            << points(run.rect.height()) << '\t' << QString::number(run.pointSize, 'f', 2) << '\t' << text << '\n';
    }
    out.flush();
    if (tsv.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot write ") + arguments[2]);
    return 0;
}
