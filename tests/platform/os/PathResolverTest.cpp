/*
 * Checks PathResolver on a tree built in SetUp, which holds a real file, a folder with a Chinese
 * name, a link leading out of the tree and a link to nothing. resolve must give each existing
 * component its on-disk spelling. resolveInside must also refuse anything that leaves the base
 * folder. isInside must compare whole path components.
 */
#include "platform/os/PathResolver.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PathResolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("app/Exe/Picture")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("app/輔助說明")));
        ASSERT_TRUE(root.mkpath(QStringLiteral("secret")));
        QFile card(root.filePath(QStringLiteral("app/Exe/Picture/card40W.jpg")));
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret")), root.filePath(QStringLiteral("app/out"))));
        // The link's target never exists, so it resolves to no place inside app.
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("nowhere")), root.filePath(QStringLiteral("app/dangling"))));
        app = root.filePath(QStringLiteral("app"));
    }

    QTemporaryDir m_dir;
    QString app;
};

TEST_F(PathResolverTest, BackslashesAndLetterCaseMeetWhatExists)
{
    struct Case { const char* name; const char* expected; };
    // Names are matched part by part regardless of case or separator, after . and .. are folded;
    // parts that do not exist keep the given spelling, and a trailing separator is dropped.
    const Case cases[] = {
        { "Exe\\Picture\\card40W.jpg", "Exe/Picture/card40W.jpg" },
        { "exe\\PICTURE\\CARD40w.JPG", "Exe/Picture/card40W.jpg" },
        { "exe/picture/../Picture/./card40w.jpg", "Exe/Picture/card40W.jpg" },
        { "EXE\\new\\Sub\\file.docx", "Exe/new/Sub/file.docx" },   // missing parts keep their spelling
        { "輔助說明\\", "輔助說明" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expected path stands for app itself, which is what an empty name resolves to.
        const QString expected = *c.expected ? app + QLatin1Char('/') + QString::fromUtf8(c.expected) : app;
        EXPECT_EQ(PathResolver::resolve(app, QString::fromUtf8(c.name)), expected);
    }
    // An absolute name ignores the base folder and is only normalised.
    EXPECT_EQ(PathResolver::resolve(app, QStringLiteral("/etc/../etc")), QStringLiteral("/etc"));
}

TEST_F(PathResolverTest, OutsideInputMayNotLeaveItsFolder)
{
    struct Case { const char* name; bool allowed; };
    // A name is refused if any step climbs above app, even when later steps come back, or if a
    // link carries it out or leads nowhere.
    const Case cases[] = {
        { "exe\\picture\\card40w.jpg", true },
        { "Exe\\..\\輔助說明\\help.docx", true },
        { "new\\file.docx", true },
        { "..\\secret\\x", false },
        { "Exe\\..\\..\\app\\Exe", false },   // climbs out before it comes back
        { "/etc/passwd", false },
        { "out\\x.txt", false },               // a link that leads out of the folder
        { "dangling", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathResolver::resolveInside(app, QString::fromUtf8(c.name)).has_value(), c.allowed);
    }
    EXPECT_EQ(PathResolver::resolveInside(app, QStringLiteral("EXE\\picture")).value_or(QString()),
        app + QStringLiteral("/Exe/Picture"));
}

TEST(PathResolver, IsInsideComparesWholeComponents)
{
    EXPECT_TRUE(PathResolver::isInside(QStringLiteral("/a/b"), QStringLiteral("/a/b")));
    EXPECT_TRUE(PathResolver::isInside(QStringLiteral("/a/b/"), QStringLiteral("/a/b/c")));
    // /a/bc begins with the characters of /a/b but its last component differs, so it is outside.
    EXPECT_FALSE(PathResolver::isInside(QStringLiteral("/a/b"), QStringLiteral("/a/bc")));
    EXPECT_FALSE(PathResolver::isInside(QStringLiteral("/a/b"), QStringLiteral("/a")));
}
