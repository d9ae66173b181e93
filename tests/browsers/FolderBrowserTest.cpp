#include "browsers/FolderBrowser.h"
#include "browsers/TForm55.h"

#include "BrowserFixture.h"
#include "browsers/FileOpening.h"
#include "browsers/ThumbnailCells.h"
#include "common/TreeGridHelpers.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/HotSpot.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"
#include "support/ShownTooltip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class FolderBrowserTest : public BrowserFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        BrowserFixture::TearDown();
    }

    /// The auxiliary papers' tree: two subjects, volumes, unit folders with files at several depths.
    void layOutAuxiliaryPapers(const QString& root)
    {
        for (const QString& file :
            { QStringLiteral("國語/第 5 冊/第二課/學習單.docx"), QStringLiteral("國語/第 5 冊/第二課/朗讀.mp3"),
                QStringLiteral("國語/第 5 冊/第二課/簡報.pptx"), QStringLiteral("國語/第 5 冊/第二課/延伸/a.docx"),
                QStringLiteral("國語/第 5 冊/第二課/延伸/深/b.docx"), QStringLiteral("國語/第 5 冊/第二課/Thumbs.db"),
                QStringLiteral("國語/第 5 冊/第一課/c.docx"), QStringLiteral("數學/第 6 冊/單元一/d.docx") })
            makeFile(root + QLatin1Char('/') + file);
        makeFolder(root + QStringLiteral("/國語/首冊"));
    }

    FolderBrowser& open(const FolderBrowserTraits& traits)
    {
        form = std::make_unique<FolderBrowser>(traits);
        form->setMainMenu(&menu);
        form->show();
        // The first activation is the page's own: it runs before the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    CheckTree* tree(const char* name) const { return BrowserFixture::tree(*form, name); }
    void click(const char* button) { QTest::mouseClick(findControl<QToolButton>(*form, button), Qt::LeftButton); }
    /// Ticks subject, volume and unit, as the teacher walks down the trees.
    void walkTo(const QString& subject, const QString& volume, const QString& unit)
    {
        tick(tree("TreeView1"), subject);
        tick(tree("TreeView1"), volume);
        tick(tree("TreeView2"), unit);
    }
    QStringList launched() const
    {
        QStringList targets;
        for (const RecordingLauncher::Call& call : launcher->calls)
            targets << call.target;
        return targets;
    }

    QWidget menu;
    std::unique_ptr<FolderBrowser> form;
};

} // namespace

// Each member shows the subjects and volumes of its own folder and only its own buttons.
TEST_F(FolderBrowserTest, EachMemberBrowsesItsOwnFolder)
{
    struct Case
    {
        const FolderBrowserTraits& traits;
        bool expand, openDir, copy, thumbnails;
    };
    const Case cases[] = {
        { FolderBrowserTraits::auxiliaryPapers(), true, true, false, false },
        { FolderBrowserTraits::materialLibrary(), false, false, true, true },
        { FolderBrowserTraits::readingCorner(), false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traits.formName);
        makeFolder(c.traits.rootFolder + QStringLiteral("/自然/第 7 冊"));
        open(c.traits);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.traits.formName));
        EXPECT_EQ(form->RootFolder, c.traits.rootFolder);
        EXPECT_EQ(shape(tree("TreeView1")), QStringLiteral("自然[第 7 冊]"));
        EXPECT_EQ(findControl<QWidget>(*form, "imgAllOpen")->isVisible(), c.expand);
        EXPECT_EQ(findControl<QWidget>(*form, "imgOpenDir")->isVisible(), c.openDir);
        EXPECT_EQ(findControl<QWidget>(*form, "imgCopy")->isVisible(), c.copy);
        EXPECT_EQ(findControl<QWidget>(*form, "ScrollBox1")->isVisible(), c.thumbnails);
        EXPECT_EQ(tree("TreeView3")->isVisible(), !c.thumbnails);
        EXPECT_TRUE(form->isMaximized());
        QDir(path(c.traits.rootFolder)).removeRecursively();
    }
}

