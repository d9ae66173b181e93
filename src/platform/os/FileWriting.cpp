#include "platform/os/FileWriting.h"

#include "platform/os/HeldFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace FileWriting {

namespace {

WriteFault& writeFault()
{
    static WriteFault fault;
    return fault;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool fail(QString* reason, const QString& why)
{
    if (reason)
        *reason = why;
    return false;
}

/// Creates a new hidden file beside `path` for writing, held (HeldFiles) until *hold is let go: a run that is killed
/// while it writes leaves an unheld file, which the next run removes. -1 with *reason set when none can be made.
int createTemporary(const QString& path, QByteArray* name, std::unique_ptr<QLockFile>* hold, QString* reason)
{
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        HeldFiles::Refusal refusal;
        *hold = HeldFiles::hold(candidate, 0, &refusal);
        if (!*hold) {
            if (refusal.heldElsewhere)
                continue;
            *reason = refusal.reason;
            return -1;
        }
        *name = QFile::encodeName(candidate);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    *reason = systemReason(errno);
    hold->reset();
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

/// Writes `bytes` to a temporary file beside `path` and renames it over `path`; with `sync`, every byte is on
/// the disk before the rename.
bool writeThrough(const QString& path, const QByteArray& bytes, bool sync, QString* reason)
{
    if (writeFault()) {
        const QString why = writeFault()(path);
        if (!why.isEmpty())
            return fail(reason, why);
    }
    QByteArray temporary;
    std::unique_ptr<QLockFile> hold;
    QString why;
    const int fd = createTemporary(path, &temporary, &hold, &why);
    if (fd < 0)
        return fail(reason, why);
    // A stop at any point leaves the old file or the new one, and with `sync` so does a power cut.
    if (!writeAll(fd, bytes) || (sync && ::fsync(fd) != 0)) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(reason, systemReason(error));
    }
    if (::close(fd) != 0 || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(reason, systemReason(error));
    }
    return true;
}

} // namespace

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
    return writeThrough(path, bytes, true, reason);
}

bool copyFile(const QString& from, const QString& to, QString* reason)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return fail(reason, source.errorString());
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return fail(reason, source.errorString());
    return writeThrough(to, bytes, false, reason);
}

QString failureText(const QString& path, const QString& reason)
{
    return QStringLiteral("無法寫入檔案:") + path + QStringLiteral(" (") + reason + QLatin1Char(')');
}

bool isTemporaryName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-z]{1,7}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

QStringList removeLeftovers(const QString& folder) { return HeldFiles::removeUnheld(folder, isTemporaryName); }

void setWriteFault(WriteFault fault) { writeFault() = std::move(fault); }

} // namespace FileWriting
