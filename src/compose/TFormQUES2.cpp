/*
 * Drives the type-and-score page of a composition. Its grid holds one row per question type in 33
 * columns, most of them hidden, where the user enters question or answer counts and scores. A
 * plain-text memo holds the selection list of drawn questions. In computer composition, committing
 * a count draws that many questions through TypeDraw and replaces the type's lines in the memo.
 * Every commit then runs RecalcTotals over a copy of the grid and writes it back. With main
 * question types, a group's rows share merged cells, and a floating line edit writes one score to
 * the whole group.
 */
#include "compose/TFormQUES2.h"
#include "ui_TFormQUES2.h"

#include "common/CompositionSaving.h"
#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/SelectionList.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "common/TypeGridColumns.h"
#include "compose/EntryValidation.h"
#include "compose/MainTypeGroups.h"
#include "compose/PercentageDraw.h"
#include "compose/TFormQUES2a.h"
#include "compose/TFormQUES2b.h"
#include "compose/TypeDraw.h"
#include "compose/TypeFill.h"
#include "platform/os/AppContext.h"
#include "platform/ui/HotSpot.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/LayoutTarget.h"
#include "review/PaperHandOver.h"
#include "review/TFormQUES3.h"

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QScopeGuard>
#include <QCloseEvent>
#include <QShowEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

using namespace TypeGrid;

namespace {

const QColor kHeaderColor(128, 128, 255);
const QColor kEntryColor(192, 255, 255);
constexpr int kRowHeight = 40;
/// The page's width in its design; the controls at the right keep their distance from the right edge.
constexpr int kDesignWidth = 1128;

// A width of -1 hides the column, since InitTypeGrid passes it straight to setColWidth.
struct ColumnSetup
{
    const char* header;
    int width;
};

// Headers and start widths of the 33 columns; -1 hides a column.
const ColumnSetup kColumns[ColumnCount] = {
    { "主 題 型", -1 }, { "題    型", 180 }, { "題數", 40 }, { "答數", 40 }, { "題數", 40 }, { "答數", 40 },
    { "每題分數", 80 }, { "每格分數", 80 }, { "小計", 50 }, { "難度", 60 }, { "題型代碼", -1 },
    { "A總題數", -1 }, { "B總題數", -1 }, { "C總題數", -1 }, { "A總答數", -1 }, { "B總答數", -1 },
    { "C總答數", -1 }, { "選擇難度A題數", -1 }, { "選擇難度B題數", -1 }, { "選擇難度C題數", -1 },
    { "輸入題數", -1 }, { "輸入答數", -1 }, { "輸入每題分數", -1 }, { "輸入每格分數", -1 },
    { "選擇難度A答數", -1 }, { "選擇難度B答數", -1 }, { "選擇難度C答數", -1 }, { "主題型代碼", -1 },
    { "小計記錄", -1 }, { "D總題數", -1 }, { "D總答數", -1 }, { "選D題數", -1 }, { "選D答數", -1 },
};

/// The picture drawn in the difficulty cells.
QPixmap difficultyPicture()
{
    // A transparent 20 by 20 square with a framed plus sign; drawCell centres it in every
    // non-header difficulty cell instead of text.
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 160), 2));
    painter.setBrush(QColor(255, 220, 120));
    painter.drawRoundedRect(QRectF(2, 2, 16, 16), 3, 3);
    painter.drawLine(QPointF(6, 10), QPointF(14, 10));
    painter.drawLine(QPointF(10, 6), QPointF(10, 14));
    return picture;
}

} // namespace

// Each dialog is the one passed in, or else one the page creates and owns through the m_own
// pointers. m_difficultyDialog and m_weights always point at whichever one is in use, and m_run
// runs its statements over m_connection.
TFormQUES2::TFormQUES2(TFormQUES2a* difficultyDialog, TFormQUES2b* weights, QWidget* parent)
    : PageWindow(parent)
    , m_ui(std::make_unique<Ui::TFormQUES2>())
    , m_ownDifficultyDialog(difficultyDialog ? nullptr : std::make_unique<TFormQUES2a>())
    , m_ownWeights(weights ? nullptr : std::make_unique<TFormQUES2b>())
    , m_difficultyDialog(difficultyDialog ? difficultyDialog : m_ownDifficultyDialog.get())
    , m_weights(weights ? weights : m_ownWeights.get())
    , m_connection(DatabasePath())
    , m_run(QueryRunner(m_connection))
{
    m_ui->setupUi(this);
    setMinimumSize(810, 630);
    m_ui->ImageModify->setPixmap(difficultyPicture());

    // The score box of a main-type group lies over the group's merged score cell.
    m_entry = new QLineEdit(m_ui->StringGrid1);
    m_entry->setObjectName(QStringLiteral("EditEntry"));
    m_entry->setFont(QFont(QStringLiteral("新細明體"), 12));
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255);"));
    // The validator accepts digits with at most one point, including a lone point or an empty
    // text. Input methods are switched off, so no composed text gets past it.
    m_entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), m_entry));
    m_entry->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_entry->hide();
    m_entry->installEventFilter(this);
    // m_entryChanged lets EditEntryExit skip writing when the box's text has not changed since it
    // was last committed.
    connect(m_entry, &QLineEdit::textChanged, this, [this] { m_entryChanged = true; });

    StringGridView* grid = m_ui->StringGrid1;
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    grid->setColSizing(true);
    // The select handler's return value decides whether the grid may move to the cell. It is also
    // where the cell being left is validated and committed.
    grid->setSelectCellHandler([this](int col, int row) { return StringGrid1SelectCell(col, row); });
    grid->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        drawCell(painter, col, row, rect, state);
    });
    grid->setKeyPressHandler([this](QChar& key) { gridKeyPress(key); });
    grid->setKeyDownHandler([this](int& key, Qt::KeyboardModifiers) { gridKeyDown(key); });
    grid->setEditTextHandler([this](int, int row, const QString&) { StringGrid1SetEditText(row); });
    // Scrolling moves the cells under the floating score box, so the box is hidden rather than
    // left over the wrong rows.
    connect(grid, &StringGridView::topLeftChanged, this, [this] {
        m_ui->StringGrid1->viewport()->update();
        hideEntry();
    });
    connect(grid, &StringGridView::gridMouseUp, this, [this] {
        if (m_entry->isVisible())
            m_entry->setFocus();
    });
    // The pointing hand marks the difficulty cells of type rows, which open the difficulty dialog
    // when selected.
    connect(grid, &StringGridView::gridMouseMove, this, [this](Qt::KeyboardModifiers, const QPoint& pos) {
        const GridCoord at = m_ui->StringGrid1->cellAt(pos);
        m_ui->StringGrid1->viewport()->setCursor(at.col == ColDifficulty && at.row > 0 ? Qt::PointingHandCursor
                                                                                         : Qt::ArrowCursor);
    });
    // Leaving the grid commits the current cell just as selecting it again would.
    connect(grid, &StringGridView::exited, this, &TFormQUES2::commitCurrentCell);
    m_exits.add(m_entry, [this] { EditEntryExit(); });
    // The grid's own editor gets the same number validator the first time it takes focus; an
    // editor that already has one keeps it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Pasted text that is no number never reaches the commit.
        QLineEdit* editor = m_ui->StringGrid1->editor();
        if (editor && now == editor && !editor->validator())
            editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), editor));
    });

    // The grid opens a new editor for every cell it edits; each one takes the colour and alignment last set.
    grid->viewport()->installEventFilter(this);

    connect(m_ui->ImageUp, &QToolButton::clicked, this, &TFormQUES2::ImageUpClick);
    connect(m_ui->ImageDown, &QToolButton::clicked, this, &TFormQUES2::ImageDownClick);
    connect(m_ui->ImageReflash, &QToolButton::clicked, this, &TFormQUES2::ImageReflashClick);
    connect(m_ui->ImageUpS, &QToolButton::clicked, this, &TFormQUES2::ImageUpSClick);
    connect(m_ui->ImageNextS, &QToolButton::clicked, this, &TFormQUES2::ImageNextSClick);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TFormQUES2::ImageHomeClick);
    connect(m_ui->Image20, &QToolButton::clicked, this, &TFormQUES2::Image20Click);
    connect(m_ui->Image25, &QToolButton::clicked, this, &TFormQUES2::Image25Click);
    connect(m_ui->Image24, &QToolButton::clicked, this, &TFormQUES2::Image24Click);
    connect(m_ui->ButtonTest, &QPushButton::clicked, this, &TFormQUES2::ButtonTestClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TFormQUES2::LabelHelpClick);
    m_ui->Image1->installEventFilter(this);

    // The grid is built only after the connection is opened: a header row and one empty type row.
    ConnectDatabase(m_connection);
    InitTypeGrid();
    move(0, 0);
}

