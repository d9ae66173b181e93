#include "platform/ui/Application.h"
#include "platform/ui/MessageService.h"
#include "support/ScriptedMessageService.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {
// One fixed 1280x1024 screen at 96 dpi, so geometry is the same on every machine.
constexpr char kOffscreenScreen[] = R"({
    "synchronousWindowSystemEvents": false,
    "windowFrameMargins": true,
    "screens": [ { "name": "test", "x": 0, "y": 0, "width": 1280, "height": 1024,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0 } ]
})";
} // namespace

int main(int argc, char** argv)
{
    // Headless unless a developer asks for another platform to watch a test.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile screenConfig;
    if (platform.isEmpty() || platform == "offscreen") {
        if (!screenConfig.open() || screenConfig.write(kOffscreenScreen) < 0 || !screenConfig.flush())
            qFatal("cannot write the offscreen screen configuration");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig.fileName()));
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    // Errors escaping a handler reach the exception box (recorded by the scripted service), as in the program.
    Application app(argc, argv);
    screenConfig.remove();
    QApplication::setApplicationDisplayName(QStringLiteral("Quellon命題系統"));

    // A box that a test did not expect must never block: outside a TestContext it is still scripted.
    ScriptedMessageService fallback;
    MessageService::setCurrent(&fallback);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
