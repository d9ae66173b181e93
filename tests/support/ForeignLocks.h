#pragma once

#include <QProcess>
#include <QString>

/// Lock files (HeldFiles) as other processes leave them: written by hand, in the form Qt's QLockFile writes them,
/// in the name of a process that has ended or of one that still runs.
namespace ForeignLocks {

/// The id of a process that has ended.
qint64 endedProcessId();

/// Writes `lockFile` in the name of the process `pid` running the program `program` on this machine.
bool writeLock(const QString& lockFile, qint64 pid, const QString& program);

/// A process of another program that runs as long as the object lives.
class LiveProcess
{
public:
    LiveProcess();
    ~LiveProcess();
    qint64 pid() const { return m_process.processId(); }
    /// Its program's file name, as a lock file names it.
    static QString program() { return QStringLiteral("sleep"); }

private:
    QProcess m_process;
};

} // namespace ForeignLocks
