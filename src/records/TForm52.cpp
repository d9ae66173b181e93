#include "records/TForm52.h"
#include "ui_TForm52.h"

#include "common/Database.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "records/CaptionPicture.h"
#include "records/WorkStore.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>

namespace {

const QString kTitle = QStringLiteral("Quellon命題系統");
const QColor kHeaderColor(128, 128, 255);
constexpr int kHeaderHeight = 28;
constexpr int kRecordHeight = 32;

struct ColumnSetup
{
    const char* header;
    int width;
};
const ColumnSetup kColumns[9] = { { "項目", 50 }, { "儲存時間", 95 }, { "命題方式", 95 }, { "最後步驟", 95 },
    { "題目數", 65 }, { "科目", 160 }, { "開啟", 90 }, { "刪除", 90 }, { "Key", -1 } };

} // namespace

TForm52::TForm52(QWidget* parent)
    : FramedPage(parent)
    , m_ui(std::make_unique<Ui::TForm52>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form52"));
    DrawCaptionButtons(*this);
    m_ui->ImageOpen->setPixmap(CaptionPicture(QStringLiteral("開啟"), QColor(46, 139, 87), QSize(56, 24)));
    m_ui->ImageDel->setPixmap(CaptionPicture(QStringLiteral("刪除"), QColor(200, 60, 60), QSize(56, 24)));

    StringGridView* grid = m_ui->StringGrid1;
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(15);
    grid->setFont(font);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        drawCell(painter, col, row, rect, state);
    });
    connect(grid, &StringGridView::gridMouseUp, this, &TForm52::StringGrid1MouseUp);
    connect(m_ui->Image3, &QToolButton::clicked, this, &TForm52::Image3Click);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TForm52::ImageHomeClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TForm52::LabelHelpClick);

    // The columns exist before the frame lays the page out: its resize sizes them.
    SetupGrid();
    setUpFrame({
        { "ImageHome", kFree, 485 },
        { "LabelHelp", 720 },
        { "StringGrid1", kFree, kFree, 751, 377 },
    }, kRestoredPageSize);
}

TForm52::~TForm52() = default;

void TForm52::setNeighbourPages(QWidget* subjectPage, QWidget* mainMenu)
{
    m_subjectPage = subjectPage;
    m_mainMenu = mainMenu;
}

StringGridView* TForm52::grid() const { return m_ui->StringGrid1; }

void TForm52::SetupGrid()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    const StringGridModel::UpdateBatch batch(grid);
    grid.setColCount(9);
    grid.setRowCount(1);
    for (int col = 0; col < 9; ++col) {
        grid.setCell(col, 0, QString::fromUtf8(kColumns[col].header));
        grid.setColWidth(col, kColumns[col].width);
    }
    grid.setRowHeight(0, kHeaderHeight);
    pageResized();
}

void TForm52::LoadRecords()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    ClearGrid(grid);
    grid.setRowCount(1);
    std::vector<WorkStore::WorkListing> works;
    try {
        if (m_connection)
            works = WorkStore::ListWorks(*m_connection);
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
    }
    const StringGridModel::UpdateBatch batch(grid);
    grid.setRowCount(int(works.size()) + 1);
    for (int i = 0; i < int(works.size()); ++i) {
        const WorkStore::WorkListing& work = works[i];
        const int row = i + 1;
        grid.setRowTexts(row,
            { QString::number(row),
                work.saveDate.left(4) + QLatin1Char('/') + work.saveDate.mid(4, 2) + QLatin1Char('/')
                    + work.saveDate.mid(6, 2),
                work.method, work.lastStep, work.selectedCount, work.description, QString(), QString(), work.key });
        grid.setRowHeight(row, kRecordHeight);
    }
    // The header stays in view above the records.
    grid.setFixedRows(works.empty() ? 0 : 1);
    grid.setRowHeight(0, kHeaderHeight);
}

void TForm52::drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState&)
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    painter.fillRect(rect, row == 0 ? kHeaderColor : QColor(Qt::white));
    QRect textRect = rect;
    if (row > 0)
        textRect.setTop(textRect.top() + 3);
    if (row > 0 && (col == ColOpen || col == ColDelete)) {
        const QPixmap glyph = (col == ColOpen ? m_ui->ImageOpen : m_ui->ImageDel)->pixmap();
        painter.drawPixmap(textRect.left() + (textRect.width() - glyph.width()) / 2,
            textRect.top() + (textRect.height() - glyph.height()) / 2, glyph);
        return;
    }
    const QString text = grid.cell(col, row);
    painter.setFont(m_ui->StringGrid1->font());
    painter.setPen(Qt::black);
    // A text wider than its column shows its beginning, from the top left; others are centred.
    const bool fits = row == 0 || painter.fontMetrics().horizontalAdvance(text) <= rect.width();
    painter.drawText(textRect, Qt::TextSingleLine | (fits ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop)), text);
}

void TForm52::StringGrid1MouseUp()
{
    StringGridView* view = m_ui->StringGrid1;
    const StringGridModel& grid = view->grid();
    const int row = view->row();
    if (grid.rowCount() < 2 || row < 1 || row >= grid.rowCount())
        return;
    const QString key = grid.cell(ColKey, row);
    if (view->col() == ColOpen) {
        if (m_resume)
            m_resume(key);
    } else if (view->col() == ColDelete) {
        deleteRecord(key);
    }
}

void TForm52::deleteRecord(const QString& key)
{
    if (ShowMsgBox(kTitle, QStringLiteral("是否確定要刪除此筆紀錄?"), 36) != IdYes)
        return;
    try {
        WorkStore::DeleteWork(*m_connection, key);
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
        return;
    }
    LoadRecords();
    ShowMsgBox(kTitle, QStringLiteral("刪除完畢"), 0);
}

void TForm52::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && m_subjectPage) {
        m_subjectPage->hide();
        CopyFormPlacement(*m_subjectPage, *this);
    }
    FramedPage::showEvent(event);
}

void TForm52::closeEvent(QCloseEvent* event)
{
    if (m_mainMenu)
        m_mainMenu->show();
    FramedPage::closeEvent(event);
}

void TForm52::pageResized()
{
    // The subject column takes what the window gives beyond its design width (window width - 670).
    m_ui->StringGrid1->grid().setColWidth(ColSubject, width() + 16 - 670);
}

void TForm52::Image3Click()
{
    if (!m_subjectPage)
        return;
    m_subjectPage->show();
    hide();
    CopyFormPlacement(*this, *m_subjectPage);
}

void TForm52::ImageHomeClick() { close(); }

void TForm52::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("命題操作紀錄.doc")); }
