#include "platform/os/Launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
QString slashed(const QString& name)
{
    QString result = name;
    return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

/// "http://...", "mailto:..." and the like; a local name has no scheme of two letters or more.
bool isUrl(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDir, bool quiet)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    if (quiet) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    return process.startDetached();
}
} // namespace

DesktopLauncher::DesktopLauncher(QString opener)
    : m_opener(std::move(opener))
{
}

bool DesktopLauncher::openDocument(const QString& target)
{
    if (target.isEmpty())
        return false;
    if (isUrl(target))
        return startDetached(m_opener, { target }, {}, true);
    const QString path = slashed(target.startsWith(QLatin1String("file:")) ? QUrl(target).toLocalFile() : target);
    if (!QFileInfo::exists(path))
        return false;
    return startDetached(m_opener, { QFileInfo(path).absoluteFilePath() }, {}, true);
}

bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments, bool hidden)
{
    const QString name = slashed(program);
    QString executable;
    QString workingDir;
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(name);
        if (!info.isFile() || !info.isExecutable())
            return false;
        executable = info.absoluteFilePath();
        // A sibling program finds its own files beside it, as it did when started from its folder.
        workingDir = info.absolutePath();
    } else {
        executable = QStandardPaths::findExecutable(name);
        if (executable.isEmpty())
            return false;
    }
    // There are no hidden windows here; a hidden start at least keeps the program's console output away.
    return startDetached(executable, arguments, workingDir, hidden);
}
