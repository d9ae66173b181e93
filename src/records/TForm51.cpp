/*
 * The paper-management subject page: the constructor wires both check trees and the buttons, lays
 * out the frame and opens the page's own connection, reading the school level into SchoGrd.
 * PrepareTrees fills the subject tree. A press on a subject records it in SubjCode and unticks the
 * other subjects, and the click handler then loads that subject's volumes into the second tree.
 * Next collects the ticked volumes into a PaperFilter for the paper list and switches to it only
 * when that list loads. The records button rebuilds the records window and shows it. Both buttons
 * do nothing until setNeighbourPages has supplied those pages.
 */
#include "records/TForm51.h"
#include "ui_TForm51.h"

#include "common/Database.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "range/SubjectTree.h"
#include "records/CaptionPicture.h"
#include "records/RecordStatements.h"
#include "records/TForm52.h"
#include "records/TForm53.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {
const QString kTitle = QStringLiteral("Quellon命題系統");
} // namespace

TForm51::TForm51(QWidget* parent)
    : FramedPage(parent)
    , m_ui(std::make_unique<Ui::TForm51>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form51"));
    DrawCaptionButtons(*this);
    // Neither tree lets its node texts be edited, and both use the same font at a pixel size of
    // 15.
    for (QTreeWidget* tree : { static_cast<QTreeWidget*>(m_ui->TreeView1), static_cast<QTreeWidget*>(m_ui->TreeView3) }) {
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QFont font(QStringLiteral("新細明體"));
        font.setPixelSize(15);
        tree->setFont(font);
    }
    // The press handler sets SubjCode from the tick state, and TreeView1Click reads it, so the two
    // signals share that member.
    connect(m_ui->TreeView1, &CheckTree::nodeMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { TreeView1MouseDown(pos); });
    connect(m_ui->TreeView1, &CheckTree::nodeClick, this, &TForm51::TreeView1Click);
    connect(m_ui->TreeView3, &CheckTree::nodeMouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& pos) { TreeView3MouseDown(pos); });
    connect(m_ui->Image26, &QToolButton::clicked, this, &TForm51::Image26Click);
    connect(m_ui->Image25, &QToolButton::clicked, this, &TForm51::Image25Click);
    connect(m_ui->Image7, &QToolButton::clicked, this, &TForm51::Image7Click);
    connect(m_ui->Image3, &QToolButton::clicked, this, &TForm51::Image3Click);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TForm51::ImageHomeClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TForm51::LabelHelpClick);

    setUpFrame({
        { "Image26", 580, 452 },
        { "Image25", 678, 452 },
        { "Image7", 673, 485 },
        { "ImageHome", kFree, 485 },
        { "LabelHelp", 720 },
        { "TreeView1", kFree, kFree, kFree, 368 },
        { "TreeView3", kFree, kFree, 527, 334 },
        { "imgSTEP_3_C", kFree, kFree, 409 },
        { "imgSTEP_3_R", 738 },
    }, kRestoredPageSize);

    m_connection.setDatabasePath(DatabasePath());
    // If the connection or the query fails, or no row comes back, SchoGrd stays empty, and that
    // empty level is what later queries bind.
    if (ConnectDatabase(m_connection)) {
        db::Query query(m_connection, RecordSql::paperManagementLevel());
        if (OpenQuery(query) && !query.eof())
            SchoGrd = query.fieldString(QStringLiteral("scho_grd"));
    }
}

TForm51::~TForm51() = default;

void TForm51::setNeighbourPages(QWidget* mainMenu, TForm52* records, TForm53* paperList)
{
    m_mainMenu = mainMenu;
    m_records = records;
    m_paperList = paperList;
}

void TForm51::PrepareTrees()
{
    m_ui->TreeView1->clear();
    m_ui->TreeView3->clear();
    // Only the subject tree is filled here; the volume tree stays empty until a subject is
    // clicked.
    LoadSubjectTree(m_connection, m_ui->TreeView1, nullptr, SchoGrd);
}

