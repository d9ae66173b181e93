/*
 * Runs the review page of a composition. It holds a table of the paper's types (StringGrid1), and
 * for the current type a chosen-questions list (StringGrid2), a candidates list (StringGrid3), a
 * preview pane, per-level count labels and two score edits. Clicking a type row makes ReviewLists
 * load that type's questions into both lists. Ticking rows and pressing add or delete moves
 * questions between the lists, and the type counts and paper totals are refreshed after each move.
 * The flags m_clearingTypes, m_listsReady, m_pageShown and m_chosenActive gate the click and
 * preview handlers, so only the active list previews and only while the page is shown. The buttons
 * hand over to the type/score page (back), the layout page (next), the paper preview and search
 * dialogs, or the main menu.
 */
#include "review/TFormQUES3.h"
#include "ui_TFormQUES3.h"

#include "common/CompositionSaving.h"
#include "common/SiblingPrograms.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "common/TypeGridColumns.h"
#include "platform/os/AppContext.h"
#include "platform/preview/DocumentPreview.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SelectOnEntry.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/GridClick.h"
#include "review/LayoutTarget.h"
#include "review/PreviewZoom.h"
#include "review/QuestionPreview.h"
#include "review/ReviewArt.h"
#include "review/TFormQUES3Prev.h"
#include "review/TFormQUES3a.h"
#include "review/TypeScoreLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

using namespace QuestionList;

namespace {

// Title of every message box this page shows.
const QString kTitle = QStringLiteral("Quellon命題系統");
const QColor kHeaderBlue(128, 128, 255);
const QColor kHeaderOrange(255, 192, 128);
const QColor kSelected(196, 255, 196);
const QColor kSelectedText(0, 0, 255);
// Height of the type-table band that sits below the 60-pixel header.
constexpr int kTopArea = 190;
// Width of the count panel to the right of the type table; the table takes the rest of the window
// width.
constexpr int kCountArea = 345;
// Height of the bottom button bar; the question area fills what is left between the bands.
constexpr int kBottomBar = 50;

/// A subject whose type names stand in the type column's place of main types (English subjects).
bool isEnglishSubject(const QString& subject)
{
    // Subjects whose code starts with "EN", plus EVL and EAP. For these, the paper preview takes
    // the type name in place of the main type, and the type cells are drawn left-aligned.
    return subject.startsWith(QLatin1String("EN")) || subject == QLatin1String("EVL") || subject == QLatin1String("EAP");
}

/// Restores the cursor at the end of a scope, however it ends.
struct WaitCursor
{
    // Override cursors stack in Qt, so each constructor is paired with exactly one restore, even
    // on an early return.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TFormQUES3::TFormQUES3(QWidget* parent)
    : PageWindow(parent)
    , m_ui(std::make_unique<Ui::TFormQUES3>())
{
    m_ui->setupUi(this);
    setMinimumSize(810, 630);
    // The three grid models are wrapped before any draw handler or click reads them.
    m_lists = std::make_unique<ReviewLists>(m_ui->StringGrid1->grid(), m_ui->StringGrid2->grid(), m_ui->StringGrid3->grid());
    m_lists->setupGrids();

    StringGridView* table = m_ui->StringGrid1;
    table->setRowSelect(true);
    table->setColSizing(true);
    // The type table draws its own cells; see drawTypeCell.
    table->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        drawTypeCell(painter, col, row, rect, state);
    });
    for (StringGridView* list : { m_ui->StringGrid2, m_ui->StringGrid3 }) {
        list->setRowSelect(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Both question lists share one drawer, which colours the selected row only in the active
        // list.
        list->setDrawCellHandler([this, list](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
            drawListCell(list, painter, col, row, rect, state);
        });
    }
    // m_clearingTypes suppresses this click while ClearQuestionLists moves the current row, so
    // emptying the table does not count as choosing a type.
    new GridClick(table, [this] {
        if (!m_clearingTypes)
            StringGrid1Click();
    });
    auto* chosenClick = new GridClick(m_ui->StringGrid2, [this] { StringGrid2Click(); });
    // A press toggles the tick when it lands in the mark column and makes this list the active
    // one; the click handler then previews it.
    chosenClick->mouseDown = [this](const QPoint& pos, int row) { listMouseDown(m_ui->StringGrid2, pos, row); };
    auto* candidateClick = new GridClick(m_ui->StringGrid3, [this] { StringGrid3Click(); });
    candidateClick->mouseDown = [this](const QPoint& pos, int row) { listMouseDown(m_ui->StringGrid3, pos, row); };

    // eventFilter takes the key presses of these edits: the digit filter for the scores, and
    // Enter-to-search for EditSearch.
    for (QLineEdit* edit : { m_ui->EditScore1, m_ui->EditScore2, m_ui->EditSearch }) {
        SetEditCentered(edit);
        edit->installEventFilter(this);
    }
    m_ui->LabelSearch->setPixmap(ReviewArt::magnifier());
    // These labels act as buttons through the MouseButtonPress branch of eventFilter.
    m_ui->LabelSearch->installEventFilter(this);
    m_ui->LabelHelp->installEventFilter(this);
    // Typing into a score replaces it, as in the type/score page's cells.
    SelectOnEntry(m_ui->EditScore1);
    SelectOnEntry(m_ui->EditScore2);
    // The exit handlers registered here are the same ones that Enter calls through commitScore.
    m_exits.add(m_ui->EditScore1, [this] { EditScore1Exit(); });
    m_exits.add(m_ui->EditScore2, [this] { EditScore2Exit(); });
    // Panel17 gets Image6's width here; FormResize then pins it to the right edge.
    m_ui->Panel17->resize(m_ui->Image6->width(), m_ui->Panel17->height());

    connect(m_ui->ComboBox1, &QComboBox::activated, this, &TFormQUES3::ComboBox1Change);
    connect(m_ui->ImageZoomOn, &QToolButton::clicked, this, &TFormQUES3::ImageZoomOnClick);
    connect(m_ui->ImageZoomOff, &QToolButton::clicked, this, &TFormQUES3::ImageZoomOffClick);
    connect(m_ui->ImageDel, &QToolButton::clicked, this, &TFormQUES3::ImageDelClick);
    connect(m_ui->ImageAdd, &QToolButton::clicked, this, &TFormQUES3::ImageAddClick);
    connect(m_ui->Image10, &QToolButton::clicked, this, &TFormQUES3::Image10Click);
    connect(m_ui->Image11, &QToolButton::clicked, this, &TFormQUES3::Image11Click);
    connect(m_ui->Image24, &QToolButton::clicked, this, &TFormQUES3::Image24Click);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TFormQUES3::ImageHomeClick);
    connect(m_ui->Image20, &QToolButton::clicked, this, &TFormQUES3::Image20Click);
    connect(m_ui->ImageUpS, &QToolButton::clicked, this, &TFormQUES3::ImageUpSClick);
    connect(m_ui->ImageNextS, &QToolButton::clicked, this, &TFormQUES3::ImageNextSClick);