// At most one subject and one volume are ticked; the unit folders follow the ticked volume.
TEST_F(FolderBrowserTest, SubjectAndVolumeTicks)
{
    layOutAuxiliaryPapers(QStringLiteral("輔助試卷"));
    open(FolderBrowserTraits::auxiliaryPapers());
    CheckTree* subjects = tree("TreeView1");
    EXPECT_EQ(shape(subjects), QStringLiteral("國語[首冊, 第 5 冊], 數學[第 6 冊]"));

    tick(subjects, QStringLiteral("國語"));
    EXPECT_TRUE(node(subjects, QStringLiteral("國語"))->isExpanded());
    tick(subjects, QStringLiteral("第 5 冊"));
    EXPECT_EQ(shape(subjects, true), QStringLiteral("國語[第 5 冊]"));
    EXPECT_EQ(form->CheckedPath, QStringLiteral("國語\\第 5 冊\\"));
    EXPECT_EQ(shape(tree("TreeView2")), QStringLiteral("第一課, 第二課"));

    tick(subjects, QStringLiteral("首冊"));
    EXPECT_EQ(shape(subjects, true), QStringLiteral("國語[首冊]"));
    EXPECT_EQ(shape(tree("TreeView2")), QString());

    // A volume of another subject moves both ticks; the old subject closes.
    tick(subjects, QStringLiteral("數學"));
    tick(subjects, QStringLiteral("第 6 冊"));
    EXPECT_EQ(shape(subjects, true), QStringLiteral("數學[第 6 冊]"));
    EXPECT_FALSE(node(subjects, QStringLiteral("國語"))->isExpanded());
    EXPECT_EQ(shape(tree("TreeView2")), QStringLiteral("單元一"));

    // A press in the expand-button column runs no tick rule.
    QTreeWidgetItem* chinese = node(subjects, QStringLiteral("國語"));
    SetNodeChecked(chinese, true);
    const QPoint edge(10, subjects->visualItemRect(chinese).center().y());
    moveTo(subjects, edge);
    QTest::mousePress(subjects->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseRelease(subjects->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_TRUE(IsNodeChecked(node(subjects, QStringLiteral("數學"))));
    SetNodeChecked(chinese, false);

    // Unticking the subject unticks its volume and empties the unit list.
    tick(subjects, QStringLiteral("數學"));
    EXPECT_EQ(shape(subjects, true), QString());
    EXPECT_EQ(shape(tree("TreeView2")), QString());
}

// The newly ticked unit folder keeps its tick; its content is listed to the member's depth, sorted, without
// hidden and ".DB" files; unticking the only unit empties the list.
TEST_F(FolderBrowserTest, OneUnitAtATimeListedToTheMembersDepth)
{
    struct Case
    {
        const FolderBrowserTraits& traits;
        const char* content;
    };
    const Case cases[] = {
        { FolderBrowserTraits::auxiliaryPapers(), "延伸[a.docx, 深[b.docx]], 朗讀.mp3, 學習單.docx, 簡報.pptx" },
        { FolderBrowserTraits::readingCorner(), "延伸[a.docx], 朗讀.mp3, 學習單.docx, 簡報.pptx" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traits.formName);
        layOutAuxiliaryPapers(c.traits.rootFolder);
        open(c.traits);
        walkTo(QStringLiteral("國語"), QStringLiteral("第 5 冊"), QStringLiteral("第一課"));
        EXPECT_EQ(shape(tree("TreeView3")), QStringLiteral("c.docx"));
        tick(tree("TreeView2"), QStringLiteral("第二課"));
        EXPECT_EQ(shape(tree("TreeView2"), true), QStringLiteral("第二課"));
        EXPECT_EQ(form->CheckedUnit, QStringLiteral("第二課"));
        EXPECT_EQ(shape(tree("TreeView3")), QString::fromUtf8(c.content));
        tick(tree("TreeView2"), QStringLiteral("第二課"));
        EXPECT_EQ(shape(tree("TreeView3")), QString());
        EXPECT_EQ(form->CheckedUnitIndex, -1);
    }
}

// A folder's tick goes to everything below it; a file's tick to its folder, which keeps its tick while another
// file in it is ticked.
TEST_F(FolderBrowserTest, TicksCarryThroughTheFileTree)
{
    layOutAuxiliaryPapers(QStringLiteral("輔助試卷"));
    open(FolderBrowserTraits::auxiliaryPapers());
    walkTo(QStringLiteral("國語"), QStringLiteral("第 5 冊"), QStringLiteral("第二課"));
    click("imgAllOpen");
    CheckTree* files = tree("TreeView3");
    EXPECT_TRUE(node(files, QStringLiteral("深"))->isExpanded());

    tick(files, QStringLiteral("延伸"));
    EXPECT_EQ(shape(files, true), QStringLiteral("延伸[a.docx, 深[b.docx]]"));
    tick(files, QStringLiteral("a.docx"));
    EXPECT_EQ(shape(files, true), QStringLiteral("延伸[深[b.docx]]"));
    tick(files, QStringLiteral("b.docx"));
    EXPECT_EQ(shape(files, true), QStringLiteral("延伸"));
    tick(files, QStringLiteral("學習單.docx"));
    EXPECT_EQ(shape(files, true), QStringLiteral("延伸, 學習單.docx"));

    click("Image25");
    EXPECT_EQ(shape(files, true), QString());
    click("Image26");
    EXPECT_EQ(shape(files, true), shape(files));
    click("imgAllClose");
    EXPECT_FALSE(node(files, QStringLiteral("延伸"))->isExpanded());
}

// Ticked files open with their programs, sounds through the sound folder; the auxiliary papers open a slide
// show's folder, the reading corner the slide show; ticked folders alone open nothing.
TEST_F(FolderBrowserTest, OpensTheTickedFiles)
{
    struct Case
    {
        const FolderBrowserTraits& traits;
        QString slideShow;
    };
    for (const Case& c : { Case { FolderBrowserTraits::auxiliaryPapers(), QStringLiteral("第二課/") },
             Case { FolderBrowserTraits::readingCorner(), QStringLiteral("第二課/簡報.pptx") } }) {
        SCOPED_TRACE(c.traits.formName);
        launcher->calls.clear();
        messages.clear();
        layOutAuxiliaryPapers(c.traits.rootFolder);
        open(c.traits);
        walkTo(QStringLiteral("國語"), QStringLiteral("第 5 冊"), QStringLiteral("第二課"));
        const QString unit = path(c.traits.rootFolder + QStringLiteral("/國語/第 5 冊/"));

        tick(tree("TreeView3"), QStringLiteral("延伸"));
        QTreeWidgetItem* folder = node(tree("TreeView3"), QStringLiteral("延伸"));
        for (int i = 0; i < folder->childCount(); ++i)
            SetNodeCheckedDeep(folder->child(i), false);
        click("Image7");
        EXPECT_TRUE(launcher->calls.isEmpty());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("請選擇要開啟的圖片或檔案!!"));
        EXPECT_EQ(messages.shown[0].flags, 64);

        click("Image26");
        click("Image7");
        QStringList expected { unit + QStringLiteral("第二課/延伸/a.docx") };
        if (c.traits.content == FolderBrowserTraits::Content::AllLevels)
            expected << unit + QStringLiteral("第二課/延伸/深/b.docx");
        expected << unit + QStringLiteral("第二課/學習單.docx") << unit + c.slideShow
                 << FileOpening::soundFolder() + "/";
        EXPECT_EQ(launched(), expected);
        EXPECT_TRUE(QFile::exists(FileOpening::soundFolder() + QStringLiteral("/朗讀.mp3")));
        EXPECT_EQ(messages.shown.size(), 1);
        QDir(path(c.traits.rootFolder)).removeRecursively();
    }
}

TEST_F(FolderBrowserTest, OpensTheTickedUnitFolder)
{
    layOutAuxiliaryPapers(QStringLiteral("閱讀專區"));
    open(FolderBrowserTraits::readingCorner());
    click("imgOpenDir");
    EXPECT_TRUE(launcher->calls.isEmpty()); // no volume ticked: nothing of this browser to open

    tick(tree("TreeView1"), QStringLiteral("國語"));
    tick(tree("TreeView1"), QStringLiteral("第 5 冊"));
    click("imgOpenDir");
    tick(tree("TreeView2"), QStringLiteral("第一課"));
    click("imgOpenDir");
    const QString volume = path(QStringLiteral("閱讀專區/國語/第 5 冊/"));
    EXPECT_EQ(launched(), QStringList({ volume, volume + QStringLiteral("第一課") }));
}

// Home and the window's close button show the menu; the help label opens the member's own document.
TEST_F(FolderBrowserTest, HomeCloseAndHelp)
{
    makeDocument(QStringLiteral("輔助說明/閱讀專區1.docx"), { QStringLiteral("說明") });
    open(FolderBrowserTraits::readingCorner());
    QTest::mouseClick(findControl<HotSpot>(*form, "LabelHelp"), Qt::LeftButton);
    EXPECT_EQ(launched(), QStringList { path(QStringLiteral("輔助說明/閱讀專區1.docx")) });

    click("ImageHome");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(menu.isVisible());

    form->show();
    QTest::mouseClick(findControl<HotSpot>(*form, "LabelHelp"), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 0);
    QFile::remove(path(QStringLiteral("輔助說明/閱讀專區1.docx")));
    QTest::mouseClick(findControl<HotSpot>(*form, "LabelHelp"), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("輔助說明檔遺失!"));
}

// Each showing starts from the disk with nothing ticked; an activation empties the file list only.
TEST_F(FolderBrowserTest, ShowingAndActivation)
{
    layOutAuxiliaryPapers(QStringLiteral("輔助試卷"));
    open(FolderBrowserTraits::auxiliaryPapers());
    walkTo(QStringLiteral("國語"), QStringLiteral("第 5 冊"), QStringLiteral("第一課"));
    form->setWindowState(Qt::WindowNoState);
    form->FormActivate();
    EXPECT_EQ(shape(tree("TreeView3")), QString());
    EXPECT_EQ(shape(tree("TreeView2"), true), QStringLiteral("第一課"));
    EXPECT_TRUE(form->isMaximized());

    click("ImageHome");
    form->show();
    EXPECT_EQ(shape(tree("TreeView1"), true), QString());
    EXPECT_EQ(shape(tree("TreeView2")), QString());
    tick(tree("TreeView1"), QStringLiteral("國語"));
    tick(tree("TreeView1"), QStringLiteral("第 5 冊"));
    EXPECT_EQ(shape(tree("TreeView2")), QStringLiteral("第一課, 第二課"));
}

// The window never gets smaller than its design; the anchored controls follow its growth.
TEST_F(FolderBrowserTest, AnchorsFollowTheWindow)
{
    open(FolderBrowserTraits::materialLibrary());
    form->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(form->minimumSize(), QSize(800, 532));
    form->resize(900, 600);
    QTest::qWait(0);
    const auto at = [this](const char* name) { return findControl<QWidget>(*form, name)->geometry(); };
    EXPECT_EQ(at("Image26").topLeft(), QPoint(680, 525));
    EXPECT_EQ(at("Image25").topLeft(), QPoint(778, 525));
    EXPECT_EQ(at("imgCopy").topLeft(), QPoint(519, 553));
    EXPECT_EQ(at("Image7").topLeft(), QPoint(773, 553));
    EXPECT_EQ(at("ImageHome").topLeft(), QPoint(222, 553));
    EXPECT_EQ(at("LabelHelp").x(), 820);
    EXPECT_EQ(at("TreeView2").height(), 218);
    EXPECT_EQ(at("TreeView3").size(), QSize(627, 402));
    EXPECT_EQ(at("ScrollBox1"), at("TreeView3"));
    EXPECT_EQ(at("cboFLDR").width(), 340);
    EXPECT_EQ(at("imgSTEP_3_C").width(), 509);
    EXPECT_EQ(at("imgSTEP_3_R").x(), 838);
    EXPECT_EQ(at("imgCU").width(), 900 - 24);
    EXPECT_EQ(at("imgRD").topLeft(), QPoint(888, 592));
}

namespace {

/// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The contrast of a label's letters on its ground as it is drawn: the ground is its most frequent colour, the
/// letters the pixels farthest from it.
double drawnContrast(QLabel& label)
{
    const QImage image = label.grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const QRgb ground
        = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](const auto& a, const auto& b) {
              return a.second < b.second;
          })->first;
    double best = 1;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it)
        best = std::max(best, contrast(QColor(ground), QColor(*it)));
    return best;
}

} // namespace

