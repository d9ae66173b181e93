/*
 * Checks the program's start-up sequence with real forms. ProgramFormSteps(links) lists the form
 * steps in order, and CreateForms builds them into a FormSet while Forms() and the PageLinks
 * record which widget plays which role. The tests compare those records, the drawn button
 * pictures, the page layouts at minimum size, the messages shown at start-up and a few paths from
 * one form to another. Each test starts on a fresh, empty bank from the fixture. The registry is
 * reset before the forms are destroyed.
 */
#include "shell/ProgramForms.h"

#include "compose/TFormQUES2b.h"

#include "common/Database.h"
#include "common/TFormOutForm.h"
#include "platform/db/Connection.h"
#include "paper/TFormQUES4.h"
#include "platform/ui/ButtonPictures.h"
#include "platform/ui/HotSpot.h"
#include "platform/ui/PageWindow.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TitlePicture.h"
#include "range/TFormRange.h"
#include "records/TForm51.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "shell/FormRegistry.h"
#include "shell/RangePageEntry.h"
#include "shell/TFormMenu2.h"
#include "support/TestContext.h"

#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {
// Gives each test an empty but valid bank, and resets the shared start-up state afterwards.
class ProgramFormsTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        // The database folder must exist before the connection can create the bank file inside it;
        // CreateSchema then adds the tables, so forms that query the bank while they are created
        // find empty tables rather than a missing file.
        QDir(appDir()).mkpath(QStringLiteral("database"));
        db::Connection connection(DatabasePath(), db::Connection::Missing::Create);
        connection.open();
        CreateSchema(connection);
    }
    void TearDown() override
    {
        // Empties the registry first, so it holds no pointers to forms that are about to go, then
        // destroys the forms last first, the reverse of the order in which they were created.
        Forms() = FormRegistry {};
        while (!forms.empty())
            forms.pop_back();
        TestContext::TearDown();
    }

    // The steps fill `links` with the pages that other forms reach, while `forms` owns every
    // widget that was created.
    PageLinks links;
    FormSet forms;
};
} // namespace

TEST_F(ProgramFormsTest, FormsInStartUpOrderJoinedToEachOther)
{
    // Sixteen steps; their order is the order of creation, and the indexes used below follow it.
    const std::vector<FormStep> steps = ProgramFormSteps(links);
    QStringList names;
    for (const FormStep& step : steps)
        names << step.name;
    EXPECT_EQ(names,
        QStringList({ "FormMenu2", "Form61", "FormRange", "Form32", "Form52", "FormQUES2", "FormQUES4", "FormQUES3",
            "FormQUES3Prev", "FormOutForm", "Form51", "Form53", "Form62", "Form63", "Form54", "Form55" }));

    // Indexes 8 (FormQUES3Prev) and 11 (Form53) have no registry entry to compare against; index
    // 15 is reached only through the object name loop below.
    ASSERT_TRUE(CreateForms(steps, forms));
    ASSERT_EQ(forms.size(), 16u);
    EXPECT_EQ(forms[0].get(), Forms().menu);
    EXPECT_EQ(forms[1].get(), Forms().auxiliaryPapers);
    // The FormRange step yields the range page itself, and the registry's range object wraps that
    // same page rather than a copy.
    EXPECT_EQ(forms[2].get(), links.rangePage);
    EXPECT_EQ(&Forms().range->page(), links.rangePage);
    // The cast lets the linked page pointer be compared with the stored QWidget pointer.
    EXPECT_EQ(forms[3].get(), static_cast<QWidget*>(links.handPickPage));
    EXPECT_EQ(forms[4].get(), Forms().recordsWindow);
    EXPECT_EQ(forms[5].get(), Forms().typeScorePage);
    EXPECT_EQ(forms[6].get(), Forms().layoutPage);
    EXPECT_EQ(forms[6].get(), static_cast<QWidget*>(links.layoutPage));
    EXPECT_EQ(forms[7].get(), Forms().reviewPage);
    EXPECT_EQ(forms[7].get(), static_cast<QWidget*>(links.reviewPage));
    EXPECT_EQ(forms[9].get(), Forms().outForm);
    EXPECT_EQ(forms[10].get(), Forms().paperManagement);
    // Paper management shares the paper subjects' connection object instead of opening a second
    // one.
    EXPECT_EQ(Forms().paperManagementConnection, &links.paperSubjects->connection());
    EXPECT_EQ(forms[12].get(), Forms().materialLibrary);
    EXPECT_EQ(forms[13].get(), Forms().readingCorner);
    EXPECT_EQ(forms[14].get(), Forms().practicePage);
    // The forms at these indexes are named after their steps; the other forms are checked only by
    // pointer.
    for (int i : { 1, 4, 10, 11, 12, 13, 14, 15 })
        EXPECT_EQ(forms[size_t(i)]->objectName(), names[i]);
    // The layout page reads the review page's type table.
    EXPECT_EQ(links.layoutPage->paperTypeTable(), &links.reviewPage->paperTypeTable());
    EXPECT_TRUE(Forms().menu->MenuWordApp); // the menu's creation handler ran
    EXPECT_TRUE(messages.shown.isEmpty());

    // One call on the menu sets the banner for mode 8, and the same image must appear in the
    // Image1 label of all four pages.
    Forms().menu->SetModeBanner(8);
    const QImage banner = Forms().menu->modeBanner(8).toImage();
    EXPECT_EQ(links.rangePage->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage(), banner);
    EXPECT_EQ(Forms().typeScorePage->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage(), banner);
    EXPECT_EQ(Forms().layoutPage->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage(), banner);
    EXPECT_EQ(Forms().reviewPage->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage(), banner);
}

