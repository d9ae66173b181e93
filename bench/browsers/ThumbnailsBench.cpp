// thumbnails_bench [--photos N] [--size WxH] [--window WxH]
//
// Times the material library listing a unit folder of 300 JPEG photos of 3000 x 2000: how long until the
// thumbnails of the first screen show, how long until all of them show, the longest time the window went
// without handling events meanwhile, and the process's peak memory. The photos are written into a
// temporary folder by a child process first, so that their making does not count in the peak.

#include "browsers/FolderBrowser.h"
#include "browsers/ThumbnailCells.h"
#include "common/TreeGridHelpers.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"

#include "support/Memory.h"
#include "support/Print.h"
#include "support/Stopwatch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

namespace {

// Runs as one executable in two modes. With --make-photos it only writes the photos and exits;
// otherwise it starts itself in that mode as a child process, then builds a material library
// FolderBrowser over an AppContext whose launcher does nothing. It ticks the first subject and its
// first child, and lists the unit folder twice through listUnit, cold then warm. listUnit drives
// the unit tree's tick and click handler and pumps events until ThumbnailCells reports nothing
// pending, timing the first screen, the whole list and the longest gap between event rounds. main
// prints these timings, the peak memory and whether the targets are met.
constexpr char kUnit[] = "圖庫素材/數學/第 5 冊/單元一　照片";

/// A photo-like picture: soft colour fields with fine grain, which compresses as a camera's photo does.
QImage photo(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    // Seeded from seed + 1, so each photo's grain repeats on every run and differs between photos.
    QRandomGenerator random(quint32(seed + 1));
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Grain in -12..11 is added equally to all three channels, on top of sine fields whose
            // phase is shifted by seed.
            const int grain = int(random.bounded(24u)) - 12;
            const int r = 128 + int(90 * std::sin((x + seed * 37) / 180.0)) + grain;
            const int g = 128 + int(90 * std::sin((y + seed * 53) / 140.0)) + grain;
            const int b = 128 + int(90 * std::sin((x + y) / 260.0 + seed)) + grain;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

/// Writes `count` photos into `folder`: eight different ones, each saved under several names.
int makePhotos(const QString& folder, int count, QSize size)
{
    // Creates every missing folder of the nested unit path.
    QDir().mkpath(folder);
    std::vector<QString> originals;
    // Only the first eight, or fewer when count is smaller, are encoded; the rest copy them in
    // turn, so with 300 photos 相片009 copies 相片001 and 相片010 copies 相片002.
    for (int i = 0; i < std::min(count, 8); ++i) {
        const QString file = folder + QStringLiteral("/相片%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
        // A failed save or copy returns 1, which becomes the child's exit code and stops main.
        if (!photo(size, i).save(file, "JPEG", 85))
            return 1;
        originals.push_back(file);
    }
    for (int i = int(originals.size()); i < count; ++i) {
        const QString file = folder + QStringLiteral("/相片%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'));
        if (!QFile::copy(originals[size_t(i) % originals.size()], file))
            return 1;
    }
    return 0;
}

// Starts nothing and reports success for every document and program.
class NoLauncher : public Launcher
{
public:
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&, bool) override { return true; }
};

// "1280x984" gives 1280 by 984. Text without exactly one x gives the fallback, and a part that is
// not a number gives 0.
QSize parseSize(const QString& text, QSize fallback)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : fallback;
}

// Results of one listing, in milliseconds from the tick. A -1 in firstScreenMs or allMs means not
// yet reached; listUnit sets both before returning.
struct Timing
{
    qint64 firstScreenMs = -1;
    qint64 allMs = -1;
    qint64 longestStallMs = 0;
    qint64 cpuMs = 0;
    int cells = 0;
    int onFirstScreen = 0;
    QSize screen;
};

/// Ticks the unit folder (after unticking it when it is ticked) and waits until every thumbnail shows.
Timing listUnit(FolderBrowser& browser)
{
    // Widgets are found by object name, so these names must match the browser's; the unit is the
    // first top-level item of TreeView2.
    auto* units = browser.findChild<QTreeWidget*>(QStringLiteral("TreeView2"));
    QTreeWidgetItem* unit = units->topLevelItem(0);
    // Unticking and clicking first makes the second call list the folder afresh, instead of
    // finding the unit already ticked.
    if (IsNodeChecked(unit)) {
        SetNodeChecked(unit, false);
        browser.TreeView2Click();
    }
    ThumbnailCells& cells = *browser.thumbnails();
    auto* box = browser.findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));

