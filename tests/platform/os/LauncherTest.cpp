/*
 * Checks DesktopLauncher against a small shell script that the fixture writes twice, once
 * executable and once not. Each test reads back what the script recorded. startProgram must pass
 * its arguments verbatim and run the program in its own folder. openDocument must hand an existing
 * file or a URL to the opener given at construction.
 */
#include "platform/os/Launcher.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

/// Starts a small script that writes the arguments it received, one a line, to a file beside it.
class DesktopLauncherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeScript(QStringLiteral("record.sh"), 0755);
        writeScript(QStringLiteral("plain.sh"), 0644);
    }

    void writeScript(const QString& name, int mode)
    {
        QFile script(at(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to args.tmp and are renamed to args.txt only after cwd.txt is written,
        // so once args.txt exists both files are complete.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                     "pwd > \"$(dirname \"$0\")/cwd.txt\"\n"
                     "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        script.close();
        // Qt's permission flags give owner, user, group and other one hex digit each, so 0x7755
        // matches 0755 and 0x6644 matches 0644, which has no execute bits.
        script.setPermissions(QFile::Permissions(mode == 0755 ? 0x7755 : 0x6644));
    }

    QString at(const QString& name) const { return m_dir.filePath(name); }

    /// The arguments the script received, once it has run.
    QStringList received()
    {
        QFile args(at(QStringLiteral("args.txt")));
        // Waits up to ten seconds because the script runs apart from the test; a missing or
        // unreadable file yields a line no argument list holds, so the comparison fails.
        if (!QTest::qWaitFor([&] { return args.exists(); }, 10000) || !args.open(QIODevice::ReadOnly))
            return { QStringLiteral("<script did not run>") };
        return QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
};

TEST_F(DesktopLauncherTest, ProgramGetsItsArgumentsVerbatimInItsOwnFolder)
{
    DesktopLauncher launcher;
    const QStringList arguments = { QStringLiteral("a b"), QStringLiteral("$(touch pwned)"), QStringLiteral("c;d"),
        QStringLiteral("試卷.docx") };
    QString name = at(QStringLiteral("record.sh"));
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));   // the system's own spelling
    ASSERT_TRUE(launcher.startProgram(name, arguments, true));
    EXPECT_EQ(received(), arguments);
    QFile cwd(at(QStringLiteral("cwd.txt")));
    ASSERT_TRUE(cwd.open(QIODevice::ReadOnly));
    EXPECT_EQ(QDir(QString::fromUtf8(cwd.readAll()).trimmed()).canonicalPath(), QDir(m_dir.path()).canonicalPath());
    // The text $(touch pwned) reached the script as one argument and no shell ran it.
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("pwned"))));
}

TEST_F(DesktopLauncherTest, ProgramThatCannotRunIsNotStarted)
{
    DesktopLauncher launcher;
    EXPECT_FALSE(launcher.startProgram(at(QStringLiteral("missing.exe")), {}, false));
    // A script without execute bits is refused, as are a missing file, an unknown bare name and a
    // folder.
    EXPECT_FALSE(launcher.startProgram(at(QStringLiteral("plain.sh")), {}, false));
    EXPECT_FALSE(launcher.startProgram(QStringLiteral("no-such-program-here"), {}, false));
    EXPECT_FALSE(launcher.startProgram(m_dir.path(), {}, false));
}

TEST_F(DesktopLauncherTest, DocumentsAndUrlsGoToTheOpener)
{
    // The script serves as the opener, so each opened path or URL arrives as its only argument.
    DesktopLauncher launcher(at(QStringLiteral("record.sh")));
    QFile document(at(QStringLiteral("題目卷.docx")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.close();

    EXPECT_FALSE(launcher.openDocument(at(QStringLiteral("missing.docx"))));
    EXPECT_FALSE(launcher.openDocument(QString()));
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("args.txt"))));

    ASSERT_TRUE(launcher.openDocument(document.fileName()));
    EXPECT_EQ(received(), QStringList({ document.fileName() }));
    // Removed so that the next received() waits for the URL's run instead of reading this one.
    QFile::remove(at(QStringLiteral("args.txt")));

    const QString url = QStringLiteral("https://example.org/help?a=1&b=2");
    ASSERT_TRUE(launcher.openDocument(url));
    EXPECT_EQ(received(), QStringList({ url }));
}
