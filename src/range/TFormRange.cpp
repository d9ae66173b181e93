/*
 * Drives the range page, which turns ticks into the range fields that the later pages read. The
 * user ticks one subject and its books in the subject tree, the sources in the source tree, and
 * lessons in the lesson tree (or topics in the grid in mode "4"). Mouse-down handlers adjust the
 * ticks of related nodes; the click handler TreeView1Click then rebuilds the source and lesson
 * trees from the database and recounts questions. State passes between these steps in members such
 * as SubjCode, SchoGrd, CheckedLessonKeys and m_skipNextClick, which carries a refusal from a
 * mouse-down to the click after it. ImageNextClick checks the ticks, fills ClassTermList,
 * LessonList and TopicList, then hands over by ComposeMode and the button pressed.
 */
#include "range/TFormRange.h"
#include "ui_TFormRange.h"

#include "common/CompositionSaving.h"
#include "common/Database.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "platform/db/DbError.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "range/BookletPrinter.h"
#include "range/LessonTreeBuilder.h"
#include "range/RangeQueries.h"
#include "range/SubjectTree.h"
#include "range/HandPickTarget.h"
#include "range/TypeScoreTarget.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTreeWidgetItemIterator>

namespace
{

const QString kTitle = QStringLiteral("Quellon命題系統");
const QString kBankSource = QStringLiteral("題庫題目");
/// The booklet subfolder of a subject's question folder.
const QString kBookletFolderName = QStringLiteral("QuesList");

using RangeTrees::addNode;
using RangeTrees::allNodes;
using RangeTrees::expandDeep;
using RangeTrees::nodeData;

// Depth of a node: 0 at top level, 1 for its children and so on; snapshot stores it with each
// node.
int nodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

void collapseDeep(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        collapseDeep(node->child(i));
    node->setExpanded(false);
}

/// The caption of a source node by its code.
QString sourceLabel(const QString& code)
{
    static const std::pair<const char*, const char*> labels[] = {
        {"0", "題庫題目"},   {"2", "強化演練"},   {"3", "課本"},     {"4", "素養參考題"},
        {"5", "習作"},       {"6", "習作類似題"}, {"7", "教冊補充題"}, {"8", "TASA試題(學力檢測)"},
        {"9", "挑戰題"},     {"A", "補充題庫"},   {"B", "素養題"},     {"#", "基測題目"},
    };
    for (const auto& [key, label] : labels) {
        if (code == QLatin1String(key))
            return QString::fromUtf8(label);
    }
    // A code missing from the table is shown as its own caption.
    return code;
}

// Adds the built nodes depth-first, each child going under the item just created for its parent.
void fillLessonTree(QTreeWidget* tree, QTreeWidgetItem* parent, const LessonTree& nodes)
{
    for (const LessonTreeNode& node : nodes)
        fillLessonTree(tree, addNode(tree, parent, node.caption, node.data), node.children);
}

} // namespace

TFormRange::TFormRange(QWidget* parent)
    : PageWindow(parent)
    , m_ui(std::make_unique<Ui::TFormRange>())
{
    m_ui->setupUi(this);
    setMinimumSize(kRestoredPageSize);
    move(0, 0);
    // All three trees share one indentation and allow no in-place editing, so ticks change only
    // through the handlers below.
    for (QTreeWidget* tree : {m_ui->TreeView1, m_ui->TreeView2, m_ui->TreeView3}) {
        tree->setIndentation(19);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    setupTopicGrid();

    // The page keeps this one connection for every query it runs.
    m_connection.setDatabasePath(DatabasePath());
    ConnectDatabase(m_connection);

    connect(m_ui->TreeView1, &CheckTree::nodeMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) { TreeView1MouseDown(button, pos); });
    connect(m_ui->TreeView2, &CheckTree::nodeMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) { TreeView2MouseDown(button, pos); });
    connect(m_ui->TreeView3, &CheckTree::nodeMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) { TreeView3MouseDown(button, pos); });
    // Both trees end in TreeView1Click: true reloads the sources from the ticked books first,
    // false keeps the source ticks and rebuilds only the lessons.
    connect(m_ui->TreeView1, &CheckTree::nodeClick, this, [this] { TreeView1Click(true); });
    connect(m_ui->TreeView2, &CheckTree::nodeClick, this, [this] { TreeView1Click(false); });
    connect(m_ui->LabelSAll, &HotSpot::clicked, this, &TFormRange::LabelSAllClick);
    connect(m_ui->LabelCAll, &HotSpot::clicked, this, &TFormRange::LabelCAllClick);
    connect(m_ui->LabelCell, &HotSpot::clicked, this, &TFormRange::LabelCellClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TFormRange::LabelHelpClick);
    connect(m_ui->imgAllOpen, &QToolButton::clicked, this, &TFormRange::imgAllOpenClick);
    connect(m_ui->imgAllClose, &QToolButton::clicked, this, &TFormRange::imgAllCloseClick);
    connect(m_ui->Image24, &QToolButton::clicked, this, &TFormRange::Image24Click);
    connect(m_ui->Image23, &QToolButton::clicked, this, &TFormRange::Image23Click);
    // The three buttons share one handler, which tells them apart by object name: "ImageNext",
    // "ImageOut" or "imgPrnQuesList".
    for (QToolButton* button : {static_cast<QToolButton*>(m_ui->ImageNext), static_cast<QToolButton*>(m_ui->ImageOut),
                                static_cast<QToolButton*>(m_ui->imgPrnQuesList)}) {
        connect(button, &QToolButton::clicked, this, [this, button] { ImageNextClick(button->objectName()); });
    }
}

TFormRange::~TFormRange() = default;

// Copies the range fields at hand-over time, so the next page gets what ImageNextClick has just
// set.
RangeBlock TFormRange::rangeBlock() const
{
    RangeBlock block;
    block.ComposeMode = ComposeMode;
    block.QuesDocPath = QuesDocPath;
    block.SchoGrd = SchoGrd;
    block.SubjCode = SubjCode;
    block.LessonList = LessonList;
    block.TopicList = TopicList;
    block.ClassTermList = ClassTermList;
    block.Have99 = Have99;
    block.Only99 = Only99;
    return block;
}