// Walks every live widget. A TitlePicture needs a drawn picture. A PictureButton, or a HotSpot
// with a caption, needs an exact ButtonPictures entry for its caption at its current size.
TEST_F(ProgramFormsTest, EveryButtonOfTheFormsHasItsDrawnPicture)
{
    ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
    // Building one here puts the dialog's buttons among QApplication::allWidgets() for the walk.
    const TFormQUES2b percentageDialog; // made for each use
    int buttons = 0;
    QStringList titles;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (const auto* title = qobject_cast<TitlePicture*>(widget)) {
            titles << title->text();
            EXPECT_TRUE(title->hasDrawnPicture())
                << widget->window()->objectName().toStdString() << " " << widget->objectName().toStdString() << " "
                << title->text().toStdString();
            continue;
        }
        const auto* hotSpot = qobject_cast<HotSpot*>(widget);
        // A HotSpot without text is a bare click area with no picture to check, so it is skipped.
        if (!qobject_cast<PictureButton*>(widget) && !(hotSpot && !hotSpot->text().isEmpty()))
            continue;
        // Past the check above, a widget with no hotSpot is a PictureButton.
        const QString caption = hotSpot ? hotSpot->text() : static_cast<PictureButton*>(widget)->text();
        ++buttons;
        EXPECT_TRUE(ButtonPictures::current().hasExact(caption, widget->size()))
            << widget->window()->objectName().toStdString() << " " << widget->objectName().toStdString() << " "
            << caption.toStdString();
    }
    EXPECT_GT(buttons, 20); // the range, type/score and layout pages and the dialogs all took part
    // The range page's title pictures of every mode.
    for (const QString& title :
        { QStringLiteral("自訂命題範圍"), QStringLiteral("手動命題範圍"), QStringLiteral("題本列印") })
        EXPECT_TRUE(titles.contains(title)) << title.toStdString();
}

// Each top-level PageWindow is shown, restored from any maximised state and shrunk to its minimum
// size. Then every button, and every captioned HotSpot, must lie wholly inside the page.
TEST_F(ProgramFormsTest, EveryPageAtItsMinimumSizeKeepsItsButtonsInside)
{
    ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
    int pages = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* page = qobject_cast<PageWindow*>(window);
        if (!page)
            continue;
        ++pages;
        page->show();
        QCoreApplication::processEvents(); // a browser page maximises itself when it is activated
        page->setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents(); // leaving the maximised state gives the restored bounds
        page->resize(page->minimumSize());
        QCoreApplication::processEvents();
        // If the window system refused the minimum size, the bounds check below would test the
        // wrong size, so the test stops here.
        ASSERT_EQ(page->size(), page->minimumSize()) << page->metaObject()->className();
        // Every button of the page, also one its mode hides now: another mode shows it at the same place.
        for (QWidget* button : page->findChildren<QWidget*>()) {
            const auto* hotSpot = qobject_cast<HotSpot*>(button);
            if (!qobject_cast<QAbstractButton*>(button) && !(hotSpot && !hotSpot->text().isEmpty()))
                continue;
            // mapTo walks up through nested parents, so a button inside a panel is measured in
            // page coordinates.
            const QRect bounds(button->mapTo(page, QPoint(0, 0)), button->size());
            EXPECT_TRUE(page->rect().contains(bounds))
                << page->objectName().toStdString() << " " << button->objectName().toStdString() << " at "
                << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
        }
        page->hide();
    }
    EXPECT_GE(pages, 3); // the range, type/score and layout pages at least
}

