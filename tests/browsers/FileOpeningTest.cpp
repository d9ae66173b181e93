/*
 * Tests how ticked files are opened: sounds are copied into the sound folder, other files go to a
 * recording launcher, and the returned report counts what was opened and names what failed. The
 * fixture reads back the sound folder's entries, including hidden ones and subfolders, and the
 * targets the launcher was asked to open, in call order.
 */
#include "browsers/FileOpening.h"

#include "BrowserFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FileOpeningTest : public BrowserFixture
{
protected:
    QString sound() const { return FileOpening::soundFolder(); }
    QStringList soundFiles() const
    {
        // Hidden files and subfolders are listed too, sorted by name, so the expectations can show
        // which leftovers survive the emptying.
        return QDir(sound()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList launched() const
    {
        QStringList targets;
        for (const RecordingLauncher::Call& call : launcher->calls)
            targets << call.target;
        return targets;
    }
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        // A missing or unreadable file reads as empty, which fails the content check instead of
        // stopping the test.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

} // namespace

// Sounds gather in the emptied sound folder under their list names, never over one another; a slide show of
// the auxiliary papers opens its folder; everything else opens with its program; a vanished file is passed over.
TEST_F(FileOpeningTest, GathersSoundsAndOpensTheRest)
{
    struct Case
    {
        bool slideShowsOpenFolder;
        QString slideShowTarget;
    };
    // Both cases share the fixture, so the calls are cleared and the leftovers remade each round.
    // Only the slide show's target differs: it is either its folder with a trailing slash or the
    // file itself.
    for (const Case& c : { Case { true, QStringLiteral("g/") }, Case { false, QStringLiteral("g/h.pptx") } }) {
        SCOPED_TRACE(c.slideShowsOpenFolder);
        launcher->calls.clear();
        QDir().mkpath(sound() + QStringLiteral("/kept"));
        // The test relies on this path being inside the sound folder. Afterwards old.mp3 must be
        // gone, while the hidden file and the kept subfolder stay.
        makeFile(QStringLiteral("../temp/AudioCD/old.mp3"));
        makeFile(QStringLiteral("../temp/AudioCD/.hidden"));
        const std::vector<TickedFile> files = {
            { makeFile(QStringLiteral("a/歌.mp3"), "first"), QStringLiteral("歌.mp3") },
            { makeFile(QStringLiteral("b/歌.mp3"), "second"), QStringLiteral("歌.mp3") },
            { makeFile(QStringLiteral("c/d.WAV")), QStringLiteral("d.WAV") },
            { makeFile(QStringLiteral("e/f.docx")), QStringLiteral("f.docx") },
            { makeFile(QStringLiteral("g/h.pptx")), QStringLiteral("h.pptx") },
            { path(QStringLiteral("gone.docx")), QStringLiteral("gone.docx") },
        };
        const OpenReport report = FileOpening::openTicked(files, c.slideShowsOpenFolder);

        EXPECT_TRUE(report.error.isEmpty());
        // Six files are ticked and one no longer exists, so the count of 5 includes every existing
        // file, even the sound that could not be copied.
        EXPECT_EQ(report.opened, 5);
        EXPECT_EQ(soundFiles(), QStringList({ ".hidden", "d.WAV", "kept", "歌.mp3" }));
        EXPECT_EQ(read(sound() + QStringLiteral("/歌.mp3")), QByteArray("first"));
        EXPECT_EQ(report.notCopied, QStringList { QStringLiteral("歌.mp3") });
        EXPECT_TRUE(report.soundFolderOpened);
        // The sound folder is launched last, after the other files in ticked order.
        EXPECT_EQ(
            launched(), QStringList({ path(QStringLiteral("e/f.docx")), path(c.slideShowTarget), sound() + "/" }));
        EXPECT_EQ(FileOpening::failureText(report), QStringLiteral("下列聲音檔無法複製到播放資料夾:\n歌.mp3"));
    }
}

// The sound folder opens only when a sound reached it; what the desktop could not open is named.
TEST_F(FileOpeningTest, ReportsWhatDidNotReachTheTeacher)
{
    QDir().mkpath(sound() + QStringLiteral("/歌.mp3")); // a folder of that name: the copy cannot be made
    // With the launcher refusing, the PDF still counts as opened and is named as not opened. The
    // sound folder is never launched because no sound reached it.
    launcher->succeed = false;
    const OpenReport report
        = FileOpening::openTicked({ { makeFile(QStringLiteral("a/歌.mp3")), QStringLiteral("歌.mp3") },
                                      { makeFile(QStringLiteral("a/文件.pdf")), QStringLiteral("文件.pdf") } },
            false);
    EXPECT_EQ(report.opened, 2);
    EXPECT_FALSE(report.soundFolderOpened);
    EXPECT_EQ(launched(), QStringList { path(QStringLiteral("a/文件.pdf")) });
    // Both failure lists appear, the sound section first, separated by a blank line.
    EXPECT_EQ(FileOpening::failureText(report),
        QStringLiteral("下列聲音檔無法複製到播放資料夾:\n歌.mp3\n\n下列檔案無法開啟:\n文件.pdf"));

    EXPECT_TRUE(FileOpening::openTicked({}, false).notOpened.isEmpty());
}

TEST_F(FileOpeningTest, NothingOpensWhenTheSoundFolderCannotBeMade)
{
    // A plain file where the sound folder belongs makes the folder impossible to create, so the
    // whole call stops before any launch.
    makeFile(QStringLiteral("../temp/AudioCD"));
    const OpenReport report
        = FileOpening::openTicked({ { makeFile(QStringLiteral("a/b.docx")), QStringLiteral("b.docx") } }, false);
    EXPECT_EQ(report.error, QStringLiteral("Cannot create ") + sound());
    EXPECT_EQ(report.opened, 0);
    EXPECT_TRUE(launcher->calls.isEmpty());
}