    Timing timing;
    const Stopwatch clock;
    const auto elapsed = [&clock] { return qint64(clock.wallMs()); };
    SetNodeChecked(unit, true);
    browser.TreeView2Click();
    // Counted right after the click, whose own time falls inside every measure.
    timing.cells = cells.count();
    const QRect screen(QPoint(0, 0), box->viewport()->size());
    timing.screen = screen.size();
    // The cells whose picture lies in the scroll box's first screen: 25 + column x 160, 60 + row x 215.
    std::vector<int> visible;
    // With 7 columns, cell 9 has its picture at 25 + 2*160 = 345 across and 60 + 1*215 = 275 down;
    // it counts when any part of it meets the viewport.
    for (int i = 0; i < cells.count(); ++i) {
        const QRect picture(25 + (i % cells.columns()) * 160, 60 + (i / cells.columns()) * 215,
            ThumbnailCells::kPictureWidth, ThumbnailCells::kPictureHeight);
        if (screen.intersects(picture))
            visible.push_back(i);
    }
    timing.onFirstScreen = int(visible.size());
    qint64 last = elapsed();
    // No events were handled while the click ran, so its time is the first stall.
    timing.longestStallMs = last;
    // Pumps events for up to 5 ms per round, and gives up after 60 s so that a listing that never
    // finishes still returns.
    while (cells.pending() > 0 && elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = elapsed();
        // The gap between successive rounds, sleep included, is how long the window went without
        // handling events.
        timing.longestStallMs = std::max(timing.longestStallMs, now - last);
        last = now;
        // The first screen counts as shown once every visible cell is loaded and has a picture;
        // this is tested each round until it first holds.
        if (timing.firstScreenMs < 0
            && std::all_of(visible.begin(), visible.end(),
                [&](int i) { return cells.cell(i).loaded && cells.cell(i).picture; }))
            timing.firstScreenMs = now;
        // A short sleep between rounds, skipped once nothing is pending, so the loop does not
        // spin.
        if (cells.pending() > 0)
            QThread::msleep(1);
    }
    timing.allMs = elapsed();
    timing.cpuMs = qint64(clock.cpuMs());
    // When nothing was pending after the click, or the 60 s ran out, the first screen may never
    // have been tested, so it takes the total time.
    if (timing.firstScreenMs < 0)
        timing.firstScreenMs = timing.allMs;
    return timing;
}

} // namespace

