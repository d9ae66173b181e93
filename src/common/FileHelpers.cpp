/*
 * Deletes and rebuilds working files and folders on disk. Every path has its backslashes turned
 * into slashes first. Folder deletion walks the tree with std::filesystem error codes, so a failed
 * entry is recorded and the walk goes on. File deletion first asks OpenFileRegistry whether the
 * file is held open.
 */
#include "common/FileHelpers.h"

#include "platform/opc/OpenFileRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
QString slashed(const QString& path)
{
    QString result = path;
    return result.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// cleanPath collapses ".", ".." and doubled separators, and encodeName gives the local 8-bit bytes
// the file system expects.
fs::path nativePath(const QString& path)
{
    return fs::path(QFile::encodeName(QDir::cleanPath(slashed(path))).toStdString());
}

bool removeTree(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at a link itself, so a link to a folder is removed as a link and its
    // target is left alone.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return !error || error == std::errc::no_such_file_or_directory;
    bool ok = true;
    if (fs::is_directory(status)) {
        // A folder without write or search rights keeps its entries: open it up first.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
        fs::directory_iterator entries(path, error);
        if (error)
            ok = false;
        // The loop stops only when iteration itself fails; a failed entry just clears ok and the
        // next one is tried.
        for (; !error && entries != fs::directory_iterator(); entries.increment(error))
            ok = removeTree(entries->path()) && ok;
        if (error)
            ok = false;
    }
    // remove fails on a folder that still holds an entry, so a failed child also makes this false.
    return fs::remove(path, error) && !error && ok;
}
} // namespace

bool ClearReadOnly(const QString& path)
{
    const QByteArray native = QFile::encodeName(slashed(path));
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return false;
    if (info.st_mode & S_IWUSR)
        return true;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    return ::chmod(native.constData(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool DeleteFolderTree(const QString& path)
{
    const fs::path folder = nativePath(path);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return true;
    return removeTree(folder);
}

bool DeleteClosedFile(const QString& path)
{
    const QString file = slashed(path);
    QFileInfo info(file);
    // A dangling link reports that it does not exist, but isSymLink keeps it, so it is still
    // removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (OpenFileRegistry::isOpen(file))
        return false;
    return QFile::remove(file);
}

bool RecreateFolder(const QString& path)
{
    const bool deleted = DeleteFolderTree(path);
    std::error_code error;
    // create_directory returns false without an error when the folder is already there (a failed
    // deletion), so the result is then false.
    const bool created = fs::create_directory(nativePath(path), error) && !error;
    return deleted && created;
}
