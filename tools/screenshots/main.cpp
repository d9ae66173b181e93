// quellon_screenshots --out DIR
//
// Takes the pictures of the README's first paper: lays the sample installation out in a temporary folder, starts
// the program's forms on Qt's offscreen platform (one screen of 1280 x 800, the locale zh_TW.UTF-8), goes through
// one paper on the real pages (FirstPaperTour) and writes a small PNG of each page into DIR. Documents the run
// would hand to the desktop are listed, not opened. Ends with 1 and the reasons when a page did not do what the
// tour expects.

#include "FirstPaperTour.h"

#include "BankPlan.h"
#include "SampleContent.h"
#include "SampleInstallation.h"

#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/Application.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>

namespace {

constexpr char kOffscreenScreen[] = R"({
    "synchronousWindowSystemEvents": false,
    "windowFrameMargins": true,
    "screens": [ { "name": "screenshots", "x": 0, "y": 0, "width": 1280, "height": 800,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0 } ]
})";

void print(FILE* stream, const QString& line) { std::fputs(qPrintable(line + QLatin1Char('\n')), stream); }

/// Lists what the program hands to the desktop instead of opening it.
class ListingLauncher : public Launcher
{
public:
    bool openDocument(const QString& target) override
    {
        print(stdout, QStringLiteral("  handed to the desktop: ") + target);
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments, bool) override
    {
        print(stdout,
            QStringLiteral("  program started: ") + program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        return true;
    }
};

bool laySample(const QString& folder, QString* error)
{
    const auto content = SampleContent::load({}, error);
    if (!content)
        return false;
    const auto plan = BankProfiles::make(QStringLiteral("sample"), *content, 0, error);
    return plan && SampleInstallation::generate(*plan, folder, error);
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryFile screen;
    if (!screen.open() || screen.write(kOffscreenScreen) < 0 || !screen.flush()) {
        print(stderr, QStringLiteral("quellon_screenshots: cannot write the offscreen screen's configuration"));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    // The desktop the program is meant for: Qt picks the face that draws Chinese text by the locale's language.
    qputenv("LC_ALL", "zh_TW.UTF-8");
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quellon命題系統"));
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes the README's pictures of a first paper."));
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Folder the pictures are written into."), QStringLiteral("dir"));
    parser.addOption(outOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        print(stderr, QStringLiteral("quellon_screenshots: --out DIR is required"));
        return 2;
    }
    const QDir out(parser.value(outOption));
    if (!QDir().mkpath(out.path())) {
        print(stderr, QStringLiteral("quellon_screenshots: cannot make ") + out.path());
        return 1;
    }

    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/quellon-screenshots-XXXXXX"));
    QString error;
    const QString installation = work.filePath(QStringLiteral("installation"));
    const QString temp = work.filePath(QStringLiteral("temp"));
    if (!work.isValid() || !QDir().mkpath(temp) || !laySample(installation, &error)) {
        print(stderr, QStringLiteral("quellon_screenshots: no sample installation: ") + error);
        return 1;
    }
    AppContext context(installation, temp, std::make_unique<ListingLauncher>());
    // The same paper every time: the draw and the paper's date do not change from one run to the next.
    context.random().seed(20260901);
    context.setClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
    context.setChineseTaiwanLocale(true);
    AppContext::setCurrent(&context);

    print(stdout, QStringLiteral("A first paper on the sample installation in ") + installation);
    bool done = false;
    {
        // The forms go before the context they were made in.
        FirstPaperTour tour(out);
        done = tour.run();
        for (const QString& file : tour.written())
            print(stdout, QStringLiteral("  wrote %1 (%2 KB)").arg(file).arg(QFileInfo(file).size() / 1024));
        for (const QString& failure : tour.failures())
            print(stderr, QStringLiteral("quellon_screenshots: ") + failure);
    }
    AppContext::setCurrent(nullptr);
    return done ? 0 : 1;
}