// The step captions of every browser read clearly: bold letters at the trees' size, a contrast of at least 4.5
// to 1 on their band, and the whole caption in its piece of the band.
TEST_F(FolderBrowserTest, StepCaptionsAreLegibleAndWhole)
{
    TForm55 practicePapers;
    std::vector<QWidget*> pages = { &practicePapers };
    for (const FolderBrowserTraits& traits : { FolderBrowserTraits::auxiliaryPapers(),
             FolderBrowserTraits::materialLibrary(), FolderBrowserTraits::readingCorner() }) {
        open(traits);
        pages.push_back(form.get());
        QStringList captions;
        for (QWidget* page : pages) {
            page->show();
            for (QLabel* label : page->findChildren<QLabel*>()) {
                if (!label->objectName().startsWith(QLatin1String("imgSTEP_")) || label->text().isEmpty())
                    continue;
                SCOPED_TRACE(label->objectName().toStdString() + " " + label->text().toStdString());
                captions << label->text();
                label->ensurePolished();
                EXPECT_GE(label->font().pixelSize(), 16);
                EXPECT_TRUE(label->font().bold());
                EXPECT_GE(drawnContrast(*label), 4.5);
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()) + 6, label->width());
            }
        }
        for (const char* caption : { "選擇科目冊別", "選擇單元", "勾選檔案", "勾選練習卷", "步驟 1" })
            EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
        pages.pop_back();
        form.reset();
    }
}

