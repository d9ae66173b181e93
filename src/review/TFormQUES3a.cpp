/*
 * Runs the review page's keyword search dialog. SearchKeyword queries the questions of the paper's
 * types that match the keyword and lists them in a grid, with their codes and paths kept in extra
 * columns. Each row carries two marks: ColFound records whether the question was on the paper at
 * search time, and ColTick holds the teacher's current choice. A click on the tick column flips
 * ColTick; a click elsewhere previews the question's document. changes() reports only the rows
 * whose two marks differ, and setOwner must come before any search.
 */
#include "review/TFormQUES3a.h"
#include "ui_TFormQUES3a.h"

#include "common/SiblingPrograms.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "platform/preview/DocumentPreview.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/PageWindow.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/GridClick.h"
#include "review/QuestionPreview.h"
#include "review/ReviewArt.h"
#include "review/ReviewQueries.h"
#include "review/TFormQUES3.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

TFormQUES3a::TFormQUES3a(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormQUES3a>())
{
    m_ui->setupUi(this);
    setMinimumSize(810, 630);
    StringGridView* grid = m_ui->StringGrid1;
    StringGridModel& model = grid->grid();
    // The titles are in column order, matching the Col constants used below; a width of -1 is
    // passed for the data-only columns.
    static const char* const titles[ColumnCount] = { "狀態", "題型", "難度", "題目內容", "狀態V", "檔名", "題號", "答數",
        "難度Code", "題型Code", "path" };
    static const int widths[ColumnCount] = { 70, 90, 70, 570, -1, -1, -1, -1, -1, -1, -1 };
    {
        const StringGridModel::UpdateBatch batch(model);
        model.setColCount(ColumnCount);
        // Two rows: the title row and one blank row, which gridMouseUp ignores because its number
        // cell is empty.
        model.setRowCount(2);
        model.setDefaultRowHeight(43);
        for (int col = 0; col < ColumnCount; ++col) {
            model.setCell(col, 0, QString::fromUtf8(titles[col]));
            model.setColWidth(col, widths[col]);
        }
        model.setRowHeight(0, 25);
    }
    grid->setRowSelect(true);
    grid->setColSizing(true);
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(16);
    grid->setFont(font);
    grid->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        drawCell(painter, col, row, rect, state);
    });
    // The click action is empty; all row handling happens on mouse release in gridMouseUp.
    auto* click = new GridClick(grid, [] {});
    click->mouseUp = [this](const QPoint&) { gridMouseUp(); };

    SetEditCentered(m_ui->EditSearch);
    m_ui->EditSearch->installEventFilter(this);
    m_ui->LabelSearch->setPixmap(ReviewArt::magnifier());
    m_ui->LabelSearch->installEventFilter(this);
    m_ui->LabelHelp->installEventFilter(this);
    m_ui->ScrollBox1->setWheelStep(5);
    connect(m_ui->Image22, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_ui->Image23, &QToolButton::clicked, this, &QDialog::reject);
}

TFormQUES3a::~TFormQUES3a()
{
    // Removes the filters the constructor installed, so no event reaches eventFilter while the
    // dialog is destroyed.
    for (QObject* watched : std::initializer_list<QObject*> { m_ui->EditSearch, m_ui->LabelSearch, m_ui->LabelHelp })
        watched->removeEventFilter(this);
}

void TFormQUES3a::setOwner(TFormQUES3* owner, db::Connection* connection)
{
    m_owner = owner;
    m_connection = connection;
}

void TFormQUES3a::setKeyword(const QString& keyword)
{
    m_ui->EditSearch->setText(keyword);
}

StringGridView* TFormQUES3a::grid() const
{
    return m_ui->StringGrid1;
}

