#include "platform/os/AppContext.h"
#include "platform/ui/Application.h"
#include "shell/ProgramForms.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    // The application's title, the caption of the plain and error boxes. It is the application name, not a
    // display name: the window system would append a display name to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Quellon命題系統"));
    QApplication::setQuitOnLastWindowClosed(false);
    const auto context = OpenProcessContext(QApplication::arguments());
    if (!context)
        return 1;
    AppContext::setCurrent(context.get());
    return RunProgram();
}