TFormQUES2::~TFormQUES2()
{
    // Hiding the widgets while they are destroyed moves the focus; nothing of this page may answer then.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(m_ui->StringGrid1, nullptr, this, nullptr);
    disconnect(m_entry, nullptr, this, nullptr);
    // The event filters are removed as well, so eventFilter never runs against a box or viewport
    // being torn down.
    m_entry->removeEventFilter(this);
    m_ui->StringGrid1->viewport()->removeEventFilter(this);
}

void TFormQUES2::setNeighbourPages(QWidget* rangePage, QWidget* handPickPage, QWidget* mainMenu)
{
    m_rangePage = rangePage;
    m_handPickPage = handPickPage;
    m_mainMenu = mainMenu;
}

void TFormQUES2::setNextPages(TFormQUES3* reviewPage, LayoutTarget* layoutPage)
{
    m_reviewPage = reviewPage;
    m_layoutPage = layoutPage;
}

StringGridView* TFormQUES2::typeGrid() const
{
    return m_ui->StringGrid1;
}

QString TFormQUES2::cell(int col, int row) const
{
    return m_ui->StringGrid1->grid().cell(col, row);
}

void TFormQUES2::setCell(int col, int row, const QString& text)
{
    m_ui->StringGrid1->grid().setCell(col, row, text);
}

// Row 0, the header, is copied too, so list indices match grid rows. writeTypeRows writes back
// from row 1 only, and stops at the shorter of the grid and the list.
TypeRows TFormQUES2::typeRows() const
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    TypeRows rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.append(grid.rowTexts(r));
    return rows;
}

void TFormQUES2::writeTypeRows(const TypeRows& rows)
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    const StringGridModel::UpdateBatch batch(grid);
    for (int r = 1; r < grid.rowCount() && r < rows.size(); ++r)
        grid.setRowTexts(r, rows[r]);
}

bool TFormQUES2::isComputerComposition() const
{
    // Topic composition draws on commit too; its statements have a topic form.
    const QString& mode = m_range.ComposeMode;
    return mode == QLatin1String("2") || mode == QLatin1String("4") || mode == QLatin1String("8");
}

bool TFormQUES2::isManual() const
{
    return m_range.ComposeMode == QLatin1String("3");
}

// An empty memo gives no lines rather than one empty line. setSelectionLines joins with the same
// separator, so the two round-trip.
QStringList TFormQUES2::selectionLines() const
{
    const QString text = m_ui->MemoQuestion->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TFormQUES2::setSelectionLines(const QStringList& lines)
{
    m_ui->MemoQuestion->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFormQUES2::InitTypeGrid()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    {
        const StringGridModel::UpdateBatch batch(grid);
        grid.setColCount(ColumnCount);
        grid.setDefaultRowHeight(kRowHeight);
        // Two rows: the header and one empty type row.
        grid.setRowCount(2);
        for (int col = 0; col < ColumnCount; ++col) {
            grid.setColWidth(col, kColumns[col].width);
            grid.setCell(col, 0, QString::fromUtf8(kColumns[col].header));
            grid.setCell(col, 1, QString());
        }
    }
    for (QLineEdit* total : { m_ui->EditScore, m_ui->EditQuesNum, m_ui->EditAnsNum })
        total->setText(QStringLiteral("0"));
    m_ui->MemoQuestion->clear();
    m_ui->EditScore->setAlignment(Qt::AlignCenter);
    updateGroupSpans();
}

// Empties the three totals, the type grid, the three weight grids of m_weights and the memo, then
// refills them all from one TypeFill::fill over m_range. The chapter and type weight grids keep at
// least one body row even when the fill returns none. The difficulty grid gets exactly one row per
// entry of fill.difficulties.
void TFormQUES2::FillTypeGrid(bool tasaSourceTicked)
{
    for (QLineEdit* total : { m_ui->EditScore, m_ui->EditQuesNum, m_ui->EditAnsNum })
        total->setText(QStringLiteral("0"));
    StringGridModel& grid = m_ui->StringGrid1->grid();
    ClearGrid(grid);
    StringGridModel& chapters = m_weights->chapterGrid()->grid();
    StringGridModel& difficulties = m_weights->difficultyGrid()->grid();
    StringGridModel& types = m_weights->typeGrid()->grid();
    for (StringGridModel* weights : { &chapters, &difficulties, &types })
        ClearGrid(*weights);
    m_ui->MemoQuestion->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const TypeFillResult fill = TypeFill::fill(m_range, m_run, m_hasMainQuesType, tasaSourceTicked);
    {
        const StringGridModel::UpdateBatch batch(chapters);
        chapters.setRowCount(std::max<int>(2, int(fill.chapters.size()) + 1));
        for (int i = 0; i < fill.chapters.size(); ++i) {
            chapters.setCell(TFormQUES2b::ColContent, i + 1, fill.chapters[i].label);
            chapters.setCell(TFormQUES2b::ColAvailable, i + 1, fill.chapters[i].available);
            chapters.setCell(TFormQUES2b::ColCode, i + 1, fill.chapters[i].code);
        }
    }
    {
        const StringGridModel::UpdateBatch batch(difficulties);
        // Difficulty rows take their labels by position, in the order of fill.difficulties.
        const QString names[] = { QStringLiteral("易"), QStringLiteral("中"), QStringLiteral("難"), QStringLiteral("挑戰") };
        difficulties.setRowCount(int(fill.difficulties.size()) + 1);
        for (int i = 0; i < fill.difficulties.size(); ++i) {
            difficulties.setCell(TFormQUES2b::ColContent, i + 1, names[i]);
            difficulties.setCell(TFormQUES2b::ColAvailable, i + 1, QString::number(fill.difficulties[i]));
        }
    }
    {
        const StringGridModel::UpdateBatch batch(types);
        types.setRowCount(std::max<int>(2, int(fill.types.size()) + 1));
        for (int i = 0; i < fill.types.size(); ++i) {
            types.setCell(TFormQUES2b::ColContent, i + 1, fill.types[i].description);
            types.setCell(TFormQUES2b::ColAvailable, i + 1, QString::number(fill.types[i].availableABC));
        }
    }
    {
        const StringGridModel::UpdateBatch batch(grid);
        // fill.rows is indexed like the grid: its index 0 is skipped, so the grid keeps its own
        // header.
        grid.setRowCount(std::max<int>(2, int(fill.rows.size())));
        for (int r = 1; r < fill.rows.size(); ++r)
            grid.setRowTexts(r, fill.rows[r]);
    }
    QApplication::restoreOverrideCursor();

    // The test button, labelled with the total available, is shown only when source.txt exists in
    // the application directory.
    const bool testAid = QFile::exists(QDir(AppContext::current().appDir()).filePath(QStringLiteral("source.txt")));
    m_ui->ButtonTest->setText(QStringLiteral("全選") + QString::number(fill.totalAvailable) + QStringLiteral("題"));
    m_ui->ButtonTest->setVisible(testAid);
    widenColumns();
    updateGroupSpans();
}

void TFormQUES2::RangeLessonOfQuestion()
{
    setSelectionLines(TypeFill::rangeLessonOfQuestion(selectionLines(), m_range, m_run));
}

void TFormQUES2::widenColumns()
{
    // Without main types a column grows to its longest text; it never shrinks.
    if (m_hasMainQuesType)
        return;
    StringGridModel& grid = m_ui->StringGrid1->grid();
    const QFontMetrics metrics(m_ui->StringGrid1->font());
    for (int col = 0; col < ColumnCount; ++col) {
        // Hidden columns stay hidden, and the difficulty column shows only a picture, so neither
        // is measured.
        if (grid.isColHidden(col) || col == ColDifficulty)
            continue;
        // Starting from one space means even an empty column keeps room for a space plus the
        // 4-pixel margin.
        QString longest = QStringLiteral(" ");
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.cell(col, row).size() > longest.size())
                longest = grid.cell(col, row);
        }
        const int needed = metrics.horizontalAdvance(longest) + 4;
        if (grid.colWidth(col) < needed)
            grid.setColWidth(col, needed);
    }
}

