/*
 * A configurable three-pane browser page. TreeView1 holds subjects and their volumes, TreeView2
 * the unit folders of the ticked volume, and TreeView3 the content of the ticked unit. In
 * thumbnail mode TreeView3 lies hidden and feeds ThumbnailCells and the cboFLDR subfolder choice.
 * A tick in one pane empties and relists the panes to its right, passing state through
 * CheckedPath, ListedPath, VolumeFolder and CheckedUnit. FolderBrowserTraits decide which buttons
 * show, how deep units are listed and how slide shows open.
 */
#include "browsers/FolderBrowser.h"
#include "ui_FolderBrowser.h"

#include "browsers/BrowserTrees.h"
#include "browsers/FileOpening.h"
#include "browsers/FolderListing.h"
#include "browsers/ThumbnailCells.h"
#include "browsers/WordCopy.h"
#include "common/OfficeHelpers.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QShowEvent>
#include <QTreeWidgetItemIterator>

namespace {

const QString kNotice = QStringLiteral("注意");
const QString kNothingOpened = QStringLiteral("請選擇要開啟的圖片或檔案!!");

using BrowserTrees::nodeData;
using BrowserTrees::OverrideCursor;

} // namespace

FolderBrowser::FolderBrowser(const FolderBrowserTraits& traits, QWidget* parent)
    : FramedPage(parent)
    , m_traits(traits)
    , m_ui(std::make_unique<Ui::FolderBrowser>())
{
    m_ui->setupUi(this);
    setObjectName(QString::fromLatin1(traits.formName));
    setResetOnUnmaximize(false);
    m_ui->imgTitle->setText(traits.title);
    for (CheckTree* tree : { m_ui->TreeView1, m_ui->TreeView2, m_ui->TreeView3 })
        BrowserTrees::setUpTree(*tree);
    // The unit list is flat (ListSubfolders adds childless nodes), so no root decoration is drawn.
    m_ui->TreeView2->setRootIsDecorated(false);

    const bool thumbnails = traits.thumbnails();
    m_ui->imgAllOpen->setVisible(traits.expandButtons);
    m_ui->imgAllClose->setVisible(traits.expandButtons);
    m_ui->imgOpenDir->setVisible(traits.opensUnitFolder);
    m_ui->imgCopy->setVisible(thumbnails);
    // The material library's file list is the model of its thumbnails, lying unseen under them.
    m_ui->TreeView3->setVisible(!thumbnails);
    m_ui->ScrollBox1->setVisible(thumbnails);
    // The subfolder choice starts hidden in both modes; listLibraryUnit shows it only for a unit
    // with subfolders.
    m_ui->cboFLDR->hide();
    if (thumbnails) {
        QFont font(QStringLiteral("新細明體"));
        font.setPixelSize(16);
        m_ui->ScrollBox1->setFont(font);
        m_ui->ScrollBox1->setGeometry(m_ui->TreeView3->geometry());
        QFont comboFont = font;
        comboFont.setPixelSize(19);
        m_ui->cboFLDR->setFont(comboFont);
        // A non-null m_thumbnails is the test for thumbnail mode used throughout the handlers
        // below.
        m_thumbnails = std::make_unique<ThumbnailCells>(
            *m_ui->ScrollBox1, AppContext::current().appPath(QStringLiteral("Exe/Picture")));
    }

    setUpFrame({
        { "imgAllOpen", kFree, 454 },
        { "imgAllClose", kFree, 454 },
        { "Image26", 580, 457 },
        { "Image25", 678, 457 },
        { "imgOpenDir", 555, 485 },
        { "imgCopy", 419, 485 },
        { "Image7", 673, 485 },
        { "ImageHome", kFree, 485 },
        { "LabelHelp", 720 },
        { "TreeView2", kFree, kFree, kFree, 150 },
        { "TreeView3", kFree, kFree, 527, 334 },
        { "ScrollBox1", kFree, kFree, 527, 334 },
        { "cboFLDR", kFree, kFree, 240 },
        { "imgSTEP_3_C", kFree, kFree, 409 },
        { "imgSTEP_3_R", 738 },
    });

    // TreeView1 remembers the hovered node on move and acts on it at mouse down; the click signal
    // then rereads all its ticks.
    connect(m_ui->TreeView1, &CheckTree::nodeMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { TreeView1MouseDown(pos); });
    connect(m_ui->TreeView1, &CheckTree::nodeMouseMove, this,
        [this](Qt::KeyboardModifiers, const QPoint& pos) { TreeView1MouseMove(pos); });
    connect(m_ui->TreeView1, &CheckTree::nodeClick, this, &FolderBrowser::TreeView1Click);
    connect(m_ui->TreeView2, &CheckTree::nodeClick, this, &FolderBrowser::TreeView2Click);
    connect(m_ui->TreeView3, &CheckTree::nodeMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { TreeView3MouseDown(pos); });
    connect(m_ui->cboFLDR, &QComboBox::activated, this, &FolderBrowser::cboFLDRClick);
    connect(m_ui->Image7, &QToolButton::clicked, this, &FolderBrowser::Image7Click);
    connect(m_ui->imgOpenDir, &QToolButton::clicked, this, &FolderBrowser::imgOpenDirClick);
    connect(m_ui->imgCopy, &QToolButton::clicked, this, &FolderBrowser::imgCopyClick);
    connect(m_ui->Image26, &QToolButton::clicked, this, &FolderBrowser::Image26Click);
    connect(m_ui->Image25, &QToolButton::clicked, this, &FolderBrowser::Image25Click);
    connect(m_ui->imgAllOpen, &QToolButton::clicked, this, &FolderBrowser::imgAllOpenClick);
    connect(m_ui->imgAllClose, &QToolButton::clicked, this, &FolderBrowser::imgAllCloseClick);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &FolderBrowser::ImageHomeClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &FolderBrowser::LabelHelpClick);
}