    // The callback re-previews the active list. m_zoom must exist before FormResize runs, because
    // FormResize calls placeAtRight on it.
    m_zoom = std::make_unique<PreviewZoom>(
        m_ui->ImageZoomOn, m_ui->ImageZoomOff, m_ui->ScrollBox2, [this] { previewActiveList(); });
    m_ui->ScrollBox2->setWheelStep(5);
    FormResize();
}

// eventFilter dereferences m_ui, and m_ui is destroyed before QWidget's destructor deletes the
// child widgets. Removing the filters here keeps late child events from reaching it.
TFormQUES3::~TFormQUES3()
{
    for (QObject* watched : std::initializer_list<QObject*> { m_ui->EditScore1, m_ui->EditScore2, m_ui->EditSearch,
             m_ui->LabelSearch, m_ui->LabelHelp })
        watched->removeEventFilter(this);
}

// typeScorePage may be null. Both m_typeScore and m_typeScorePage are then null, and the handlers
// skip what needs that page.
void TFormQUES3::setNeighbours(TypeScoreLink* typeScorePage, QWidget* mainMenu, TFormQUES3Prev* paperPreview,
    LayoutTarget* layout)
{
    m_typeScore = typeScorePage;
    m_typeScorePage = typeScorePage ? &typeScorePage->page() : nullptr;
    m_mainMenu = mainMenu;
    m_paperPreview = paperPreview;
    m_layout = layout;
}

StringGridModel& TFormQUES3::paperTypeTable()
{
    return m_ui->StringGrid1->grid();
}

StringGridView* TFormQUES3::typeTable() const
{
    return m_ui->StringGrid1;
}

QComboBox* TFormQUES3::typeSelector() const
{
    return m_ui->ComboBox1;
}

// The database connection is borrowed from the type/score page, so every query step of this page
// needs that page to be set.
db::Connection& TFormQUES3::connection()
{
    Q_ASSERT(typeScore());
    return typeScore()->connection();
}

int TFormQUES3::typeRow() const
{
    return m_ui->StringGrid1->row();
}

// Zeroes the paper totals and the per-type count labels listed here.
void TFormQUES3::resetCounters()
{
    for (QLabel* label : { m_ui->LabelMQALL, m_ui->LabelMAALL, m_ui->LabelScore, m_ui->LabelAQ, m_ui->LabelBQ,
             m_ui->LabelCQ, m_ui->LabelQALL, m_ui->LabelAA, m_ui->LabelBA, m_ui->LabelCA, m_ui->LabelAALL })
        label->setText(QStringLiteral("0"));
}

// ----- the lists

void TFormQUES3::ClearQuestionLists()
{
    // A row other than the first that was current moves to the empty row left: that is no choice of a type (it
    // would ask for a new range), the hand-over chooses the first type once the table is filled.
    const QScopedValueRollback<bool> clearing(m_clearingTypes, true);
    m_lists->clearQuestionLists();
    // With m_listsReady false, candidate previews stay off until FormShow sets it again. With
    // m_layoutVisited false, previewNotes goes back to the range's default layout.
    m_listsReady = false;
    m_layoutVisited = false;
}

// Without a layout page, notes are shown in the text. Once Next has reached the layout page, its
// chosen layout decides; before that, its default layout for the range decides.
PreviewNotes TFormQUES3::previewNotes()
{
    if (!m_layout)
        return PreviewNotes::InText;
    return QuestionPreview::notesOf(m_layoutVisited ? m_layout->chosenLayout() : m_layout->defaultLayout(m_range));
}

void TFormQUES3::RefreshAnswerCounts()
{
    const WaitCursor wait;
    m_lists->refreshAnswerCounts(connection());
}