void TFormQUES2::updateGroupSpans()
{
    StringGridView* view = m_ui->StringGrid1;
    view->clearSpans();
    if (!m_hasMainQuesType)
        return;
    // Each run of adjacent rows of one main type shows one main-type cell, one score cell and one subtotal.
    const int rows = view->grid().rowCount();
    for (int first = 1; first < rows;) {
        int last = first;
        // Only adjacent rows join a run, so a main type that appears in two places gets two merged
        // cells. Spans are cleared and rebuilt on every call because they are tied to row
        // positions.
        while (last + 1 < rows && cell(ColMainTypeCode, last + 1) == cell(ColMainTypeCode, first))
            ++last;
        if (last > first) {
            for (int col : { ColMainTypeDesc, ColScorePerQues, ColScorePerAns, ColSubtotal })
                view->setSpan(first, col, last - first + 1, 1);
        }
        first = last + 1;
    }
}

// Yellow marks the cells that are not typed into: every column up to ColAvailAns, the subtotal,
// and in manual composition both count columns. The selection highlight applies only to the
// remaining cells.
void TFormQUES2::drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state)
{
    QColor brush;
    if (state.fixed)
        brush = kHeaderColor;
    else if (col <= ColAvailAns || col == ColSubtotal || (isManual() && (col == ColQuesCount || col == ColAnsCount)))
        brush = Qt::yellow;
    else if (state.selected)
        brush = palette().color(QPalette::Highlight);
    else
        brush = Qt::white;
    painter.fillRect(rect, brush);

    QRect text = rect;
    // Body text and the picture are drawn 3 pixels below the cell's top.
    if (!state.fixed)
        text.setTop(text.top() + 3);
    if (!state.fixed && col == ColDifficulty) {
        // Centred in the lowered rectangle, whose right and bottom edges are the first pixels outside it.
        const QPixmap picture = m_ui->ImageModify->pixmap();
        // QRect::right() is left() + width() - 1, hence the + 1. A cell from x 100 to 159 centres
        // a 20-pixel picture at (100 + 159 + 1 - 20) / 2 = 120.
        painter.drawPixmap((text.left() + text.right() + 1 - picture.width()) / 2,
            (text.top() + text.bottom() + 1 - picture.height()) / 2, picture);
        return;
    }
    int align = Qt::AlignVCenter | Qt::TextSingleLine;
    if (!state.fixed && (col == ColMainTypeDesc || col == ColTypeDesc)) {
        text.setLeft(text.left() + 5);
        align |= Qt::AlignLeft;
    } else {
        align |= Qt::AlignHCenter;
    }
    // The highlighted text colour is used only when the cell was actually filled with the
    // highlight, so a selected yellow cell keeps normal text.
    const bool highlighted = state.selected && brush == palette().color(QPalette::Highlight);
    painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(text, align, cell(col, row));
}

void TFormQUES2::StringGrid1SetEditText(int row)
{
    // Computer, manual and mobile-marking composition colour the editor of a type row; the manual
    // composition's question count (not typed into) shows yellow.
    const QString& mode = m_range.ComposeMode;
    if (row > 0 && (mode == QLatin1String("2") || mode == QLatin1String("3") || mode == QLatin1String("8"))) {
        m_editorColor = isManual() && m_ui->StringGrid1->col() == ColQuesCount ? QColor(Qt::yellow) : kEntryColor;
        applyEditorLook();
    }
    // The floating score box is shown again only if the last selection placed it.
    if (m_hasMainQuesType) {
        m_entry->setVisible(m_entryShown);
        if (m_entryShown)
            m_entry->setFocus();
    }
}

// m_editorColor and m_editorCentred persist. Each new editor the grid creates gets them again
// through the viewport's ChildPolished event.
void TFormQUES2::applyEditorLook()
{
    QLineEdit* editor = m_ui->StringGrid1->editor();
    if (!editor)
        return;
    if (m_editorColor.isValid()) {
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, m_editorColor);
        editor->setPalette(palette);
    }
    if (m_editorCentred)
        editor->setAlignment(Qt::AlignCenter);
}

// Filters typed characters by clearing key. Only digits, backspace (8) and a first decimal point
// pass. In manual composition nothing reaches the question count.
void TFormQUES2::gridKeyPress(QChar& key)
{
    StringGridView* grid = m_ui->StringGrid1;
    const int col = grid->col();
    const int row = grid->row();
    if (key == QChar(13)) {
        key = QChar();
        // Enter commits by moving one row down; on the last row it commits in place.
        if (row < grid->grid().rowCount() - 1)
            grid->setCurrentCell(col, row + 1);
        else
            StringGrid1SelectCell(col, row);
    } else if (key == QLatin1Char('.')) {
        // A second point is refused when the cell's stored text already holds one.
        if (cell(col, row).contains(QLatin1Char('.')))
            key = QChar();
    } else if (key != QChar(8) && !(key >= QLatin1Char('0') && key <= QLatin1Char('9'))) {
        key = QChar();
    }
    if (isManual() && col == ColQuesCount)
        key = QChar();
}

// Right arrow from the answer count moves into the floating box when it is showing. Setting key to
// 0 keeps the grid from moving as well.
void TFormQUES2::gridKeyDown(int& key)
{
    if (key == Qt::Key_Right && m_ui->StringGrid1->col() == ColAnsCount && m_entry->isVisible()) {
        m_entry->setFocus();
        key = 0;
    }
}

void TFormQUES2::commitCurrentCell()
{
    StringGrid1SelectCell(m_ui->StringGrid1->col(), m_ui->StringGrid1->row());
}

