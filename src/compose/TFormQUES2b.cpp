/*
 * Drives a dialog that spreads a total number of questions over three weighting grids, for
 * chapters, difficulties and question types, of which only the grid of the checked radio button is
 * visible. Each grid has header row 0 and data rows from 1 on, with content, available,
 * percentage, count and code columns. weightRows and writeWeightRows move the percentage and count
 * cells of the data rows to and from PercentageWeights, which does the arithmetic. Leaving a
 * weight cell converts that cell, leaving the total or choosing a grid rebalances the whole grid,
 * and OK accepts only when PercentageWeights gives no refusal message.
 */
#include "compose/TFormQUES2b.h"
#include "ui_TFormQUES2b.h"

#include "compose/PercentageWeights.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

const QColor kHeaderColor(128, 128, 255);
const QColor kReadOnlyColor(254, 255, 122);
const QColor kEditorColor(192, 255, 255);

// Index r - 1 of the list holds grid row r; header row 0 is skipped.
QList<WeightCells> weightRows(const StringGridModel& grid)
{
    QList<WeightCells> rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        rows.append({ grid.cell(TFormQUES2b::ColPercent, r), grid.cell(TFormQUES2b::ColCount, r) });
    return rows;
}

// rows must hold at least rowCount() - 1 entries, as weightRows gives for the same grid.
void writeWeightRows(StringGridModel& grid, const QList<WeightCells>& rows)
{
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.setCell(TFormQUES2b::ColPercent, r, rows[r - 1].percent);
        grid.setCell(TFormQUES2b::ColCount, r, rows[r - 1].count);
    }
}

} // namespace

TFormQUES2b::TFormQUES2b(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormQUES2b>())
{
    m_ui->setupUi(this);
    // The handlers are set before SetupGrids writes headers, so all three grids behave alike from
    // the start.
    for (StringGridView* grid : { chapterGrid(), difficultyGrid(), typeGrid() })
        prepareGrid(grid);
    SetupGrids();
    m_ui->EditRecCount->installEventFilter(this);
    // Leaving the total rebalances the visible grid against it.
    m_exits.add(m_ui->EditRecCount, [this] { EditRecCountExit(); });
    connect(m_ui->RadioButton1, &QRadioButton::clicked, this, [this] { chooseGrid(chapterGrid()); });
    connect(m_ui->RadioButton2, &QRadioButton::clicked, this, [this] { chooseGrid(difficultyGrid()); });
    connect(m_ui->RadioButton3, &QRadioButton::clicked, this, [this] { chooseGrid(typeGrid()); });
    connect(m_ui->Image2, &QToolButton::clicked, this, &TFormQUES2b::Image2Click);
    // The grids create their editors on demand, so the digit validator is attached when one takes
    // focus; the validator check keeps it from being added again. "\d*" allows an empty text.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Counts and percentages are digits, typed or pasted.
        for (StringGridView* grid : { chapterGrid(), difficultyGrid(), typeGrid() }) {
            QLineEdit* editor = grid->editor();
            if (editor && now == editor && !editor->validator())
                editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), editor));
        }
    });
    connect(m_ui->Image3, &QToolButton::clicked, this, &QDialog::reject);
}

TFormQUES2b::~TFormQUES2b()
{
    // Clears the focus connection, the select-cell handlers capturing this and the viewport
    // filters before the members and child widgets are destroyed, so late focus changes or grid
    // events no longer reach this dialog's code.
    disconnect(qApp, nullptr, this, nullptr);
    for (StringGridView* grid : { chapterGrid(), difficultyGrid(), typeGrid() }) {
        grid->setSelectCellHandler({});
        grid->viewport()->removeEventFilter(this);
    }
}

StringGridView* TFormQUES2b::chapterGrid() const
{
    return m_ui->StringGrid1;
}

StringGridView* TFormQUES2b::difficultyGrid() const
{
    return m_ui->StringGrid2;
}

StringGridView* TFormQUES2b::typeGrid() const
{
    return m_ui->StringGrid3;
}

StringGridView* TFormQUES2b::checkedGrid() const
{
    if (m_ui->RadioButton1->isChecked())
        return chapterGrid();
    // With neither of the first two buttons checked, the type grid is taken.
    return m_ui->RadioButton2->isChecked() ? difficultyGrid() : typeGrid();
}

Weighting TFormQUES2b::checkedWeighting() const
{
    if (m_ui->RadioButton1->isChecked())
        return Weighting::Chapter;
    return m_ui->RadioButton2->isChecked() ? Weighting::Difficulty : Weighting::Type;
}