RangeModel::Tree TFormRange::snapshot(const QTreeWidget* tree)
{
    RangeModel::Tree nodes;
    // Flattens the tree in pre-order into code, caption, depth and tick per node, the form the
    // RangeModel functions read; the const_cast only serves the iterator's non-const parameter.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        nodes.push_back({nodeData(*it), (*it)->text(0), nodeLevel(*it), IsNodeChecked(*it)});
    return nodes;
}

void TFormRange::setupTopicGrid()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    // Three columns with no fixed row: 0 holds the tick mark ("v" or empty), 1 the topic name, 2
    // the topic code that tickedLessonRows and ImageNextClick read.
    grid.setFixedRows(0);
    grid.setColCount(3);
    grid.setRowCount(1);
    grid.setDefaultRowHeight(30);
    m_ui->StringGrid1->setFont(QFont(QStringLiteral("新細明體"), 16));
    m_ui->StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on column 0 or 2 selects as usual; a click on column 1 is refused but moves the
    // current cell to column 0 (or keeps column 2) of that row, so the mouse-up handler toggles
    // the row that was clicked.
    m_ui->StringGrid1->setSelectCellHandler([this](int col, int row) {
        if (col != 1)
            return true;
        // The name column is never selected, but the click makes its row the current one.
        m_ui->StringGrid1->setCurrentCell(m_ui->StringGrid1->col() == 1 ? 0 : m_ui->StringGrid1->col(), row);
        return false;
    });
    // The grid draws no cell itself: its own text would show beside the name and under the tick picture, and its
    // current cell's colours would hide the picture.
    m_ui->StringGrid1->setDefaultDrawing(false);
    m_ui->StringGrid1->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState) {
        painter.fillRect(rect, m_ui->StringGrid1->palette().color(QPalette::Base));
        const QString text = m_ui->StringGrid1->grid().cell(col, row);
        if (col != 0) {
            painter.setFont(QFont(QStringLiteral("新細明體"), 12));
            painter.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            return;
        }
        // The tick column shows the text of one of two labels, picked by whether the cell is
        // empty, at the label's size.
        const QLabel* picture = text.isEmpty() ? m_ui->ImageUnCheck : m_ui->ImageChecked;
        const QSize size = picture->size();
        // Centres the box in the cell: a cell from x 0 to right 39 and a 20-wide label give left
        // (0 + 39 - 20) / 2 = 9.
        const QRect box((rect.left() + rect.right() - size.width()) / 2, (rect.top() + rect.bottom() - size.height()) / 2,
                        size.width(), size.height());
        painter.drawText(box, Qt::AlignCenter, picture->text());
    });
    connect(m_ui->StringGrid1, &StringGridView::gridMouseUp, this, [this] {
        const int row = m_ui->StringGrid1->row();
        StringGridModel& grid = m_ui->StringGrid1->grid();
        // A mouse-up without a valid current row changes nothing.
        if (row < 0 || row >= grid.rowCount())
            return;
        const QString mark = grid.cell(0, row);
        // Toggles the row: an empty mark or two spaces become "v", and any other mark, "v"
        // included, becomes empty.
        grid.setCell(0, row, mark.isEmpty() || mark == QLatin1String("  ") ? QStringLiteral("v") : QString());
    });
}

void TFormRange::ClearRangeTrees()
{
    m_ui->TreeView1->clear();
    m_ui->TreeView2->clear();
    m_ui->TreeView3->clear();
    m_ui->StringGrid1->grid().setColWidth(0, 40);
    m_ui->StringGrid1->grid().setColWidth(2, -1);
    // With SubjCode empty, the next subjectStep takes any subject as new and reloads the sources.
    SubjCode.clear();
}

void TFormRange::InitRangeSelection()
{
    ClearRangeTrees();

    // SchoGrd goes in as the level and receives the bank's level; the setup below runs whatever
    // LoadSubjectTree returns.
    LoadSubjectTree(m_connection, m_ui->TreeView1, m_ui->TreeView2, SchoGrd);

    // A bank without subjects leaves an empty page that still works.
    if (QTreeWidgetItem* first = m_ui->TreeView1->topLevelItem(0))
        collapseDeep(first);
    // The source tree now holds only the bank node from LoadSubjectTree, which starts ticked.
    if (QTreeWidgetItem* bank = m_ui->TreeView2->topLevelItem(0))
        SetNodeCheckedDeep(bank, true);

    // FormShow may later override this visibility in the paper modes.
    m_ui->ImageOut->setVisible(!RangeQueries::hasQuickPaperSubject(m_connection));
}

void TFormRange::showEvent(QShowEvent* event)
{
    PageWindow::showEvent(event);
    // Only show events the program itself causes rerun FormShow; those from the window system,
    // such as restoring a minimised window, do not reset the page.
    if (!event->spontaneous())
        FormShow();
}

