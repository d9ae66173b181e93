/*
 * A browser over the subfolders of RootFolder under the application path. FormShow lists the
 * folders in TreeView1, and each node keeps its full path as its data. Ticking a folder unticks
 * every other one and lists its files in TreeView3. There the files can be ticked one by one or
 * all together, and the ticked ones are opened through the launcher; imgOpenDir opens the ticked
 * folder itself. Home and close only hide the page and show the main menu, and the next FormShow
 * rebuilds both lists.
 */
#include "browsers/TForm55.h"
#include "ui_TForm55.h"

#include "browsers/BrowserTrees.h"
#include "browsers/FolderListing.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QShowEvent>

namespace {

using BrowserTrees::nodeData;

/// A press on a node's name ticks or unticks it; a press on its box has been handled by the tree itself.
void toggleUnlessOnBox(CheckTree& tree, QTreeWidgetItem* node, const QPoint& pos)
{
    // A press outside the box toggles the node here. Inside the box the tree has already flipped
    // it, and flipping it again would undo the click.
    if (!tree.checkBoxRect(node).contains(pos))
        SetNodeChecked(node, !IsNodeChecked(node));
}

std::vector<FolderListing::Node> fileNodes(const QString& folder)
{
    std::vector<FolderListing::Node> nodes;
    for (const QString& name : FolderListing::fileNames(folder))
        nodes.push_back({ name, FolderListing::withSlash(folder) + name, {} });
    return nodes;
}

} // namespace

TForm55::TForm55(QWidget* parent)
    : FramedPage(parent)
    , m_ui(std::make_unique<Ui::TForm55>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form55"));
    setResetOnUnmaximize(false);
    m_ui->imgTitle->setText(QStringLiteral("練習成卷"));
    for (CheckTree* tree : { m_ui->TreeView1, m_ui->TreeView3 }) {
        BrowserTrees::setUpTree(*tree);
        // Both trees are flat lists, with no root decoration.
        tree->setRootIsDecorated(false);
    }
    setUpFrame({
        { "Image26", 580, 453 },
        { "Image25", 678, 453 },
        { "imgOpenDir", 555, 485 },
        { "Image7", 673, 485 },
        { "ImageHome", kFree, 485 },
        { "LabelHelp", 720 },
        { "TreeView1", kFree, kFree, kFree, 334 },
        { "TreeView3", kFree, kFree, 527, 334 },
        { "imgSTEP_3_C", kFree, kFree, 409 },
        { "imgSTEP_3_R", 738 },
    });

    connect(m_ui->TreeView1, &CheckTree::nodeMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { TreeView1MouseDown(pos); });
    connect(m_ui->TreeView3, &CheckTree::nodeMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { TreeView3MouseDown(pos); });
    connect(m_ui->Image26, &QToolButton::clicked, this, &TForm55::Image26Click);
    connect(m_ui->Image25, &QToolButton::clicked, this, &TForm55::Image25Click);
    connect(m_ui->Image7, &QToolButton::clicked, this, &TForm55::Image7Click);
    connect(m_ui->imgOpenDir, &QToolButton::clicked, this, &TForm55::imgOpenDirClick);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TForm55::ImageHomeClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TForm55::LabelHelpClick);
}

TForm55::~TForm55() = default;

void TForm55::showEvent(QShowEvent* event)
{
    FramedPage::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm55::closeEvent(QCloseEvent* event)
{
    goHome();
    event->accept();
}

void TForm55::goHome()
{
    if (m_mainMenu)
        m_mainMenu->show();
    hide();
}

void TForm55::ImageHomeClick() { goHome(); }

void TForm55::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("練習成卷.doc")); }

// Only the file list is emptied on activation; the folder ticks in TreeView1 stay.
void TForm55::pageActivated() { m_ui->TreeView3->clear(); }

void TForm55::FormShow()
{
    // RootFolder is set again on every show, so a value assigned before showing is overwritten.
    RootFolder = QStringLiteral("練習成卷");
    m_ui->TreeView1->clear();
    m_ui->TreeView3->clear();
    const QString root = AppContext::current().appPath(RootFolder);
    std::vector<FolderListing::Node> folders;
    for (const QString& name : FolderListing::subfolderNames(root))
        folders.push_back({ name, FolderListing::withSlash(root) + name, {} });
    BrowserTrees::addNodes(*m_ui->TreeView1, nullptr, folders);
}

void TForm55::TreeView1MouseDown(const QPoint& pos)
{
    CheckTree& tree = *m_ui->TreeView1;
    QTreeWidgetItem* node = tree.itemAt(pos);
    if (!node)
        return;
    tree.setCurrentItem(node);
    m_ui->TreeView3->clear();
    toggleUnlessOnBox(tree, node, pos);
    // One folder at a time.
    const bool ticked = IsNodeChecked(node);
    // Example: folders A, B and C with B ticked. A press on C's name ticks C, unticks A and B, and
    // lists C's files. A second press on C unticks it, leaving every folder unticked and the file
    // list empty.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        if (tree.topLevelItem(i) != node || !ticked)
            SetNodeChecked(tree.topLevelItem(i), false);
    }
    if (ticked)
        BrowserTrees::addNodes(*m_ui->TreeView3, nullptr, fileNodes(nodeData(node)));
}

void TForm55::TreeView3MouseDown(const QPoint& pos)
{
    CheckTree& tree = *m_ui->TreeView3;
    QTreeWidgetItem* node = tree.itemAt(pos);
    if (!node)
        return;
    tree.setCurrentItem(node);
    toggleUnlessOnBox(tree, node, pos);
}

void TForm55::Image26Click()
{
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeCheckedDeep(m_ui->TreeView3->topLevelItem(i), true);
}

void TForm55::Image25Click()
{
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeCheckedDeep(m_ui->TreeView3->topLevelItem(i), false);
}

void TForm55::Image7Click()
{
    int opened = 0;
    QStringList failed;
    {
        // The cursor override ends with this block, so any message box below appears with the
        // normal cursor.
        const BrowserTrees::OverrideCursor hand(Qt::PointingHandCursor);
        // Events are processed before and after each launch so the cursor change and repaints show
        // while the files open.
        AppContext::current().processEvents();
        for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* node = m_ui->TreeView3->topLevelItem(i);
            const QString path = nodeData(node);
            // Unticked nodes and paths that are no longer files are skipped without a message.
            if (IsNodeChecked(node) && QFileInfo(path).isFile()) {
                ++opened;
                if (!AppContext::current().launcher().openDocument(path))
                    failed << node->text(0);
            }
            AppContext::current().processEvents();
        }
    }
    if (!failed.isEmpty())
        ShowMsgBox(QStringLiteral("錯誤"), QStringLiteral("下列檔案無法開啟:\n") + failed.join(QLatin1Char('\n')), 16);
    // opened counts attempts, failed ones included, so this note appears only when no ticked node
    // was an existing file.
    if (opened == 0)
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請選擇要開啟的檔案!!"), 64);
}

void TForm55::imgOpenDirClick()
{
    for (int i = 0; i < m_ui->TreeView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = m_ui->TreeView1->topLevelItem(i);
        if (!IsNodeChecked(node))
            continue;
        const QString folder = FolderListing::withSlash(nodeData(node));
        if (QFileInfo(folder).isDir() && !AppContext::current().launcher().openDocument(folder))
            ShowMsgBox(QStringLiteral("錯誤"), QStringLiteral("下列檔案無法開啟:\n") + folder, 16);
        // Only the first ticked folder is handled. TreeView1MouseDown keeps at most one ticked,
        // and a ticked path that is no longer a folder does nothing.
        return;
    }
}