void TFormQUES2b::checkWeighting(Weighting weighting)
{
    QRadioButton* const buttons[] = { m_ui->RadioButton1, m_ui->RadioButton2, m_ui->RadioButton3 };
    // The enum's integer value is the button index, so its order must match RadioButton1 to
    // RadioButton3.
    buttons[int(weighting)]->setChecked(true);
    for (StringGridView* grid : { chapterGrid(), difficultyGrid(), typeGrid() })
        grid->setVisible(grid == checkedGrid());
}

QString TFormQUES2b::totalText() const
{
    return m_ui->EditRecCount->text();
}

void TFormQUES2b::setTotalText(const QString& total)
{
    m_ui->EditRecCount->setText(total);
}

void TFormQUES2b::prepareGrid(StringGridView* grid)
{
    grid->grid().setColCount(5);
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    // StringGridSelectCell returns true only for the percentage and count columns.
    grid->setSelectCellHandler([this, grid](int col, int row) { return StringGridSelectCell(grid, col, row); });
    grid->setDrawCellHandler([this, grid](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        drawCell(*grid, painter, col, row, rect, state);
    });
    // The key is passed by reference; setting it to a null char swallows it. Escape (27) cancels,
    // Enter (13) converts the current cell and then acts as OK, and only Backspace (8) and digits
    // reach the cell.
    grid->setKeyPressHandler([this, grid](QChar& key) {
        if (key == QChar(27)) {
            key = QChar();
            reject();
        } else if (key == QChar(13)) {
            // Enter converts the value just typed, then means 確定 as in every dialog.
            StringGridSelectCell(grid, grid->col(), grid->row());
            key = QChar();
            Image2Click();
        } else if (key != QChar(8) && !key.isDigit()) {
            key = QChar();
        }
    });
    // The grid opens a new editor for every cell; each one is centred and coloured as a data row's editor.
    grid->viewport()->installEventFilter(this);
    // Only editors on data rows are recoloured; header row 0 keeps its default colour.
    grid->setEditTextHandler([grid](int, int row, const QString&) {
        if (row > 0 && grid->editor()) {
            QPalette palette = grid->editor()->palette();
            palette.setColor(QPalette::Base, kEditorColor);
            grid->editor()->setPalette(palette);
        }
    });
}

void TFormQUES2b::SetupGrids()
{
    m_ui->EditRecCount->setAlignment(Qt::AlignCenter);
    m_ui->EditRecCount->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")),
        m_ui->EditRecCount));
    // The three header rows differ only in the code column's title.
    const QStringList headers[] = {
        { QStringLiteral("內容"), QStringLiteral("可選題目數"), QStringLiteral("百分比"), QStringLiteral("題目數"),
            QStringLiteral("章節代號") },
        { QStringLiteral("內容"), QStringLiteral("可選題目數"), QStringLiteral("百分比"), QStringLiteral("題目數"),
            QStringLiteral("難易度代號") },
        { QStringLiteral("內容"), QStringLiteral("可選題目數"), QStringLiteral("百分比"), QStringLiteral("題目數"),
            QStringLiteral("題型代號") },
    };
    StringGridView* grids[] = { chapterGrid(), difficultyGrid(), typeGrid() };
    for (int g = 0; g < 3; ++g) {
        StringGridModel& grid = grids[g]->grid();
        const StringGridModel::UpdateBatch batch(grid);
        // A header row and one empty data row.
        grid.setRowCount(2);
        const int widths[] = { 255, 80, 50, 50, -1 };
        for (int col = 0; col < 5; ++col) {
            grid.setColWidth(col, widths[col]);
            grid.setCell(col, 0, headers[g][col]);
            grid.setCell(col, 1, QString());
        }
    }
}

void TFormQUES2b::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only an opening through show() resets focus and the current cell, not a restore by the
    // window system.
    if (event->spontaneous())
        return;
    m_ui->EditRecCount->setFocus();
    // The chapter grid starts on the first data row's percentage cell.
    chapterGrid()->setCurrentCell(ColPercent, 1);
}

bool TFormQUES2b::eventFilter(QObject* watched, QEvent* event)
{
    // Filters installed on the viewports in prepareGrid receive ChildPolished when a grid's new
    // editor is polished; that is when it gets its colour and centring.
    if (event->type() == QEvent::ChildPolished) {
        for (StringGridView* grid : { chapterGrid(), difficultyGrid(), typeGrid() }) {
            QLineEdit* editor = grid->editor();
            if (watched == grid->viewport() && editor && static_cast<QChildEvent*>(event)->child() == editor) {
                QPalette palette = editor->palette();
                palette.setColor(QPalette::Base, kEditorColor);
                editor->setPalette(palette);
                editor->setAlignment(Qt::AlignCenter);
            }
        }
    }
    if (watched == m_ui->EditRecCount && event->type() == QEvent::MouseButtonRelease)
        m_ui->EditRecCount->selectAll();
    return QDialog::eventFilter(watched, event);
}