void TFormRange::FormShow()
{
    if (m_mainMenu)
        m_mainMenu->hide();
    m_ui->Image23->show();
    m_ui->imgQuesList->hide();
    m_ui->imgPrnQuesList->hide();
    FromIntensify = false;
    FromRemedyFile = false;

    // Mode "8" widens Panel4 to 300 and shows the cell-form button.
    const bool mobile = ComposeMode == QLatin1String("8");
    m_ui->Panel4->resize(mobile ? 300 : 170, m_ui->Panel4->height());
    m_ui->Image22->setVisible(mobile);
    m_ui->LabelCell->setVisible(mobile);
    m_ui->ImageOut->setEnabled(true);

    static const QStringList kPaperModes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"),
                                            QStringLiteral("8")};
    // In modes 1, 2, 7 and 8 the count widgets appear only in mode "1", so countShown is true only
    // there.
    if (kPaperModes.contains(ComposeMode)) {
        const bool automatic = ComposeMode == QLatin1String("1");
        m_ui->ImageQues1->setVisible(automatic);
        m_ui->LabelQCount->setVisible(automatic);
        m_ui->ComboBoxCount->setVisible(automatic);
        // With at least one subject and more than two nodes in all, the quick-paper button shows
        // unless the first subject's code starts with "EN", overriding InitRangeSelection's
        // choice.
        if (m_ui->TreeView1->topLevelItemCount() > 0 && allNodes(m_ui->TreeView1).size() > 2)
            m_ui->ImageOut->setVisible(!nodeData(m_ui->TreeView1->topLevelItem(0)).startsWith(QLatin1String("EN")));
        m_ui->ImageNext->show();
        // Mode "7" replaces the save, next and quick-paper buttons with the booklet-list picture
        // and its print button.
        if (ComposeMode == QLatin1String("7")) {
            m_ui->Image23->hide();
            m_ui->imgQuesList->show();
            m_ui->ImageNext->hide();
            m_ui->ImageOut->hide();
            m_ui->imgPrnQuesList->show();
        }
    } else {
        m_ui->ImageQues1->hide();
        m_ui->LabelQCount->hide();
        m_ui->ComboBoxCount->hide();
        m_ui->ImageOut->hide();
        m_ui->ImageNext->show();
    }

    if (ComposeMode == QLatin1String("3")) {
        m_ui->Image3Label->show();
        m_ui->Image2Label->hide();
    } else {
        m_ui->Image3Label->hide();
        m_ui->Image2Label->setVisible(ComposeMode != QLatin1String("1") && ComposeMode != QLatin1String("7"));
    }

    // In mode "4" the grid comes back only if some node after the first in the subject tree is
    // ticked; the lesson tree stays hidden.
    if (ComposeMode == QLatin1String("4")) {
        m_ui->TreeView3->hide();
        m_ui->StringGrid1->hide();
        const auto nodes = allNodes(m_ui->TreeView1);
        if (std::any_of(nodes.begin() + std::min<std::size_t>(1, nodes.size()), nodes.end(),
                        [](QTreeWidgetItem* node) { return IsNodeChecked(node); }))
            m_ui->StringGrid1->show();
    } else {
        m_ui->TreeView3->show();
        m_ui->StringGrid1->hide();
    }
    m_ui->TreeView1->setFocus();
    update();
}

void TFormRange::closeEvent(QCloseEvent* event)
{
    // Closing becomes going back: the main menu shows, the page hides and the close is ignored, so
    // the page stays for its next use.
    Image24Click();
    event->ignore();
}

void TFormRange::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    // The title and bottom bars span the page; the trees fill what lies between them, as their panels did.
    const int w = width();
    const int h = height();
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->PanelBottom->setGeometry(0, h - 60, w, 60);
    m_ui->Panel2Back->setGeometry(0, 60, w, h - 120);
    const int middle = h - 120;
    // The subject tree takes three fifths of the middle height less 15: a 780-high page has middle
    // 660 and a tree (660 - 15) * 3 / 5 = 387 high. The source tree fills the rest below it after
    // a 6-pixel gap.
    m_ui->TreeView1->setGeometry(5, 5, 240, (middle - 15) * 3 / 5);
    m_ui->TreeView2->setGeometry(5, m_ui->TreeView1->geometry().bottom() + 6, 240,
                                 middle - m_ui->TreeView1->geometry().bottom() - 11);
    const QRect centre(250, 5, w - 255, middle - 55);
    m_ui->TreeView3->setGeometry(centre);
    m_ui->StringGrid1->setGeometry(centre);
    m_ui->Panel2->setGeometry(250, centre.bottom() + 1, w - 255, 44);
    m_ui->ImageNext->move(w - 110, m_ui->ImageNext->y());
    m_ui->imgPrnQuesList->move(w - 220, m_ui->imgPrnQuesList->y());
    m_ui->ImageOut->move(w - 330, m_ui->ImageOut->y());
    m_ui->Image6->move(w - 110, m_ui->Image6->y());
    m_ui->LabelHelp->move(w - 110, m_ui->LabelHelp->y());

    m_ui->PanelOut->move((w - m_ui->PanelOut->width()) / 2, (h - m_ui->PanelOut->height()) / 2);
    StringGridModel& grid = m_ui->StringGrid1->grid();
    grid.setColWidth(1, m_ui->StringGrid1->width() - grid.colWidth(0) + 14);
    m_ui->StringGrid1->viewport()->update();
}

void TFormRange::Image24Click()
{
    if (m_mainMenu)
        m_mainMenu->show();
    hide();
}

void TFormRange::Image23Click()
{
    SaveCompositionButton(WorkSteps::Page::Range, m_connection);
}