void TFormQUES3::StringGrid1Click()
{
    // Row 0 is the header, so rows start at 1.
    const int row = typeRow();
    if (row < 1)
        return;
    // The combo follows the type row. If the text is not in the combo, findText gives -1 and the
    // combo shows nothing.
    const int item = m_ui->ComboBox1->findText(m_lists->typeItemText(row, m_hasMainQuesType));
    m_ui->ComboBox1->setCurrentIndex(item);
    StringGridModel& table = paperTypeTable();
    {
        // Emptying the lists moves their rows: nothing previews meanwhile.
        const QScopedValueRollback<bool> quiet(m_listsReady, false);
        ClearGrid(m_ui->StringGrid2->grid());
        ClearGrid(m_ui->StringGrid3->grid());
    }
    // No question of the type shown before stays in the preview.
    m_ui->ScrollBox2->clear();
    // An empty answer-count cell means the type has no counts for the current range. The lists
    // stay empty and the user is asked to choose the range again.
    if (table.cell(m_lists->ColAnsCount, row).isEmpty()) {
        ShowMsgBox(kTitle, QStringLiteral("請重新選擇範圍!"), 64);
        return;
    }
    {
        const WaitCursor wait;
        // The table is disabled while the type loads, so a second click cannot start another load
        // on top of it.
        m_ui->StringGrid1->setEnabled(false);
        const QScopedValueRollback<bool> quiet(m_listsReady, false);
        m_lists->loadTypeQuestions(connection(), m_range, table.cell(m_lists->ColTypeCode, row));
        // Row 1 is the first data row in both lists.
        m_ui->StringGrid2->setRow(1);
        m_ui->StringGrid3->setRow(1);
        ShowTypeCounts();
        m_ui->StringGrid1->setEnabled(true);
    }
    // The type's first candidate previews; when every question of the type is chosen, its first chosen one.
    setActiveList(
        m_ui->StringGrid3->grid().cell(ColKey, 1).isEmpty() && !m_ui->StringGrid2->grid().cell(ColKey, 1).isEmpty());
    previewActiveList();
}

// previewRow returns at once for the inactive list, so of these two calls exactly one previews.
void TFormQUES3::previewActiveList()
{
    // Only the active list previews.
    StringGrid2Click();
    StringGrid3Click();
}

void TFormQUES3::ShowTypeCounts()
{
    // Each of the four levels has a question label and an answer label; the level counts come as
    // text, and the totals as numbers.
    const TypeCounts counts = m_lists->typeCounts(typeRow());
    QLabel* questions[] = { m_ui->LabelAQ, m_ui->LabelBQ, m_ui->LabelCQ, m_ui->LabelDQ };
    QLabel* answers[] = { m_ui->LabelAA, m_ui->LabelBA, m_ui->LabelCA, m_ui->LabelDA };
    for (int i = 0; i < 4; ++i) {
        questions[i]->setText(counts.questions[i]);
        answers[i]->setText(counts.answers[i]);
    }
    m_ui->LabelQALL->setText(QString::number(counts.questionTotal));
    m_ui->LabelAALL->setText(QString::number(counts.answerTotal));
    m_ui->EditScore1->setText(counts.scorePerQues);
    m_ui->EditScore2->setText(counts.scorePerAns);
}

void TFormQUES3::RecalcPaperTotals()
{
    const PaperTotals totals = m_lists->paperTotals();
    m_ui->LabelMQALL->setText(QString::number(totals.questions));
    m_ui->LabelMAALL->setText(QString::number(totals.answers));
    m_ui->LabelScore->setText(totals.score);
}

void TFormQUES3::AddCandidateQuestion()
{
    // A negative row means the type has no candidate left to add. Otherwise the returned row is
    // where the question landed in the chosen list, and the cursor moves there.
    const int row = m_lists->addCandidateQuestion(typeRow(), m_ui->StringGrid3->row());
    if (row < 0) {
        ShowMsgBox(kTitle, QStringLiteral("所選擇的範圍內, 已經無題目可增加!"), 64);
        return;
    }
    m_ui->StringGrid2->setRow(row);
    ShowTypeCounts();
    RecalcPaperTotals();
    // Previews the candidate that took the moved row's place, but only when the candidates list is
    // active.
    StringGrid3Click();
}

void TFormQUES3::RemoveSelectedQuestion()
{
    const WaitCursor wait;
    // A negative row means nothing was removed, so the counts, totals and preview stay as they
    // were.
    const int row = m_lists->removeSelectedQuestion(typeRow(), m_ui->StringGrid2->row());
    if (row < 0)
        return;
    m_ui->StringGrid3->setRow(row);
    ShowTypeCounts();
    RecalcPaperTotals();
    StringGrid2Click();
}

// ----- handlers