FolderBrowser::~FolderBrowser() = default;

void FolderBrowser::showEvent(QShowEvent* event)
{
    FramedPage::showEvent(event);
    // Coming back from the minimised state is no showing of the page.
    if (!event->spontaneous())
        FormShow();
}

void FolderBrowser::closeEvent(QCloseEvent* event)
{
    // Closing goes back to the main menu the same way the home button does.
    goHome();
    event->accept();
}

void FolderBrowser::goHome()
{
    if (m_mainMenu)
        m_mainMenu->show();
    hide();
}

void FolderBrowser::ImageHomeClick() { goHome(); }

void FolderBrowser::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(m_traits.helpDocument); }

// Keeps the choice's entries; only its visibility changes here.
void FolderBrowser::clearFileList()
{
    m_ui->TreeView3->clear();
    if (m_thumbnails) {
        m_ui->cboFLDR->hide();
        m_thumbnails->clear();
    }
}

// Resets all three panes, the hover node and ListedPath, then lists subjects and volumes again
// from RootFolder under the application path. Clearing ListedPath lets a later click list the same
// volume again.
void FolderBrowser::FormShow()
{
    RootFolder = m_traits.rootFolder;
    m_hoverNode = nullptr;
    m_ui->TreeView1->clear();
    m_ui->TreeView2->clear();
    m_ui->TreeView3->clear();
    ListedPath.clear();
    if (m_thumbnails) {
        m_ui->cboFLDR->clear();
        m_ui->cboFLDR->hide();
        m_thumbnails->clear();
    }
    const QString root = AppContext::current().appPath(RootFolder);
    BrowserTrees::addNodes(*m_ui->TreeView1, nullptr, FolderListing::subjectVolumeTree(root));
}

// In thumbnail mode only the cells are emptied and the hidden list keeps its items; otherwise the
// file list is cleared.
void FolderBrowser::pageActivated()
{
    if (m_thumbnails)
        m_thumbnails->clear();
    else
        m_ui->TreeView3->clear();
}

void FolderBrowser::pageResized()
{
    if (m_thumbnails)
        m_thumbnails->arrange();
}

void FolderBrowser::TreeView1MouseMove(const QPoint& pos) { m_hoverNode = m_ui->TreeView1->itemAt(pos); }

// Reads the node's tick as it stands at mouse down. A ticked volume ticks its subject and unticks
// its sibling volumes. A ticked subject expands fully, while an unticked one loses its volumes'
// ticks and collapses. Whenever something was ticked, every other ticked subject is then unticked
// and collapsed along with its volumes.
void FolderBrowser::TreeView1MouseDown(const QPoint& pos)
{
    // The column of the expand buttons.
    if (pos.x() <= 15)
        return;
    QTreeWidgetItem* node = m_hoverNode;
    if (!node)
        return;
    const bool ticked = IsNodeChecked(node);
    QTreeWidgetItem* subject = node->parent() ? node->parent() : node;
    if (node->parent()) {
        if (ticked) {
            SetNodeChecked(subject, true);
            for (int i = 0; i < subject->childCount(); ++i) {
                if (subject->child(i) != node)
                    SetNodeCheckedDeep(subject->child(i), false);
            }
        }
    } else if (ticked) {
        BrowserTrees::expandDeep(node);
    } else {
        for (int i = 0; i < node->childCount(); ++i)
            SetNodeCheckedDeep(node->child(i), false);
        BrowserTrees::collapseDeep(node);
    }
    if (!ticked)
        return;
    QTreeWidget* tree = m_ui->TreeView1;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = tree->topLevelItem(i);
        // Subjects are compared by text, so another top-level node with the same text is left as
        // it is.
        if (other->text(0) == subject->text(0) || !IsNodeChecked(other))
            continue;
        for (int j = 0; j < other->childCount(); ++j)
            SetNodeCheckedDeep(other->child(j), false);
        SetNodeChecked(other, false);
        BrowserTrees::collapseDeep(other);
    }
}