void TFormRange::LabelCellClick()
{
    // When the cell-form program is not found, only a message box shows; the wait cursor covers
    // the start alone.
    const QString program = SiblingPrograms::findProgram({QStringLiteral("Exe\\CellEmptyForm.exe")});
    if (program.isEmpty()) {
        ShowMsgBox(kTitle, QStringLiteral("【空白配分表】檔案不存在!"), 64);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SiblingPrograms::start(program, true);
    QGuiApplication::restoreOverrideCursor();
}

void TFormRange::LabelHelpClick()
{
    // Each mode opens its own help document; a mode not in the table opens nothing.
    static const std::pair<const char*, const char*> documents[] = {
        {"1", "自動出卷.doc"}, {"2", "電腦命題1.doc"}, {"3", "手動命題1.doc"},
        {"4", "主題命題1.doc"}, {"7", "題本列印1.doc"}, {"8", "手機閱卷1.doc"},
    };
    for (const auto& [mode, document] : documents) {
        if (ComposeMode == QLatin1String(mode))
            SiblingPrograms::ShowHelpDoc(QString::fromUtf8(document));
    }
}

// ----- subject and source trees

bool TFormRange::refuseSubject(const QString& subjCode)
{
    // Only AC, AR and PE are refused, and only in modes "4" and "1", each with its own message;
    // any other subject or mode returns false.
    static const QStringList kArts = {QStringLiteral("AC"), QStringLiteral("AR"), QStringLiteral("PE")};
    if (!kArts.contains(subjCode))
        return false;
    if (ComposeMode == QLatin1String("4")) {
        ShowMsgBox(kTitle, QStringLiteral("藝能科不提供主題命題功能！"), 64);
        return true;
    }
    if (ComposeMode == QLatin1String("1")) {
        ShowMsgBox(kTitle, QStringLiteral("藝能科不提供自動出卷功能！"), 64);
        return true;
    }
    return false;
}

void TFormRange::subjectStep(QTreeWidgetItem* subject)
{
    // Repeated ticks within the current subject keep its source tree and remembered lesson ticks.
    if (SubjCode == nodeData(subject))
        return;
    // On a switch the sources are reloaded from the ticked books and the former subject's lesson
    // ticks are forgotten.
    SubjCode = nodeData(subject);
    LoadSourceTree();
    CheckedLessonKeys.clear();
}

void TFormRange::TreeView1MouseDown(Qt::MouseButton, const QPoint& pos)
{
    // The node is found at the press itself, so a reload of the tree can never leave a stale node behind.
    QTreeWidgetItem* node = pos.x() > 15 ? m_ui->TreeView1->itemAt(pos) : nullptr;
    if (!node)
        return;
    m_ui->TreeView1->setCurrentItem(node);

    // The subject is the pressed node's top-level ancestor.
    QTreeWidgetItem* subject = node;
    while (subject->parent())
        subject = subject->parent();

    // A ticked book ticks its unticked ancestors; an unticked book changes nothing more than the
    // clean-up at the end.
    if (node->parent()) {
        if (IsNodeChecked(node)) {
            // An arts subject is refused before anything switches: the former subject keeps its ticks.
            if (refuseSubject(nodeData(subject))) {
                SetNodeChecked(node, false);
                SetNodeChecked(node->parent(), false);
                m_skipNextClick = true;
                return;
            }
            // Walks up at most three levels, ticking each unticked ancestor, until the top-level
            // subject, which becomes current through subjectStep.
            QTreeWidgetItem* current = node;
            for (int step = 0; step < 3 && current; ++step) {
                if (!current->parent()) {
                    subjectStep(current);
                    break;
                }
                if (!IsNodeChecked(current->parent()))
                    SetNodeChecked(current->parent(), true);
                current = current->parent();
            }
        }
    } else if (IsNodeChecked(node)) {
        if (refuseSubject(nodeData(node))) {
            SetNodeChecked(node, false);
            m_skipNextClick = true;
            return;
        }
        subjectStep(node);
        expandDeep(node);
    } else {
        // Unticking a subject unticks all its books and collapses it.
        for (int i = 0; i < node->childCount(); ++i)
            SetNodeCheckedDeep(node->child(i), false);
        collapseDeep(node);
    }

    // Only one subject may hold ticks: every ticked subject other than SubjCode loses its ticks,
    // with its books, and is collapsed.
    for (int i = 0; i < m_ui->TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_ui->TreeView1->topLevelItem(i);
        if (nodeData(other) == SubjCode || !IsNodeChecked(other))
            continue;
        for (int c = 0; c < other->childCount(); ++c)
            SetNodeCheckedDeep(other->child(c), false);
        SetNodeChecked(other, false);
        collapseDeep(other);
    }
}

void TFormRange::LoadSourceTree()
{
    QStringList bookCodes;
    for (QTreeWidgetItem* node : allNodes(m_ui->TreeView1)) {
        if (node->parent() && IsNodeChecked(node)) {
            const QString data = nodeData(node);
            // A book code is characters 1, 2 and 4 of the class term: "A103" gives "A13".
            bookCodes << data.left(2) + data.mid(3, 1);
        }
    }
    // The lesson tree is cleared too, since its lessons came from the former sources.
    m_ui->TreeView3->clear();
    m_ui->TreeView2->clear();
    for (const QString& code : RangeQueries::sourceCodes(m_connection, SchoGrd, SubjCode, bookCodes))
        addNode(m_ui->TreeView2, nullptr, sourceLabel(code), code);
    // When the query gives no source, the bank source "0" is offered alone.
    if (m_ui->TreeView2->topLevelItemCount() == 0)
        addNode(m_ui->TreeView2, nullptr, kBankSource, QStringLiteral("0"));
    // The first source starts ticked; for SO every "B" source is ticked as well.
    SetNodeChecked(m_ui->TreeView2->topLevelItem(0), true);
    if (SubjCode == QLatin1String("SO")) {
        for (int i = m_ui->TreeView2->topLevelItemCount() - 1; i >= 0; --i) {
            if (nodeData(m_ui->TreeView2->topLevelItem(i)) == QLatin1String("B"))
                SetNodeCheckedDeep(m_ui->TreeView2->topLevelItem(i), true);
        }
    }
}

void TFormRange::TreeView2MouseDown(Qt::MouseButton, const QPoint& pos)
{
    QTreeWidgetItem* node = pos.x() > 2 ? m_ui->TreeView2->itemAt(pos) : nullptr;
    if (!node)
        return;
    m_ui->TreeView2->setCurrentItem(node);
    // An unticked source is only collapsed; the others keep their ticks.
    if (!IsNodeChecked(node)) {
        collapseDeep(node);
        return;
    }
    // The TASA source stands alone: it excludes every other source, and any other source excludes it.
    const bool tasa = nodeData(node) == QLatin1String("8");
    for (QTreeWidgetItem* other : allNodes(m_ui->TreeView2)) {
        if (!IsNodeChecked(other))
            continue;
        // Ticking "8" unticks every other source; ticking any other unticks the first ticked "8"
        // found and stops there.
        if (tasa && nodeData(other) != QLatin1String("8")) {
            SetNodeChecked(other, false);
        } else if (!tasa && nodeData(other) == QLatin1String("8")) {
            SetNodeChecked(other, false);
            break;
        }
    }
    expandDeep(node);
}

void TFormRange::TreeView1Click(bool fromSubjectTree)
{
    // After a refused subject the click that follows rebuilds nothing, so the former subject's
    // trees stay as they were.
    if (m_skipNextClick) {
        m_skipNextClick = false;
        return;
    }
    if (ComposeMode != QLatin1String("4")) {
        if (fromSubjectTree)
            LoadSourceTree();
        QString sourceList;
        // The list takes the quoted form the comparisons below expect, such as '5','A'.
        for (QTreeWidgetItem* node : allNodes(m_ui->TreeView2)) {
            if (IsNodeChecked(node))
                RangeModel::appendEntry(sourceList, nodeData(node));
        }
        // With no source ticked the lesson tree empties and the remembered lesson ticks are
        // dropped.
        if (sourceList.isEmpty()) {
            m_ui->TreeView3->clear();
            CheckedLessonKeys.clear();
        }
        QString bookList;
        // Every ticked node of the subject tree joins the list, the subject node included.
        for (QTreeWidgetItem* node : allNodes(m_ui->TreeView1)) {
            if (!IsNodeChecked(node))
                continue;
            const QString data = nodeData(node);
            // With source "8" alone, each entry after the first gets "8" as its third character:
            // "A103" becomes "A183"; the first entry, normally the subject, is kept as it is.
            if (!bookList.isEmpty() && sourceList == QLatin1String("'8'"))
                RangeModel::appendEntry(bookList, data.left(2) + QLatin1Char('8') + data.right(1));
            else
                RangeModel::appendEntry(bookList, data);
        }
        static const QStringList kWorkbookSources = {
            QStringLiteral("'5'"),     QStringLiteral("'A'"),     QStringLiteral("'B'"),        QStringLiteral("'5','A'"),
            QStringLiteral("'5','B'"), QStringLiteral("'A','B'"), QStringLiteral("'5','A','B'")};
        // For CH with only sources among '5', 'A' and 'B', the book list is built again by
        // RangeModel from both trees.
        if (SubjCode == QLatin1String("CH") && kWorkbookSources.contains(sourceList))
            bookList = RangeModel::buildClassTermKeys(snapshot(m_ui->TreeView1), snapshot(m_ui->TreeView2));

        static const QStringList kChapterSubjects = {QStringLiteral("MA"), QStringLiteral("NA"), QStringLiteral("AR"),
                                                     QStringLiteral("AC"), QStringLiteral("PE"), QStringLiteral("LI")};
        // Subjects of kChapterSubjects get a chapter tree from class terms that RangeModel builds
        // with book rows checked in the database; SO gets a chapter tree from the book list; any
        // other subject gets a flat lesson list.
        if (kChapterSubjects.contains(SubjCode)) {
            RangeQueries::DbBookLookup books(m_connection, SchoGrd, SubjCode);
            const QString classTerms
                = RangeModel::buildLessonClassTerms(snapshot(m_ui->TreeView1), snapshot(m_ui->TreeView2), books);
            loadLessonTree(classTerms, LessonLayout::Chapters);
        } else if (SubjCode == QLatin1String("SO")) {
            loadLessonTree(bookList, LessonLayout::Chapters);
        } else {
            loadLessonTree(bookList, LessonLayout::List);
        }
        // Lessons ticked before the rebuild are ticked again wherever their keys still appear, so
        // a change of sources keeps the user's lesson choice.
        if (!CheckedLessonKeys.isEmpty()) {
            for (QTreeWidgetItem* node : allNodes(m_ui->TreeView3)) {
                if (RangeModel::containsKey(CheckedLessonKeys, nodeData(node)))
                    SetNodeChecked(node, true);
            }
        }
        // The count runs here whether or not its label is shown.
        CountRangeQuestions();
    } else {
        // In mode "4" only ticked book nodes (those with a parent) fill the topic grid; with none
        // the grid hides.
        QString bookList;
        const auto nodes = allNodes(m_ui->TreeView1);
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (nodes[i]->parent() && IsNodeChecked(nodes[i]))
                RangeModel::appendEntry(bookList, nodeData(nodes[i]));
        }
        if (!bookList.isEmpty())
            fillTopicGrid(bookList);
        else
            m_ui->StringGrid1->hide();
        // In this mode the source tree is reloaded after the grid.
        if (fromSubjectTree) {
            LoadSourceTree();
            CheckedLessonKeys.clear();
        }
    }
    // The keys are taken again from the lesson tree as it now stands, in both branches.
    rebuildCheckedLessonKeys();

    // For MA a subject-tree click ends by ticking every source except "8" and running again as a
    // source-tree click, which rebuilds the lessons for them; that call passes false, so it does
    // not recurse further.
    if (fromSubjectTree && SubjCode == QLatin1String("MA")) {
        for (QTreeWidgetItem* node : allNodes(m_ui->TreeView2)) {
            if (nodeData(node) != QLatin1String("8"))
                SetNodeChecked(node, true);
        }
        TreeView1Click(false);
    }
}