namespace {

class MaterialLibraryTest : public FolderBrowserTest
{
protected:
    static constexpr const char* kUnit = "圖庫素材/數學/第 5 冊/單元一/";

    void SetUp() override
    {
        FolderBrowserTest::SetUp();
        for (const char* picture : { "word.jpg", "mp3.jpg" })
            makePicture(QStringLiteral("Exe/Picture/") + QString::fromLatin1(picture));
    }
    QString unit(const QString& name = {}) const { return QString::fromUtf8(kUnit) + name; }
    ThumbnailCells& cells() { return *form->thumbnails(); }
    void openUnit()
    {
        open(FolderBrowserTraits::materialLibrary());
        walkTo(QStringLiteral("數學"), QStringLiteral("第 5 冊"), QStringLiteral("單元一"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return cells().pending() == 0; }, 10000));
    }
    QStringList cellNames()
    {
        QStringList names;
        for (int i = 0; i < cells().count(); ++i)
            names << cells().cell(i).name;
        return names;
    }
    QComboBox* choice() const { return findControl<QComboBox>(*form, "cboFLDR"); }
};

} // namespace

// Word documents first, then PDF files, then pictures and sounds; a picture or placeholder that cannot be read
// shows the placeholder with the file's name, and the cells after it are still built.
TEST_F(MaterialLibraryTest, ThumbnailsOfAUnitFolder)
{
    makeDocument(unit(QStringLiteral("教學說明.docx")), { QStringLiteral("說明") });
    makeFile(unit(QStringLiteral("簡報.pdf")));
    makeFile(unit(QStringLiteral("數數歌.mp3")));
    makePicture(unit(QStringLiteral("定位板.jpg")), 300, 200);
    makeFile(unit(QStringLiteral("壞.jpg")), "not a picture");
    makePicture(unit(QStringLiteral("數字卡.bmp")), 300, 200);
    makePicture(unit(QStringLiteral("相片.jpeg")));
    makeFile(unit(QStringLiteral("清單.txt")));
    openUnit();

    EXPECT_FALSE(choice()->isVisible());
    EXPECT_EQ(
        cellNames(), QStringList({ "教學說明.docx", "簡報.pdf", "壞.jpg", "定位板.jpg", "數字卡.bmp", "數數歌.mp3" }));
    EXPECT_EQ(shape(tree("TreeView3")),
        QStringLiteral("教學說明.docx, 簡報.pdf, 壞.jpg, 定位板.jpg, 數字卡.bmp, 數數歌.mp3"));
    for (int i : { 0, 3, 4, 5 })
        EXPECT_FALSE(cells().cell(i).picture->pixmap().isNull()) << i;
    EXPECT_EQ(cells().cell(1).picture->text(), QStringLiteral("無法載入圖片\npdf.jpg"));
    EXPECT_EQ(cells().cell(2).picture->text(), QStringLiteral("無法載入圖片\n壞.jpg"));
    EXPECT_EQ(cells().cell(0).nameLabel->text(), QStringLiteral("教學說明.docx"));
    EXPECT_EQ(cells().cell(0).tick->toolTip(), QStringLiteral("教學說明.docx"));

    // Three columns at the smallest window; a Word or sound cell's box stands indented under its picture.
    form->setWindowState(Qt::WindowNoState);
    form->resize(800, 532);
    EXPECT_EQ(cells().columns(), 3);
    EXPECT_EQ(cells().cell(3).picture->pos(), QPoint(25, 275));
    EXPECT_EQ(cells().cell(3).tick->pos(), QPoint(25, 410));
    EXPECT_EQ(cells().cell(5).tick->pos(), QPoint(25 + 2 * 160 + 25, 410));
    EXPECT_EQ(cells().cell(5).nameLabel->pos(), QPoint(25 + 2 * 160 + 25 + 17, 410));
    form->resize(1000, 532);
    EXPECT_EQ(cells().columns(), 4);
    EXPECT_EQ(cells().cell(3).picture->pos(), QPoint(25 + 3 * 160, 60));

    // Unticking the only ticked unit empties the thumbnails.
    tick(tree("TreeView2"), QStringLiteral("單元一"));
    EXPECT_EQ(cells().count(), 0);
}