// Builds CheckedPath from the first ticked subject and its first ticked volume: subject "Math"
// with volume "V1" gives "Math\V1\", and the subject alone gives "Math\". An unchanged path
// returns early; otherwise the unit and file panes are emptied and units are listed only for a
// ticked volume.
void FolderBrowser::TreeView1Click()
{
    CheckedSubject.clear();
    CheckedPath.clear();
    QString volume;
    QTreeWidgetItem* volumeNode = nullptr;
    QTreeWidget* tree = m_ui->TreeView1;
    for (int i = 0; i < tree->topLevelItemCount() && CheckedSubject.isEmpty(); ++i) {
        QTreeWidgetItem* subject = tree->topLevelItem(i);
        if (!IsNodeChecked(subject))
            continue;
        CheckedSubject = subject->text(0);
        for (int j = 0; j < subject->childCount(); ++j) {
            if (IsNodeChecked(subject->child(j))) {
                volumeNode = subject->child(j);
                volume = volumeNode->text(0);
                break;
            }
        }
    }
    if (!CheckedSubject.isEmpty())
        CheckedPath = CheckedSubject + QLatin1Char('\\');
    if (!volume.isEmpty())
        CheckedPath += volume + QLatin1Char('\\');
    if (CheckedPath == ListedPath)
        return;
    ListedPath = CheckedPath;
    m_ui->TreeView2->clear();
    clearFileList();
    if (volumeNode) {
        const OverrideCursor hourglass(Qt::WaitCursor);
        ListSubfolders(nodeData(volumeNode));
    }
}

// VolumeFolder keeps the trailing slash, because TreeView2Click appends the unit name directly to
// it.
void FolderBrowser::ListSubfolders(const QString& folder)
{
    VolumeFolder = FolderListing::withSlash(folder);
    std::vector<FolderListing::Node> units;
    for (const QString& name : FolderListing::subfolderNames(VolumeFolder))
        units.push_back({ name, QString(), {} });
    FolderListing::sortByText(units, false);
    BrowserTrees::addNodes(*m_ui->TreeView2, nullptr, units);
}

// Settles which unit stays ticked. With several ticked, the unit at CheckedUnitIndex (the previous
// choice) is unticked and the first other ticked one is kept; for example, with unit 2 ticked
// earlier and unit 5 now ticked, 2 loses its tick and 5 is stored. The file pane is then emptied
// and refilled from VolumeFolder plus the unit name.
void FolderBrowser::TreeView2Click()
{
    QTreeWidget* tree = m_ui->TreeView2;
    CheckedUnit.clear();
    int ticked = 0;
    int candidate = -1;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (IsNodeChecked(tree->topLevelItem(i))) {
            ++ticked;
            // With several ticks this holds only the last one, and the branch below replaces it.
            CheckedUnit = tree->topLevelItem(i)->text(0);
            candidate = i;
        }
    }
    if (ticked > 1) {
        // The unit ticked before loses its tick; the newly ticked one keeps it.
        int kept = -1;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = tree->topLevelItem(i);
            if (i == CheckedUnitIndex) {
                SetNodeCheckedDeep(node, false);
            } else if (IsNodeChecked(node)) {
                if (kept < 0) {
                    kept = i;
                    CheckedUnit = node->text(0);
                } else {
                    SetNodeCheckedDeep(node, false);
                }
            }
        }
        CheckedUnitIndex = kept;
    } else {
        // With no tick, candidate stays -1 and CheckedUnit stays empty, so nothing is listed.
        CheckedUnitIndex = candidate;
    }

    if (m_thumbnails) {
        // The changed ticks show before a long listing starts.
        AppContext::current().processEvents();
        tree->viewport()->repaint();
        AppContext::current().processEvents();
    }
    m_ui->TreeView3->clear();
    if (m_thumbnails) {
        m_ui->cboFLDR->hide();
        m_ui->cboFLDR->clear();
        m_thumbnails->clear();
    }
    if (CheckedUnit.isEmpty())
        return;
    const OverrideCursor hourglass(Qt::WaitCursor);
    const QString unitFolder = VolumeFolder + CheckedUnit;
    // A unit that is no longer a directory leaves the panes empty.
    if (!QFileInfo(unitFolder + QLatin1Char('/')).isDir())
        return;
    if (m_thumbnails)
        listLibraryUnit(unitFolder);
    else
        listUnitFolder(unitFolder);
}

