#include "platform/os/AppContext.h"
#include "platform/ui/Application.h"
#include "shell/ProgramForms.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quellon命題系統"));
    QApplication::setQuitOnLastWindowClosed(false);
    const auto context = AppContext::createForProcess(QApplication::arguments());
    AppContext::setCurrent(context.get());
    return RunProgram();
}