void TFormQUES2b::keyPressEvent(QKeyEvent* event)
{
    // Enter means 確定 as in every dialog, on the total and the weightings alike; a total just typed is taken
    // first, as leaving it would. (Escape is the dialog's own 取消; the grids say their keys themselves.)
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With focus still in the total its exit has not run, so the total is taken and the grid
        // rebalanced before OK checks it.
        if (m_ui->EditRecCount->hasFocus())
            EditRecCountExit();
        Image2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormQUES2b::EditRecCountExit()
{
    // An empty total becomes "0" before rebalancing.
    if (m_ui->EditRecCount->text().isEmpty())
        m_ui->EditRecCount->setText(QStringLiteral("0"));
    chooseGrid(checkedGrid());
}

void TFormQUES2b::chooseGrid(StringGridView* chosen)
{
    for (StringGridView* grid : { chapterGrid(), difficultyGrid(), typeGrid() })
        grid->setVisible(grid == chosen);
    chosen->setFocus();
    chosen->setCurrentCell(ColPercent, 1);
    // Choosing a grid always recomputes it from its counts and the current total.
    Rebalance(chosen);
}

void TFormQUES2b::Rebalance(StringGridView* view)
{
    QList<WeightCells> rows = weightRows(view->grid());
    // The rows are written back in every case; the percentage sum label changes only when
    // rebalance returns a sum.
    const std::optional<int> sum = PercentageWeights::rebalance(rows, m_ui->EditRecCount->text());
    writeWeightRows(view->grid(), rows);
    if (sum)
        m_ui->LabelPercent->setText(QString::number(*sum));
}

void TFormQUES2b::ShowPercentSum(StringGridView* view)
{
    m_ui->LabelPercent->setText(QString::number(PercentageWeights::percentSum(weightRows(view->grid()))));
}

bool TFormQUES2b::StringGridSelectCell(StringGridView* view, int col, int)
{
    if (col != ColPercent && col != ColCount)
        return false;
    // The grid's current cell is taken as the cell being left; only a data row's percentage or
    // count cell is converted.
    const int leftCol = view->col();
    const int leftRow = view->row();
    if ((leftCol == ColPercent || leftCol == ColCount) && leftRow >= 1) {
        QList<WeightCells> rows = weightRows(view->grid());
        // leftRow - 1 maps the grid row to its list index; the flag says whether the count or the
        // percentage was the cell edited.
        PercentageWeights::leaveCell(rows, leftRow - 1, leftCol == ColCount, m_ui->EditRecCount->text());
        writeWeightRows(view->grid(), rows);
    }
    // The sum is refreshed even when nothing was converted.
    ShowPercentSum(view);
    return true;
}

void TFormQUES2b::Image2Click()
{
    // An empty refusal means the checked grid and the total are acceptable; the hidden grids are
    // not checked.
    const QString refusal = PercentageWeights::okRefusal(weightRows(checkedGrid()->grid()), m_ui->EditRecCount->text());
    if (!refusal.isEmpty()) {
        ShowMsgBox(QStringLiteral("Quellon命題系統"), refusal, 64);
        // With a zero total the total box gets focus, as that is the value to fill in first.
        if (PercentageWeights::totalValue(m_ui->EditRecCount->text()) == 0)
            m_ui->EditRecCount->setFocus();
        return;
    }
    accept();
}

void TFormQUES2b::drawCell(const StringGridView& view, QPainter& painter, int col, int row, const QRect& rect,
    const GridDrawState& state)
{
    QColor brush = Qt::white;
    // Header cells take the header colour; content and available cells stay yellow even when
    // selected; selected percentage, count and code cells use the highlight colour.
    if (state.fixed)
        brush = kHeaderColor;
    else if (col == ColContent || col == ColAvailable)
        brush = kReadOnlyColor;
    else if (state.selected)
        brush = palette().color(QPalette::Highlight);
    painter.fillRect(rect, brush);
    QRect text = rect;
    if (!state.fixed)
        text.setTop(text.top() + 3);
    Qt::Alignment align = Qt::AlignVCenter;
    // Centred: every header cell except the content column's, and the available column; all others
    // are left-aligned with a 5-pixel inset.
    if (col != ColContent && (state.fixed || col == ColAvailable)) {
        align |= Qt::AlignHCenter;
    } else {
        text.setLeft(text.left() + 5);
        align |= Qt::AlignLeft;
    }
    // Highlighted text is used only on selected editable columns, matching the highlight fill
    // chosen above.
    const bool highlighted = state.selected && !state.fixed && col > ColAvailable;
    painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(text, int(align) | Qt::TextSingleLine, view.grid().cell(col, row));
}