// Row 0 is the header and always passes.
bool TFormQUES2::ValidateEntry(int col, int row)
{
    if (row < 1)
        return true;
    EntryCells cells { cell(ColQuesCount, row), cell(ColAnsCount, row), cell(ColAvailQues, row), cell(ColAvailAns, row),
        cell(ColScorePerQues, row), cell(ColScorePerAns, row), cell(ColInputQues, row), cell(ColInputAns, row),
        cell(ColInputScorePerQues, row), cell(ColInputScorePerAns, row) };
    // validate may rewrite the counts and scores even when it refuses, so they are written back
    // before its result is looked at. A refusal shows the message and keeps the grid on the cell.
    const QString refusal = EntryValidation::validate(cells, col);
    setCell(ColQuesCount, row, cells.quesCount);
    setCell(ColAnsCount, row, cells.ansCount);
    setCell(ColScorePerQues, row, cells.scorePerQues);
    setCell(ColScorePerAns, row, cells.scorePerAns);
    setCell(ColInputScorePerQues, row, cells.inputScorePerQues);
    setCell(ColInputScorePerAns, row, cells.inputScorePerAns);
    if (refusal.isEmpty())
        return true;
    ShowMsgBox(QStringLiteral("注意"), refusal, 0);
    return false;
}

// Drops the type's lines from the selection and empties every count, pick, score, subtotal and
// committed copy of the row. The description and available columns stay.
void TFormQUES2::clearTypeRow(int row)
{
    QStringList lines = selectionLines();
    SelectionList::removeType(lines, cell(ColTypeCode, row));
    setSelectionLines(lines);
    for (int col : { ColQuesCount, ColAnsCount, ColScorePerQues, ColScorePerAns, ColSubtotal, ColPickQuesA, ColPickQuesB,
             ColPickQuesC, ColPickQuesD, ColInputQues, ColInputAns, ColInputScorePerQues, ColInputScorePerAns,
             ColPickAnsA, ColPickAnsB, ColPickAnsC, ColPickAnsD })
        setCell(col, row, QString());
}

// Runs before the grid moves to (col, row), and is also called directly to commit in place.
// grid->col() and grid->row() still name the cell being left.
bool TFormQUES2::StringGrid1SelectCell(int col, int row)
{
    StringGridView* grid = m_ui->StringGrid1;
    const int leftCol = grid->col();
    const int leftRow = grid->row();
    if (!ValidateEntry(leftCol, leftRow))
        return false;
    if (m_hasMainQuesType)
        grid->viewport()->update();

    // A draw happens only when the count differs from its committed copy in ColInputQues or
    // ColInputAns, so leaving an unchanged count draws nothing. An emptied count clears the type
    // instead.
    if (isComputerComposition() && leftRow > 0
        && ((leftCol == ColQuesCount && cell(ColQuesCount, leftRow) != cell(ColInputQues, leftRow))
            || (leftCol == ColAnsCount && cell(ColAnsCount, leftRow) != cell(ColInputAns, leftRow)))) {
        if (cell(leftCol, leftRow).isEmpty())
            clearTypeRow(leftRow);
        else
            PickTypeQuestions(leftCol, leftRow, std::nullopt);
    }

    m_entryShown = false;
    bool canSelect = true;
    // Count cells may be selected, except the answer count in manual composition. Score cells open
    // the floating box when there are main types. Any other column refuses the selection: it
    // either opens the difficulty dialog or jumps to the row's first editable cell.
    if (col == ColQuesCount || col == ColAnsCount) {
        canSelect = !isManual() || col == ColQuesCount;
    } else if (col == ColScorePerQues || col == ColScorePerAns) {
        if (m_hasMainQuesType && row > 0)
            placeEntry(col, row);
    } else {
        canSelect = false;
        if (row > 0 && col == ColDifficulty)
            runDifficultyDialog(row);
        else if (col <= ColQuesCount && row > 0)
            grid->setCurrentCell(isManual() ? ColScorePerQues : ColQuesCount, row);
    }
    if (!m_entryShown)
        m_entry->hide();
    // Totals are recomputed after every selection that passed validation, whether or not the move
    // is allowed.
    RecalcTotals();
    return canSelect;
}

// Draws n questions, or questions making n answers, of the row's type, given its A, B and C
// availability; D is passed as 0. Counts from the difficulty dialog are passed on to the draw.
void TFormQUES2::PickTypeQuestions(int col, int row, const std::optional<DifficultyCounts>& counts)
{
    if (col != ColQuesCount && col != ColAnsCount)
        return;
    bool ok = false;
    const int n = cell(col, row).toInt(&ok);
    // A non-number or a negative count draws nothing and leaves the selection as it was; so does a
    // draw that returns no result.
    if (!ok || n < 0)
        return;
    const QString type = cell(ColTypeCode, row);
    const bool byQuestions = col == ColQuesCount;
    // Question mode reads the available-question cells and answer mode the available-answer cells,
    // so the draw sees the figures of the column being committed.
    const DifficultyCounts available = byQuestions
        ? DifficultyCounts { cell(ColAvailQuesA, row).toInt(), cell(ColAvailQuesB, row).toInt(),
              cell(ColAvailQuesC, row).toInt(), 0 }
        : DifficultyCounts { cell(ColAvailAnsA, row).toInt(), cell(ColAvailAnsB, row).toInt(),
              cell(ColAvailAnsC, row).toInt(), 0 };
    const std::optional<TypeDrawResult> drawn = byQuestions
        ? TypeDraw::byQuestionCount(m_range, m_run, type, n, available, counts)
        : TypeDraw::byAnswerCount(m_range, m_run, type, n, available, counts);
    if (!drawn)
        return;

    // The new lines replace the type's old ones in one step.
    QStringList lines = selectionLines();
    SelectionList::removeType(lines, type);
    lines += drawn->lines;
    setSelectionLines(lines);
    if (drawn->answerTargetMissed)
        ShowMsgBox(QStringLiteral("Quellon命題系統"), TypeDraw::answerTargetMessage(), 0);

    // The drawn counts may differ from what was typed, and they overwrite the cells. The committed
    // copies are then set from them, so the next selection sees nothing to redraw.
    setCell(ColQuesCount, row, QString::number(drawn->questionCount));
    setCell(ColAnsCount, row, QString::number(drawn->answerCount));
    const int pickQues[] = { ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickQuesD };
    const int pickAns[] = { ColPickAnsA, ColPickAnsB, ColPickAnsC, ColPickAnsD };
    const int questions[] = { drawn->questions.a, drawn->questions.b, drawn->questions.c, drawn->questions.d };
    const int answers[] = { drawn->answers.a, drawn->answers.b, drawn->answers.c, drawn->answers.d };
    for (int i = 0; i < 4; ++i) {
        setCell(pickQues[i], row, QString::number(questions[i]));
        setCell(pickAns[i], row, QString::number(answers[i]));
    }
    setCell(ColInputQues, row, cell(ColQuesCount, row));
    setCell(ColInputAns, row, cell(ColAnsCount, row));
    // Each drawn question adds one to its chapter's count in the chapter weight grid.
    for (const QString& key : drawn->drawnLessonKeys)
        TallyChapter(key);
}

// A lesson key whose chapter code matches no row is ignored; only the first matching row is
// counted.
void TFormQUES2::TallyChapter(const QString& lessonKey)
{
    StringGridModel& chapters = m_weights->chapterGrid()->grid();
    const QString code = SelectionList::chapterCodeOfKey(lessonKey);
    for (int r = 1; r < chapters.rowCount(); ++r) {
        if (chapters.cell(TFormQUES2b::ColCode, r) == code) {
            chapters.setCell(TFormQUES2b::ColCount, r, QString::number(chapters.cell(TFormQUES2b::ColCount, r).toInt() + 1));
            return;
        }
    }
}