// A unit folder with subfolders shows its first subfolder; the blank choice shows the unit's own files.
TEST_F(MaterialLibraryTest, SubfolderChoice)
{
    makePicture(unit(QStringLiteral("自己.jpg")));
    makeFile(unit(QStringLiteral("清單.txt")));
    makePicture(unit(QStringLiteral("一/甲.jpg")));
    makeFile(unit(QStringLiteral("一/乙.txt")));
    makePicture(unit(QStringLiteral("二/丙.jpg")));
    openUnit();

    EXPECT_TRUE(choice()->isVisible());
    QStringList items;
    for (int i = 0; i < choice()->count(); ++i)
        items << choice()->itemText(i);
    EXPECT_EQ(items, QStringList({ "", "一", "二" }));
    EXPECT_EQ(choice()->currentIndex(), 1);
    EXPECT_EQ(cellNames(), QStringList { QStringLiteral("甲.jpg") });
    EXPECT_EQ(shape(tree("TreeView3")), QStringLiteral("乙.txt, 甲.jpg"));

    choice()->setCurrentIndex(0);
    emit choice()->activated(0);
    EXPECT_EQ(cellNames(), QStringList { QStringLiteral("自己.jpg") });
    EXPECT_EQ(shape(tree("TreeView3")), QStringLiteral("清單.txt, 自己.jpg"));
}

