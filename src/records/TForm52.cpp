/*
 * The records window lists the saved works from WorkStore::ListWorks in a string grid. Row 0 is
 * the header, and each work takes one row below it, with its key kept in the last column. drawCell
 * paints the open and delete pictures into their cells. A mouse release on one of those cells
 * either passes the row's key to the resume callback or confirms the deletion, deletes the work
 * and reloads the list. pageResized gives the subject column whatever width the window has beyond
 * its design width.
 */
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

#include <QPainter>
#include <QShowEvent>

namespace {

const QString kTitle = QStringLiteral("Quellon命題系統");
constexpr int kRecordHeight = 32;

// The Key column holds each work's key; StringGrid1MouseUp reads it from there for resuming or
// deleting.
const ManagementListPage::Column kColumns[9] = { { "項目", 50 }, { "儲存時間", 95 }, { "命題方式", 95 },
    { "最後步驟", 95 }, { "題目數", 65 }, { "科目", 160 }, { "開啟", 90 }, { "刪除", 90 }, { "Key", -1 } };

} // namespace

TForm52::TForm52(QWidget* parent)
    : ManagementListPage(parent)
    , m_ui(std::make_unique<Ui::TForm52>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form52"));
    DrawCaptionButtons(*this);
    m_ui->ImageOpen->setPixmap(CaptionPicture(QStringLiteral("開啟"), QColor(46, 139, 87), QSize(56, 24)));
    m_ui->ImageDel->setPixmap(CaptionPicture(QStringLiteral("刪除"), QColor(200, 60, 60), QSize(56, 24)));

    setUpGrid(m_ui->StringGrid1, kColumns);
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

StringGridView* TForm52::grid() const { return m_ui->StringGrid1; }

void TForm52::SetupGrid() { writeTitleRow(); }

void TForm52::LoadRecords()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    ClearGrid(grid);
    // The grid is reset to the header row alone first, so a listing that fails or has no
    // connection leaves only the header.
    grid.setRowCount(1);
    std::vector<WorkStore::WorkListing> works;
    try {
        if (connection())
            works = WorkStore::ListWorks(*connection());
    } catch (const db::DbError& failure) {
        // After a failed listing the message is shown and works stays empty; the grid is still
        // sized and the header height set below.
        ShowQueryFailure(failure);
    }
    const StringGridModel::UpdateBatch batch(grid);
    grid.setRowCount(int(works.size()) + 1);
    for (int i = 0; i < int(works.size()); ++i) {
        const WorkStore::WorkListing& work = works[i];
        const int row = i + 1;
        // The save date shows as its first eight characters split 4, 2 and 2 with slashes between.
        // The open and delete cells stay empty because drawCell paints pictures there.
        grid.setRowTexts(row,
            { QString::number(row),
                work.saveDate.left(4) + QLatin1Char('/') + work.saveDate.mid(4, 2) + QLatin1Char('/')
                    + work.saveDate.mid(6, 2),
                work.method, work.lastStep, work.selectedCount, work.description, QString(), QString(), work.key });
        grid.setRowHeight(row, kRecordHeight);
    }
    // The header stays in view above the records.
    grid.setFixedRows(works.empty() ? 0 : 1);
    grid.setRowHeight(0, kTitleHeight);
}

void TForm52::drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState&)
{
    const QRect textRect = paintCellGround(painter, row, rect);
    if (row > 0 && (col == ColOpen || col == ColDelete)) {
        const QPixmap glyph = (col == ColOpen ? m_ui->ImageOpen : m_ui->ImageDel)->pixmap();
        // The picture is centred in the text area: in a 90-wide area, a 56-wide picture starts (90
        // - 56) / 2 = 17 pixels in.
        painter.drawPixmap(textRect.left() + (textRect.width() - glyph.width()) / 2,
            textRect.top() + (textRect.height() - glyph.height()) / 2, glyph);
        return;
    }
    const QString text = m_ui->StringGrid1->grid().cell(col, row);
    // A text wider than its column shows its beginning, from the top left; others are centred.
    const bool fits = row == 0 || painter.fontMetrics().horizontalAdvance(text) <= rect.width();
    painter.drawText(textRect, Qt::TextSingleLine | (fits ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop)), text);
}

void TForm52::StringGrid1MouseUp()
{
    StringGridView* view = m_ui->StringGrid1;
    const StringGridModel& grid = view->grid();
    const int row = view->row();
    // The release is ignored when there are no records or the current row is the header or out of
    // range.
    if (grid.rowCount() < 2 || row < 1 || row >= grid.rowCount())
        return;
    const QString key = grid.cell(ColKey, row);
    if (view->col() == ColOpen) {
        // Without a resume callback, the open cell does nothing.
        if (m_resume)
            m_resume(key);
    } else if (view->col() == ColDelete) {
        deleteRecord(key);
    }
}

void TForm52::deleteRecord(const QString& key)
{
    // Only a Yes answer goes on to the deletion.
    if (ShowMsgBox(kTitle, QStringLiteral("是否確定要刪除此筆紀錄?"), 36) != IdYes)
        return;
    try {
        WorkStore::DeleteWork(*connection(), key);
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
        return;
    }
    // The list is reloaded only after a successful delete; a failed delete returns before the
    // reload and the completion message.
    LoadRecords();
    ShowMsgBox(kTitle, QStringLiteral("刪除完畢"), 0);
}

void TForm52::showEvent(QShowEvent* event)
{
    // The records window hides the subject page itself before it takes its placement.
    if (!event->spontaneous() && subjectPage())
        subjectPage()->hide();
    ManagementListPage::showEvent(event);
}

void TForm52::pageResized()
{
    // The subject column takes what the window gives beyond its design width (window width - 670).
    m_ui->StringGrid1->grid().setColWidth(ColSubject, width() + 16 - 670);
}

void TForm52::Image3Click() { backToSubjectPage(); }

void TForm52::ImageHomeClick() { close(); }

void TForm52::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("命題操作紀錄.doc")); }