void FolderBrowser::listUnitFolder(const QString& unitFolder)
{
    // Only the AllLevels setting lists the unit in full; every other setting lists one level.
    const auto depth = m_traits.content == FolderBrowserTraits::Content::AllLevels ? FolderListing::UnitDepth::AllLevels
                                                                                   : FolderListing::UnitDepth::OneLevel;
    BrowserTrees::addNodes(*m_ui->TreeView3, nullptr, FolderListing::unitFolderContent(unitFolder, depth));
}

// Fills the hidden list with the unit's library files, then fills cboFLDR with a blank entry
// carrying the unit folder and one entry per subfolder carrying its path. With no subfolders the
// count is 1, and the cells are built straight from the unit's files.
void FolderBrowser::listLibraryUnit(const QString& unitFolder)
{
    BrowserTrees::addNodes(*m_ui->TreeView3, nullptr, FolderListing::libraryFiles(unitFolder));
    QComboBox* choice = m_ui->cboFLDR;
    choice->clear();
    choice->addItem(QString(), unitFolder);
    const QStringList subfolders = FolderListing::subfolderNames(unitFolder);
    for (const QString& name : subfolders)
        choice->addItem(name, FolderListing::withSlash(unitFolder) + name);
    choice->setVisible(!subfolders.isEmpty());
    if (choice->count() < 2) {
        buildThumbnails();
        return;
    }
    // A unit folder with subfolders shows its first subfolder; its own files only on the blank choice.
    choice->setCurrentIndex(1);
    listLibraryFolder(choice->itemData(1).toString());
}

// The blank entry still lists, because its data is the unit folder; only an entry without data is
// ignored.
void FolderBrowser::cboFLDRClick()
{
    const QString folder = m_ui->cboFLDR->currentData().toString();
    if (!folder.isEmpty())
        listLibraryFolder(folder);
}

void FolderBrowser::listLibraryFolder(const QString& folder)
{
    m_ui->TreeView3->clear();
    BrowserTrees::addNodes(*m_ui->TreeView3, nullptr, FolderListing::folderEntries(folder));
    buildThumbnails();
}

// Cell order follows the list's top-level order, and a node without data gives an empty path.
void FolderBrowser::buildThumbnails()
{
    QStringList paths;
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        paths << nodeData(m_ui->TreeView3->topLevelItem(i));
    m_thumbnails->build(paths);
}

// Passes a node's tick to its descendants and keeps a file's folder in step: a ticked file ticks
// its folder, and an unticked file unticks the folder only when no sibling is still ticked. A
// childless top-level file is left to the tree.
void FolderBrowser::TreeView3MouseDown(const QPoint& pos)
{
    QTreeWidgetItem* node = m_ui->TreeView3->itemAt(pos);
    if (!node || (!node->parent() && node->childCount() == 0))
        return;
    const bool ticked = IsNodeChecked(node);
    SetNodeCheckedDeep(node, ticked);
    if (node->childCount() > 0)
        return;
    // node has a parent here, since childless top-level nodes returned at the start.
    QTreeWidgetItem* parent = node->parent();
    if (ticked) {
        SetNodeChecked(parent, true);
        return;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i) != node && IsNodeChecked(parent->child(i)))
            return;
    }
    SetNodeChecked(parent, false);
}

// In thumbnail mode the cells are ticked as well, since Image7Click reads the cells there, not the
// list.
void FolderBrowser::Image26Click()
{
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeCheckedDeep(m_ui->TreeView3->topLevelItem(i), true);
    if (m_thumbnails)
        m_thumbnails->setAllTicked(true);
}

void FolderBrowser::Image25Click()
{
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeCheckedDeep(m_ui->TreeView3->topLevelItem(i), false);
    if (m_thumbnails)
        m_thumbnails->setAllTicked(false);
}

void FolderBrowser::imgAllOpenClick()
{
    if (m_ui->TreeView3->topLevelItemCount() > 0)
        m_ui->TreeView3->expandAll();
}

void FolderBrowser::imgAllCloseClick()
{
    if (m_ui->TreeView3->topLevelItemCount() > 0)
        m_ui->TreeView3->collapseAll();
}

