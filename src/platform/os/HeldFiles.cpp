#include "platform/os/HeldFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <cstring>

namespace HeldFiles {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

/// A lock that is free only when its owner has ended: never taken over for its age, as a run may build a paper
/// for minutes.
std::unique_ptr<QLockFile> lockOf(const QString& lockFile)
{
    auto lock = std::make_unique<QLockFile>(lockFile);
    lock->setStaleLockTime(0);
    return lock;
}

/// A plain file, not a link, a folder or anything else that merely bears the name.
bool isPlainFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

} // namespace

QString lockPath(const QString& path) { return path + kLockSuffix; }

std::unique_ptr<QLockFile> hold(const QString& path, int waitMs, Refusal* refusal)
{
    std::unique_ptr<QLockFile> lock = lockOf(lockPath(path));
    errno = 0;
    if (lock->tryLock(waitMs))
        return lock;
    const int error = errno;
    if (refusal) {
        refusal->heldElsewhere = lock->error() == QLockFile::LockFailedError;
        refusal->reason = refusal->heldElsewhere ? QStringLiteral("另一個執行中的程式正在使用此檔案")
                                                 : QString::fromLocal8Bit(std::strerror(error ? error : EIO));
    }
    return nullptr;
}

QStringList removeUnheld(const QString& folder, const std::function<bool(const QString& name)>& ours)
{
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (name.endsWith(kLockSuffix) || !ours(name) || !isPlainFile(path))
            continue;
        // Taking the lock takes it from an owner that has ended; a live owner keeps it and its file.
        const std::unique_ptr<QLockFile> lock = lockOf(lockPath(path));
        if (lock->tryLock(0) && QFile::remove(path))
            removed << name;
    }
    // Locks whose file is gone: the owner ended between taking the lock and making the file, or after removing it.
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (!name.endsWith(kLockSuffix) || !ours(name.chopped(kLockSuffix.size())) || !isPlainFile(path)
            || QFileInfo::exists(path.chopped(kLockSuffix.size())))
            continue;
        const std::unique_ptr<QLockFile> lock = lockOf(path);
        if (lock->tryLock(0)) {
            lock->unlock();
            removed << name;
        }
    }
    return removed;
}

} // namespace HeldFiles