// An installation path with non-ASCII characters makes the menu's creation refuse. CreateForms
// returns false after the first step, keeps only the menu and never sets the range object, and one
// Plain message is shown.
TEST_F(ProgramFormsTest, RefusedInstallationPathCreatesNothingAfterTheMenu)
{
    context().setAppDir(appDir() + QStringLiteral("/題庫"));
    EXPECT_FALSE(CreateForms(ProgramFormSteps(links), forms));
    EXPECT_EQ(forms.size(), 1u);
    EXPECT_EQ(Forms().range, nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Plain);
}

// A bank that is no database: the start-up says so once, not once for each form that opens it.
TEST_F(ProgramFormsTest, ABankThatIsNoDatabaseIsSaidOnceAtStartUp)
{
    // Overwrites the bank with plain text, so SQLite rejects the file with "file is not a
    // database".
    QFile bank(DatabasePath());
    ASSERT_TRUE(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bank.write(QByteArray("這不是題庫。").repeated(100));
    bank.close();

    // The whole start-up still succeeds and shows the menu; every form that opens the failing bank
    // shares the single message.
    ASSERT_TRUE(StartProgram(links, forms));

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("資料庫連接失敗"));
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("file is not a database")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(Forms().menu->isVisible());

    // Once the program runs, each connection that fails says so.
    EXPECT_FALSE(ConnectDatabase(links.rangePage->connection()));
    EXPECT_EQ(messages.shown.size(), 2);
}

// S0001.cor does not exist under the application folder, so remedyOutput shows an error box and
// leaves the range page hidden.
TEST_F(ProgramFormsTest, RemedialFileCannotBeUsedYet)
{
    ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
    links.rangePage->CommandLineArg = QStringLiteral("S0001.cor");
    links.rangePage->show();
    Forms().range->remedyOutput();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("錯誤"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("無法開啟補救分析檔案:S0001.cor"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    EXPECT_FALSE(links.rangePage->isVisible());
}

TEST_F(ProgramFormsTest, MenuEntriesShowTheBrowsers)
{
    // The folder is made before the forms exist, and the test expects no message at all.
    QDir(appDir()).mkpath(QStringLiteral("圖庫素材"));
    ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
    TFormMenu2& menu = *Forms().menu;
    // Pairs each menu handler, a pointer to a member function, with a pointer to the FormRegistry
    // member for the page it should open; `.*` applies both.
    const std::pair<void (TFormMenu2::*)(), QWidget* FormRegistry::*> entries[] = {
        { &TFormMenu2::lblExamOther_01Click, &FormRegistry::auxiliaryPapers },
        { &TFormMenu2::lblExamOther_02Click, &FormRegistry::materialLibrary },
        { &TFormMenu2::lblReadClick, &FormRegistry::readingCorner },
        { &TFormMenu2::LblIntensifyClick, &FormRegistry::practicePage },
    };
    for (const auto& [entry, page] : entries) {
        menu.show();
        (menu.*entry)();
        EXPECT_TRUE((Forms().*page)->isVisible()) << (Forms().*page)->objectName().toStdString();
        EXPECT_FALSE(menu.isVisible());
        (Forms().*page)->close();
        // Closing the opened page must bring the menu back.
        EXPECT_TRUE(menu.isVisible());
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ProgramFormsTest, PracticeLookupReachesItsBrowserAndTheRangePage)
{
    ASSERT_TRUE(CreateForms(ProgramFormSteps(links), forms));
    QWidget* practice = Forms().practicePage;
    practice->show();
    // Opening the lookup hides the practice page and shows forms[15], the last step's form
    // (Form55).
    QTest::mouseClick(practice->findChild<QToolButton*>(QStringLiteral("ImageOpen")), Qt::LeftButton);
    EXPECT_FALSE(practice->isVisible());
    EXPECT_TRUE(forms[15]->isVisible());

    // The ticked row's lesson goes to the range page, whose direct output finds no book of the subject in this
    // empty bank and says so.
    auto* grid = practice->findChild<StringGridView*>(QStringLiteral("StringGrid1"));
    // Row 1 is ticked ("v") with subject "MA" in the last column. Columns 5 and 6, "0301" and
    // "0101", join into the lesson code 03010101, which is quoted into LessonList.
    grid->grid().setRowTexts(1, { "v", "1", "1MA0000001", "", "", "0301", "0101", "MA" });
    QTest::mouseClick(practice->findChild<QToolButton*>(QStringLiteral("ImageOutput")), Qt::LeftButton);
    EXPECT_TRUE(links.rangePage->FromIntensify);
    EXPECT_EQ(links.rangePage->SubjCode, QStringLiteral("MA"));
    EXPECT_EQ(links.rangePage->LessonList, QStringLiteral("'03010101'"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("讀取系統資料有誤!"));
    EXPECT_EQ(messages.shown[0].flags, 16);
}