bool TFormQUES3a::SearchKeyword(const QString& keyword)
{
    // The edit's text is tested, not the argument. An empty edit runs no search and shows no
    // message.
    if (m_ui->EditSearch->text().isEmpty())
        return false;
    if (keyword.size() > ReviewQueries::kMaxKeywordLength) {
        ShowMsgBox(QStringLiteral("檢查"),
            QStringLiteral("關鍵字不可超過 %1 個字, 請重新輸入!").arg(ReviewQueries::kMaxKeywordLength), 64);
        return false;
    }
    Q_ASSERT(m_owner && m_connection);
    QStringList types;
    const StringGridModel& table = m_owner->paperTypeTable();
    // Row 0 of the type table is its title row, and rows with an empty code are skipped.
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString code = table.cell(PaperTypeTable::ColTypeCode, row);
        if (!code.isEmpty())
            types << code;
    }
    QStringList quoted;
    for (const QString& code : types)
        quoted << QLatin1Char('\'') + code + QLatin1Char('\'');
    // Stored as a quoted, comma-joined list: codes A and B give 'A','B'.
    m_searchTypeList = quoted.join(QLatin1Char(','));

    StringGridModel& grid = m_ui->StringGrid1->grid();
    // The old results are cleared before the query, so a search that finds nothing leaves the grid
    // empty.
    ClearGrid(grid);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto found = ReviewQueries::keywordSearch(*m_connection, m_range, types, keyword);
    QApplication::restoreOverrideCursor();
    // A failed query (no result) and an empty result show the same message.
    if (!found || found->isEmpty()) {
        ShowMsgBox(QStringLiteral("檢查"), QStringLiteral("找不到資料, 請重新輸入!"), 64);
        return false;
    }
    const QStringList selection = m_owner->selectionLines();
    const StringGridModel::UpdateBatch batch(grid);
    grid.setRowCount(int(found->size()) + 1);
    int row = 1;
    for (const QuestionRecord& record : *found) {
        grid.setCell(ColType, row, record.typeDesc);
        grid.setCell(ColDifficulty, row, DifficultyName(record.difficulty));
        grid.setCell(ColText, row, record.detail);
        // The trailing comma keeps number 12 from matching a line for 123: the key A,12, matches
        // A,12,... but not A,123,...
        const QString key = record.quesType + QLatin1Char(',') + record.quesNo + QLatin1Char(',');
        const bool onPaper = std::any_of(selection.begin(), selection.end(),
            [&](const QString& line) { return line.startsWith(key, Qt::CaseInsensitive); });
        grid.setCell(ColTick, row, onPaper ? QStringLiteral("V") : QString());
        // ColFound keeps the state at search time, so changes() can tell what the teacher altered.
        grid.setCell(ColFound, row, onPaper ? QStringLiteral("V") : QString());
        grid.setCell(ColDoc, row, record.documentPath(m_range.QuesDocPath));
        grid.setCell(ColQuesNo, row, record.quesNo);
        grid.setCell(ColAnsNum, row, record.ansNum);
        grid.setCell(ColDifficultyCode, row, record.difficulty);
        grid.setCell(ColTypeCode, row, record.quesType);
        grid.setCell(ColLessonKey, row, record.lessonKey());
        ++row;
    }
    grid.setRowHeight(0, 25);
    return true;
}

std::vector<SearchChange> TFormQUES3a::changes() const
{
    std::vector<SearchChange> changed;
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    for (int row = 1; row < grid.rowCount(); ++row) {
        // A row counts only when its tick differs from its found mark. Found V with an empty tick
        // reports a removal (added false); an empty found mark with tick V reports an addition.
        if (grid.cell(ColTick, row) == grid.cell(ColFound, row))
            continue;
        changed.push_back({ grid.cell(ColTypeCode, row), grid.cell(ColQuesNo, row), grid.cell(ColDifficultyCode, row),
            grid.cell(ColAnsNum, row), !grid.cell(ColTick, row).isEmpty(), grid.cell(ColLessonKey, row) });
    }
    return changed;
}