void TFormQUES3::ComboBox1Change()
{
    // First looks for a type already in the paper's table with the chosen text, and moves the
    // table's focus and current row to it.
    const QString chosen = m_ui->ComboBox1->currentText();
    StringGridModel& table = paperTypeTable();
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!table.cell(m_lists->ColTypeCode, row).isEmpty() && m_lists->typeItemText(row, m_hasMainQuesType) == chosen) {
            m_ui->StringGrid1->setFocus();
            m_ui->StringGrid1->setRow(row);
            return;
        }
    }
    // Without the type/score page there is no source for a new type, so an unknown choice is
    // dropped.
    if (!m_typeScorePage)
        return;
    // A type of the type/score page that the paper does not have yet joins the table with that page's counts.
    const StringGridModel& types = typeScore()->typeGrid()->grid();
    int source = -1;
    for (int row = 1; row < types.rowCount(); ++row) {
        const QString main = types.cell(TypeGrid::ColMainTypeDesc, row);
        const QString type = types.cell(TypeGrid::ColTypeDesc, row);
        // The text is built the same way the combo shows it. With main types in use and main A
        // differing from type B, it is "A-B"; otherwise it is just B.
        const QString text = m_hasMainQuesType && main != type ? main + QLatin1Char('-') + type : type;
        // There is no break, so when several rows match, the last one wins.
        if (text == chosen)
            source = row;
    }
    if (source < 0) {
        ShowPlainMessage(QStringLiteral("題型錯誤!"));
        return;
    }
    // An empty count cell in the source becomes "0" in the paper's table.
    const auto count = [&](int col) {
        const QString value = types.cell(col, source);
        return value.isEmpty() ? QStringLiteral("0") : value;
    };
    // The last row is reused when both its code and its description are empty; otherwise a row is
    // appended.
    int row = table.rowCount() - 1;
    if (!table.cell(m_lists->ColTypeCode, row).isEmpty() || !table.cell(m_lists->ColTypeDesc, row).isEmpty()) {
        table.setRowCount(table.rowCount() + 1);
        row = table.rowCount() - 1;
    }
    table.setCell(m_lists->ColMainTypeDesc, row, types.cell(TypeGrid::ColMainTypeDesc, source));
    table.setCell(m_lists->ColTypeDesc, row, types.cell(TypeGrid::ColTypeDesc, source));
    table.setCell(m_lists->ColTypeCode, row, types.cell(TypeGrid::ColTypeCode, source));
    table.setCell(m_lists->ColQuesCount, row, count(TypeGrid::ColQuesCount));
    table.setCell(m_lists->ColAnsCount, row, count(TypeGrid::ColAnsCount));
    table.setCell(m_lists->ColPickQuesA, row, count(TypeGrid::ColPickQuesA));
    table.setCell(m_lists->ColPickQuesB, row, count(TypeGrid::ColPickQuesB));
    table.setCell(m_lists->ColPickQuesC, row, count(TypeGrid::ColPickQuesC));
    table.setCell(m_lists->ColPickAnsA, row, count(TypeGrid::ColPickAnsA));
    table.setCell(m_lists->ColPickAnsB, row, count(TypeGrid::ColPickAnsB));
    table.setCell(m_lists->ColPickAnsC, row, count(TypeGrid::ColPickAnsC));
    table.setCell(m_lists->ColPickQuesD, row, count(TypeGrid::ColPickQuesD));
    table.setCell(m_lists->ColPickAnsD, row, count(TypeGrid::ColPickAnsD));
    // The scores are copied as they stand, even when empty.
    table.setCell(m_lists->ColScorePerQues, row, types.cell(TypeGrid::ColInputScorePerQues, source));
    table.setCell(m_lists->ColScorePerAns, row, types.cell(TypeGrid::ColInputScorePerAns, source));
    table.setCell(m_lists->ColMainTypeCode, row, types.cell(TypeGrid::ColMainTypeCode, source));
    m_ui->StringGrid1->setFocus();
    m_ui->StringGrid1->setRow(row);
}

void TFormQUES3::LabelSearchClick()
{
    // An empty keyword opens nothing.
    const QString keyword = m_ui->EditSearch->text();
    if (keyword.isEmpty())
        return;
    TFormQUES3a dialog(this);
    // The dialog gets a copy of the range. The topic and class-term lists come only from the
    // type/score page, when one is set.
    dialog.range().QuesDocPath = m_range.QuesDocPath;
    dialog.range().SchoGrd = m_range.SchoGrd;
    dialog.range().SubjCode = m_range.SubjCode;
    dialog.range().LessonList = m_range.LessonList;
    if (m_typeScorePage) {
        dialog.range().TopicList = typeScore()->range().TopicList;
        dialog.range().ClassTermList = typeScore()->range().ClassTermList;
    }
    dialog.setOwner(this, &connection());
    dialog.setNotes(previewNotes());
    dialog.setKeyword(keyword);
    // When SearchKeyword returns false, the dialog is never shown and focus returns to the search
    // edit.
    if (!dialog.SearchKeyword(keyword)) {
        m_ui->EditSearch->setFocus();
        return;
    }
    hide();
    if (dialog.exec() == QDialog::Accepted) {
        // Only an accepted dialog applies its changes to the lists; a rejected one drops them.
        for (const SearchChange& change : dialog.changes())
            m_lists->applySearchChange(change);
    }
    // In either case the page takes the dialog's placement, then reloads the current type and the
    // paper totals.
    CopyFormPlacement(dialog, *this);
    show();
    StringGrid1Click();
    RecalcPaperTotals();
}

// 1 commits EditScore1; any other value commits EditScore2.
void TFormQUES3::commitScore(int edit)
{
    if (edit == 1)
        EditScore1Exit();
    else
        EditScore2Exit();
}

void TFormQUES3::EditScore1Exit()
{
    // The per-question and per-answer scores exclude each other. When both are filled, leaving
    // edit 1 keeps edit 1's value and clears edit 2.
    if (!m_ui->EditScore1->text().isEmpty() && !m_ui->EditScore2->text().isEmpty())
        m_ui->EditScore2->clear();
    storeScores();
}

void TFormQUES3::EditScore2Exit()
{
    // This is the mirror of EditScore1Exit: edit 2's value wins, and edit 1 is cleared.
    if (!m_ui->EditScore1->text().isEmpty() && !m_ui->EditScore2->text().isEmpty())
        m_ui->EditScore1->clear();
    storeScores();
}

void TFormQUES3::storeScores()
{
    StringGridModel& table = paperTypeTable();
    const int row = typeRow();
    const QString perQuestion = m_ui->EditScore1->text();
    const QString perAnswer = m_ui->EditScore2->text();
    // Both cells of the current type row are written, so a cleared edit empties its cell too.
    table.setCell(m_lists->ColScorePerQues, row, perQuestion);
    table.setCell(m_lists->ColScorePerAns, row, perAnswer);
    // Chinese types of one main type share their scores.
    if (m_range.SubjCode == QLatin1String("CH") && m_hasMainQuesType) {
        // A row whose main type code is empty shares its scores with every other row whose code is
        // empty.
        const QString group = table.cell(m_lists->ColMainTypeCode, row);
        for (int r = 1; r < table.rowCount(); ++r) {
            if (table.cell(m_lists->ColMainTypeCode, r) == group) {
                table.setCell(m_lists->ColScorePerQues, r, perQuestion);
                table.setCell(m_lists->ColScorePerAns, r, perAnswer);
            }
        }
    }
    RecalcPaperTotals();
}