// Works on a copy of the whole grid, header included. writeTypeRows never writes the header back.
void TFormQUES2::RecalcTotals()
{
    TypeRows rows = typeRows();
    const RunningTotalTexts totals = ::RecalcTotals(rows);
    writeTypeRows(rows);
    m_ui->EditScore->setText(totals.score);
    m_ui->EditQuesNum->setText(totals.questions);
    m_ui->EditAnsNum->setText(totals.answers);
}

// Hands the dialog every type row with its available A to D figures and eight pick cells. The
// picks go in the order A, B, C questions, A, B, C answers, D question, D answer. The dialog
// starts at the clicked row, and after OK only the columns of the mode it was left in are
// compared.
void TFormQUES2::runDifficultyDialog(int row)
{
    const int rows = m_ui->StringGrid1->grid().rowCount();
    const int pickCols[] = { ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickAnsA, ColPickAnsB, ColPickAnsC,
        ColPickQuesD, ColPickAnsD };
    QList<DifficultyDialogRow> types;
    for (int r = 1; r < rows; ++r) {
        DifficultyDialogRow type { cell(ColTypeDesc, r), cell(ColTypeCode, r),
            { cell(ColAvailQuesA, r), cell(ColAvailQuesB, r), cell(ColAvailQuesC, r), cell(ColAvailQuesD, r) },
            { cell(ColAvailAnsA, r), cell(ColAvailAnsB, r), cell(ColAvailAnsC, r), cell(ColAvailAnsD, r) }, {} };
        for (int col : pickCols)
            type.picks << cell(col, r);
        types.append(type);
    }
    m_difficultyDialog->load(types, row - 1, m_range.SubjCode);
    if (m_difficultyDialog->exec() != QDialog::Accepted)
        return;

    const bool questions = m_difficultyDialog->isQuestionMode();
    // Hidden columns of A, B, C, D and the type grid's cells they belong to, for the mode the dialog was left in.
    const int hidden[] = { questions ? 0 : 3, questions ? 1 : 4, questions ? 2 : 5, questions ? 6 : 7 };
    const int target[] = { questions ? ColPickQuesA : ColPickAnsA, questions ? ColPickQuesB : ColPickAnsB,
        questions ? ColPickQuesC : ColPickAnsC, questions ? ColPickQuesD : ColPickAnsD };
    const int countCol = questions ? ColQuesCount : ColAnsCount;
    for (int k = 0; k + 1 < rows; ++k) {
        const QStringList picks = m_difficultyDialog->hiddenRow(k);
        bool changed = false;
        int values[4];
        for (int i = 0; i < 4; ++i) {
            values[i] = picks.value(hidden[i]).toInt();
            changed = changed || values[i] != cell(target[i], k + 1).toInt();
        }
        if (!changed)
            continue;
        for (int i = 0; i < 4; ++i)
            setCell(target[i], k + 1, QString::number(values[i]));
        // A changed row's count becomes the sum of its four picks, for example 2 + 3 + 1 + 0 = 6,
        // and the row is redrawn with that split. Unchanged rows keep their questions.
        setCell(countCol, k + 1, QString::number(values[0] + values[1] + values[2] + values[3]));
        PickTypeQuestions(countCol, k + 1, DifficultyCounts { values[0], values[1], values[2], values[3] });
    }
}

// Records the group code and the column the box will write, then sizes the box to its merged cell.
void TFormQUES2::placeEntry(int col, int row)
{
    StringGridView* grid = m_ui->StringGrid1;
    m_entryGroupCode = cell(ColMainTypeCode, row);
    m_entryIsPerQuestion = col == ColScorePerQues;
    // The grid's editor under the box is tinted white.
    m_editorColor = Qt::white;
    applyEditorLook();
    // The box covers the visible rows of the group's run around the row: its merged cell.
    int first = row;
    while (first > 1 && cell(ColMainTypeCode, first - 1) == m_entryGroupCode)
        --first;
    int last = row;
    while (last + 1 < grid->grid().rowCount() && cell(ColMainTypeCode, last + 1) == m_entryGroupCode)
        ++last;
    // cellRect is empty for rows scrolled out of view, so the box covers only the visible part of
    // the run. If none of it is visible, the box stays hidden and m_entryShown stays false.
    QRect area;
    for (int r = first; r <= last; ++r) {
        const QRect rect = grid->cellRect(col, r);
        if (!rect.isEmpty())
            area = area.united(rect);
    }
    if (area.isEmpty())
        return;
    m_entry->setGeometry(area);
    m_entryShown = true;
    m_entryColumn = col;
    m_entryRow = row;
    m_entry->show();
    m_entry->raise();
    m_entry->clear();
    m_entry->setText(cell(col, row));
    m_entry->selectAll();
}

void TFormQUES2::hideEntry()
{
    m_entry->hide();
}

// Writes the box's score into every row carrying the group's code, not only the run it covered.
void TFormQUES2::EditEntryExit()
{
    if (!m_entryChanged)
        return;
    m_entryChanged = false;
    const QString text = m_entry->text();
    double value = 0;
    // A lone "." is no score: nothing is written.
    if (!text.trimmed().isEmpty() && !ScoreText::parse(text, &value))
        return;
    // Scores over 100 are refused with a message, and no row is written.
    if (!text.isEmpty() && value > 100) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("佔分數字太大！"), 0);
        return;
    }
    const int rows = m_ui->StringGrid1->grid().rowCount();
    for (int r = 1; r < rows; ++r) {
        if (cell(ColMainTypeCode, r) != m_entryGroupCode)
            continue;
        // An empty box clears only the column it was opened on. A score fills that column and
        // empties the other, so a group is scored per question or per answer, never both.
        if (text.trimmed().isEmpty()) {
            setCell(m_entryIsPerQuestion ? ColScorePerQues : ColScorePerAns, r, QString());
        } else {
            setCell(ColScorePerQues, r, m_entryIsPerQuestion ? text : QString());
            setCell(ColScorePerAns, r, m_entryIsPerQuestion ? QString() : text);
        }
    }
    RecalcTotals();
}

// Commits the box first, then puts the grid back on the row the box was opened for before moving
// by the key.
void TFormQUES2::EditEntryKeyDown(int key)
{
    StringGridView* grid = m_ui->StringGrid1;
    EditEntryExit();
    grid->setRow(m_entryRow);
    bool moved = false;
    const int lastRow = grid->grid().rowCount() - 1;
    // Left from per-question leaves the box for the answer count, but only in modes "2" and "8".
    // Left from per-answer goes to per-question, and Right from per-question goes to per-answer.
    // Up and Down stay within rows 1 to the last row.
    switch (key) {
    case Qt::Key_Left:
        if (m_entryColumn == ColScorePerQues) {
            const QString& mode = m_range.ComposeMode;
            if (mode == QLatin1String("2") || mode == QLatin1String("8")) {
                hideEntry();
                grid->setCol(ColAnsCount);
                grid->setFocus();
                moved = true;
            }
        } else {
            grid->setCol(ColScorePerQues);
            moved = true;
        }
        break;
    case Qt::Key_Up:
        if (grid->row() > 1) {
            grid->setRow(grid->row() - 1);
            moved = true;
        }
        grid->setCol(m_entryColumn);
        break;
    case Qt::Key_Right:
        if (m_entryColumn == ColScorePerQues) {
            grid->setCol(ColScorePerAns);
            moved = true;
        }
        break;
    default: // Down and Enter
        if (grid->row() < lastRow) {
            grid->setRow(grid->row() + 1);
            moved = true;
        }
        grid->setCol(m_entryColumn);
        break;
    }
    // Focus returns to the box only when a move happened and the box is still showing.
    if (moved && m_entry->isVisible()) {
        m_entry->setFocus();
        m_entry->selectAll();
    }
}