void TFormRange::fillTopicGrid(const QString& bookList)
{
    m_ui->StringGrid1->show();
    StringGridModel& grid = m_ui->StringGrid1->grid();
    // The grid is cut back to one blank row before refilling; a failed query leaves that row
    // shown.
    grid.setRowCount(1);
    for (int col = 0; col < 3; ++col)
        grid.setCell(col, 0, QString());
    std::vector<TopicRowData> topics;
    try {
        topics = RangeQueries::topics(m_connection, SchoGrd, SubjCode, bookList);
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
        return;
    }
    for (const TopicRowData& topic : topics) {
        // A row is added only when the last one already holds a name, so the first topic goes into
        // the blank row: three topics give three rows, none give one blank row.
        if (!grid.cell(1, grid.rowCount() - 1).isEmpty())
            grid.setRowCount(grid.rowCount() + 1);
        const int row = grid.rowCount() - 1;
        grid.setRowTexts(row, {QString(), topic.name, topic.code});
    }
}

// ----- lesson tree

bool TFormRange::lessonSourcesPass() const
{
    const auto nodes = allNodes(m_ui->TreeView2);
    // Passes when there are no sources at all or at least one is ticked.
    return nodes.empty() || std::any_of(nodes.begin(), nodes.end(), [](QTreeWidgetItem* n) { return IsNodeChecked(n); });
}

