/*
 * Drives the program's own forms through composing a first paper, saving a PNG at each stage: the
 * main menu, the range page, the type/score page, the review page, the layout page and the closing
 * notice. run() calls the pages in that order, chained with && so the first failure stops the
 * tour. Each page's step ends by clicking the button that leads on, and the next step checks that
 * its page is visible. Failures collect in m_failures through fail(), which returns false so it
 * can end any step; the paths written collect in m_written.
 */
#include "FirstPaperTour.h"

#include "NoticeCatcher.h"
#include "SmallPng.h"

#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "paper/TFormQUES4.h"
#include "platform/ui/CheckTree.h"
#include "platform/ui/HotSpot.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "range/TFormRange.h"
#include "review/TFormQUES3.h"
#include "shell/FormRegistry.h"
#include "shell/TFormMenu2.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {
const QString kClosingNotice = QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。");
} // namespace

FirstPaperTour::FirstPaperTour(const QDir& out)
    : m_out(out)
{
    // m_links is passed to the creation steps, and the tour later reads its pages from it. run()
    // refuses to start when creation did not succeed.
    m_created = CreateForms(ProgramFormSteps(m_links), m_forms);
}

FirstPaperTour::~FirstPaperTour()
{
    // The registry is emptied before the forms themselves are removed, starting with the last one
    // created.
    Forms() = FormRegistry {};
    while (!m_forms.empty())
        m_forms.pop_back();
}

bool FirstPaperTour::run()
{
    if (!m_created)
        return fail(QStringLiteral("the program's forms were not all created"));
    // Every box of the tour is answered; only the closing notice is awaited.
    NoticeCatcher boxes(kClosingNotice);
    // The catcher runs across all four pages, so a box raised by any step is seen. Any box other
    // than the closing notice counts as a failure below.
    boxes.start();
    const bool done = rangePage() && typeScorePage() && reviewPage() && layoutPage();
    boxes.stop();
    for (const QString& other : boxes.others())
        fail(QStringLiteral("a box the tour does not expect: ") + other);
    // The tour fails on an unexpected box even when every page step succeeded.
    if (!done || !boxes.others().isEmpty())
        return false;
    if (boxes.picture().isNull())
        return fail(QStringLiteral("the output run ended without its closing notice"));
    return picture(boxes.picture(), QStringLiteral("5-notice.png"));
}

bool FirstPaperTour::rangePage()
{
    TFormMenu2& menu = *Forms().menu;
    menu.show();
    if (!QTest::qWaitForWindowExposed(&menu))
        return fail(QStringLiteral("the main menu is not shown"));
    auto* autoComposition = menu.findChild<HotSpot*>(QStringLiteral("lblExamAuto"));
    if (!autoComposition)
        return fail(QStringLiteral("the main menu has no 自動出題"));
    if (!picture(&menu, QStringLiteral("menu.png")))
        return false;
    QTest::mouseClick(autoComposition, Qt::LeftButton);
    TFormRange* range = m_links.rangePage;
    if (!shown(range, "range page") || !QTest::qWaitForWindowExposed(range))
        return false;
    // TreeView1 gets the subject and its book before the two lessons are looked up in TreeView3.
    // tick() finds only items that are listed at the moment it runs.
    const bool ticked = tick("TreeView1", QStringLiteral("數學")) && tick("TreeView1", QStringLiteral("數學三上"))
        && tick("TreeView3", QStringLiteral("02-01　三位數的加法"))
        && tick("TreeView3", QStringLiteral("02-02　三位數的減法"));
    return ticked && picture(range, QStringLiteral("1-range.png")) && click(range, "ImageNext");
}

bool FirstPaperTour::typeScorePage()
{
    TFormQUES2* page = m_links.typeScorePage;
    if (!shown(page, "type/score page"))
        return false;
    // Four choice, four true/false, two calculation and one word problem: 100 points.
    const bool typed = typeInto(TypeGrid::ColQuesCount, "38", QStringLiteral("4"))
        && typeInto(TypeGrid::ColScorePerQues, "38", QStringLiteral("10"))
        && typeInto(TypeGrid::ColQuesCount, "37", QStringLiteral("4"))
        && typeInto(TypeGrid::ColScorePerQues, "37", QStringLiteral("5"))
        && typeInto(TypeGrid::ColQuesCount, "41", QStringLiteral("2"))
        && typeInto(TypeGrid::ColScorePerQues, "41", QStringLiteral("10"))
        && typeInto(TypeGrid::ColQuesCount, "51", QStringLiteral("1"))
        && typeInto(TypeGrid::ColScorePerQues, "51", QStringLiteral("20"));
    // The scores add up as 4 * 10 + 4 * 5 + 2 * 10 + 1 * 20 = 100.
    return typed && picture(page, QStringLiteral("2-type-score.png")) && click(page, "ImageNextS");
}

