#include "platform/ui/MessageService.h"
#include "support/ScriptedMessageService.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Headless with one fixed 1280x1024 screen at 96 dpi, so geometry is the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quellon命題系統"));

    // A box that a test did not expect must never block: outside a TestContext it is still scripted.
    ScriptedMessageService fallback;
    MessageService::setCurrent(&fallback);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
