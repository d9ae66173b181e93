/*
 * The paper list. LoadPapers runs the papers query for a filter and asks PaperFiles for each
 * paper's files in the 試卷管理 folder. It adds one grid row per file and deletes the record of any
 * paper that has no files left. Ticking is split across two handlers: the event filter remembers
 * the row when a press lands on the tick column, and StringGrid1MouseUp toggles a "v" in that row.
 * tickedRows then feeds both the open and the delete buttons. Deleting removes the ticked files
 * and reloads with the saved Filter, and that reload drops the records of papers whose last file
 * was removed.
 */
#include "records/TForm53.h"
#include "ui_TForm53.h"

#include "common/Database.h"
#include "common/SiblingPrograms.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "records/PaperFiles.h"
#include "records/CaptionPicture.h"
#include "records/RecordStatements.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

/// The widths of every column but the paper name, which takes the rest of the grid.
constexpr int kFixedWidths = 555;

// The path and paper number columns carry the data that drawCell and the button handlers read
// back; the last two columns have no titles.
const ManagementListPage::Column kColumns[9] = { { "選取", 70 }, { "類別", 170 }, { "試卷名稱", 95 }, { "冊別", 175 },
    { "建立日期", 140 }, { "檔名", -1 }, { "PPER_NO", -1 }, { "", -1 }, { "", -1 } };

// The folder is resolved through the application context each time it is needed.
QString paperFolder() { return AppContext::current().appPath(QStringLiteral("試卷管理")); }

} // namespace

TForm53::TForm53(QWidget* parent)
    : ManagementListPage(parent)
    , m_ui(std::make_unique<Ui::TForm53>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form53"));
    DrawCaptionButtons(*this);
    StringGridView* grid = m_ui->StringGrid1;
    setUpGrid(grid, kColumns);
    // No cell ever becomes current: a press on a tick cell is remembered (see eventFilter) and the release
    // toggles it.
    grid->setSelectCellHandler([](int, int) { return false; });
    grid->viewport()->installEventFilter(this);
    connect(m_ui->ImageOpen, &QToolButton::clicked, this, &TForm53::ImageOpenClick);
    connect(m_ui->ImageDel, &QToolButton::clicked, this, &TForm53::ImageDelClick);
    connect(m_ui->Image2, &QToolButton::clicked, this, &TForm53::Image2Click);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TForm53::ImageHomeClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TForm53::LabelHelpClick);

    // The columns exist before the frame lays the page out: its resize sizes them.
    SetupGrid();
    setUpFrame({
        { "ImageOpen", 580, 452 },
        { "ImageDel", 678, 452 },
        { "Image2", 673, 485 },
        { "ImageHome", kFree, 485 },
        { "LabelHelp", 720 },
        { "StringGrid1", kFree, kFree, 751, 377 },
    }, kRestoredPageSize);
}

TForm53::~TForm53() = default;

void TForm53::SetupGrid()
{
    writeTitleRow();
    // ClickedRow is reset so a press remembered against the old rows cannot toggle a row of the
    // new list.
    ClickedRow = -1;
}

bool TForm53::LoadPapers(const PaperFilter& filter)
{
    // The filter is stored before anything can fail, so ImageDelClick reloads with it even when
    // this load stops early.
    Filter = filter;
    SetupGrid();
    const QString folder = paperFolder();
    // Nothing is listed, and no record deleted, from a folder that cannot be looked at.
    if (!PaperFiles::readableFolder(folder)) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("儲存試卷路徑不存在!"), 64);
        return false;
    }
    if (!connection())
        return true;
    db::Query papers(*connection(), RecordSql::papers());
    papers.bind(QStringLiteral(":grd"), filter.schoGrd);
    papers.bind(QStringLiteral(":subj"), filter.subjCode);
    papers.bind(QStringLiteral(":terms"), filter.volumes);
    if (!OpenQuery(papers))
        return true;

    StringGridModel& grid = m_ui->StringGrid1->grid();
    const StringGridModel::UpdateBatch batch(grid);
    for (; !papers.eof(); papers.next()) {
        const QString paperNo = papers.fieldString(QStringLiteral("pper_no"));
        // No value means the folder could not be read partway through; the rows already added
        // stay, and the header is not fixed on this return.
        const std::optional<QStringList> files = PaperFiles::filesOf(folder, paperNo);
        if (!files) {
            ShowMsgBox(QStringLiteral("注意"), QStringLiteral("儲存試卷路徑不存在!"), 64);
            return true;
        }
        if (files->isEmpty()) {
            // Every file of the paper is gone: so is its record.
            try {
                // A delete that fails stops the listing and leaves the rows added so far.
                db::Query remove(*connection(), RecordSql::deletePaper());
                remove.bind(QStringLiteral(":pper_no"), paperNo);
                remove.execSql();
            } catch (const db::DbError& failure) {
                ShowQueryFailure(failure);
                return true;
            }
            continue;
        }
        const QString date = PaperFiles::dateText(
            papers.fieldString(QStringLiteral("ENTRY_DATE")), papers.fieldString(QStringLiteral("ENTRY_TIME")));
        // Files are added from last to first, so the rows run in the reverse of the order filesOf
        // returns. Each row repeats the paper's name, volumes and date.
        for (qsizetype i = files->size() - 1; i >= 0; --i) {
            const QString& name = files->at(i);
            const int row = grid.rowCount();
            grid.setRowCount(row + 1);
            grid.setRowTexts(row,
                { QString(), PaperFiles::kindOf(name, paperNo), papers.fieldString(QStringLiteral("pper_name")),
                    papers.fieldString(QStringLiteral("CLASS_TERM_END")), date, QDir(folder).filePath(name), paperNo });
        }
    }
    // The header row is fixed only when at least one file row was added.
    grid.setFixedRows(grid.rowCount() > 1 ? 1 : 0);
    grid.setRowHeight(0, kTitleHeight);
    return true;
}

