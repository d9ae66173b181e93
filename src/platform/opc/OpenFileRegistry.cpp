/*
 * Counts, per cleaned absolute path, how often a file is held open in this process; every call
 * takes one shared mutex, release drops a path once its count reaches zero, and isOpen reports any
 * remaining hold.
 */
#include "platform/opc/OpenFileRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {

QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, int>& registry()
{
    static QHash<QString, int> counts;
    return counts;
}

// A relative path resolves against the current directory, so "a/../b.docx" and "b.docx" share one
// count.
QString key(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

} // namespace

namespace OpenFileRegistry {

void acquire(const QString& path)
{
    QMutexLocker lock(&registryMutex());
    ++registry()[key(path)];
}

void release(const QString& path)
{
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(key(path));
    // Releasing a path never acquired changes nothing.
    if (it == registry().end())
        return;
    if (--it.value() <= 0)
        registry().erase(it);
}

bool isOpen(const QString& path)
{
    QMutexLocker lock(&registryMutex());
    return registry().contains(key(path));
}

} // namespace OpenFileRegistry