int main(int argc, char** argv)
{
    // Headless on a 1920 x 1080 screen unless another platform is asked for.
    QTemporaryFile screenConfig;
    // The screen file for the offscreen platform lives as long as the QTemporaryFile, until main
    // returns. The child inherits QT_QPA_PLATFORM and skips this branch, reading the parent's file
    // while the parent waits.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && screenConfig.open()) {
        screenConfig.write(R"({ "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0 } ] })");
        screenConfig.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig.fileName()));
    }
    // The child's mode needs exactly four arguments; makePhotos's result becomes the exit code.
    if (argc == 5 && QByteArray(argv[1]) == "--make-photos") {
        QGuiApplication app(argc, argv);
        return makePhotos(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
            parseSize(QString::fromLocal8Bit(argv[4]), QSize(3000, 2000)));
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("photos"), QStringLiteral("number of photos"), QStringLiteral("n"),
        QStringLiteral("300") });
    parser.addOption({ QStringLiteral("size"), QStringLiteral("photo size"), QStringLiteral("WxH"),
        QStringLiteral("3000x2000") });
    parser.addOption({ QStringLiteral("window"), QStringLiteral("window client size"), QStringLiteral("WxH"),
        QStringLiteral("1280x984") });
    parser.process(app);
    const int photos = parser.value(QStringLiteral("photos")).toInt();
    const QString size = parser.value(QStringLiteral("size"));

    QTemporaryDir root;
    const QString appDir = root.filePath(QStringLiteral("app"));
    const QString unitFolder = appDir + QLatin1Char('/') + QString::fromUtf8(kUnit);
    const Stopwatch making;
    // QProcess::execute blocks until the child exits and returns its exit code; anything but 0,
    // including a crash or a failed start, stops the bench.
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--make-photos"), unitFolder, QString::number(photos), size })
        != 0) {
        print(QStringLiteral("cannot write the photos into ") + unitFolder);
        return 1;
    }
    qint64 bytes = 0;
    for (const QFileInfo& info : QDir(unitFolder).entryInfoList(QDir::Files))
        bytes += info.size();
    print(QStringLiteral("%1 photos of %2, %3 MB in all, written in %4 s")
              .arg(photos)
              .arg(size)
              .arg(double(bytes) / 1e6, 0, 'f', 0)
              .arg(making.wallMs() / 1000.0, 0, 'f', 1));

    QDir(root.path()).mkpath(QStringLiteral("temp"));
    AppContext context(appDir, root.filePath(QStringLiteral("temp")), std::make_unique<NoLauncher>());
    AppContext::setCurrent(&context);
    // Read before the browser exists, so the two printed figures show what the browser added; the
    // photos' making in the child never counts in this process's peak.
    const double before = Memory::peakMiB();

    FolderBrowser browser(FolderBrowserTraits::materialLibrary());
    browser.show();
    // The page maximises itself when it becomes active; the window size asked for is set after that.
    (void)QTest::qWaitForWindowActive(&browser);
    QApplication::processEvents();
    // Leaves the maximised state first, so the requested size takes effect.
    browser.setWindowState(Qt::WindowNoState);
    browser.resize(parseSize(parser.value(QStringLiteral("window")), QSize(1280, 984)));
    QApplication::processEvents();
    auto* subjects = browser.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    // Ticks the first subject and its first child, then runs the click handler by hand, as a
    // user's click would.
    SetNodeChecked(subjects->topLevelItem(0), true);
    SetNodeChecked(subjects->topLevelItem(0)->child(0), true);
    browser.TreeView1Click();

    // The first listing and a second one of the same folder, which listUnit unticks and ticks
    // again.
    const Timing cold = listUnit(browser);
    const Timing warm = listUnit(browser);
    const auto report = [](const char* name, const Timing& t) {
        print(QStringLiteral("%1: %2 thumbnails (%3 on the first screen of %4 x %5): first screen %6 ms, all %7 ms, "
                             "longest stall of the window %8 ms, processor time %9 ms")
                  .arg(QString::fromLatin1(name))
                  .arg(t.cells)
                  .arg(t.onFirstScreen)
                  .arg(t.screen.width())
                  .arg(t.screen.height())
                  .arg(t.firstScreenMs)
                  .arg(t.allMs)
                  .arg(t.longestStallMs)
                  .arg(t.cpuMs));
    };
    report("first listing ", cold);
    report("listed again  ", warm);
    print(QStringLiteral("peak memory: %1 MiB (%2 MiB before the browser)")
              .arg(Memory::peakMiB(), 0, 'f', 1)
              .arg(before, 0, 'f', 1));
    // The time targets are checked on the first listing only; the memory target is checked on the
    // peak of the whole run.
    print(QStringLiteral("targets: first screen <= 300 ms, all <= 3000 ms, memory <= 200 MiB: %1")
              .arg(cold.firstScreenMs <= 300 && cold.allMs <= 3000 && Memory::peakMiB() <= 200
                      ? QStringLiteral("met")
                      : QStringLiteral("NOT met")));
    // Clears the current context before the browser and the context are destroyed at the end of
    // main.
    AppContext::setCurrent(nullptr);
    return 0;
}