bool TFormQUES2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_entry) {
        if (event->type() == QEvent::KeyPress) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            const int key = keyEvent->key();
            // Arrow and Enter keys are consumed here and turned into grid moves.
            if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
                || key == Qt::Key_Return || key == Qt::Key_Enter) {
                EditEntryKeyDown(key);
                return true;
            }
            const QString typed = keyEvent->text();
            // A printable character other than a digit or a first decimal point is swallowed.
            // Control keys such as Backspace pass through.
            if (typed.size() == 1 && typed[0].isPrint()) {
                const QChar ch = typed[0];
                const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
                if (!digit && (ch != QLatin1Char('.') || m_entry->text().contains(QLatin1Char('.'))))
                    return true;
            }
        }
    } else if (watched == m_ui->StringGrid1->viewport()) {
        // Every editor the grid creates is a child of the viewport, so ChildPolished is where it
        // picks up the stored colour and alignment.
        if (event->type() == QEvent::ChildPolished
            && static_cast<QChildEvent*>(event)->child() == m_ui->StringGrid1->editor())
            applyEditorLook();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // The logo is a plain picture: it takes the press, which no parent sees.
        if (watched == m_ui->Image1)
            Image1Click();
    }
    return PageWindow::eventFilter(watched, event);
}

// Only shows the program asks for run FormShow. Shows coming from the window system leave the grid
// as it is.
void TFormQUES2::showEvent(QShowEvent* event)
{
    PageWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Sets the columns and controls for the current mode. With main types, both description columns
// show and the type column is retitled. Manual composition hides the answer and difficulty columns
// and puts focus on the score total instead of opening an editor.
void TFormQUES2::FormShow()
{
    StringGridModel& grid = m_ui->StringGrid1->grid();
    if (m_hasMainQuesType) {
        grid.setColWidth(ColMainTypeDesc, 50);
        grid.setColWidth(ColTypeDesc, 90);
        grid.setCell(ColTypeDesc, 0, QStringLiteral("副題型"));
    } else {
        grid.setColWidth(ColMainTypeDesc, -1);
        grid.setColWidth(ColTypeDesc, 140);
        grid.setCell(ColTypeDesc, 0, QStringLiteral("題    型"));
    }
    const bool manual = isManual();
    m_ui->Image25->setVisible(!manual);
    // The current cell starts on the first type row's question count.
    m_ui->StringGrid1->setCurrentCell(ColQuesCount, 1);
    if (manual) {
        grid.setColWidth(ColAvailQues, 100);
        grid.setCell(ColAvailQues, 0, QStringLiteral("總題數"));
        grid.setColWidth(ColAvailAns, -1);
        grid.setColWidth(ColDifficulty, -1);
        m_ui->ImageReflash->hide();
        m_ui->Image2Label->hide();
        m_ui->Image3Label->show();
    } else {
        grid.setColWidth(ColAvailQues, 50);
        grid.setColWidth(ColAvailAns, 50);
        grid.setColWidth(ColDifficulty, 60);
        grid.setCell(ColAvailQues, 0, QStringLiteral("題數"));
        m_ui->ImageReflash->show();
        m_ui->Image2Label->show();
        m_ui->Image3Label->hide();
    }
    widenColumns();
    if (m_rangePage)
        m_rangePage->hide();
    FormResize();
    m_ui->StringGrid1->setFocus();
    // In manual composition the counts are not typed, so the first selection goes to the
    // per-question score.
    if (manual) {
        StringGrid1SelectCell(ColScorePerQues, m_ui->StringGrid1->row());
        m_ui->StringGrid1->setCol(ColScorePerQues);
        m_ui->EditScore->setFocus();
    } else {
        m_ui->StringGrid1->showEditor();
        StringGrid1SetEditText(1);
        // Centring is switched on once the first editor exists, and from then on it applies to
        // every later editor too.
        m_editorCentred = true;
        applyEditorLook();
    }
}

void TFormQUES2::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    FormResize();
}

// Lays the page out by hand from its current size: a 60-pixel top panel, a 44-pixel bar, a
// 94-pixel button panel at the bottom, and the grid filling the rest to the right of a 41-pixel
// strip.
void TFormQUES2::FormResize()
{
    const int w = width();
    const int h = height();
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->LabelHelp->move(w - 98, m_ui->LabelHelp->y());
    m_ui->Panel8->setGeometry(0, 60, w, 44);
    m_ui->Image25->move(w - 138, m_ui->Image25->y());
    m_ui->PanelButton->setGeometry(0, h - 94, w, 94);
    // The buttons of the right-hand side keep their distance from the right edge, as designed for a width of
    // 1128: at the smallest width every one of them is still inside the window.
    const std::pair<QWidget*, int> rightSide[] = { { m_ui->Image24, 600 }, { m_ui->ImageUpS, 800 },
        { m_ui->ImageNextS, 910 } };
    // At 1128 wide each button sits at its design left. At 1000 wide, ImageNextS moves to 1000 -
    // 218 = 782.
    for (const auto& [button, designLeft] : rightSide)
        button->move(w - (kDesignWidth - designLeft), button->y());
    m_ui->Panel5->setGeometry(0, 104, 41, h - 104 - 94);
    m_ui->StringGrid1->setGeometry(41, 104, w - 41, h - 104 - 94);
    StringGridModel& grid = m_ui->StringGrid1->grid();
    if (m_hasMainQuesType) {
        // With main types, the width beyond 770 is split between the two description columns: at
        // 1128 wide they get 179 + 65 = 244 and 179 + 105 = 284.
        grid.setColWidth(ColMainTypeDesc, (w - 770) / 2 + 65);
        grid.setColWidth(ColTypeDesc, (w - 770) / 2 + 105);
        m_ui->StringGrid1->viewport()->update();
    } else {
        grid.setColWidth(ColMainTypeDesc, -1);
        // Without main types, the type column takes the width beyond 598, which is 530 at 1128
        // wide.
        grid.setColWidth(ColTypeDesc, w - 598);
        // A narrow window never cuts a type's description: the column grows back to its longest text.
        widenColumns();
    }
    // After a resize the box no longer matches its cells, so it is hidden.
    hideEntry();
}

void TFormQUES2::closeEvent(QCloseEvent* event)
{
    // Closing the page goes back, as the back button does; the page itself lives on, hidden.
    ImageUpSClick();
    PageWindow::closeEvent(event);
}

void TFormQUES2::ImageUpClick() { moveRow(true); }

void TFormQUES2::ImageDownClick() { moveRow(false); }

void TFormQUES2::moveRow(bool up)
{
    // With main types a whole group moves instead of one row.
    if (m_hasMainQuesType) {
        moveGroup(up);
        return;
    }
    StringGridView* grid = m_ui->StringGrid1;
    const int row = grid->row();
    // Row 0 is the title row; the first and the last type row go no further.
    if (up ? row <= 1 : row >= grid->grid().rowCount() - 1)
        return;
    const int target = up ? row - 1 : row + 1;
    SwapGridRows(grid->grid(), row, target);
    grid->setRow(target);
}

// MoveMainTypeGroup returns the row the current row ends up on, and the spans are rebuilt for the
// new order.
void TFormQUES2::moveGroup(bool up)
{
    StringGridView* grid = m_ui->StringGrid1;
    const int row = MoveMainTypeGroup(grid->grid(), ColMainTypeCode, grid->row(), up);
    updateGroupSpans();
    grid->viewport()->update();
    grid->setRow(row);
}

