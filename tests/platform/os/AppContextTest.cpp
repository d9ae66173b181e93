#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnvironment.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(AppContext, PrivateTempFolderIsOursAndClosed)
{
    QTemporaryDir base;
    const QString dir = AppContext::makePrivateTempDir(base.path());
    ASSERT_FALSE(dir.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(AppContext::makePrivateTempDir(base.path()), dir);   // found again next run

    // Ours but open to others: closed again, and used.
    for (const mode_t mode : { 0755, 0750, 0701, 0777 }) {
        SCOPED_TRACE(mode);
        ::chmod(QFile::encodeName(dir).constData(), mode);
        QString error;
        EXPECT_EQ(AppContext::makePrivateTempDir(base.path(), &error), dir);
        EXPECT_EQ(error, QString());
        ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

// A folder of another user in its place is refused as it stands, open or not: only one's own folder is closed.
TEST(AppContext, AnotherUsersFolderIsRefusedAndLeftAsItIs)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only the administrator can give a folder to another user";
    QTemporaryDir base;
    const QString own = QDir(base.path()).filePath(QStringLiteral("quellon-%1").arg(getuid()));
    const QByteArray native = QFile::encodeName(own);
    ASSERT_EQ(::mkdir(native.constData(), 0755), 0);
    ASSERT_EQ(::chown(native.constData(), 65534, 65534), 0);
    QString error;
    EXPECT_TRUE(AppContext::makePrivateTempDir(base.path(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("暫存資料夾不屬於目前使用者:") + own);
    struct stat info {};
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

// Only the folder that was checked is closed: another put in its place since (a swap between the check and the
// change) stays as it is.
TEST(AppContext, OnlyTheFolderThatWasCheckedIsClosed)
{
    QTemporaryDir base;
    const QString own = QDir(base.path()).filePath(QStringLiteral("quellon-%1").arg(getuid()));
    const QByteArray native = QFile::encodeName(own);
    ASSERT_EQ(::mkdir(native.constData(), 0755), 0);
    ::chmod(native.constData(), 0755);
    struct stat checked {};
    ASSERT_EQ(::lstat(native.constData(), &checked), 0);
    EXPECT_TRUE(AppContext::closeToOthers(own, checked.st_dev, checked.st_ino));
    struct stat info {};
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ASSERT_EQ(::rename(native.constData(), QFile::encodeName(own + QStringLiteral("-moved")).constData()), 0);
    ASSERT_EQ(::mkdir(native.constData(), 0755), 0);
    ::chmod(native.constData(), 0755);
    EXPECT_FALSE(AppContext::closeToOthers(own, checked.st_dev, checked.st_ino));
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(AppContext, PlantedLinkOrFileIsNotTakenForTheTempFolder)
{
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700);
    const QString own = QDir(base.path()).filePath(QStringLiteral("quellon-%1").arg(getuid()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), own));
    QString error;
    EXPECT_TRUE(AppContext::makePrivateTempDir(base.path(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("暫存資料夾不是一般資料夾:") + own);

    // A link to an open folder of one's own is refused too, and the folder it names stays as it is.
    ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755);
    EXPECT_TRUE(AppContext::makePrivateTempDir(base.path(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("暫存資料夾不是一般資料夾:") + own);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere.path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    ASSERT_TRUE(QFile::remove(own));
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(AppContext::makePrivateTempDir(base.path(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("暫存資料夾不是一般資料夾:") + own);
}

TEST(AppContext, ProcessContextJoinsTheArgumentsWithOneSpace)
{
    // Its private folder goes under a temp folder of the test's own, not the machine's.
    QTemporaryDir systemTemp;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(systemTemp.path()));
    const auto context = AppContext::createForProcess(
        { QStringLiteral("quellon"), QStringLiteral("C:\\data\\a.cor"), QStringLiteral("x") });
    EXPECT_EQ(context->commandLineArg(), QStringLiteral("C:\\data\\a.cor x"));
    EXPECT_FALSE(context->tempDir().isEmpty());
    const auto bare = AppContext::createForProcess({ QStringLiteral("quellon") });
    EXPECT_EQ(bare->commandLineArg(), QString());
    EXPECT_EQ(QFileInfo(context->tempDir()).path(), systemTemp.path());
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

// A TMPDIR that names no usable folder puts the private folder under /tmp, never under the current folder (Qt's
// own temp path is then empty or relative); a usable one is taken as it is.
TEST(AppContext, PrivateFolderGoesUnderTmpWhenTmpdirIsUnusable)
{
    QTemporaryDir usable;
    QFile file(usable.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString own = QStringLiteral("/quellon-%1").arg(getuid());
    const std::pair<QByteArray, QString> cases[] = {
        { QByteArray(), QStringLiteral("/tmp") }, // unset
        { QByteArray(""), QStringLiteral("/tmp") }, // empty
        { QByteArray("."), QStringLiteral("/tmp") }, // relative, though a folder
        { QByteArray("tmp"), QStringLiteral("/tmp") }, // relative
        { QByteArray("/nonexistent/deeper"), QStringLiteral("/tmp") },
        { QFile::encodeName(file.fileName()), QStringLiteral("/tmp") },
        { QFile::encodeName(usable.path() + QStringLiteral("/")), usable.path() },
    };
    for (const auto& [tmpdir, folder] : cases) {
        SCOPED_TRACE(tmpdir.isNull() ? "(unset)" : tmpdir.constData());
        EXPECT_EQ(AppContext::systemTempFolder(tmpdir), folder);
        const ScopedEnvironment environment("TMPDIR", tmpdir);
        QString error;
        const auto context = AppContext::createForProcess({ QStringLiteral("quellon") }, &error);
        // The machine's own /tmp/quellon-<uid> may belong to someone else: then the refusal names it.
        if (context)
            EXPECT_EQ(context->tempDir(), folder + own);
        else
            EXPECT_TRUE(error.endsWith(QLatin1Char(':') + folder + own)) << error.toStdString();
    }
}

TEST(AppContext, SeededRandomSourceRepeats)
{
    AppContext a(QStringLiteral("/a"), QStringLiteral("/t"), std::make_unique<DesktopLauncher>());
    AppContext b(QStringLiteral("/a"), QStringLiteral("/t"), std::make_unique<DesktopLauncher>());
    a.random().seed(7);
    b.random().seed(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.random().nextInt(1, 1000), b.random().nextInt(1, 1000));
    const double unit = a.random().nextDouble();
    EXPECT_TRUE(unit >= 0.0 && unit < 1.0);
}

TEST(AppContext, AppPathSpellsNamesAsTheyExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Exe/package.nw/cor_data")));
    AppContext context(dir.path(), dir.path(), std::make_unique<DesktopLauncher>());
    EXPECT_EQ(context.appPath(QStringLiteral("exe\\Package.NW\\cor_data")), dir.path() + QStringLiteral("/Exe/package.nw/cor_data"));
}

class RecordedLaunchTest : public TestContext
{
};

TEST_F(RecordedLaunchTest, TestsRecordLaunchesInsteadOfStartingThem)
{
    Launcher& current = AppContext::current().launcher();
    EXPECT_TRUE(current.openDocument(QStringLiteral("輔助說明/電腦命題2.docx")));
    launcher->succeed = false;
    EXPECT_FALSE(current.startProgram(appDir() + QStringLiteral("/Exe/update"), { QStringLiteral("-q") }, true));
    ASSERT_EQ(launcher->calls.size(), 2);
    EXPECT_FALSE(launcher->calls[0].program);
    EXPECT_EQ(launcher->calls[1].arguments, QStringList({ QStringLiteral("-q") }));
    EXPECT_TRUE(launcher->calls[1].hidden);
}
