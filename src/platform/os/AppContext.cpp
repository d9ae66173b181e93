#include "platform/os/AppContext.h"

#include "platform/os/Launcher.h"
#include "platform/os/PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
AppContext* g_current = nullptr;
}

AppContext::AppContext(const QString& appDir, const QString& tempDir, std::unique_ptr<Launcher> launcher)
    : m_appDir(QDir::cleanPath(appDir))
    , m_tempDir(QDir::cleanPath(tempDir))
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_launcher(std::move(launcher))
{
}

AppContext::~AppContext()
{
    if (g_current == this)
        g_current = nullptr;
}

std::unique_ptr<AppContext> AppContext::createForProcess(const QStringList& arguments, QString* error)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString tempDir = makePrivateTempDir(systemTempFolder(qgetenv("TMPDIR")), error);
    if (tempDir.isEmpty())
        return nullptr;
    auto context = std::make_unique<AppContext>(appDir, tempDir, std::make_unique<DesktopLauncher>());
    context->setCommandLineArg(arguments.mid(1).join(QLatin1Char(' ')));
    const QLocale locale = QLocale::system();
    context->setChineseTaiwanLocale(locale.language() == QLocale::Chinese && locale.territory() == QLocale::Taiwan);
    return context;
}

QString AppContext::appPath(const QString& name) const
{
    return PathResolver::resolve(m_appDir, name);
}

QString AppContext::tempPath(const QString& name) const
{
    return PathResolver::resolve(m_tempDir, name);
}

AppContext& AppContext::current()
{
    Q_ASSERT(g_current);
    return *g_current;
}

void AppContext::setCurrent(AppContext* context)
{
    g_current = context;
}

void AppContext::processEvents() const
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString AppContext::systemTempFolder(const QByteArray& tmpdir)
{
    // Qt's own temp path follows TMPDIR even where it names nothing usable, and is empty for a missing folder: a
    // private folder on it would land in the current folder.
    const QString folder = QFile::decodeName(tmpdir);
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
        return QDir::cleanPath(folder);
    return QStringLiteral("/tmp");
}

bool AppContext::closeToOthers(const QString& path, quint64 device, quint64 inode)
{
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat now {};
    const bool closed = ::fstat(folder, &now) == 0 && quint64(now.st_dev) == device && quint64(now.st_ino) == inode
        && ::fchmod(folder, 0700) == 0;
    ::close(folder);
    return closed;
}

QString AppContext::makePrivateTempDir(const QString& base, QString* error)
{
    const QString dir = QDir(base).filePath(QStringLiteral("quellon-%1").arg(getuid()));
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("無法建立暫存資料夾:") + dir;
        return {};
    }
    // A folder someone else made, or a link or file planted there, is not private: refuse it, saying which, so that
    // whoever looks after the machine knows what to put right. Our own folder left open to others is closed again.
    struct stat info {};
    QString refusal;
    if (::lstat(native.constData(), &info) != 0)
        refusal = QStringLiteral("無法建立暫存資料夾:");
    else if (info.st_uid != getuid())
        refusal = QStringLiteral("暫存資料夾不屬於目前使用者:");
    else if (!S_ISDIR(info.st_mode))
        refusal = QStringLiteral("暫存資料夾不是一般資料夾:");
    else if ((info.st_mode & 077) != 0 && !closeToOthers(dir, info.st_dev, info.st_ino))
        refusal = QStringLiteral("暫存資料夾開放給其他使用者:");
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal + dir;
        return {};
    }
    return dir;
}