bool TFormQUES3::scoreKey(QLineEdit* edit, QKeyEvent* event)
{
    // Remembers the last score edit typed into, so that Next commits that edit first.
    m_lastScoreEdit = edit == m_ui->EditScore1 ? 1 : 2;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitScore(m_lastScoreEdit);
        return true;
    }
    const QString text = event->text();
    // Returning false lets the edit handle the key. Keys without text (such as arrows), Tab,
    // Backtab and Backspace pass through.
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Backspace)
        return false;
    const QChar c = text.front();
    // A second dot is swallowed, and so is any other non-digit. For example, with "12" a dot
    // passes and gives "12."; another dot is then dropped, and so is "a".
    if (c == u'.')
        return edit->text().contains(u'.');
    return !(c >= u'0' && c <= u'9');
}

void TFormQUES3::ImageZoomOnClick() { m_zoom->switchTo(false); }

void TFormQUES3::ImageZoomOffClick() { m_zoom->switchTo(true); }

bool TFormQUES3::fitPreviewToWidth() const { return m_zoom->fitToWidth(); }

void TFormQUES3::ImageAddClick()
{
    // A row counts as marked when it has a tick and a question number, so empty rows never count.
    StringGridModel& candidates = m_ui->StringGrid3->grid();
    const auto marked = [&](int row) {
        return !candidates.cell(ColMark, row).isEmpty() && !candidates.cell(ColShortNo, row).isEmpty();
    };
    bool any = false;
    for (int row = 1; row < candidates.rowCount() && !any; ++row)
        any = marked(row);
    if (!any) {
        ShowMsgBox(kTitle, QStringLiteral("請選擇要新增的題目!"), 64);
        return;
    }
    const WaitCursor wait;
    // The row below a moved one moves up into its place: the same row is looked at again.
    for (int row = 1; row < candidates.rowCount();) {
        if (!marked(row)) {
            ++row;
            continue;
        }
        // AddCandidateQuestion acts on the list's current row, so the cursor is placed on the
        // marked row first.
        m_ui->StringGrid3->setRow(row);
        AddCandidateQuestion();
    }
}

void TFormQUES3::ImageDelClick()
{
    StringGridModel& chosen = m_ui->StringGrid2->grid();
    const auto marked = [&](int row) {
        return !chosen.cell(ColMark, row).isEmpty() && !chosen.cell(ColShortNo, row).isEmpty();
    };
    bool any = false;
    for (int row = 1; row < chosen.rowCount() && !any; ++row)
        any = marked(row);
    if (!any) {
        ShowMsgBox(kTitle, QStringLiteral("請選擇要刪除的題目!"), 64);
        return;
    }
    const WaitCursor wait;
    // The same walk as ImageAddClick; each RemoveSelectedQuestion takes the marked row out of the
    // chosen list.
    for (int row = 1; row < chosen.rowCount();) {
        if (!marked(row)) {
            ++row;
            continue;
        }
        // RemoveSelectedQuestion acts on the chosen list's current row.
        m_ui->StringGrid2->setRow(row);
        RemoveSelectedQuestion();
    }
}

void TFormQUES3::Image11Click()
{
    StringGridView* list = m_ui->StringGrid2;
    const int row = list->row();
    // Moves the question down one row. The last row, index rowCount-1, cannot move: with a header
    // and three questions, only rows 1 and 2 move down.
    if (row < 1 || row >= list->grid().rowCount() - 1)
        return;
    SwapGridRows(list->grid(), row, row + 1);
    list->setRow(row + 1);
    // Saves the chosen list's new order for the current type.
    m_lists->storeTypeSelection(typeRow());
}

void TFormQUES3::Image10Click()
{
    StringGridView* list = m_ui->StringGrid2;
    const int row = list->row();
    // Moves the question up one row. Row 1, the first question, cannot move up.
    if (row < 2)
        return;
    SwapGridRows(list->grid(), row, row - 1);
    list->setRow(row - 1);
    m_lists->storeTypeSelection(typeRow());
}

void TFormQUES3::listMouseDown(StringGridView* list, const QPoint& pos, int row)
{
    StringGridModel& grid = list->grid();
    // Only a press left of the mark column's width toggles the tick, and only on rows that hold a
    // question. The tick is "V", or empty when cleared.
    if (pos.x() < list->columnWidth(ColMark) && row >= 1 && !grid.cell(ColShortNo, row).isEmpty())
        grid.setCell(ColMark, row, grid.cell(ColMark, row).isEmpty() ? QStringLiteral("V") : QString());
    setActiveList(list == m_ui->StringGrid2);
}

void TFormQUES3::setActiveList(bool chosen)
{
    m_chosenActive = chosen;
    // Both lists are repainted so the highlight moves to the active one.
    m_ui->StringGrid2->viewport()->update();
    m_ui->StringGrid3->viewport()->update();
}

void TFormQUES3::StringGrid2Click()
{
    previewRow(m_ui->StringGrid2, false);
}

void TFormQUES3::StringGrid3Click()
{
    previewRow(m_ui->StringGrid3, true);
}

