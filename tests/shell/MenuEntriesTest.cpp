/*
 * Drives each hot spot of the main menu through MenuFixture and checks its effect. Composition
 * entries set a mode and open the range page; side entries swap the menu for a registered page;
 * program entries call the recording launcher; help entries open documents. Each entry runs its
 * gates in a fixed order: Word availability, then the activity-only subject, then the no-install
 * edition, then the file that must exist. A failed gate is observed as exactly one scripted
 * message box, no launcher call and a menu that stays open. Busy must be false after every click,
 * including refused and re-entered ones.
 */
#include "MenuFixture.h"

#include "common/OfficeHelpers.h"
#include "platform/ui/HotSpot.h"
#include "shell/FormRegistry.h"
#include "shell/TFormMenu2.h"

#include <QDir>
#include <QTest>
#include <QUrl>

namespace {
// Adds message-box checks, a path resolver and one spare widget that stands in for any side page.
class MenuEntriesTest : public MenuFixture
{
protected:
    // The size check is an EXPECT, so the last box is still returned when more than one was shown;
    // with none shown, constLast is called on an empty list.
    const MessageRequest& onlyBox() const
    {
        EXPECT_EQ(messages.shown.size(), 1);
        return messages.shown.constLast();
    }
    // ASSERT_EQ returns from this helper only, so the caller keeps running after a wrong count;
    // flags defaults to 64, which every notice box here uses.
    void expectBox(const QString& caption, const QString& text, int flags = 64) const
    {
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, caption);
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(messages.shown[0].flags, flags);
    }
    // Resolves a path against the current application folder and cleans it, so "../x" compares
    // equal to the launcher's normalised target.
    QString path(const QString& relative) const { return QDir::cleanPath(QDir(appDir()).filePath(relative)); }

    QWidget sidePage;
};

// Captions of the two kinds of message box: the title box is used for missing files and the notice
// box for refused features.
const QString kTitle = QStringLiteral("Quellon命題系統");
const QString kNotice = QStringLiteral("注意");
} // namespace

// ----- composition entries

