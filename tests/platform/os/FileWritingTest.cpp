#include "platform/os/FileWriting.h"

#include "platform/os/HeldFiles.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

/// Files of this process may grow to `bytes` at most while it lives: a longer write fails with the system's
/// reason, as on a disk that fills up (which root, whom permissions do not stop, meets too).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_signal)(int) = nullptr;
    bool m_set = false;
};

} // namespace

// A write replaces the file only when complete; one that fails leaves the old file whole, nothing beside it, and
// the system's reason.
TEST(FileWriting, WritesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("試卷.docx"));
    QString reason;
    ASSERT_TRUE(FileWriting::writeAtomically(path, "first", &reason)) << reason.toStdString();
    ASSERT_TRUE(FileWriting::writeAtomically(path, "second"));
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(everything(dir.path()), QStringList { QStringLiteral("試卷.docx") });

    {
        const FileWriting::ScopedWriteFault full([&](const QString& target) {
            return target == path ? QStringLiteral("No space left on device") : QString();
        });
        EXPECT_FALSE(FileWriting::writeAtomically(path, "third", &reason));
        EXPECT_EQ(reason, u"No space left on device");
        EXPECT_FALSE(FileWriting::copyFile(path, path, &reason));
        EXPECT_TRUE(FileWriting::writeAtomically(dir.filePath(QStringLiteral("other.csv")), "other"));
    }
    EXPECT_EQ(contents(path), "second");
    EXPECT_TRUE(FileWriting::writeAtomically(path, "third"));
    EXPECT_EQ(contents(path), "third");

    // A folder that does not exist: the system's own reason.
    const QString nowhere = dir.filePath(QStringLiteral("none/a.csv"));
    EXPECT_FALSE(FileWriting::writeAtomically(nowhere, "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(FileWriting::failureText(nowhere, reason),
        QStringLiteral("無法寫入檔案:") + nowhere + QStringLiteral(" (") + reason + QLatin1Char(')'));
    EXPECT_EQ(everything(dir.path()), (QStringList { QStringLiteral("other.csv"), QStringLiteral("試卷.docx") }));
}

TEST(FileWriting, CopiesAFileOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("範本.docx"));
    ASSERT_TRUE(FileWriting::writeAtomically(source, "template"));
    QFile::setPermissions(source, QFile::ReadOwner);
    const QString copy = dir.filePath(QStringLiteral("copy.docx"));
    ASSERT_TRUE(FileWriting::writeAtomically(copy, "stale"));
    QString reason;
    ASSERT_TRUE(FileWriting::copyFile(source, copy, &reason)) << reason.toStdString();
    EXPECT_EQ(contents(copy), "template");
    EXPECT_TRUE(QFileInfo(copy).isWritable());

    EXPECT_FALSE(FileWriting::copyFile(dir.filePath(QStringLiteral("none.docx")), copy, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(contents(copy), "template");
}

// Failures that come once the temporary file exists (the disk takes only part of the bytes; the name is taken by a
// folder, so the rename is refused): the write says the system's reason and leaves nothing beside the target,
// whether it writes bytes or copies a file. A source that opens but cannot be read copies nothing.
TEST(FileWriting, AFailureAfterTheTemporaryFileIsMadeLeavesNothingBeside)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("範本.docx"));
    const QByteArray bytes(4096, 'x');
    ASSERT_TRUE(FileWriting::writeAtomically(source, bytes));
    const QString path = dir.filePath(QStringLiteral("試卷.docx"));
    ASSERT_TRUE(FileWriting::writeAtomically(path, "old"));
    const QString folder = dir.filePath(QStringLiteral("作答卷.docx"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("作答卷.docx/內容")));
    const QStringList before = everything(dir.path());

    struct Case
    {
        const char* what;
        QString target;
        bool copy;
    };
    const Case cases[] = {
        { "bytes on a disk that fills up", path, false },
        { "a copy on a disk that fills up", path, true },
        { "bytes under the name of a folder", folder, false },
        { "a copy under the name of a folder", folder, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        bool written = true;
        {
            const bool full = c.target == path;
            const FileSizeLimit limit(full ? 1000 : RLIM_INFINITY);
            ASSERT_TRUE(limit.set());
            written = c.copy ? FileWriting::copyFile(source, c.target, &reason)
                             : FileWriting::writeAtomically(c.target, bytes, &reason);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(c.target == path ? EFBIG : EISDIR)));
        EXPECT_EQ(everything(dir.path()), before);
        EXPECT_EQ(contents(path), "old");
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }

    // The kernel opens a process's memory for reading but refuses to read its first page.
    QString reason;
    EXPECT_FALSE(FileWriting::copyFile(QStringLiteral("/proc/self/mem"), path, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(everything(dir.path()), before);
}

// The temporary files of writes are known by their names; those that no write under way holds (a killed run's)
// are removed, the rest of the folder is left.
TEST(FileWriting, LeftoverTemporaryFilesAreKnownByNameAndRemovedUnlessHeld)
{
    for (const char* name : { ".試卷.docx.1a2b3c.tmp", "..試卷.docx.part.zz.tmp", ".1MA000001.csv.0.tmp" })
        EXPECT_TRUE(FileWriting::isTemporaryName(QString::fromUtf8(name))) << name;
    for (const char* name : { "試卷.docx.1a2b.tmp", ".a.tmp", ".a.docx.ABC.tmp", ".a.docx.12345678.tmp",
             ".a.docx.1a2b.tmp.bak", ".a.docx.1a2b.tmp.lock" })
        EXPECT_FALSE(FileWriting::isTemporaryName(QString::fromUtf8(name))) << name;

    QTemporaryDir dir;
    const QString killed = dir.filePath(QStringLiteral(".試卷.docx.1a2b3c.tmp"));
    const QString writing = dir.filePath(QStringLiteral(".b.csv.x1.tmp"));
    for (const QString& path : { killed, writing, dir.filePath(QStringLiteral("note.tmp")) }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::unique_ptr<QLockFile> held = HeldFiles::hold(writing);
    ASSERT_TRUE(held);
    EXPECT_EQ(FileWriting::removeLeftovers(dir.path()), QStringList { QStringLiteral(".試卷.docx.1a2b3c.tmp") });
    EXPECT_EQ(everything(dir.path()),
        (QStringList { QStringLiteral(".b.csv.x1.tmp"), QStringLiteral(".b.csv.x1.tmp.lock"), QStringLiteral("note.tmp") }));
}