void TFormQUES3::previewRow(StringGridView* list, bool candidate)
{
    // Returns when this list is not the active one, when the page is not shown, or, for the
    // candidates, while the lists are not ready.
    if (m_chosenActive == candidate || !m_pageShown || (candidate && !m_listsReady))
        return;
    RecalcPaperTotals();
    // The list is disabled while the preview builds, so clicks cannot stack up.
    list->setEnabled(false);
    m_ui->ScrollBox2->show();
    const StringGridModel& grid = list->grid();
    const int row = list->row();
    // A row without a question leaves the preview as it was; a question the outputs would leave out says why.
    if (const QString quesNo = grid.cell(ColKey, row); !quesNo.isEmpty())
        m_ui->ScrollBox2->showLayout(
            QuestionPreview::shown(m_range.QuesDocPath, grid.cell(ColLessonKey, row), quesNo, previewNotes()));
    list->setEnabled(true);
    // Focus moves only when the lists are ready and the list is visible, so it is not taken during
    // a reload or from a hidden page.
    if (m_listsReady && list->isVisible())
        list->setFocus();
}

// Without a paper preview dialog there is nothing to open.
void TFormQUES3::Image24Click()
{
    if (!m_paperPreview)
        return;
    TFormQUES3Prev& preview = *m_paperPreview;
    preview.QuesDocPath = m_range.QuesDocPath;
    preview.MemoQuestion.clear();
    preview.MemoList.clear();
    const StringGridModel& table = paperTypeTable();
    const bool english = isEnglishSubject(m_range.SubjCode);
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString key = table.cell(m_lists->ColTypeCode, row);
        const QString type = table.cell(m_lists->ColTypeDesc, row);
        // MemoList gets one line per type row: "code,type,main". English subjects repeat the type
        // name in place of the main type.
        preview.MemoList << key + QLatin1Char(',') + type + QLatin1Char(',')
                + (english ? type : table.cell(m_lists->ColMainTypeDesc, row));
        // The questions go in the order of the type rows; a selection line joins a type when its
        // CSV field 1 equals that type's code.
        for (const QString& line : m_lists->selection()) {
            if (GetCsvField(line, 1) == key)
                preview.MemoQuestion << line;
        }
    }
    preview.MemoDelQuestion.clear();
    preview.Notes = previewNotes();
    // 20 questions per page, rounded up. For example, 45 questions give (45+19)/20 = 3 pages; none
    // gives 0.
    preview.setPages(1, (int(preview.MemoQuestion.size()) + 19) / 20);
    preview.OwnerForm = this;
    hide();
    if (preview.exec() == QDialog::Accepted) {
        show();
        AppContext::current().processEvents();
        // An accepted preview replaces the selection with its own. Deleted questions leave the
        // lists, and the current type reloads.
        m_lists->selection() = preview.MemoQuestion;
        if (!preview.MemoDelQuestion.isEmpty()) {
            m_lists->removeDeletedQuestions(preview.MemoDelQuestion);
            StringGrid1Click();
        }
        RecalcPaperTotals();
    }
    // When the current type row no longer has a code, the page goes back to the type/score page
    // instead of reappearing.
    if (table.cell(m_lists->ColTypeCode, typeRow()).isEmpty()) {
        ImageUpSClick();
        return;
    }
    show();
    // The page takes the preview dialog's placement.
    CopyFormPlacement(preview, *this);
}

void TFormQUES3::leaveForMenu()
{
    // Clears the preview, so no question stays shown while the page is away.
    m_ui->ScrollBox2->clear();
    if (m_mainMenu)
        m_mainMenu->show();
    hide();
}

void TFormQUES3::ImageHomeClick()
{
    leaveForMenu();
}

void TFormQUES3::closeEvent(QCloseEvent* event)
{
    leaveForMenu();
    // The window is only hidden and the close is accepted, so the page can be shown again later.
    event->accept();
}

void TFormQUES3::ImageUpSClick()
{
    m_ui->ScrollBox2->clear();
    // Stops previews until the next FormShow sets m_pageShown again.
    m_pageShown = false;
    if (m_typeScorePage) {
        CopyFormPlacement(*this, *m_typeScorePage);
        m_typeScorePage->show();
    }
    hide();
}

void TFormQUES3::ImageNextSClick()
{
    // Commits the last score edit typed into before the totals are checked, since Next may be
    // pressed while that edit still has focus.
    commitScore(m_lastScoreEdit);
    AppContext::current().processEvents();
    // In compose mode "8" the paper may hold at most 70 questions.
    if (m_range.ComposeMode == QLatin1String("8") && StrictInt(m_ui->LabelMQALL->text()) > 70) {
        ShowMsgBox(QStringLiteral("題數檢查"), QStringLiteral("選擇的題目數不可超過 70 題!"), 32);
        return;
    }
    const QString score = m_ui->LabelScore->text();
    int answer = IdYes;
    // A total of 0, or any total other than 100, asks for confirmation first; No stays on this
    // page.
    if (score == QLatin1String("0"))
        answer = ShowMsgBox(kTitle, QStringLiteral("您確定不配分?"), 68);
    else if (score != QLatin1String("100"))
        answer = ShowMsgBox(kTitle, QStringLiteral("您確定配分不是100分?"), 68);
    if (answer == IdNo)
        return;
    m_pageShown = false;
    // The answer counts are refreshed before the selection goes to the layout page.
    m_lists->refreshAnswerCounts(connection());
    if (!m_layout)
        return;
    // The layout page gets a copy of the range and the selection. It then resets its output
    // options, builds its grids and chooses its first layout, all before it is shown.
    RangeBlock& target = m_layout->range();
    target.QuesDocPath = m_range.QuesDocPath;
    target.SchoGrd = m_range.SchoGrd;
    target.SubjCode = m_range.SubjCode;
    target.LessonList = m_range.LessonList;
    target.TopicList = m_range.TopicList;
    target.ComposeMode = m_range.ComposeMode;
    m_layout->setSelection(m_lists->selection());
    m_layout->ResetOutputOptions();
    m_layout->BuildAnalysisGrids();
    CopyFormPlacement(*this, m_layout->page());
    m_layout->selectFirstLayout();
    // From now on previewNotes follows the layout chosen there, until ClearQuestionLists resets
    // this flag.
    m_layoutVisited = true;
    m_layout->page().show();
    hide();
}