TEST_F(MenuEntriesTest, CompositionEntriesSetModeBannerAndOpenTheRangePage)
{
    struct Case
    {
        const char* spot;
        const char* mode;
    };
    // Each composition spot maps to the mode string that the menu passes to the range page; the
    // banner shown is looked up from the same mode as an integer.
    for (const Case& c : { Case { "lblExamAuto", "2" }, Case { "lblExamHand", "3" }, Case { "lblQuesList", "7" },
             Case { "lblExamMobile", "8" } }) {
        SCOPED_TRACE(c.spot);
        // The range page and its counter outlive the menu, so both are reset before each case
        // rather than by the fixture.
        range.page().hide();
        range.initCount = 0;
        openMenu();
        click(QString::fromUtf8(c.spot));
        EXPECT_EQ(range.composeMode, QString::fromUtf8(c.mode));
        EXPECT_EQ(range.initCount, 1);
        EXPECT_TRUE(range.page().isVisible());
        EXPECT_TRUE(range.page().windowState() & Qt::WindowMaximized);
        // Pixmaps are compared as images because they are separate objects with equal pixels.
        EXPECT_EQ(typeImage1->pixmap().toImage(), menu->modeBanner(QString::fromUtf8(c.mode).toInt()).toImage());
        EXPECT_TRUE(range.image2Label->isVisibleTo(&range.page()));
        EXPECT_FALSE(menu->Busy);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST_F(MenuEntriesTest, SecondClickWhileTheRangePageLoadsDoesNothing)
{
    openMenu();
    // The second click is sent from inside initRangeSelection, while the first entry is still
    // running, so the menu must ignore it rather than start a second composition.
    range.onInit = [this] { click(QStringLiteral("lblExamHand")); }; // delivered while the trees load
    click(QStringLiteral("lblExamAuto"));
    EXPECT_EQ(range.initCount, 1);
    EXPECT_EQ(range.composeMode, QStringLiteral("2"));
    EXPECT_FALSE(menu->Busy);
}

TEST_F(MenuEntriesTest, DoubleClickOpensTheRangePageOnce)
{
    openMenu();
    HotSpot* entry = spot(QStringLiteral("lblExamAuto"));
    const QPoint at = entry->rect().center();
    // The window system's double click: press, release, press, double click, release.
    QTest::mousePress(entry, Qt::LeftButton, {}, at);
    QTest::mouseRelease(entry, Qt::LeftButton, {}, at);
    QTest::mousePress(entry, Qt::LeftButton, {}, at);
    QTest::mouseDClick(entry, Qt::LeftButton, {}, at);
    QTest::mouseRelease(entry, Qt::LeftButton, {}, at);
    EXPECT_EQ(range.initCount, 1);
    EXPECT_FALSE(menu->Busy);
}

TEST_F(MenuEntriesTest, WordMissingStopsTheEntryEachTime)
{
    openMenu();
    noWord();
    // The refusal is repeated on a second click, so a failed Word check leaves no state that
    // silences later attempts.
    for (int attempt = 0; attempt < 2; ++attempt) {
        messages.clear();
        click(QStringLiteral("lblExamAuto"));
        EXPECT_EQ(onlyBox().text, QStringLiteral("找不到Microsoft Word!"));
    }
    EXPECT_EQ(range.initCount, 0);
    EXPECT_TRUE(range.composeMode.isEmpty());
    EXPECT_TRUE(typeImage1->pixmap().isNull());
    EXPECT_FALSE(menu->Busy);

    // An empty factory restores the default Word, after which the same entry goes through.
    SetWordFactory({}); // Word is there again
    messages.clear();
    click(QStringLiteral("lblExamAuto"));
    EXPECT_EQ(range.initCount, 1);
}

// A bank holding only the activity subject refuses composition before the range page is touched.
TEST_F(MenuEntriesTest, OnlyTheActivitySubjectRefusesCompositions)
{
    addBook(QStringLiteral("AC"), QStringLiteral("0101"));
    openMenu();
    click(QStringLiteral("lblExamMobile"));
    expectBox(kNotice, QStringLiteral("僅安裝【綜合活動】科目無法使用此功能!"));
    EXPECT_EQ(range.initCount, 0);
    EXPECT_TRUE(typeImage1->pixmap().isNull());
    EXPECT_FALSE(menu->Busy);
}

// Two activity books still count as one subject; the bank is not treated as activity-only.
TEST_F(MenuEntriesTest, TwoActivityBooksAreNotTheActivityOnlyBank)
{
    addBook(QStringLiteral("AC"), QStringLiteral("0101"));
    addBook(QStringLiteral("AC"), QStringLiteral("0201"));
    openMenu();
    EXPECT_FALSE(menu->OnlyActivitySubject());
    click(QStringLiteral("lblExamAuto"));
    EXPECT_EQ(range.initCount, 1);
}

TEST_F(MenuEntriesTest, EntriesDoNothingWithoutTheirPage)
{
    // With no range page registered, every entry that needs a page is a silent no-op and the menu
    // stays visible.
    Forms().range = nullptr;
    openMenu();
    for (const char* name : { "lblExamAuto", "LblIntensify", "lblExamOther_01", "lblExamOther_02", "lblPaperManage" })
        click(QString::fromUtf8(name));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(menu->isVisible());
}

// ----- side pages

TEST_F(MenuEntriesTest, SidePagesShowAndHideTheMenu)
{
    struct Case
    {
        const char* spot;
        QWidget* FormRegistry::*page;
    };
    // The material library entry needs the image-library folder and the reading entry needs a
    // reading folder, so both are created before the loop.
    QDir(appDir()).mkpath(QStringLiteral("圖庫素材"));
    QDir(appDir()).mkpath(QStringLiteral("quesdoc1EVL"));
    for (const Case& c : { Case { "LblIntensify", &FormRegistry::practicePage },
             Case { "lblExamOther_01", &FormRegistry::auxiliaryPapers },
             Case { "lblExamOther_02", &FormRegistry::materialLibrary },
             Case { "lblRead", &FormRegistry::readingCorner } }) {
        SCOPED_TRACE(c.spot);
        sidePage.hide();
        // Assigns through a pointer to member, so one loop registers the spare widget as whichever
        // page the case names.
        Forms().*c.page = &sidePage;
        openMenu();
        click(QString::fromUtf8(c.spot));
        EXPECT_TRUE(sidePage.isVisible());
        EXPECT_FALSE(menu->isVisible());
        EXPECT_FALSE(menu->Busy);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST_F(MenuEntriesTest, PracticeNeedsWord)
{
    Forms().practicePage = &sidePage;
    openMenu();
    noWord();
    click(QStringLiteral("LblIntensify"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("找不到Microsoft Word!"));
    EXPECT_FALSE(sidePage.isVisible());
    EXPECT_FALSE(menu->Busy);
}

TEST_F(MenuEntriesTest, MaterialLibraryNeedsItsFolder)
{
    Forms().materialLibrary = &sidePage;
    openMenu();
    click(QStringLiteral("lblExamOther_02"));
    expectBox(kNotice, QStringLiteral("您安裝的科目無提供【素材庫】資料!"));
    EXPECT_FALSE(sidePage.isVisible());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MenuEntriesTest, PaperManagementGatesInOrder)
{
    int prepared = 0;
    Forms().paperManagement = &sidePage;
    Forms().preparePaperManagement = [&] { ++prepared; };
    // ver_easy YES shows the start panel; the lblRunCD click below then makes the menu the
    // no-install edition, which is why that refusal appears until NoInstallEdition is cleared by
    // hand.
    setVerEasy(QStringLiteral("YES"));
    addBook(QStringLiteral("AC"), QStringLiteral("0101"));
    openMenu();
    click(QStringLiteral("lblRunCD"));

    noWord(); // Word first
    click(QStringLiteral("lblPaperManage"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("找不到Microsoft Word!"));

    SetWordFactory({}); // then the activity subject
    messages.clear();
    click(QStringLiteral("lblPaperManage"));
    expectBox(kNotice, QStringLiteral("僅安裝【綜合活動】科目無法使用此功能!"));

    // A mathematics book means the bank is no longer activity-only, so the next gate, the edition,
    // is reached.
    addBook(QStringLiteral("MA"), QStringLiteral("0101")); // then the no-install edition
    messages.clear();
    click(QStringLiteral("lblPaperManage"));
    expectBox(kNotice, QStringLiteral("免安裝版不提供【試卷管理】功能!"));
    // No refusal may run the preparation hook; it runs once, only when every gate passes.
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(sidePage.isVisible());

    menu->NoInstallEdition = false;
    messages.clear();
    click(QStringLiteral("lblPaperManage"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(sidePage.isVisible());
    EXPECT_TRUE(sidePage.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(menu->isVisible());
}

// ----- sibling programs

TEST_F(MenuEntriesTest, SiblingProgramsPresentAndAbsent)
{
    struct Case
    {
        const char* spot;
        const char* program; // as laid out here
        bool hidden;
        bool closesMenu;
        const char* missing;
    };
    // Each row gives the hot spot, the program path relative to the application folder, whether it
    // starts hidden, whether a successful start closes the menu, and the message shown when it is
    // absent.
    const Case cases[] = {
        { "lblInstall", "Exe/Start", true, true, "安裝檔案不存在!" },
        { "lblWebUpd", "Exe/WebUpd.exe", false, true, "【線上更新】程式不存在!" },
        { "lblExamAnalysis", "exe/閱卷分析", false, true, "【閱卷分析】檔案不存在!" },
        { "lblQuintaro", "Quintaro/Portiko", false, true, "Quintaro執行檔案不存在!" },
        { "lblFontInstall", "字型安裝/SetupFont", true, true, "安裝字型檔案不存在!" },
        { "lblDBB", "EXE/VexloStarter", true, false, "【數位黑板】檔案不存在!" },
        { "lblGeoInfinite", "Quellon幾何形體無限出題/Quellon幾何形體無限出題", true, false,
            "【幾何形體無限出題】檔案不存在!" },
        { "lblPicGen", "圖片產生器/圖片產生器", true, false, "【圖形產生器】檔案不存在!" },
    };
    int installation = 0;
    for (const Case& c : cases) {
        for (const bool present : { false, true }) {
            SCOPED_TRACE(std::string(c.spot) + (present ? " present" : " absent"));
            // Every run gets a new installation so that a program made by an earlier present case
            // cannot satisfy a later absent one.
            newInstallation(QStringLiteral("sibling%1").arg(++installation));
            addBook(QStringLiteral("MA"), QStringLiteral("0101"));
            // lblInstall sits on the start panel, which the click helper needs visible, so this
            // case turns the panel on first.
            if (c.spot == std::string("lblInstall"))
                setVerEasy(QStringLiteral("YES")); // the installer sits on the start panel
            if (present)
                makeProgram(QString::fromUtf8(c.program));
            messages.clear();
            launcher->calls.clear();
            closedCount = 0;
            openMenu();
            click(QString::fromUtf8(c.spot));
            if (present) {
                EXPECT_TRUE(messages.shown.isEmpty());
                ASSERT_EQ(launcher->calls.size(), 1);
                // The launcher receives the cleaned absolute path and the program flag, not a
                // document to open.
                EXPECT_EQ(launcher->calls[0].target, path(QString::fromUtf8(c.program)));
                EXPECT_TRUE(launcher->calls[0].program);
                EXPECT_EQ(launcher->calls[0].hidden, c.hidden);
                EXPECT_EQ(closedCount, c.closesMenu ? 1 : 0);
            } else {
                expectBox(kTitle, QString::fromUtf8(c.missing));
                EXPECT_TRUE(launcher->calls.isEmpty());
                EXPECT_EQ(closedCount, 0);
                EXPECT_TRUE(menu->isVisible());
            }
            EXPECT_FALSE(menu->Busy);
        }
    }
}

TEST_F(MenuEntriesTest, ProgramOneLevelUpIsStartedFromThere)
{
    // The program lives in the parent of the application folder; the launcher must get that
    // resolved path and the menu still closes.
    makeProgram(QStringLiteral("../字型安裝/SetupFont"));
    openMenu();
    click(QStringLiteral("lblFontInstall"));
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, path(QStringLiteral("../字型安裝/SetupFont")));
    EXPECT_EQ(closedCount, 1);
}

TEST_F(MenuEntriesTest, AWindowsProgramDoesNotRunHere)
{
    // The file exists and has the execute bit, but its content cannot run here, so the entry
    // treats it as missing and does not start it.
    makeFile(QStringLiteral("exe/VexloStarter.exe"), "MZ\x90\x00");
    QFile(path(QStringLiteral("exe/VexloStarter.exe"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    openMenu();
    click(QStringLiteral("lblDBB"));
    expectBox(kTitle, QStringLiteral("【數位黑板】檔案不存在!"));
    EXPECT_TRUE(launcher->calls.isEmpty());
}

TEST_F(MenuEntriesTest, MenuStaysWhenTheStartFails)
{
    makeProgram(QStringLiteral("Exe/WebUpd"));
    // A failed start leaves the menu open and does not emit closed.
    launcher->succeed = false;
    openMenu();
    click(QStringLiteral("lblWebUpd"));
    EXPECT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(closedCount, 0);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MenuEntriesTest, NoInstallEditionRefusesItsEntriesAndStartsTheOthers)
{
    setVerEasy(QStringLiteral("YES"));
    addBook(QStringLiteral("MA"), QStringLiteral("0101"));
    Forms().paperManagement = &sidePage;
    // Programs for every case exist, so each refusal below comes from the edition check and not
    // from a missing file.
    for (const char* program : { "Exe/WebUpd", "exe/閱卷分析", "exe/VexloStarter", "字型安裝/SetupFont" })
        makeProgram(QString::fromUtf8(program));
    openMenu();
    click(QStringLiteral("lblRunCD"));
    struct Case
    {
        const char* spot;
        const char* refusal;
    };
    for (const Case& c : { Case { "lblWebUpd", "免安裝版不提供【線上更新】功能!" },
             Case { "lblExamAnalysis", "免安裝版不提供【閱卷分析】功能!" },
             Case { "lblPaperManage", "免安裝版不提供【試卷管理】功能!" } }) {
        SCOPED_TRACE(c.spot);
        messages.clear();
        click(QString::fromUtf8(c.spot));
        expectBox(kNotice, QString::fromUtf8(c.refusal));
    }
    EXPECT_TRUE(launcher->calls.isEmpty());
    messages.clear();
    // The remaining two programs are not edition-gated and start normally.
    click(QStringLiteral("lblDBB"));
    EXPECT_EQ(launcher->calls.size(), 1);
    click(QStringLiteral("lblFontInstall"));
    EXPECT_EQ(launcher->calls.size(), 2);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MenuEntriesTest, MarkingAnalysisNeedsWordBeforeTheEditionTest)
{
    setVerEasy(QStringLiteral("YES"));
    openMenu();
    click(QStringLiteral("lblRunCD"));
    // Word is missing while the no-install edition is active, and the Word message comes first.
    noWord();
    click(QStringLiteral("lblExamAnalysis"));
    EXPECT_EQ(onlyBox().text, QStringLiteral("找不到Microsoft Word!"));
    EXPECT_FALSE(menu->Busy);
}

TEST_F(MenuEntriesTest, QuintaroNeedsMathematics)
{
    makeProgram(QStringLiteral("Quintaro/Portiko"));
    // Only a Chinese book is installed, so the entry refuses before looking for its program, even
    // though the program exists.
    addBook(QStringLiteral("CH"), QStringLiteral("0101"));
    openMenu();
    click(QStringLiteral("lblQuintaro"));
    expectBox(kNotice, QStringLiteral("您安裝的科目無提供【數學 Quintaro 無限出題】資料!"));
    EXPECT_TRUE(launcher->calls.isEmpty());
    EXPECT_EQ(closedCount, 0);
}

TEST_F(MenuEntriesTest, RemoteSupportMissingOpensTheDownloadPage)
{
    openMenu();
    // With the remote-support module missing, the entry shows the message and also opens the
    // download page as a non-program target; the menu stays open.
    click(QStringLiteral("lblTeamViewer"));
    expectBox(kTitle, QStringLiteral("【遠端連線】檔案不存在，請自行下載..."));
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_FALSE(launcher->calls[0].program);
    EXPECT_EQ(launcher->calls[0].target, TFormMenu2::remoteSupportDownloadPage());
    EXPECT_TRUE(menu->isVisible());

    // Once the module exists in the exe folder it is started hidden, and the menu is not closed.
    makeProgram(QStringLiteral("exe/") + TFormMenu2::remoteSupportModule());
    messages.clear();
    launcher->calls.clear();
    click(QStringLiteral("lblTeamViewer"));
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_TRUE(launcher->calls[0].program);
    EXPECT_TRUE(launcher->calls[0].hidden);
    EXPECT_EQ(closedCount, 0);
}

TEST_F(MenuEntriesTest, MailLinkOpensThroughTheLauncher)
{
    openMenu();
    click(QStringLiteral("Label6"));
    ASSERT_EQ(launcher->calls.size(), 1);
    // The desktop's opener takes only a valid URL: the Chinese text and the brackets arrive percent-encoded.
    const QUrl link(launcher->calls[0].target, QUrl::StrictMode);
    ASSERT_TRUE(link.isValid()) << link.errorString().toStdString();
    EXPECT_EQ(link.scheme(), QStringLiteral("mailto"));
    // Decoding the percent-encoding must give back exactly the address the menu declares.
    EXPECT_EQ(QUrl::fromPercentEncoding(launcher->calls[0].target.toUtf8()), TFormMenu2::customerServiceMail());
    EXPECT_TRUE(TFormMenu2::customerServiceMail().startsWith(QStringLiteral("mailto:客服信箱<")));
    EXPECT_EQ(closedCount, 0);
}

// ----- help documents

TEST_F(MenuEntriesTest, HelpDocumentsBesideOrOneLevelUp)
{
    struct Case
    {
        const char* spot;
        const char* file;
        const char* folder;
    };
    int installation = 0;
    // Each document may sit in the help folder beside the application or in one of the same name
    // in its parent; all four combinations are tried.
    for (const Case& c :
        { Case { "lblHelp", "使用手冊.docx", "輔助說明" }, Case { "lblQA", "Quellon國小題庫問題QA.htm", "輔助說明" },
            Case { "lblHelp", "使用手冊.docx", "../輔助說明" },
            Case { "lblQA", "Quellon國小題庫問題QA.htm", "../輔助說明" } }) {
        SCOPED_TRACE(std::string(c.spot) + " in " + c.folder);
        // A new installation per case keeps a file from one case out of the next, including in the
        // parent folder.
        newInstallation(QStringLiteral("help%1").arg(++installation));
        const QString relative = QString::fromUtf8(c.folder) + QLatin1Char('/') + QString::fromUtf8(c.file);
        makeFile(relative);
        launcher->calls.clear();
        openMenu();
        click(QString::fromUtf8(c.spot));
        ASSERT_EQ(launcher->calls.size(), 1);
        EXPECT_FALSE(launcher->calls[0].program);
        EXPECT_EQ(launcher->calls[0].target, path(relative));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST_F(MenuEntriesTest, HelpBesideTheProgramComesFirst)
{
    // When both copies exist, the one beside the application wins.
    makeFile(QStringLiteral("輔助說明/使用手冊.docx"));
    makeFile(QStringLiteral("../輔助說明/使用手冊.docx"));
    openMenu();
    click(QStringLiteral("lblHelp"));
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, path(QStringLiteral("輔助說明/使用手冊.docx")));
}

TEST_F(MenuEntriesTest, HelpMissing)
{
    openMenu();
    for (const char* name : { "lblHelp", "lblQA" }) {
        messages.clear();
        click(QString::fromUtf8(name));
        // Both help entries share the same missing-file message.
        expectBox(kTitle, QStringLiteral("輔助說明檔遺失!"));
    }
    EXPECT_TRUE(launcher->calls.isEmpty());
}