TEST_F(MaterialLibraryTest, AtMostThreeHundredThumbnails)
{
    for (int i = 0; i < 301; ++i)
        makeFile(unit(QStringLiteral("%1.mp3").arg(i, 3, 10, QLatin1Char('0'))));
    openUnit();
    EXPECT_EQ(cells().count(), 300);
    EXPECT_EQ(cells().cell(299).name, QStringLiteral("299.mp3"));
}

// Tick all reaches every cell; ticked sounds gather in the sound folder, the rest open with their programs.
TEST_F(MaterialLibraryTest, OpensTheTickedThumbnails)
{
    makeFile(unit(QStringLiteral("歌.mp3")));
    makeDocument(unit(QStringLiteral("文.docx")), { QStringLiteral("文") });
    openUnit();
    click("Image7");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請選擇要開啟的圖片或檔案!!"));

    click("Image26");
    for (int i = 0; i < cells().count(); ++i)
        EXPECT_TRUE(cells().cell(i).tick->isChecked());
    EXPECT_EQ(shape(tree("TreeView3"), true), shape(tree("TreeView3")));
    click("Image7");
    EXPECT_EQ(launched(), QStringList({ path(unit(QStringLiteral("文.docx"))), FileOpening::soundFolder() + "/" }));
    EXPECT_TRUE(QFile::exists(FileOpening::soundFolder() + QStringLiteral("/歌.mp3")));
    click("Image25");
    EXPECT_FALSE(cells().cell(0).tick->isChecked());
}