void TFormRange::loadLessonTree(const QString& bookList, LessonLayout layout)
{
    m_ui->TreeView3->clear();
    // An empty book list loads nothing and leaves the source tree as it is.
    if (!lessonSourcesPass() || bookList.isEmpty())
        return;
    // The cursor is restored on the normal return and on the error path alike.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    try {
        // Either builder turns the database rows into a LessonTree that fillLessonTree mirrors
        // into the widget; a failed query leaves the tree empty after the clear above.
        const LessonTree nodes = layout == LessonLayout::Chapters
            ? LessonTreeBuilder::buildChapterTree(
                  SubjCode, RangeQueries::chapterRows(m_connection, SchoGrd, SubjCode, bookList))
            : LessonTreeBuilder::buildLessonList(
                  RangeQueries::lessonListRows(m_connection, SchoGrd, SubjCode, bookList));
        fillLessonTree(m_ui->TreeView3, nullptr, nodes);
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
    }
}

void TFormRange::checkExamRangeLessons(QTreeWidgetItem* node)
{
    const QString key = nodeData(node);
    QStringList covered;
    try {
        // The key splits into a range code (from the fifth character) and a book code (characters
        // 1, 2 and 4): a key "A103R1" would give "R1" and "A13".
        covered = RangeQueries::examRangeLessons(m_connection, SchoGrd, SubjCode, key.mid(4),
                                                 key.left(2) + key.mid(3, 1));
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
        return;
    }
    // When no lessons are covered, nothing changes.
    if (covered.isEmpty())
        return;
    // Each covered lesson follows the pressed node's tick; ticking also ticks its parent and
    // grandparent, while unticking leaves them.
    const bool checked = IsNodeChecked(node);
    for (QTreeWidgetItem* lesson : allNodes(m_ui->TreeView3)) {
        if (!covered.contains(nodeData(lesson)))
            continue;
        SetNodeChecked(lesson, checked);
        if (checked && lesson->parent()) {
            SetNodeChecked(lesson->parent(), true);
            if (lesson->parent()->parent())
                SetNodeChecked(lesson->parent()->parent(), true);
        }
    }
}

void TFormRange::TreeView3MouseDown(Qt::MouseButton, const QPoint& pos)
{
    QTreeWidgetItem* node = pos.x() > 18 ? m_ui->TreeView3->itemAt(pos) : nullptr;
    if (!node)
        return;
    m_ui->TreeView3->setCurrentItem(node);
    checkExamRangeLessons(node);

    // known tells whether the node was ticked before the press: a ticked known node, or an
    // unticked unknown one, did not change and returns early, after the exam-range ticks above.
    const bool known = RangeModel::containsKey(CheckedLessonKeys, nodeData(node));
    auto setTwoLevels = [](QTreeWidgetItem* top, bool checked) {
        for (int i = 0; i < top->childCount(); ++i) {
            SetNodeChecked(top->child(i), checked);
            for (int j = 0; j < top->child(i)->childCount(); ++j)
                SetNodeChecked(top->child(i)->child(j), checked);
        }
    };
    if (IsNodeChecked(node)) {
        if (known)
            return; // the click did not change the tick
        // Ticking ticks up to three ancestors, the node's children and grandchildren, then expands
        // the node.
        QTreeWidgetItem* ancestor = node->parent();
        for (int step = 0; step < 3 && ancestor; ++step, ancestor = ancestor->parent()) {
            if (!IsNodeChecked(ancestor))
                SetNodeChecked(ancestor, true);
        }
        setTwoLevels(node, true);
        expandDeep(node);
    } else {
        if (!known)
            return;
        setTwoLevels(node, false);
        // Unticking clears children and grandchildren, then unticks ancestors upward until one
        // still has a ticked child.
        QTreeWidgetItem* ancestor = node->parent();
        for (int step = 0; step < 3 && ancestor; ++step, ancestor = ancestor->parent()) {
            bool tickedChild = false;
            for (int i = 0; i < ancestor->childCount() && !tickedChild; ++i)
                tickedChild = IsNodeChecked(ancestor->child(i));
            if (tickedChild)
                break;
            SetNodeChecked(ancestor, false);
        }
    }
    // The count refreshes only while its label is visible, which FormShow allows in mode "1"
    // alone.
    if (countShown())
        CountRangeQuestions();
    // Parent ticks are aligned with their children before the keys are taken, so CheckedLessonKeys
    // holds the final ticks.
    SyncParentChecks(m_ui->TreeView3);
    rebuildCheckedLessonKeys();
}

void TFormRange::rebuildCheckedLessonKeys()
{
    CheckedLessonKeys = RangeModel::checkedKeys(snapshot(m_ui->TreeView3));
}

bool TFormRange::countShown() const
{
    return m_ui->LabelQCount->isVisibleTo(this);
}

void TFormRange::LabelSAllClick()
{
    // In mode "4" every grid row is ticked and the lesson keys and count stay as they were.
    if (ComposeMode == QLatin1String("4")) {
        StringGridModel& grid = m_ui->StringGrid1->grid();
        for (int row = 0; row < grid.rowCount(); ++row)
            grid.setCell(0, row, QStringLiteral("v"));
        return;
    }
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeCheckedDeep(m_ui->TreeView3->topLevelItem(i), true);
    rebuildCheckedLessonKeys();
    if (countShown())
        CountRangeQuestions();
}