void TFormQUES3::LabelHelpClick()
{
    // The help document depends on the compose mode: "4" and "8" each have their own, and every
    // other mode gets the default.
    QString name = QStringLiteral("電腦命題3.doc");
    if (m_range.ComposeMode == QLatin1String("4"))
        name = QStringLiteral("主題命題3.doc");
    else if (m_range.ComposeMode == QLatin1String("8"))
        name = QStringLiteral("手機閱卷3.doc");
    SiblingPrograms::ShowHelpDoc(name);
}

// ----- showing and layout

void TFormQUES3::showEvent(QShowEvent* event)
{
    PageWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore, and do not rerun
    // FormShow; only a show() called by the program resets the page.
    if (!event->spontaneous())
        FormShow();
}

void TFormQUES3::FormShow()
{
    // Previews stay off while the columns and totals are being set up.
    m_pageShown = false;
    StringGridModel& table = paperTypeTable();
    if (m_hasMainQuesType) {
        // With main types in use, the main-type column gets 110 pixels and the header reads 副題型.
        // Without them, the main-type width is set to -1 and the type column gets 300 pixels.
        table.setColWidth(m_lists->ColMainTypeDesc, 110);
        table.setColWidth(m_lists->ColTypeDesc, 220);
        table.setCell(m_lists->ColTypeDesc, 0, QStringLiteral("副題型"));
    } else {
        table.setColWidth(m_lists->ColMainTypeDesc, -1);
        table.setColWidth(m_lists->ColTypeDesc, 300);
        table.setCell(m_lists->ColTypeDesc, 0, QStringLiteral("題型"));
    }
    layoutCountTable();
    RecalcPaperTotals();
    FormResize();
    m_ui->EditSearch->clear();
    m_ui->EditSearch->setFocus();
    m_pageShown = true;
    // Both flags are set only now, and the active list previews once.
    m_listsReady = true;
    previewActiveList();
}

void TFormQUES3::layoutCountTable()
{
    // Math uses four levels in columns 36 pixels wide. Other subjects use three levels in columns
    // 41 pixels wide; the D level is skipped (-1) and hidden.
    const bool math = m_range.SubjCode == QLatin1String("MA");
    m_ui->ImageScore->setPixmap(ReviewArt::countTable(math));
    const QList<int> lefts = math ? QList<int> { 65, 101, 137, 173, 209 } : QList<int> { 67, 108, 149, -1, 190 };
    const int width = math ? 36 : 41;
    QLabel* questions[] = { m_ui->LabelAQ, m_ui->LabelBQ, m_ui->LabelCQ, m_ui->LabelDQ, m_ui->LabelQALL };
    QLabel* answers[] = { m_ui->LabelAA, m_ui->LabelBA, m_ui->LabelCA, m_ui->LabelDA, m_ui->LabelAALL };
    for (int i = 0; i < 5; ++i) {
        if (lefts[i] < 0)
            continue;
        questions[i]->setGeometry(lefts[i], 30, width, 25);
        answers[i]->setGeometry(lefts[i], 59, width, 25);
    }
    m_ui->LabelDQ->setVisible(math);
    m_ui->LabelDA->setVisible(math);
    // The score edits start 6 pixels right of the total column and end at x 294. For math that is
    // 209+36+6 = 251, leaving 43 pixels; otherwise 237, leaving 57.
    const int scoreLeft = (math ? 209 + 36 : 190 + 41) + 6;
    m_ui->EditScore1->setGeometry(scoreLeft, 31, 294 - scoreLeft, 23);
    m_ui->EditScore2->setGeometry(scoreLeft, 60, 294 - scoreLeft, 23);
}

void TFormQUES3::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    FormResize();
}

