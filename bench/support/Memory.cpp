#include "support/Memory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/resource.h>

namespace {

/// A memory figure of /proc/self/status in KiB: "VmHWM" the peak since the last reset, "VmRSS" now.
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

namespace Memory {

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

qint64 peakSinceResetKiB() { return statusKiB("VmHWM"); }

qint64 residentKiB() { return statusKiB("VmRSS"); }

} // namespace Memory
