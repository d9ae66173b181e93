/*
 * Reads only regular files: O_NOFOLLOW makes opening a link fail, and the type is checked with
 * fstat on the already opened descriptor, so the file checked is the one read. The bytes are read
 * in 64 KiB chunks until end of file. isOtherThanRegular uses lstat, so it reports the link
 * itself.
 */
#include "platform/os/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

std::optional<QByteArray> fail(QString* reason, int error)
{
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(error));
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> read(const QString& path, QString* reason)
{
    // Not blocking: opening a FIFO without a writer returns at once, and the check below refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(reason, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A file that opened but is not regular is reported as EINVAL.
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        return fail(reason, error);
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return fail(reason, error);
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

bool isOtherThanRegular(const QString& path)
{
    struct stat info {};
    // False also when lstat fails, e.g. nothing bears the name.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace RegularFile