void TFormQUES3::FormResize()
{
    const int w = width();
    const int h = height();
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->Panel17->move(w - m_ui->Panel17->width() - 8, m_ui->Panel17->y());

    // For example, with w = 1024 the type table gets 679 pixels and the count panel gets 345.
    const int tableWidth = w - kCountArea;
    m_ui->PanelLT1->setGeometry(0, 60, tableWidth, kTopArea);
    m_ui->ComboBox1->setGeometry(4, 4 + 0, tableWidth - 8, 26);
    m_ui->Image21->hide();
    m_ui->StringGrid1->setGeometry(4, 34, tableWidth - 8, kTopArea - 38);
    m_ui->PanelLT2->setGeometry(tableWidth, 60, kCountArea, kTopArea);
    StringGridModel& table = paperTypeTable();
    table.setColWidth(m_lists->ColMainTypeDesc, m_hasMainQuesType ? 110 : -1);
    // The type column gets w - 675 pixels, plus 100 without a main-type column. With w = 1024 that
    // is 349 or 449.
    table.setColWidth(m_lists->ColTypeDesc, w - 675 + (m_hasMainQuesType ? 0 : 100));

    const int quesTop = 60 + kTopArea;
    // The question area runs from y 250 down to the bottom bar. Its left half holds the preview;
    // the right part holds the two lists, split around PanelMiddle.
    const int quesHeight = h - quesTop - kBottomBar;
    m_ui->PanelQues->setGeometry(0, quesTop, w, quesHeight);
    const int middle = m_ui->PanelMiddle->width();
    const int half = (w - middle) / 2;
    m_ui->PanelLeft->setGeometry(0, 0, half, quesHeight);
    m_ui->PanelMiddle->setGeometry(half, 0, middle, quesHeight);
    m_ui->PanelRight->setGeometry(half + middle, 0, w - half - middle, quesHeight);
    m_ui->PanelLefTop->setGeometry(0, 0, half, 28);
    m_zoom->placeAtRight(half);
    m_ui->ScrollBox2->setGeometry(0, 28, half, quesHeight - 28);

    const int rightWidth = m_ui->PanelRight->width();
    // Each list gets half of what its two 28-pixel title bars leave. With h = 768 the question
    // height is 468, each list gets 206 pixels, and the candidates list takes the remainder.
    const int listHeight = (quesHeight - 28 - 28) / 2;
    m_ui->PanelSelTop->setGeometry(0, 0, rightWidth, 28);
    m_ui->PanelSel->setGeometry(0, 28, rightWidth, listHeight);
    m_ui->StringGrid2->setGeometry(0, 0, rightWidth, listHeight);
    m_ui->PanelWaitTop->setGeometry(0, 28 + listHeight, rightWidth, 28);
    m_ui->PanelWait->setGeometry(0, 56 + listHeight, rightWidth, quesHeight - 56 - listHeight);
    m_ui->StringGrid3->setGeometry(0, 0, rightWidth, quesHeight - 56 - listHeight);
    m_ui->ImageDel->move(rightWidth - m_ui->ImageDel->width() - 4, m_ui->ImageDel->y());
    m_ui->ImageAdd->move(rightWidth - m_ui->ImageAdd->width() - 4, m_ui->ImageAdd->y());
    m_ui->Image28->move(4, m_ui->Image28->y());
    // The text column takes what the list's other shown columns leave.
    for (StringGridView* list : { m_ui->StringGrid2, m_ui->StringGrid3 }) {
        // The text column takes what the mark column, the difficulty column, the scroll bar and
        // margins leave, but never less than 60 pixels.
        const int others = list->grid().colWidth(ColMark) + list->grid().colWidth(ColDifficulty) + 4;
        const int scroll = list->verticalScrollBar()->sizeHint().width();
        list->grid().setColWidth(ColText, std::max(60, rightWidth - others - scroll - 4));
    }

    m_ui->PanelB2->setGeometry(0, h - kBottomBar, w, kBottomBar);
    m_ui->ImageNextS->move(w - m_ui->ImageNextS->width() - 10, m_ui->ImageNextS->y());
    // Next sits at the right edge, with Back 8 pixels to its left.
    m_ui->ImageUpS->move(m_ui->ImageNextS->x() - m_ui->ImageUpS->width() - 8, m_ui->ImageUpS->y());
}

// ----- drawing

void TFormQUES3::drawTypeCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state)
{
    const QString text = paperTypeTable().cell(col, row);
    // Header cells are blue. Selected cells are green with blue text; all others are white with
    // black text.
    painter.fillRect(rect, state.fixed ? kHeaderBlue : state.selected ? kSelected : QColor(Qt::white));
    painter.setPen(!state.fixed && state.selected ? kSelectedText : QColor(Qt::black));
    QRect area = rect;
    if (!state.fixed)
        area.setTop(area.top() + 3);
    if (!state.fixed && col == m_lists->ColTypeDesc)
        area.setLeft(area.left() + 5);
    const bool english = isEnglishSubject(m_range.SubjCode);
    // For English subjects, the type body cells and every main-type cell, header included, are
    // drawn left-top; everything else is centred.
    if (english && ((col == m_lists->ColTypeDesc && !state.fixed) || col == m_lists->ColMainTypeDesc))
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    else
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void TFormQUES3::drawListCell(StringGridView* list, QPainter& painter, int col, int row, const QRect& rect,
    const GridDrawState& state)
{
    const bool chosen = list == m_ui->StringGrid2;
    const bool active = chosen == m_chosenActive;
    // Only the active list shows its selection, and the mark column never shows it.
    const bool highlighted = !state.fixed && state.selected && active && col != ColMark;
    // The header of the chosen list is blue and the header of the candidates list is orange.
    painter.fillRect(rect, state.fixed ? (chosen ? kHeaderBlue : kHeaderOrange) : highlighted ? kSelected : QColor(Qt::white));
    painter.setPen(highlighted ? kSelectedText : QColor(Qt::black));
    const QString text = list->grid().cell(col, row);
    QRect area = rect;
    if (!state.fixed)
        area.setTop(area.top() + 3);
    // The mark column draws a checkbox, centred in the cell and ticked when the cell holds text,
    // in place of the text.
    if (!state.fixed && col == ColMark) {
        const QPixmap box = ReviewArt::checkBox(!text.isEmpty());
        painter.drawPixmap((area.left() + area.right() + 1 - box.width()) / 2,
            (area.top() + area.bottom() + 1 - box.height()) / 2, box);
        return;
    }
    if (col == ColText)
        painter.drawText(area.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// ----- events

bool TFormQUES3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->EditScore1 || watched == m_ui->EditScore2) {
        auto* edit = static_cast<QLineEdit*>(watched);
        // For a score edit, only key presses go to scoreKey, whose true answer swallows the key;
        // all other events reach the base filter.
        if (event->type() == QEvent::KeyPress)
            return scoreKey(edit, static_cast<QKeyEvent*>(event));
    } else if (watched == m_ui->EditSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LabelSearchClick();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_ui->LabelSearch)
            LabelSearchClick();
        else if (watched == m_ui->LabelHelp)
            LabelHelpClick();
    }
    return PageWindow::eventFilter(watched, event);
}

void TFormQUES3::Image20Click()
{
    // Saves the work as being at the review step, through the type/score page's connection, which
    // must be set.
    SaveCompositionButton(WorkSteps::Page::Review, connection());
}