void TForm53::drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState&)
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    const QRect textRect = paintCellGround(painter, row, rect);
    const QString text = grid.cell(col, row);
    // Only data rows can count as wide; header titles are always centred.
    const bool wide = row > 0 && painter.fontMetrics().horizontalAdvance(text) > rect.width();
    if (row > 0 && (col == ColName || wide))
        painter.drawText(textRect.adjusted(5, 0, 0, 0), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter, text);
    else
        painter.drawText(textRect, Qt::TextSingleLine | Qt::AlignCenter, text);
    // The kind cell also gets the file's 16 by 16 system icon at its left edge, centred vertically
    // and then lowered 5 pixels. This is drawn only when the file still exists.
    if (row > 0 && col == ColKind) {
        const QFileInfo file(grid.cell(ColPath, row));
        if (file.exists()) {
            const QPixmap icon = QFileIconProvider().icon(file).pixmap(16, 16);
            painter.drawPixmap(rect.left(), rect.top() + (rect.height() - icon.height()) / 2 + 5, icon);
        }
    }
}

bool TForm53::eventFilter(QObject* watched, QEvent* event)
{
    StringGridView* view = m_ui->StringGrid1;
    if (watched == view->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Every press, also on the cell that is current already, as the grid reports no cell selection here.
        const QPoint pos = view->viewport()->mapTo(view, static_cast<QMouseEvent*>(event)->position().toPoint());
        const GridCoord cell = view->cellAt(pos);
        // A press on the header's tick cell is remembered too, but StringGrid1MouseUp ignores rows
        // below 1.
        if (cell.col == ColTick && cell.row >= 0)
            ClickedRow = cell.row;
    }
    // The press is still passed on, so the grid handles it as usual.
    return ManagementListPage::eventFilter(watched, event);
}

void TForm53::StringGrid1MouseUp()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    if (ClickedRow >= 1 && ClickedRow < grid.rowCount()) {
        // Any text in the tick cell is cleared, and an empty cell gets "v".
        grid.setCell(ColTick, ClickedRow, grid.cell(ColTick, ClickedRow).isEmpty() ? QStringLiteral("v") : QString());
        // Clearing ClickedRow stops a later release from toggling the same row a second time.
        ClickedRow = -1;
    }
}

QList<int> TForm53::tickedRows() const
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    QList<int> rows;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(ColTick, row).compare(QLatin1String("v"), Qt::CaseInsensitive) == 0)
            rows << row;
    }
    return rows;
}

void TForm53::ImageOpenClick()
{
    const QList<int> rows = tickedRows();
    if (rows.isEmpty()) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請先選擇試卷!"), 0);
        return;
    }
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    // Each ticked file is opened with its own launch, in grid order.
    for (int row : rows)
        AppContext::current().launcher().openDocument(grid.cell(ColPath, row));
}

void TForm53::ImageDelClick()
{
    // The confirmation comes before the check for ticked rows, and only a No answer cancels.
    if (ShowMsgBox(QStringLiteral("刪除試卷"), QStringLiteral("是否要刪除所選取的試卷?"), 68) == IdNo)
        return;
    const QList<int> rows = tickedRows();
    if (rows.isEmpty()) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請先選擇試卷!"), 0);
        return;
    }
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    QStringList kept;
    for (int row : rows) {
        const QString path = grid.cell(ColPath, row);
        // A file that is already gone counts as deleted. Only files that exist but cannot be
        // removed are reported, by their file names.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            kept << QFileInfo(path).fileName();
    }
    // If the reload finds the folder unreadable, it has already shown its message, so no further
    // box appears here.
    if (!LoadPapers(Filter))
        return;
    if (!kept.isEmpty()) {
        ShowMsgBox(QStringLiteral("刪除試卷"), QStringLiteral("下列檔案無法刪除:\n") + kept.join(QLatin1Char('\n')), 16);
        return;
    }
    ShowMsgBox(QStringLiteral("訊息"), QStringLiteral("刪除完成!"), 64);
}

void TForm53::pageResized()
{
    // The name column takes what the other columns and their grid lines leave of the grid's inside.
    // (The grid's inside is computed from its own width: a hidden grid's viewport follows only when shown.)
    const StringGridView* grid = m_ui->StringGrid1;
    const int inside
        = grid->width() - 2 * grid->frameWidth() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 5;
    m_ui->StringGrid1->grid().setColWidth(ColName, std::max(95, inside - kFixedWidths));
}

void TForm53::Image2Click() { backToSubjectPage(); }

void TForm53::ImageHomeClick()
{
    // The page hides itself even when no main menu is set.
    hide();
    if (mainMenu())
        mainMenu()->show();
}

void TForm53::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("試卷管理2.doc")); }