void TFormQUES3a::gridMouseUp()
{
    StringGridView* view = m_ui->StringGrid1;
    StringGridModel& grid = view->grid();
    const int row = view->row();
    // Ignores the title row, clicks past the last row, and the blank row left by the constructor
    // or by ClearGrid.
    if (row < 1 || row >= grid.rowCount() || grid.cell(ColQuesNo, row).isEmpty())
        return;
    // A click on the tick column only toggles the mark and shows no preview.
    if (view->col() == ColTick) {
        grid.setCell(ColTick, row, grid.cell(ColTick, row).isEmpty() ? QStringLiteral("V") : QString());
        return;
    }
    // A question the outputs would leave out says why in its place.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers loading the document into the preview box.
    m_ui->ScrollBox1->showLayout(
        QuestionPreview::shown(m_range.QuesDocPath, grid.cell(ColLessonKey, row), grid.cell(ColQuesNo, row), m_notes));
    QApplication::restoreOverrideCursor();
}

void TFormQUES3a::LabelSearchClick()
{
    // After a failed search, focus returns to the edit so the teacher can retype.
    if (!SearchKeyword(m_ui->EditSearch->text()))
        m_ui->EditSearch->setFocus();
}

void TFormQUES3a::LabelHelpClick()
{
    SiblingPrograms::ShowHelpDoc(QStringLiteral("關鍵字搜尋.doc"));
}

void TFormQUES3a::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by the program place the dialog over the owner's window.
    if (!event->spontaneous() && m_owner)
        CopyFormPlacement(*m_owner, *this);
}

void TFormQUES3a::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->LabelHelp->move(w - m_ui->LabelHelp->width() - 8, m_ui->LabelHelp->y());
    m_ui->Panel2->setGeometry(8, 60, w - 16, 57);
    m_ui->PanelB2->setGeometry(0, h - 63, w, 63);
    m_ui->Image23->move(w - m_ui->Image23->width() - 12, m_ui->Image23->y());
    m_ui->Image22->move(m_ui->Image23->x() - m_ui->Image22->width() - 8, m_ui->Image22->y());
    // The preview box is a fixed 145 px high, just above the 63 px bottom panel. The grid takes
    // the rest from y 117 down, leaving a 16 px gap.
    m_ui->ScrollBox1->setGeometry(8, h - 63 - 145, w - 16, 145);
    m_ui->StringGrid1->setGeometry(8, 117, w - 16, h - 63 - 145 - 16 - 117);
    // The text column absorbs width changes but never goes below 120 px; at the minimum width of
    // 810 it is 470.
    m_ui->StringGrid1->grid().setColWidth(ColText, std::max(120, w - 340));
}

void TFormQUES3a::drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state)
{
    // Fixed (title) cells get the blue background and body cells white; body text is lowered 3 px.
    painter.fillRect(rect, state.fixed ? QColor(128, 128, 255) : QColor(Qt::white));
    painter.setPen(Qt::black);
    QRect area = rect;
    if (!state.fixed)
        area.setTop(area.top() + 3);
    const QString text = m_ui->StringGrid1->grid().cell(col, row);
    // In body rows the tick column shows a centred checkbox picture in place of its V or empty
    // text.
    if (!state.fixed && col == ColTick) {
        const QPixmap box = ReviewArt::checkBox(!text.isEmpty());
        painter.drawPixmap((area.left() + area.right() - box.width()) / 2, (area.top() + area.bottom() - box.height()) / 2,
            box);
        return;
    }
    // Question text is left-aligned with a 5 px indent and every other column is centred. All
    // cells are drawn single-line, so long text is clipped.
    if (col == ColText)
        painter.drawText(area.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

bool TFormQUES3a::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->EditSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter start the search and are consumed, so the edit does not also receive
        // them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LabelSearchClick();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Presses on the two labels still reach them after the action runs.
        if (watched == m_ui->LabelSearch)
            LabelSearchClick();
        else if (watched == m_ui->LabelHelp)
            LabelHelpClick();
    }
    return QDialog::eventFilter(watched, event);
}
