/*
 * Checks the pure decisions behind the menu: which installation paths are accepted, which
 * characters a supported path may hold, and how the bank opener is recognised by file name. It
 * also covers reading-folder detection, the start-panel and no-install flags, and the remedy
 * command-line argument. Each rule is called directly with plain values or a temporary folder,
 * without building the menu.
 */
#include "shell/MenuRules.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MenuRules;

TEST(MenuRules, InstallationPathByLocale)
{
    struct Case
    {
        const char* folder;
        bool acceptedElsewhere; // on a system that is not Chinese (Taiwan)
    };
    // Only ASCII letters, digits, space and a fixed set of punctuation are accepted; anything
    // else, whether Chinese, full-width or accented letters or characters such as $, % or ;, is
    // rejected.
    const Case cases[] = {
        { "/opt/quellon", true },
        { "/home/teacher/Quellon 1.1 (v2)/bin", true },
        { "/srv/a_b~c!d@e#f&g-h=i+j'k:l,m", true },
        { "C:\\Exam", true },
        { "", true },
        { "/home/teacher/題庫", false }, // Chinese characters
        { "/home/teacher/ＡＢＣ", false }, // full-width letters
        { "/opt/price$list", false },
        { "/opt/100%", false },
        { "/opt/a;b", false },
        { "/opt/é", false },
    };
    for (const Case& c : cases) {
        const QString folder = QString::fromUtf8(c.folder);
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(InstallationPathAccepted(false, folder), c.acceptedElsewhere);
        // When the system locale is Chinese (Taiwan), every path is accepted whatever it contains.
        EXPECT_TRUE(InstallationPathAccepted(true, folder)); // a Chinese (Taiwan) system tests nothing
    }
}

TEST(MenuRules, SupportedPathCharacters)
{
    EXPECT_TRUE(IsSupportedPath(QStringLiteral("azAZ09\\._~!@#&-=+':,() /")));
    EXPECT_FALSE(IsSupportedPath(QStringLiteral("a\tb")));
    // Tab and square brackets fall outside the supported set.
    EXPECT_FALSE(IsSupportedPath(QStringLiteral("[x]")));
}

TEST(MenuRules, BankOpenerByFileNameWithoutExtension)
{
    struct Case
    {
        const char* path;
        bool opener;
    };
    // The base name must match exactly, with or without an .exe extension in any case; a folder
    // with that name or an extra character does not count.
    const Case cases[] = {
        { "/opt/q/開啟題庫", true },
        { "/opt/q/開啟題庫.exe", true },
        { "/opt/q/開啟題庫.EXE", true },
        { "/opt/q/quellon", false },
        { "/opt/開啟題庫/quellon", false },
        { "/opt/q/開啟題庫2", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsBankOpener(QString::fromUtf8(c.path)), c.opener);
    }
}

TEST(MenuRules, ReadingFoldersEitherSeriesAnyCase)
{
    // Either series and any letter case counts; the empty name creates no folder and expects
    // false.
    for (const char* folder : { "quesdoc1EVL", "quesdoc1EAP", "QUESDOC1evl", "" }) {
        SCOPED_TRACE(folder);
        QTemporaryDir app;
        if (*folder)
            QDir(app.path()).mkpath(QString::fromUtf8(folder));
        EXPECT_EQ(HasReadingFolders(app.path()), *folder != 0);
    }
}

TEST(MenuRules, StartPanelAndDeploymentFlag)
{
    // The start panel needs both flags to be true.
    EXPECT_TRUE(ShowsStartPanel(true, true));
    EXPECT_FALSE(ShowsStartPanel(true, false));
    EXPECT_FALSE(ShowsStartPanel(false, true));
    for (const char* value : { "YES", "yes", "yEs" })
        EXPECT_TRUE(IsNoInstallValue(QString::fromUtf8(value))) << value;
    // The comparison ignores case but not whitespace, so a trailing space is rejected.
    for (const char* value : { "NO", "", "Y", "YES " })
        EXPECT_FALSE(IsNoInstallValue(QString::fromUtf8(value))) << value;
}

TEST(MenuRules, RemedyArgumentEndsInLowerCaseCor)
{
    // The suffix is case-sensitive and needs its dot; a bare ".cor" counts, and an empty argument
    // does not.
    EXPECT_TRUE(IsRemedyArgument(QStringLiteral("S1234.cor")));
    EXPECT_TRUE(IsRemedyArgument(QStringLiteral(".cor")));
    EXPECT_FALSE(IsRemedyArgument(QStringLiteral("S1234.COR")));
    EXPECT_FALSE(IsRemedyArgument(QStringLiteral("cor")));
    EXPECT_FALSE(IsRemedyArgument(QString()));
    EXPECT_FALSE(IsRemedyArgument(QStringLiteral("S1234.cor.txt")));
}