// Only pictures and Word documents are copied; each copy of the day is a new document while the earlier one
// stays open.
TEST_F(MaterialLibraryTest, CopiesTickedPicturesIntoWord)
{
    context().setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
    makeDocument(QStringLiteral("Exe/DocTemp.docx"), {});
    makeFile(unit(QStringLiteral("簡報.pdf")));
    makeFile(unit(QStringLiteral("歌.mp3")));
    makePicture(unit(QStringLiteral("圖.jpg")));
    openUnit();
    ASSERT_EQ(cellNames(), QStringList({ "簡報.pdf", "圖.jpg", "歌.mp3" }));

    cells().cell(0).tick->setChecked(true);
    cells().cell(2).tick->setChecked(true);
    click("imgCopy");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("注意"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("請選擇要開啟的圖片或檔案!!"));
    EXPECT_TRUE(launcher->calls.isEmpty());

    cells().cell(1).tick->setChecked(true);
    click("imgCopy");
    click("imgCopy");
    const QString temp = context().tempDir();
    EXPECT_EQ(launched(),
        QStringList(
            { temp + QStringLiteral("/DocTemp1130305.docx"), temp + QStringLiteral("/DocTemp1130305_1.docx") }));
    EXPECT_EQ(form->wordCopies(), 2);
    EXPECT_EQ(messages.shown.size(), 1);
}

// The help link of every member shows its hint readably: the link's blue on its transparent ground stays the
// link's.
TEST_F(FolderBrowserTest, TheHelpLinksTooltipIsReadable)
{
    for (const FolderBrowserTraits* traits : { &FolderBrowserTraits::auxiliaryPapers(),
             &FolderBrowserTraits::materialLibrary(), &FolderBrowserTraits::readingCorner() }) {
        SCOPED_TRACE(traits->formName);
        open(*traits);
        HotSpot* help = findControl<HotSpot>(*form, "LabelHelp");
        EXPECT_EQ(help->toolTip(), QStringLiteral("操作說明"));
        EXPECT_TRUE(readableTooltip(shownTooltip(help)));
    }
}
