/*
 * Drives the TForm55 window, which browses produced practice papers in a 練習成卷 folder tree. The
 * fixture builds that tree with two subject folders, a dot-named file and folder, a nested 舊卷
 * folder and a .txt file. Tests tick a folder in TreeView1 and read what TreeView3 lists: only the
 * subject's own top-level .docx files. They then check which files and folders the buttons hand to
 * the launcher, the message boxes, and the widget geometry at a fixed size.
 */
#include "browsers/TForm55.h"

#include "BrowserFixture.h"
#include "common/TreeGridHelpers.h"
#include "platform/ui/CheckTree.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"
#include "support/ShownTooltip.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TForm55Test : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        // Of these seven files, the tests expect only the two MA120101 documents and CH120102 to
        // be listed. The dot-named entries, the nested paper and the .txt file never appear.
        for (const char* file : { "練習成卷/數學/MA120101題目卷.docx", "練習成卷/數學/MA120101題目答案卷.docx",
                 "練習成卷/數學/.暫存.docx", "練習成卷/數學/舊卷/MA110101題目卷.docx",
                 "練習成卷/國語/CH120102題目卷.docx", "練習成卷/.隱藏/x.docx", "練習成卷/說明.txt" })
            makeFile(QString::fromUtf8(file));
        form = std::make_unique<TForm55>();
        form->setMainMenu(&menu);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        BrowserFixture::TearDown();
    }
    // TreeView1 holds the subject folders and TreeView3 holds the files of the ticked folder;
    // shape() reads both as a comma-joined list.
    CheckTree* folders() const { return tree(*form, "TreeView1"); }
    CheckTree* files() const { return tree(*form, "TreeView3"); }
    void click(const char* button) { QTest::mouseClick(findControl<QToolButton>(*form, button), Qt::LeftButton); }

    QWidget menu;
    std::unique_ptr<TForm55> form;
};

} // namespace

// One subject folder at a time; a press on its name ticks it as a press on its box does.
TEST_F(TForm55Test, OneFolderAtATime)
{
    // RootFolder is the bare folder name, not a full path.
    EXPECT_EQ(form->RootFolder, QStringLiteral("練習成卷"));
    EXPECT_EQ(shape(folders()), QStringLiteral("國語, 數學"));
    tick(folders(), QStringLiteral("數學"));
    EXPECT_EQ(shape(files()), QStringLiteral("MA120101題目卷.docx, MA120101題目答案卷.docx"));
    // Pressing a second folder's name moves the single tick there and swaps the file list.
    pressName(folders(), QStringLiteral("國語"));
    EXPECT_EQ(shape(folders(), true), QStringLiteral("國語"));
    EXPECT_EQ(shape(files()), QStringLiteral("CH120102題目卷.docx"));
    // Pressing the ticked name again clears both the tick and the file list.
    pressName(folders(), QStringLiteral("國語"));
    EXPECT_EQ(shape(folders(), true), QString());
    EXPECT_EQ(shape(files()), QString());

    // After an activation the folder stays ticked with no files; a press unticks it, the next lists again.
    tick(folders(), QStringLiteral("數學"));
    // FormActivate empties the file list but keeps the folder ticked. So the first press below
    // unticks it, and only the second lists the files again.
    form->FormActivate();
    EXPECT_EQ(shape(files()), QString());
    pressName(folders(), QStringLiteral("數學"));
    EXPECT_EQ(shape(folders(), true), QString());
    pressName(folders(), QStringLiteral("數學"));
    EXPECT_EQ(shape(files()), QStringLiteral("MA120101題目卷.docx, MA120101題目答案卷.docx"));
}

TEST_F(TForm55Test, OpensTheTickedFilesAndTheFolder)
{
    // With no folder ticked, the open-folder button launches nothing and shows no box.
    click("imgOpenDir");
    EXPECT_TRUE(launcher->calls.isEmpty());
    tick(folders(), QStringLiteral("數學"));
    click("Image7");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請選擇要開啟的檔案!!"));
    EXPECT_EQ(messages.shown[0].flags, 64);

    // Pressing a file's name ticks it as its box would. Image26 then ticks both files, as the two
    // launches below show.
    pressName(files(), QStringLiteral("MA120101題目答案卷.docx"));
    EXPECT_EQ(shape(files(), true), QStringLiteral("MA120101題目答案卷.docx"));
    click("Image26");
    click("Image7");
    click("imgOpenDir");
    const QString folder = path(QStringLiteral("練習成卷/數學/"));
    QStringList targets;
    for (const RecordingLauncher::Call& call : launcher->calls)
        targets << call.target;
    // Image7 opens the ticked files in list order, one launch each; imgOpenDir then opens the
    // folder path with its trailing slash.
    EXPECT_EQ(targets,
        QStringList({ folder + QStringLiteral("MA120101題目卷.docx"),
            folder + QStringLiteral("MA120101題目答案卷.docx"), folder }));
    // Image25 clears every file tick.
    click("Image25");
    EXPECT_EQ(shape(files(), true), QString());
}

TEST_F(TForm55Test, AnchorsHomeAndHelp)
{
    form->setWindowState(Qt::WindowNoState);
    // Positions below are for an 850 x 582 window.
    form->resize(850, 582);
    const auto at = [this](const char* name) { return findControl<QWidget>(*form, name)->geometry(); };
    EXPECT_EQ(at("Image26").topLeft(), QPoint(630, 503));
    EXPECT_EQ(at("Image25").topLeft(), QPoint(728, 503));
    EXPECT_EQ(at("imgOpenDir").topLeft(), QPoint(605, 535));
    EXPECT_EQ(at("Image7").topLeft(), QPoint(723, 535));
    EXPECT_EQ(at("ImageHome").y(), 535);
    EXPECT_EQ(at("LabelHelp").x(), 770);
    EXPECT_EQ(at("TreeView1").height(), 384);
    EXPECT_EQ(at("TreeView3").size(), QSize(577, 384));
    EXPECT_EQ(at("imgSTEP_3_C").width(), 459);
    EXPECT_EQ(at("imgSTEP_3_R").x(), 788);

    // The help document sits in 輔助說明 beside the application folder, one level up from it.
    makeDocument(QStringLiteral("../輔助說明/練習成卷.docx"), { QStringLiteral("說明") });
    QTest::mouseClick(findControl<QWidget>(*form, "LabelHelp"), Qt::LeftButton);
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_TRUE(launcher->calls[0].target.endsWith(QStringLiteral("輔助說明/練習成卷.docx")));

    click("ImageHome");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(menu.isVisible());
}

// The help link shows its hint readably: the link's blue on its transparent ground stays the link's.
TEST_F(TForm55Test, TheHelpLinksTooltipIsReadable)
{
    QWidget* help = findControl<QWidget>(*form, "LabelHelp");
    EXPECT_EQ(help->toolTip(), QStringLiteral("操作說明"));
    EXPECT_TRUE(readableTooltip(shownTooltip(help)));
}