void TFormQUES2::ImageReflashClick()
{
    // Commits first, so a count just typed takes part in the sort.
    commitCurrentCell();
    StringGridModel& model = m_ui->StringGrid1->grid();
    // Types with a count move above the others, each part in its former order.
    for (int r = 2; r < model.rowCount(); ++r) {
        // A row with a count bubbles up only past rows without one, so rows empty, 3, empty, 5
        // become 3, 5, empty, empty.
        for (int j = r; j > 1 && !cell(ColQuesCount, j).isEmpty() && cell(ColQuesCount, j - 1).isEmpty(); --j)
            SwapGridRows(model, j - 1, j);
    }
    if (m_hasMainQuesType)
        regroup();
}

// Pulls each row up to just below the nearest earlier row of its main type, so every group becomes
// contiguous and groups keep the order of their first appearance. For example, main types A, B, A
// become A, A, B.
void TFormQUES2::regroup()
{
    StringGridModel& model = m_ui->StringGrid1->grid();
    for (int r = 2; r < model.rowCount(); ++r) {
        const QString group = cell(ColMainTypeCode, r);
        bool above = false;
        for (int i = 1; i < r && !above; ++i)
            above = cell(ColMainTypeCode, i) == group;
        if (!above)
            continue;
        for (int j = r; j > 1 && cell(ColMainTypeCode, j - 1) != group; --j)
            SwapGridRows(model, j - 1, j);
    }
    hideEntry();
    updateGroupSpans();
    m_ui->StringGrid1->viewport()->update();
    m_ui->StringGrid1->setRow(1);
}

// Goes back to the hand-pick page in manual composition and to the range page otherwise, giving it
// this page's placement. Without such a page nothing moves.
void TFormQUES2::ImageUpSClick()
{
    QWidget* previous = isManual() ? m_handPickPage.data() : m_rangePage.data();
    if (isManual())
        m_ui->EditScore->setFocus();
    if (!previous)
        return;
    CopyFormPlacement(*this, *previous);
    previous->show();
    hide();
}

void TFormQUES2::ImageHomeClick()
{
    if (!m_mainMenu)
        return;
    m_mainMenu->show();
    hide();
}

// Commits the current cell before saving, so a pending entry is part of what is saved.
void TFormQUES2::Image20Click()
{
    commitCurrentCell();
    SaveCompositionButton(WorkSteps::Page::TypeScore, m_connection);
}

// The help document is chosen by mode: manual, "4", "8", or the computer composition default.
void TFormQUES2::LabelHelpClick()
{
    QString name = QStringLiteral("電腦命題2.doc");
    if (isManual())
        name = QStringLiteral("手動命題3.doc");
    else if (m_range.ComposeMode == QLatin1String("4"))
        name = QStringLiteral("主題命題2.doc");
    else if (m_range.ComposeMode == QLatin1String("8"))
        name = QStringLiteral("手機閱卷2.doc");
    SiblingPrograms::ShowHelpDoc(name);
}