void TForm51::TreeView1MouseDown(const QPoint& pos)
{
    QTreeWidgetItem* node = m_ui->TreeView1->itemAt(pos);
    if (!node)
        return;
    if (IsNodeChecked(node))
        SubjCode = RangeTrees::nodeData(node);
    // One subject at a time: a newly ticked subject unticks the others; unticking it keeps the choice.
    for (int i = 0; i < m_ui->TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = m_ui->TreeView1->topLevelItem(i);
        // Only top-level nodes are compared, and only by their data, so two top-level nodes with
        // the same data both stay ticked.
        if (IsNodeChecked(other) && RangeTrees::nodeData(other) != SubjCode)
            SetNodeChecked(other, false);
    }
}

void TForm51::TreeView1Click()
{
    // SubjCode is empty only before any subject has been ticked. Unticking a subject keeps its
    // code, so the volumes of the last ticked subject load again.
    if (SubjCode.isEmpty())
        m_ui->TreeView3->clear();
    else
        LoadClassTermTree();
}

void TForm51::LoadClassTermTree()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit, including the early return after a failed open.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_ui->TreeView3->clear();
    db::Query query(m_connection, RecordSql::volumes());
    query.bind(QStringLiteral(":grd"), SchoGrd);
    query.bind(QStringLiteral(":subj"), SubjCode);
    if (!OpenQuery(query))
        return;
    for (; !query.eof(); query.next()) {
        RangeTrees::addNode(m_ui->TreeView3, nullptr, query.fieldString(QStringLiteral("CLASS_TERM_DESC")),
            query.fieldString(QStringLiteral("CLASS_TERM")));
        // Events are processed after each node so the page keeps repainting while a long list
        // loads.
        AppContext::current().processEvents();
    }
}

void TForm51::TreeView3MouseDown(const QPoint& pos)
{
    // This only makes the node current; its tick is not changed here.
    if (QTreeWidgetItem* node = m_ui->TreeView3->itemAt(pos))
        m_ui->TreeView3->setCurrentItem(node);
}

void TForm51::Image26Click()
{
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeChecked(m_ui->TreeView3->topLevelItem(i), true);
}

void TForm51::Image25Click()
{
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i)
        SetNodeChecked(m_ui->TreeView3->topLevelItem(i), false);
}

void TForm51::Image7Click()
{
    // An empty volume tree means no subject has been loaded yet, so the user is sent back to the
    // subject tree.
    if (m_ui->TreeView3->topLevelItemCount() == 0) {
        ShowMsgBox(kTitle, QStringLiteral("請選擇科目!"), 0);
        m_ui->TreeView1->setFocus();
        return;
    }
    QStringList volumes;
    for (int i = 0; i < m_ui->TreeView3->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_ui->TreeView3->topLevelItem(i);
        if (IsNodeChecked(node))
            volumes << RangeTrees::nodeData(node);
    }
    if (volumes.isEmpty()) {
        ShowMsgBox(kTitle, QStringLiteral("請選擇冊別!"), 0);
        m_ui->TreeView3->setFocus();
        return;
    }
    // The page stays in place when the paper list is not set or LoadPapers returns false.
    if (!m_paperList || !m_paperList->LoadPapers({ SchoGrd, SubjCode, volumes }))
        return;
    m_paperList->show();
    hide();
}

void TForm51::Image3Click()
{
    if (!m_records)
        return;
    // SetupGrid writes the header row first; LoadRecords then adds the rows below it.
    m_records->SetupGrid();
    m_records->LoadRecords();
    m_records->show();
    hide();
}

void TForm51::ImageHomeClick()
{
    if (m_mainMenu)
        m_mainMenu->show();
    hide();
}

void TForm51::closeEvent(QCloseEvent* event)
{
    // Closing the page brings the main menu back, the same as the home button does.
    if (m_mainMenu)
        m_mainMenu->show();
    FramedPage::closeEvent(event);
}

void TForm51::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("試卷管理1.doc")); }