void TFormRange::LabelCAllClick()
{
    if (ComposeMode == QLatin1String("4")) {
        StringGridModel& grid = m_ui->StringGrid1->grid();
        for (int row = 0; row < grid.rowCount(); ++row)
            grid.setCell(0, row, QString());
        return;
    }
    // Unticking everything needs no rebuild: the key list is simply emptied.
    CheckedLessonKeys.clear();
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeCheckedDeep(m_ui->TreeView3->topLevelItem(i), false);
    if (countShown())
        CountRangeQuestions();
}

void TFormRange::imgAllOpenClick()
{
    if (m_ui->TreeView3->topLevelItemCount() > 0)
        m_ui->TreeView3->expandAll();
}

void TFormRange::imgAllCloseClick()
{
    if (m_ui->TreeView3->topLevelItemCount() > 0)
        m_ui->TreeView3->collapseAll();
}

QString TFormRange::CheckedLessonSources() const
{
    return RangeModel::checkedLessonSources(snapshot(m_ui->TreeView3));
}

// ----- count

void TFormRange::CountRangeQuestions()
{
    RangeQueries::DbBookLookup books(m_connection, SchoGrd, SubjCode);
    // LessonList is rewritten on every count, from the source and lesson ticks.
    LessonList = RangeModel::buildRangeClassTerms(snapshot(m_ui->TreeView2), snapshot(m_ui->TreeView3), SubjCode, books);
    m_ui->LabelQCount->setText(QStringLiteral("0"));
    // An empty list shows 0 without a query.
    if (LessonList.isEmpty())
        return;
    try {
        // Mode "8" limits the count to mobile-markable types.
        const int count = RangeQueries::countRangeQuestions(m_connection, SchoGrd, SubjCode, LessonList,
                                                            ComposeMode == QLatin1String("8"));
        m_ui->LabelQCount->setText(QString::number(count));
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
    }
}

// ----- Next

void TFormRange::showRangeMessage(const QString& text, int flags)
{
    ShowMsgBox(kTitle, text, flags);
}

void TFormRange::ImageNextClick(const QString& controlName)
{
    // Reset first, so a step refused below keeps no value from an earlier run.
    ClassTermList.clear();
    Have99 = false;

    bool bookTicked = false;
    // Pre-order scan: each ticked subject before the first ticked book sets SubjCode, and the scan
    // stops at that book.
    for (QTreeWidgetItem* node : allNodes(m_ui->TreeView1)) {
        if (!IsNodeChecked(node))
            continue;
        if (node->parent()) {
            bookTicked = true;
            break;
        }
        SubjCode = nodeData(node);
    }
    if (SubjCode.isEmpty()) {
        showRangeMessage(QStringLiteral("請選擇科目!"), 0);
        m_ui->TreeView1->setFocus();
        return;
    }
    if (!bookTicked) {
        showRangeMessage(QStringLiteral("請選擇冊別!"), 0);
        m_ui->TreeView1->setFocus();
        return;
    }

    const RangeModel::Tree sources = snapshot(m_ui->TreeView2);
    const RangeModel::SourceFlags flags = RangeModel::sourceFlags(sources);
    Have99 = flags.have99;
    Only99 = flags.only99;
    TasaSourceTicked = flags.tasaTicked;
    // Missing source ticks stop the step only when the source tree has nodes.
    if (!flags.anyTicked && !sources.empty()) {
        showRangeMessage(QStringLiteral("請選擇出處!"), 0);
        m_ui->TreeView2->setFocus();
        return;
    }

    const RangeModel::Tree lessons = snapshot(m_ui->TreeView3);
    // Tells apart, below, an empty range caused by no ticks from one where the ticks matched
    // nothing.
    const bool lessonTicked =
        std::any_of(lessons.begin(), lessons.end(), [](const RangeModel::Node& node) { return node.checked; });

    // A failed query leaves HasMainQuesType false, and the step goes on after the failure box.
    HasMainQuesType = false;
    try {
        HasMainQuesType = RangeQueries::hasMainQuesType(m_connection, SchoGrd, SubjCode);
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
    }

    RangeQueries::DbBookLookup books(m_connection, SchoGrd, SubjCode);
    // ClassTermList takes the ticked book keys, one level under the subjects.
    ClassTermList = RangeModel::checkedLevel1Keys(snapshot(m_ui->TreeView1));
    LessonList = RangeModel::buildRangeClassTerms(sources, lessons, SubjCode, books);

    const bool topicMode = ComposeMode == QLatin1String("4");
    // Mode "4" uses the ticked topics: LessonList is emptied and ClassTermList is built again from
    // the subject and source trees.
    if (topicMode) {
        LessonList.clear();
        std::vector<RangeModel::TopicRow> rows;
        const StringGridModel& grid = m_ui->StringGrid1->grid();
        for (int row = 0; row < grid.rowCount(); ++row)
            rows.push_back({grid.cell(0, row), grid.cell(2, row)});
        TopicList = RangeModel::topicList(rows);
        ClassTermList = RangeModel::buildLessonClassTerms(snapshot(m_ui->TreeView1), sources, books);
        if (TopicList.isEmpty()) {
            showRangeMessage(QStringLiteral("請選擇主題範圍!"), 0);
            m_ui->StringGrid1->setFocus();
            return;
        }
    } else {
        TopicList.clear();
    }

    // A "#" anywhere in LessonList, or a 99-only choice, needs the subject's shared-test book;
    // without it the step stops.
    if ((LessonList.contains(QLatin1Char('#')) || Only99) && !RangeQueries::hasSharedTestBook(m_connection, SubjCode)) {
        showRangeMessage(QStringLiteral("您未安裝題目!"), 64);
        return;
    }

    // An empty list despite ticked lessons means nothing of the range is installed; with no ticks
    // the user is asked to choose a range.
    if ((topicMode ? TopicList : LessonList).isEmpty()) {
        if (lessonTicked) {
            showRangeMessage(QStringLiteral("您未安裝題目!"), 0);
        } else {
            showRangeMessage(QStringLiteral("請選擇範圍!"), 0);
            if (!topicMode)
                m_ui->TreeView3->setFocus();
        }
        return;
    }

    // SchoGrd takes the level of the subject's own book rows, and QuesDocPath follows it; a
    // subject without book rows stops here.
    const std::optional<QString> level = RangeQueries::subjectLevel(m_connection, SubjCode);
    if (!level) {
        showRangeMessage(QStringLiteral("讀取系統資料有誤!"), 16);
        return;
    }
    SchoGrd = *level;
    QuesDocPath = QuesDocFolder(AppContext::current().appDir(), SchoGrd, SubjCode);

    // ImageNext in modes 2, 4 and 8 opens the type-score page; mode 3 opens hand-pick for any
    // button; ImageOut in modes 2 and 8 makes the quick paper; mode 7 prints booklets. ImageNext
    // in mode 1 does nothing here.
    const bool next = controlName == QLatin1String("ImageNext");
    if (next && (ComposeMode == QLatin1String("2") || topicMode || ComposeMode == QLatin1String("8")))
        handToTypeScorePage();
    else if (ComposeMode == QLatin1String("3"))
        handToHandPickPage();
    else if (controlName == QLatin1String("ImageOut")
             && (ComposeMode == QLatin1String("2") || ComposeMode == QLatin1String("8")))
        QuickPaper();
    else if (ComposeMode == QLatin1String("7"))
        printBooklets();
}

