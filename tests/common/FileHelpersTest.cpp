/*
 * Tests the file helpers ClearReadOnly, DeleteFolderTree and RecreateFolder against real files
 * under a fresh QTemporaryDir for each test. The fixture's buildTree lays out a folder holding
 * cases a plain recursive delete would stumble on: a read-only file, a read-only folder with a
 * file inside, a hidden folder, and a symbolic link to a folder outside the tree. Small POSIX
 * helpers write one-byte files and read or set permission bits, so results are checked as exact
 * modes and as existence on disk.
 */
#include "common/FileHelpers.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
void writeFile(const QString& path)
{
    QFile file(path);
    // An ASSERT inside a void helper only returns from the helper; the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Masking with 07777 drops the file-type bits, so a 0444 file compares as 0444. The stat
    // result is not checked: on failure the zeroed struct gives 0.
    return info.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}
} // namespace

class FileHelpersTest : public ::testing::Test
{
protected:
    // Joins the name as given, so the trailing "/" and "\\" spellings reach DeleteFolderTree
    // unchanged.
    QString at(const QString& name) const { return m_root.filePath(name); }

    /// tree/ with a read-only file, a read-only folder holding a file, a hidden folder, and a link to a
    /// folder outside the tree that must survive.
    void buildTree()
    {
        QDir root(m_root.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("tree/sub/deep")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("tree/locked")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("tree/.hidden")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("outside")));
        writeFile(at(QStringLiteral("tree/sub/deep/a.docx")));
        writeFile(at(QStringLiteral("tree/readonly.docx")));
        setMode(at(QStringLiteral("tree/readonly.docx")), 0444);
        writeFile(at(QStringLiteral("tree/locked/in.docx")));
        // The folder is locked only after in.docx is written; deleting in.docx then needs its
        // parent made writable again.
        setMode(at(QStringLiteral("tree/locked")), 0555);
        writeFile(at(QStringLiteral("tree/.hidden/h.txt")));
        writeFile(at(QStringLiteral("outside/keep.txt")));
        // The link is made last and points outside the tree; outside/keep.txt must still exist
        // after the delete.
        ASSERT_TRUE(QFile::link(at(QStringLiteral("outside")), at(QStringLiteral("tree/link"))));
    }

    QTemporaryDir m_root;
};

TEST_F(FileHelpersTest, ClearReadOnlyAddsOnlyTheOwnerWriteBit)
{
    const QString file = at(QStringLiteral("t.docx"));
    writeFile(file);
    setMode(file, 0444);
    EXPECT_TRUE(ClearReadOnly(file));
    // Only the owner write bit 0200 is added: 0444 becomes 0644, and the group and other bits are
    // left alone.
    EXPECT_EQ(modeOf(file), mode_t(0644));
    setMode(file, 0640);
    // A file the owner can already write keeps its mode, and the call still reports success.
    EXPECT_TRUE(ClearReadOnly(file));   // nothing needed
    EXPECT_EQ(modeOf(file), mode_t(0640));
    EXPECT_FALSE(ClearReadOnly(at(QStringLiteral("missing.docx"))));
}

TEST_F(FileHelpersTest, DeleteFolderTreeRemovesEverythingButWhatLinksPointTo)
{
    const char* spellings[] = { "tree", "tree/", "tree\\" };
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        // The tree is rebuilt on each pass because the previous pass deleted it.
        buildTree();
        EXPECT_TRUE(DeleteFolderTree(at(QString::fromUtf8(spelling))));
        EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("tree"))));
        EXPECT_TRUE(QFile::exists(at(QStringLiteral("outside/keep.txt"))));
    }
}

TEST_F(FileHelpersTest, DeleteFolderTreeOfNothingDoesNothing)
{
    // A path that does not exist counts as success.
    EXPECT_TRUE(DeleteFolderTree(at(QStringLiteral("none"))));
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("target")));
    writeFile(at(QStringLiteral("target/keep.txt")));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("target")), at(QStringLiteral("alias"))));
    EXPECT_TRUE(DeleteFolderTree(at(QStringLiteral("alias"))));   // a link is not a folder of ours
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("target/keep.txt"))));
}

TEST_F(FileHelpersTest, DeleteFolderTreeReportsWhatResisted)
{
    // Permission bits do not stop root, so the locked parent below would not make the delete fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete anything";
    buildTree();
    // The folder's own parent may not be changed: its contents go, the folder stays, and that is reported.
    setMode(m_root.path(), 0555);
    EXPECT_FALSE(DeleteFolderTree(at(QStringLiteral("tree"))));
    // The mode is restored before the checks so a failed expectation cannot leave a folder the
    // QTemporaryDir cleanup cannot remove.
    setMode(m_root.path(), 0755);
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("tree"))));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("tree/sub"))));
}

TEST_F(FileHelpersTest, RecreateFolderReturnsTheRealResult)
{
    buildTree();
    EXPECT_TRUE(RecreateFolder(at(QStringLiteral("tree"))));
    // Hidden and System are included so that a leftover .hidden folder or a dangling link would
    // make the folder count as non-empty.
    EXPECT_TRUE(QDir(at(QStringLiteral("tree"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(RecreateFolder(at(QStringLiteral("new"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("new"))).isDir());
    // The parent folder is missing: the call must fail and must not create the parent.
    EXPECT_FALSE(RecreateFolder(at(QStringLiteral("missing/child"))));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("missing"))));
}