bool FirstPaperTour::reviewPage()
{
    TFormQUES3* page = m_links.reviewPage;
    return shown(page, "review page") && picture(page, QStringLiteral("3-review.png")) && click(page, "ImageNextS");
}

bool FirstPaperTour::layoutPage()
{
    TFormQUES4* page = m_links.layoutPage;
    if (!shown(page, "layout page"))
        return false;
    auto* name = page->findChild<QLineEdit*>(QStringLiteral("EditFileName"));
    if (!name)
        return fail(QStringLiteral("the layout page has no paper name"));
    name->setFocus();
    // Chinese comes from the input method: it commits the composed text to the edit.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("三上數學第二單元評量"));
    QApplication::sendEvent(name, &typed);
    // Image28 is the tour's last click. The closing notice that follows it is left to the catcher
    // in run().
    return picture(page, QStringLiteral("4-layout.png")) && click(page, "Image28");
}

bool FirstPaperTour::tick(const char* treeName, const QString& caption)
{
    auto* tree = m_links.rangePage->findChild<CheckTree*>(QString::fromLatin1(treeName));
    if (!tree)
        return fail(QStringLiteral("the range page has no ") + QString::fromLatin1(treeName));
    // The first item whose first column matches is ticked, so a tree listing the caption twice
    // gets only the first one ticked.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == caption) {
            tree->scrollToItem(*it);
            // Scrolling first puts the item on screen, so the centre of its checkbox rectangle
            // lies inside the viewport that receives the click.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->checkBoxRect(*it).center());
            return true;
        }
    }
    return fail(QStringLiteral("the range page does not list ") + caption);
}

bool FirstPaperTour::typeInto(int col, const char* typeCode, const QString& text)
{
    StringGridView* grid = m_links.typeScorePage->typeGrid();
    // Row 0 is skipped, and the search stops at the first row whose type-code cell holds typeCode.
    int row = 1;
    while (row < grid->grid().rowCount() && grid->grid().cell(TypeGrid::ColTypeCode, row) != QLatin1String(typeCode))
        ++row;
    if (row >= grid->grid().rowCount() || !grid->setCurrentCell(col, row))
        return fail(QStringLiteral("the type/score page has no row of type ") + QString::fromLatin1(typeCode));
    grid->setFocus();
    grid->showEditor();
    if (!grid->editor())
        return fail(QStringLiteral("the type/score page edits no cell of type ") + QString::fromLatin1(typeCode));
    // Selecting all and deleting empties the cell first, so the typed text replaces the old value;
    // Return commits it.
    grid->editor()->selectAll();
    QTest::keyClick(grid->editor(), Qt::Key_Delete);
    QTest::keyClicks(grid->editor(), text);
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    return true;
}

bool FirstPaperTour::click(QWidget* page, const char* button)
{
    auto* found = page->findChild<QToolButton*>(QString::fromLatin1(button));
    if (!found)
        return fail(page->objectName() + QStringLiteral(" has no button ") + QString::fromLatin1(button));
    QTest::mouseClick(found, Qt::LeftButton);
    return true;
}

bool FirstPaperTour::shown(QWidget* page, const char* what)
{
    // Used as a condition: a missing or hidden page records the failure and yields false.
    return (page && page->isVisible()) || fail(QStringLiteral("the %1 is not shown").arg(QString::fromLatin1(what)));
}

bool FirstPaperTour::picture(QWidget* window, const QString& name)
{
    // Lets the page finish what it does once shown (fills, the pie chart) before it is drawn.
    QTest::qWait(50);
    return picture(window->grab().toImage(), name);
}

bool FirstPaperTour::picture(const QImage& image, const QString& name)
{
    QString error;
    if (!SmallPng::save(image, m_out.filePath(name), &error))
        return fail(error);
    // Only files that were actually saved are listed.
    m_written << m_out.filePath(name);
    return true;
}

bool FirstPaperTour::fail(const QString& failure)
{
    m_failures << failure;
    return false;
}