void TFormRange::handToTypeScorePage()
{
    if (ClassTermList.isEmpty()) {
        showRangeMessage(QStringLiteral("您未安裝題目!"), 64);
        return;
    }
    Q_ASSERT(m_typeScore);
    m_typeScore->receiveRange(rangeBlock(), HasMainQuesType);
    m_typeScore->FillTypeGrid(TasaSourceTicked);
    // An empty cell (1, 1) after FillTypeGrid means the type grid holds no data for the range, and
    // the page is not shown.
    if (m_typeScore->typeGridCell(1, 1).isEmpty()) {
        showRangeMessage(QStringLiteral("選擇範圍無資料!"), 64);
        return;
    }
    // The next page opens where this one stands.
    CopyFormPlacement(*this, m_typeScore->page());
    m_typeScore->page().show();
}

HandPickRange TFormRange::handPickRange() const
{
    HandPickRange filters;
    for (QTreeWidgetItem* node : allNodes(m_ui->TreeView2)) {
        if (IsNodeChecked(node)) {
            // Codes and names each end with a comma, e.g. "0,5," with the two captions likewise.
            filters.sourceCodes += nodeData(node) + QLatin1Char(',');
            filters.sourceNames += node->text(0) + QLatin1Char(',');
        }
    }
    // The hand-pick page's range filter reads the lesson tree as it stands now.
    for (QTreeWidgetItem* node : allNodes(m_ui->TreeView3)) {
        filters.lessons.push_back({ nodeData(node), node->text(0),
            node->parent() ? node->parent()->text(0) : QString(), IsNodeChecked(node) });
    }
    filters.hasMainQuesType = HasMainQuesType;
    filters.tasaSourceTicked = TasaSourceTicked;
    return filters;
}

void TFormRange::handToHandPickPage()
{
    Q_ASSERT(m_handPick);
    m_handPick->receiveRange(rangeBlock(), handPickRange());
    m_handPick->PrepareSelection();
    // An empty range has already been reported by the hand-pick page.
    if (m_handPick->questionGridCell(1, 1).isEmpty())
        return;
    CopyFormPlacement(*this, m_handPick->page());
    m_handPick->page().show();
}

// ----- question booklets

void TFormRange::printBooklets()
{
    m_ui->MemoQuesList->clear();
    m_ui->PanelOut->move((width() - m_ui->PanelOut->width()) / 2, (height() - m_ui->PanelOut->height()) / 2);
    m_ui->PanelOut->show();
    m_ui->PanelOut->raise();
    // Processing events lets the wait panel paint before the long print run.
    AppContext::current().processEvents();
    // The wait panel goes away however the printing ends, an error of Word included.
    const auto hidePanel = qScopeGuard([this] { m_ui->PanelOut->hide(); });

    QStringList tickedSources;
    for (QTreeWidgetItem* node : allNodes(m_ui->TreeView2)) {
        if (IsNodeChecked(node))
            tickedSources << nodeData(node);
    }
    BookletPrinter::Request request;
    request.appDir = AppContext::current().appDir();
    request.tempDir = AppContext::current().tempDir();
    request.today = AppContext::current().now().date();
    request.folderName = kBookletFolderName;
    request.schoGrd = SchoGrd;
    request.subjCode = SubjCode;
    request.lessonList = LessonList;
    request.tickedSources = tickedSources;
    // The printer may call pump to handle pending events during its work.
    request.pump = [] { AppContext::current().processEvents(); };
    const BookletPrinter::Result result = BookletPrinter::print(request);
    // Inserted paths are listed whatever the outcome, failures included.
    for (const QString& path : result.inserted)
        m_ui->MemoQuesList->appendPlainText(path);

    using Outcome = BookletPrinter::Result::Outcome;
    switch (result.outcome) {
    case Outcome::Printed:
        break;
    case Outcome::MissingTemplate:
        // The panel hides before the message box; the scope guard hides it again at return.
        m_ui->PanelOut->hide();
        ShowMsgBox(kTitle, QStringLiteral("範例檔案:") + result.missingPath + QStringLiteral(" 不存在!"), 16);
        break;
    case Outcome::NoWord:
        m_ui->PanelOut->hide();
        ShowPlainMessage(QStringLiteral("Unable to find Word application."));
        break;
    case Outcome::NoBooklet:
        m_ui->PanelOut->hide();
        ShowMsgBox(kTitle, QStringLiteral("您所選的範圍內無題本!"), 64);
        // With no booklet in the range, the working copy the printer made is deleted.
        QFile::remove(result.workingCopy);
        break;
    }
}
