/*
 * Writes lock files in another process's name: writeLock lays out the lines by hand,
 * endedProcessId gives a pid that has already exited, and LiveProcess keeps a sleep running for as
 * long as it lives so its pid stays live.
 */
#include "support/ForeignLocks.h"

#include <QFile>
#include <QSysInfo>

namespace ForeignLocks {

qint64 endedProcessId()
{
    QProcess process;
    // Reads the id while this short program runs and returns it only after the program has exited.
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

bool writeLock(const QString& lockFile, qint64 pid, const QString& program)
{
    QFile file(lockFile);
    // NewOnly makes an existing lock file a failure instead of overwriting it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray text = QByteArray::number(pid) + '\n' + program.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
        + '\n';
    return file.write(text) == text.size();
}

LiveProcess::LiveProcess()
{
    m_process.start(program(), { QStringLiteral("600") });
    m_process.waitForStarted();
}

LiveProcess::~LiveProcess()
{
    m_process.kill();
    m_process.waitForFinished();
}

} // namespace ForeignLocks
