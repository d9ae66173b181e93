/*
 * Checks the main menu form through MenuFixture. The fixture opens and shows the menu, finds
 * hotspots and panels by name, clicks them, sets the deployment flag and logs calls on a fake
 * range object. The tests cover the window and hotspot geometry, the choice of panel from the
 * flag, bank and Word failures during creation, exit questions, the version notice, the remedial
 * argument run, mode banners, and that every visible hotspot lies over drawn pixels.
 */
#include "MenuFixture.h"

#include "common/OfficeHelpers.h"
#include "platform/ui/HotSpot.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "shell/FormRegistry.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {
class TFormMenu2Test : public MenuFixture
{
};
} // namespace

// The window is fixed at 808x640 with no minimise or maximise button. Each case pins a hotspot's
// geometry and tooltip; an empty hint means no tooltip.
TEST_F(TFormMenu2Test, WindowAndHotSpots)
{
    openMenu();
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Quellon命題系統-主選單"));
    EXPECT_EQ(menu->size(), QSize(808, 640));
    EXPECT_EQ(menu->ScaleRatio, 1.0f);
    EXPECT_FALSE(menu->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(menu->windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Case
    {
        const char* name;
        QRect rect;
        const char* hint;
    };
    const Case cases[] = {
        { "LabelVer", { 711, 0, 89, 33 }, "" },
        { "lblExitMenu", { 706, 30, 77, 59 }, "離開" },
        { "lblExamAuto", { 13, 110, 272, 138 }, "自設範圍，電腦亂數出題" },
        { "lblQA", { 590, 226, 194, 36 }, "問題Q&A" },
        { "lblQuintaro", { 204, 410, 80, 110 }, "數學 Quintaro 無限出題" },
        { "Label6", { 333, 546, 180, 23 }, "" },
        { "lblRead", { 197, 591, 100, 42 }, "閱讀專區" },
        { "lblRunCD", { 149, 314, 502, 120 }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HotSpot* target = spot(QString::fromUtf8(c.name));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->geometry(), c.rect);
        EXPECT_EQ(target->toolTip(), QString::fromUtf8(c.hint));
    }
    EXPECT_EQ(spot(QStringLiteral("LabelVer"))->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(spot(QStringLiteral("lblHelp"))->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(TFormMenu2Test, PanelFromTheDeploymentFlag)
{
    struct Case
    {
        const char* verEasy;
        bool startPanel;
    };
    // "YES" and "yes" both choose the start panel, so the flag is compared without regard to case;
    // "NO" and an empty flag give the normal panel.
    for (const Case& c : { Case { "YES", true }, Case { "yes", true }, Case { "NO", false }, Case { "", false } }) {
        SCOPED_TRACE(c.verEasy);
        setVerEasy(QString::fromUtf8(c.verEasy));
        openMenu();
        EXPECT_EQ(menu->NoInstallEdition, c.startPanel);
        EXPECT_EQ(panel(QStringLiteral("PanelMenu"))->isVisible(), c.startPanel);
        EXPECT_EQ(panel(QStringLiteral("PanelMemu2"))->isVisible(), !c.startPanel);
    }
}

TEST_F(TFormMenu2Test, RunWithoutInstallingKeepsTheMenuPanel)
{
    setVerEasy(QStringLiteral("yes"));
    openMenu();
    // Running without installing switches to the normal panel and clears ShowStartPanel, while
    // NoInstallEdition stays true across later shows.
    click(QStringLiteral("lblRunCD"));
    EXPECT_FALSE(menu->ShowStartPanel);
    EXPECT_TRUE(panel(QStringLiteral("PanelMemu2"))->isVisible());
    EXPECT_FALSE(panel(QStringLiteral("PanelMenu"))->isVisible());

    menu->hide(); // a page shows, then its home button shows the menu again
    menu->show();
    EXPECT_TRUE(menu->NoInstallEdition);
    EXPECT_TRUE(panel(QStringLiteral("PanelMemu2"))->isVisible());
}

TEST_F(TFormMenu2Test, DeploymentFlagIsReadUntilTheMenuFirstQueriesTheBank)
{
    // The flag is read again on every show until the menu first queries the bank; once it has, a
    // changed flag no longer changes the panel.
    for (const bool queried : { false, true }) {
        SCOPED_TRACE(queried);
        setVerEasy(QStringLiteral("NO"));
        openMenu();
        if (queried)
            menu->OnlyActivitySubject(); // the subject test leaves the menu's connection open
        setVerEasy(QStringLiteral("YES"));
        menu->hide(); // a page shows, then its home button shows the menu again
        menu->show();
        EXPECT_EQ(menu->NoInstallEdition, !queried);
        EXPECT_EQ(panel(QStringLiteral("PanelMenu"))->isVisible(), !queried);
    }
}

TEST_F(TFormMenu2Test, MissingBankIsReportedAndTheMenuPanelShown)
{
    // With Examine.db gone, the connection failure shows one box, and the menu falls back to the
    // normal panel.
    QFile::remove(QDir(appDir()).filePath(QStringLiteral("database/Examine.db")));
    openMenu();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("資料庫連接失敗"));
    EXPECT_EQ(messages.shown[0].flags, 16);
    EXPECT_FALSE(menu->NoInstallEdition);
    EXPECT_TRUE(panel(QStringLiteral("PanelMemu2"))->isVisible());
}

TEST_F(TFormMenu2Test, ReadingCornerShowsWhenAReadingFolderExists)
{
    // Each pass uses a fresh installation. With no reading folder, NoReadingFolders is set and
    // lblRead hides; either folder name makes it show.
    for (const char* folder : { "", "quesdoc1EVL", "quesdoc1EAP" }) {
        SCOPED_TRACE(folder);
        newInstallation(QStringLiteral("reading") + QString::fromUtf8(folder));
        if (*folder)
            QDir(appDir()).mkpath(QString::fromUtf8(folder));
        openMenu();
        EXPECT_TRUE(menu->NotBankOpener); // this program is not the bank opener
        EXPECT_EQ(menu->NoReadingFolders, *folder == 0);
        EXPECT_EQ(spot(QStringLiteral("lblRead"))->isVisible(), *folder != 0);
    }
}

TEST_F(TFormMenu2Test, UnsupportedInstallationPathEndsTheStartUp)
{
    // The same non-ASCII path is refused on other systems and accepted under a Chinese (Taiwan)
    // locale.
    menu = std::make_unique<TFormMenu2>();
    context().setAppDir(QStringLiteral("/opt/題庫系統"));
    EXPECT_FALSE(menu->FormCreate());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(
        messages.shown[0].text, QStringLiteral("不支援此路徑，執行或安裝路徑，請使用半形英文數字或半形.-~_( )或空白"));

    messages.clear();
    context().setChineseTaiwanLocale(true); // the same path on a Chinese (Taiwan) system
    EXPECT_TRUE(menu->FormCreate());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormMenu2Test, WordIsKeptWhileTheMenuLives)
{
    // Word is held from creation until the close, and the close emits `closed` exactly once.
    openMenu();
    EXPECT_TRUE(menu->MenuWordApp);
    menu->close(); // the window's own close button asks nothing
    EXPECT_FALSE(menu->MenuWordApp);
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormMenu2Test, WordMissingAtCreationIsReportedOnceAndTheMenuOpens)
{
    noWord();
    openMenu();
    EXPECT_FALSE(menu->MenuWordApp);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("找不到Microsoft Word!"));
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(TFormMenu2Test, ExitAsksFirst)
{
    openMenu();
    // Cancel leaves the menu open; OK closes it once.
    messages.answerNext(IdCancel);
    click(QStringLiteral("lblExitMenu"));
    EXPECT_EQ(closedCount, 0);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("您確定要離開本系統嗎 ?"));
    EXPECT_EQ(messages.shown[0].flags, 33);

    messages.answerNext(IdOk);
    click(QStringLiteral("lblExitMenu"));
    EXPECT_EQ(closedCount, 1);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(TFormMenu2Test, StartPanelExitClosesWithoutAsking)
{
    setVerEasy(QStringLiteral("YES"));
    openMenu();
    click(QStringLiteral("lblExit"));
    EXPECT_EQ(closedCount, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TFormMenu2Test, VersionNotice)
{
    openMenu();
    click(QStringLiteral("LabelVer"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("程式版本:1.1.1.2"));
    EXPECT_EQ(messages.shown[0].flags, 0);
}

TEST_F(TFormMenu2Test, RemedialArgumentRunsQueuedThenEndsTheProgram)
{
    // A lowercase .cor argument makes the menu start a remedial run. It is queued, so it runs only
    // when events are processed. The range object then gets mode 1, init and remedy in that order,
    // its page stays maximised but hidden, and the menu closes, which ends the program.
    range.argument = QStringLiteral("S0001.cor");
    menu = std::make_unique<TFormMenu2>();
    QObject::connect(menu.get(), &TFormMenu2::closed, [this] { ++closedCount; });
    ASSERT_TRUE(menu->FormCreate());
    menu->show();
    EXPECT_TRUE(range.log.isEmpty()); // queued: nothing runs inside the show handler
    QCoreApplication::processEvents();
    EXPECT_EQ(range.log, QStringList({ "mode 1", "init", "remedy" }));
    EXPECT_TRUE(range.fromRemedyFile);
    EXPECT_TRUE(range.page().windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(range.page().isVisible());
    EXPECT_FALSE(range.image2Label->isVisibleTo(&range.page()));
    EXPECT_EQ(closedCount, 1);
}

TEST_F(TFormMenu2Test, CapitalCorIsNoRemedialRun)
{
    // The extension match is case-sensitive, so ".COR" starts no run and the normal panel shows.
    range.argument = QStringLiteral("S0001.COR");
    openMenu();
    QCoreApplication::processEvents();
    EXPECT_TRUE(range.log.isEmpty());
    EXPECT_EQ(closedCount, 0);
    EXPECT_TRUE(panel(QStringLiteral("PanelMemu2"))->isVisible());
}

TEST_F(TFormMenu2Test, ModeBannerOnEveryPage)
{
    openMenu();
    // Each of modes 1 to 8 has a 210x60 banner copied to the range and type pages. Image2 shows
    // for every mode except mode 1.
    for (int mode = 1; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        menu->SetModeBanner(mode);
        const QImage banner = menu->modeBanner(mode).toImage();
        EXPECT_EQ(banner.size(), QSize(210, 60));
        EXPECT_EQ(range.image1->pixmap().toImage(), banner);
        EXPECT_EQ(typeImage1->pixmap().toImage(), banner);
        EXPECT_EQ(range.image2Label->isVisibleTo(&range.page()), mode != 1);
    }
    EXPECT_NE(menu->modeBanner(2).toImage(), menu->modeBanner(3).toImage());
    menu->SetModeBanner(1);
    // Mode 9 has no banner, so both the pictures and Image2 keep the state that mode 1 left.
    menu->SetModeBanner(9); // a saved mode with no banner leaves the pictures as they are
    EXPECT_EQ(typeImage1->pixmap().toImage(), menu->modeBanner(1).toImage());
    EXPECT_TRUE(range.image2Label->isVisibleTo(&range.page())); // and is no mode 1
}

namespace {
/// The share of the pixels of `rect` in `image` that stand out from the light panel background.
double drawnShare(const QImage& image, const QRect& rect)
{
    // Counts the pixels whose RGB sum is below 600, that is an average channel under 200. For
    // example, 60 such pixels in a 10x10 rect give 0.6. The loops include bottom and right, which
    // QRect puts at top+height-1 and left+width-1, so exactly width*height pixels are visited. The
    // caller asserts the rect is non-empty, which keeps the divisor above zero.
    int drawn = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 3 * 200)
                ++drawn;
        }
    }
    return double(drawn) / double(rect.width() * rect.height());
}
} // namespace

TEST_F(TFormMenu2Test, EveryVisibleEntryIsDrawnUnderItsHotSpot)
{
    // With a reading folder present, the normal panel shows 22 hotspots and the start panel shows
    // 3.
    QDir(appDir()).mkpath(QStringLiteral("quesdoc1EVL")); // the reading corner shows too
    for (const char* verEasy : { "NO", "YES" }) {
        SCOPED_TRACE(verEasy);
        setVerEasy(QString::fromUtf8(verEasy));
        openMenu();
        const QImage shot = menu->grab().toImage();
        // Setting QUELLON_MENU_GRAB saves each screenshot, one per flag value, for inspection.
        if (!qEnvironmentVariableIsEmpty("QUELLON_MENU_GRAB"))
            shot.save(qEnvironmentVariable("QUELLON_MENU_GRAB") + QStringLiteral("-") + QString::fromUtf8(verEasy)
                + QStringLiteral(".png"));
        int checked = 0;
        for (HotSpot* target : menu->findChildren<HotSpot*>()) {
            if (!target->isVisibleTo(menu.get()))
                continue;
            SCOPED_TRACE(target->objectName().toStdString());
            // Clipping to the window measures only the part of a hotspot that lies inside the
            // grabbed image.
            const QRect area = QRect(target->mapTo(menu.get(), QPoint(0, 0)), target->size()).intersected(menu->rect());
            ASSERT_FALSE(area.isEmpty()); // every entry lies inside the window
            EXPECT_GT(drawnShare(shot, area), 0.5);
            ++checked;
        }
        EXPECT_EQ(checked, *verEasy == 'N' ? 22 : 3);
    }
}