// Collects ticked files from the cells in thumbnail mode, otherwise from every ticked list node
// that has a path. The pointing cursor lasts only while files are opened, so the message boxes
// appear under the normal cursor.
void FolderBrowser::Image7Click()
{
    std::vector<TickedFile> files;
    if (m_thumbnails) {
        for (int i = 0; i < m_thumbnails->count(); ++i) {
            const ThumbnailCells::Cell& cell = m_thumbnails->cell(i);
            if (m_thumbnails->isTicked(i))
                files.push_back({ cell.path, cell.name });
        }
    } else {
        for (QTreeWidgetItemIterator it(m_ui->TreeView3); *it; ++it) {
            if (IsNodeChecked(*it) && !nodeData(*it).isEmpty())
                files.push_back({ nodeData(*it), (*it)->text(0) });
        }
    }
    OpenReport report;
    {
        const OverrideCursor hand(Qt::PointingHandCursor);
        AppContext::current().processEvents();
        report = FileOpening::openTicked(files, m_traits.slideShowsOpenFolder);
    }
    if (!report.error.isEmpty()) {
        ShowExceptionBox(report.error);
        return;
    }
    const QString failures = FileOpening::failureText(report);
    if (!failures.isEmpty())
        ShowMsgBox(QStringLiteral("錯誤"), failures, 16);
    // Also shown after a failure message, when nothing was ticked or every ticked file had
    // vanished.
    if (report.opened == 0)
        ShowMsgBox(kNotice, kNothingOpened, 64);
}

// Opens the first ticked volume's folder joined with the first ticked unit's name; with no unit
// ticked the name is empty and the volume folder itself is opened. Nothing happens if the result
// is not a directory.
void FolderBrowser::imgOpenDirClick()
{
    QString volumeFolder;
    for (QTreeWidgetItemIterator it(m_ui->TreeView1); *it && volumeFolder.isEmpty(); ++it) {
        if ((*it)->parent() && IsNodeChecked(*it))
            volumeFolder = nodeData(*it);
    }
    // Without a ticked volume there is no folder of this browser to open.
    if (volumeFolder.isEmpty())
        return;
    QString unit;
    for (int i = 0; i < m_ui->TreeView2->topLevelItemCount(); ++i) {
        if (IsNodeChecked(m_ui->TreeView2->topLevelItem(i))) {
            unit = m_ui->TreeView2->topLevelItem(i)->text(0);
            break;
        }
    }
    const QString folder = FolderListing::withSlash(volumeFolder) + unit;
    if (QFileInfo(folder).isDir() && !AppContext::current().launcher().openDocument(folder))
        ShowMsgBox(QStringLiteral("錯誤"), QStringLiteral("下列檔案無法開啟:\n") + folder, 16);
}

// Puts the ticked, still existing thumbnail files into a new Word document in the temporary
// folder, named from today's date and made unique by freeName. The document is built only if at
// least one file is of a kind WordCopy copies, and then every collected file is passed.
void FolderBrowser::imgCopyClick()
{
    if (!m_thumbnails)
        return;
    OverrideCursor hand(Qt::PointingHandCursor);
    AppContext::current().processEvents();
    bool anyCopied = false;
    QStringList files;
    for (int i = 0; i < m_thumbnails->count(); ++i) {
        const ThumbnailCells::Cell& cell = m_thumbnails->cell(i);
        if (!m_thumbnails->isTicked(i) || !QFileInfo(cell.path).isFile())
            continue;
        files << cell.path;
        anyCopied = anyCopied || WordCopy::copiesKind(cell.kind);
    }
    if (!anyCopied) {
        // Restored before the message box; the destructor's restore then does nothing.
        hand.restore();
        ShowMsgBox(kNotice, kNothingOpened, 64);
        return;
    }
    const AppContext& context = AppContext::current();
    const QString target = WordCopy::freeName(context.tempDir(), WordCopy::baseName(context.now().date()));
    std::unique_ptr<WordApplication> word;
    if (!GetWordApp(word)) {
        return;
    }
    const WordCopy::Result result
        = WordCopy::build(*word, context.appPath(QStringLiteral("exe/DocTemp.docx")), target, files);
    hand.restore();
    if (!result.error.isEmpty()) {
        ShowMsgBox(QStringLiteral("錯誤"), result.error, 16);
        return;
    }
    // Kept in m_wordCopies only on success, so the Word instance outlives this call; on an error
    // the unique_ptr destroys it at return.
    m_wordCopies.push_back(std::move(word));
    if (!result.notInserted.isEmpty()) {
        ShowMsgBox(QStringLiteral("錯誤"),
            QStringLiteral("下列檔案無法複製到Word文件:\n") + result.notInserted.join(QLatin1Char('\n')), 16);
    }
}
