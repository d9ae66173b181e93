#include "platform/os/Launcher.h"

#include <QProcess>

bool DesktopLauncher::openDocument(const QString& target)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), { target });
}

bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments, bool hidden)
{
    // A desktop program has no hidden start here; the flag only matters to the programs that honour it.
    Q_UNUSED(hidden);
    return QProcess::startDetached(program, arguments);
}
