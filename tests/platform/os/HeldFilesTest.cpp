#include "platform/os/HeldFiles.h"

#include "support/ForeignLocks.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

QStringList heldFolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool endsInPart(const QString& name) { return name.endsWith(QStringLiteral(".part")); }

} // namespace

// What a killed run left goes, whatever its lock says of an owner that has ended; what a live run holds stays,
// in this process or another; and nothing else of the folder is touched.
TEST(HeldFiles, OnlyFilesThatNoLiveProcessHoldsAreRemoved)
{
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    const qint64 ended = ForeignLocks::endedProcessId();
    const ForeignLocks::LiveProcess other;
    ASSERT_GT(other.pid(), 0);

    // Left by killed runs: with no lock (a run before locks), or with the lock of a process that has ended.
    ASSERT_TRUE(touch(path("a.part")));
    ASSERT_TRUE(touch(path("b.part")));
    ASSERT_TRUE(ForeignLocks::writeLock(path("b.part.lock"), ended, QStringLiteral("quellon")));
    ASSERT_TRUE(ForeignLocks::writeLock(path("c.part.lock"), ended, QStringLiteral("quellon")));
    // Held by runs under way: another program's, and this process's own.
    ASSERT_TRUE(touch(path("d.part")));
    ASSERT_TRUE(ForeignLocks::writeLock(path("d.part.lock"), other.pid(), ForeignLocks::LiveProcess::program()));
    ASSERT_TRUE(ForeignLocks::writeLock(path("e.part.lock"), other.pid(), ForeignLocks::LiveProcess::program()));
    ASSERT_TRUE(touch(path("f.part")));
    const std::unique_ptr<QLockFile> held = HeldFiles::hold(path("f.part"));
    ASSERT_TRUE(held);
    // Not ours, or not a plain file.
    ASSERT_TRUE(touch(path("g.docx")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("h.part")));
    ASSERT_TRUE(QFile::link(path("g.docx"), path("i.part")));

    EXPECT_EQ(HeldFiles::removeUnheld(dir.path(), endsInPart),
        (QStringList { QStringLiteral("a.part"), QStringLiteral("b.part"), QStringLiteral("c.part.lock") }));
    EXPECT_EQ(heldFolderEntries(dir.path()),
        (QStringList { QStringLiteral("d.part"), QStringLiteral("d.part.lock"), QStringLiteral("e.part.lock"),
            QStringLiteral("f.part"), QStringLiteral("f.part.lock"), QStringLiteral("g.docx"), QStringLiteral("h.part"),
            QStringLiteral("i.part") }));
}

// A file that a live process holds cannot be held by another until it is let go; a lock of an ended owner can.
TEST(HeldFiles, AHoldIsRefusedWhileALiveProcessHoldsTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.docx.part"));
    const ForeignLocks::LiveProcess other;
    ASSERT_TRUE(ForeignLocks::writeLock(HeldFiles::lockPath(file), other.pid(), ForeignLocks::LiveProcess::program()));
    HeldFiles::Refusal refusal;
    EXPECT_FALSE(HeldFiles::hold(file, 0, &refusal));
    EXPECT_TRUE(refusal.heldElsewhere);
    EXPECT_EQ(refusal.reason, u"另一個執行中的程式正在使用此檔案");

    ASSERT_TRUE(QFile::remove(HeldFiles::lockPath(file)));
    ASSERT_TRUE(ForeignLocks::writeLock(HeldFiles::lockPath(file), ForeignLocks::endedProcessId(),
        ForeignLocks::LiveProcess::program()));
    {
        const std::unique_ptr<QLockFile> mine = HeldFiles::hold(file);
        EXPECT_TRUE(mine);
        EXPECT_FALSE(HeldFiles::hold(file)); // not twice, also not in one process
    }
    EXPECT_EQ(heldFolderEntries(dir.path()), QStringList());
}