void TFormQUES2::Image1Click()
{
    // Test aid: the selection list is written over question.txt when it is already there.
    QFile file(QDir(AppContext::current().tempDir()).filePath(QStringLiteral("question.txt")));
    if (!file.exists() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    file.write(selectionLines().join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Fills every row's count with all its available questions and visits each row, so leaving each
// count cell commits and draws it. The last row is committed by moving back to row 1, or in place
// when the grid is already there.
void TFormQUES2::ButtonTestClick()
{
    StringGridView* grid = m_ui->StringGrid1;
    const int rows = grid->grid().rowCount();
    for (int r = 1; r < rows; ++r) {
        setCell(ColQuesCount, r, cell(ColAvailQues, r));
        grid->setCurrentCell(ColQuesCount, r);
    }
    if (grid->row() == 1)
        commitCurrentCell();
    else
        grid->setCurrentCell(ColQuesCount, 1);
}

// Builds a fresh weighting dialog from m_weights' grids and the current type grid. Chapters are
// counted from the selection, difficulties are summed from the question picks of taken types, and
// types take their question counts. On OK, the checked weighting's rows become draw requests, the
// whole selection is replaced, and the type rows' counts are rewritten from the picks.
void TFormQUES2::Image25Click()
{
    commitCurrentCell();
    TFormQUES2b dialog(this);
    const StringGridModel& startChapters = m_weights->chapterGrid()->grid();
    StringGridModel& chapters = dialog.chapterGrid()->grid();
    chapters.setRowCount(startChapters.rowCount());
    QStringList chapterCodes;
    for (int r = 1; r < startChapters.rowCount(); ++r) {
        for (int col : { TFormQUES2b::ColContent, TFormQUES2b::ColAvailable, TFormQUES2b::ColCode })
            chapters.setCell(col, r, startChapters.cell(col, r));
        chapters.setCell(TFormQUES2b::ColPercent, r, QString());
        chapters.setCell(TFormQUES2b::ColCount, r, QStringLiteral("0"));
        chapterCodes << startChapters.cell(TFormQUES2b::ColCode, r);
    }

    const bool math = m_range.SubjCode == QLatin1String("MA");
    const StringGridModel& startDifficulties = m_weights->difficultyGrid()->grid();
    StringGridModel& difficulties = dialog.difficultyGrid()->grid();
    // The subject code "MA" adds a fourth difficulty row, D; the others get A to C.
    difficulties.setRowCount(math ? 5 : 4);
    const QString codes[] = { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") };
    int levelCounts[4] = { 0, 0, 0, 0 };
    const int rows = m_ui->StringGrid1->grid().rowCount();
    for (int r = 1; r < rows; ++r) {
        // Only types with a question count add their picks to the difficulty counts.
        if (cell(ColQuesCount, r).isEmpty())
            continue;
        levelCounts[0] += cell(ColPickQuesA, r).toInt();
        levelCounts[1] += cell(ColPickQuesB, r).toInt();
        levelCounts[2] += cell(ColPickQuesC, r).toInt();
        levelCounts[3] += cell(ColPickQuesD, r).toInt();
    }
    for (int r = 1; r < difficulties.rowCount(); ++r) {
        difficulties.setCell(TFormQUES2b::ColContent, r, startDifficulties.cell(TFormQUES2b::ColContent, r));
        difficulties.setCell(TFormQUES2b::ColAvailable, r, startDifficulties.cell(TFormQUES2b::ColAvailable, r));
        difficulties.setCell(TFormQUES2b::ColPercent, r, QString());
        difficulties.setCell(TFormQUES2b::ColCount, r, QString::number(levelCounts[r - 1]));
        difficulties.setCell(TFormQUES2b::ColCode, r, codes[r - 1]);
    }

    StringGridModel& types = dialog.typeGrid()->grid();
    types.setRowCount(rows);
    for (int r = 1; r < rows; ++r) {
        types.setCell(TFormQUES2b::ColContent, r, cell(ColTypeDesc, r));
        types.setCell(TFormQUES2b::ColAvailable, r, cell(ColAvailQues, r));
        types.setCell(TFormQUES2b::ColPercent, r, QString());
        types.setCell(TFormQUES2b::ColCount, r, cell(ColQuesCount, r));
        types.setCell(TFormQUES2b::ColCode, r, cell(ColTypeCode, r));
    }

    dialog.checkWeighting(Weighting::Chapter);
    const QStringList lines = selectionLines();
    int counted = 0;
    const QList<int> perChapter = PercentageDraw::countChapters(lines, chapterCodes, m_range, m_run, &counted);
    for (int i = 0; i < perChapter.size(); ++i)
        chapters.setCell(TFormQUES2b::ColCount, i + 1, QString::number(perChapter[i]));
    dialog.setTotalText(QString::number(counted));
    // Lines matching no chapter leave counted below the line count; this is reported, and the
    // dialog still opens.
    if (counted != lines.size())
        ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("出題數與章節題數不符"), 64);
    // Each weight grid's percentages are derived from its counts before the dialog is shown.
    for (StringGridView* grid : { dialog.chapterGrid(), dialog.difficultyGrid(), dialog.typeGrid() })
        dialog.Rebalance(grid);
    if (dialog.exec() != QDialog::Accepted)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid is disabled and pending events are processed, so the wait cursor and disabled grid
    // show before the draw runs.
    m_ui->StringGrid1->setEnabled(false);
    AppContext::current().processEvents();
    const StringGridModel& chosen = dialog.checkedGrid()->grid();
    QList<WeightRequest> requests;
    for (int r = 1; r < chosen.rowCount(); ++r)
        requests.append({ chosen.cell(TFormQUES2b::ColCode, r), chosen.cell(TFormQUES2b::ColCount, r) });
    const WeightedDrawResult drawn = PercentageDraw::draw(m_range, m_run, dialog.checkedWeighting(), requests);
    // The drawn lines replace the whole selection, and the type rows are rewritten from the picks
    // before totals are recomputed.
    setSelectionLines(drawn.lines);
    TypeRows typeRowTexts = typeRows();
    PercentageDraw::rewriteTypeCounts(typeRowTexts, drawn.picks);
    writeTypeRows(typeRowTexts);
    m_ui->StringGrid1->setEnabled(true);
    m_ui->StringGrid1->setFocus();
    QApplication::restoreOverrideCursor();
    RecalcTotals();
}

// ----- Next: the paper to the review page, or in manual composition to the layout page

void TFormQUES2::ImageNextSClick()
{
    // An open floating box is committed before the checks.
    if (m_entry->isVisible())
        EditEntryExit();
    StringGridView* grid = m_ui->StringGrid1;
    // Leaving the cell commits it; a refused value is put back and the checks go on with it.
    grid->setCol(grid->col() == ColScorePerQues ? ColScorePerAns : ColScorePerQues);

    const TypeRows rows = typeRows();
    bool anyCount = false;
    bool typeWithoutScore = false;
    int total = 0;
    // Only rows with a question count are checked and summed. A type counts as unscored when both
    // of its score cells are empty.
    for (int r = 1; r < rows.size(); ++r) {
        if (rows[r].value(ColQuesCount).isEmpty())
            continue;
        anyCount = true;
        total += rows[r].value(ColQuesCount).toInt();
        typeWithoutScore = typeWithoutScore
            || (rows[r].value(ColScorePerQues).isEmpty() && rows[r].value(ColScorePerAns).isEmpty());
    }
    if (!anyCount) {
        ShowMsgBox(QStringLiteral("題數檢查"), QStringLiteral("請輸入選題數"), 64);
        return;
    }
    const QString title = QStringLiteral("Quellon命題系統");
    const QString score = m_ui->EditScore->text();
    // At most one score question is asked, chosen in order: no score, a score other than 100, or
    // an unscored type.
    int answer = IdYes;
    if (score == QLatin1String("0"))
        answer = ShowMsgBox(title, QStringLiteral("您確定不配分?"), 68);
    else if (score != QLatin1String("100"))
        answer = ShowMsgBox(title, QStringLiteral("您確定配分不是100分?"), 68);
    else if (typeWithoutScore)
        answer = ShowMsgBox(title, QStringLiteral("仍有題型尚未配分，是否要繼續下一步?"), 68);
    if (answer == IdNo)
        return;
    // Mode "8" refuses more than 70 questions outright; in any mode, more than 100 asks for
    // confirmation.
    if (m_range.ComposeMode == QLatin1String("8") && total > 70) {
        ShowMsgBox(QStringLiteral("題數檢查"), QStringLiteral("選擇的題目數不可超過 70 題!"), 32);
        return;
    }
    if (total > 100
        && ShowMsgBox(QStringLiteral("題數檢查"),
               QStringLiteral("您所選擇的題目數超過 100 題，出題時可能會導致 Word 記憶體不足，請問是否要繼續？"), 36)
            == IdNo)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor on every return below.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QStringList typeCodes;
    for (int r = 1; r < rows.size(); ++r)
        typeCodes << rows[r].value(ColTypeCode);
    // The selection is reordered to follow the grid's row order of types. It is written back here
    // and handed on to the next pages.
    const QStringList selection = PaperHandOver::reorderByTypes(selectionLines(), typeCodes);
    setSelectionLines(selection);
    if (!m_reviewPage)
        return;

    TFormQUES3& review = *m_reviewPage;
    review.range().ComposeMode = m_range.ComposeMode;
    // The review page's lists and counters are reset before its table and selector are filled.
    review.ClearQuestionLists();
    review.resetCounters();
    review.range().QuesDocPath = m_range.QuesDocPath;
    review.range().SchoGrd = m_range.SchoGrd;
    review.range().SubjCode = m_range.SubjCode;
    review.range().LessonList = m_range.LessonList;
    review.range().Have99 = m_range.Have99;
    review.range().Only99 = m_range.Only99;
    review.setHasMainQuesType(m_hasMainQuesType);
    QComboBox* selector = review.typeSelector();
    selector->clear();
    StringGridModel& table = review.paperTypeTable();
    {
        const StringGridModel::UpdateBatch batch(table);
        for (int r = 1; r < rows.size(); ++r) {
            if (!rows[r].value(ColQuesCount).isEmpty()) {
                // The first type fills the empty row the table keeps; the others each add a row.
                int target = table.rowCount() - 1;
                if (!table.cell(PaperTypeTable::ColQuesCount, target).isEmpty()) {
                    table.setRowCount(table.rowCount() + 1);
                    ++target;
                }
                table.setRowTexts(target, PaperHandOver::paperTypeRow(rows[r]));
            }
            // Every type row, with or without a count, becomes a selector item that carries its
            // type code as data.
            selector->addItem(PaperHandOver::selectorText(rows[r], m_hasMainQuesType), rows[r].value(ColTypeCode));
        }
    }
    selector->setCurrentIndex(0);
    review.setSelectionLines(selection);
    review.range().TopicList = m_range.TopicList;
    review.range().ClassTermList = m_range.ClassTermList;
    review.range().LessonList = m_range.LessonList;

    // Manual composition goes on to the layout page instead of the review page. Without a layout
    // page the page stays here, with the review page already prepared.
    if (isManual()) {
        if (m_layoutPage) {
            RangeBlock& target = m_layoutPage->range();
            target.ComposeMode = m_range.ComposeMode;
            target.ClassTermList = m_range.ClassTermList;
            target.LessonList = m_range.LessonList;
            target.QuesDocPath = m_range.QuesDocPath;
            target.SchoGrd = m_range.SchoGrd;
            target.SubjCode = m_range.SubjCode;
            m_layoutPage->setSelection(selection);
            m_layoutPage->ResetOutputOptions();
            m_layoutPage->BuildAnalysisGrids();
            CopyFormPlacement(*this, m_layoutPage->page());
            m_layoutPage->page().show();
            hide();
        }
        return;
    }
    // The first type is loaded as if its row had been clicked.
    if (review.typeTable()->row() != 1)
        review.typeTable()->setRow(1);
    else
        review.StringGrid1Click();
    review.RefreshAnswerCounts();
    // Placed before it is shown: a window manager maximises a window that asks for it as it appears.
    CopyFormPlacement(*this, review);
    review.show();
    hide();
}
