/*
 * A hand-pick page where questions are filtered, picked and previewed before being handed to the
 * type/score page. Filters from receiveFilters, together with m_range, feed PrepareSelection.
 * PrepareSelection fills the difficulty, main-type, type, source and range combos, then loads the
 * candidate grid (StringGrid1) through HandPickQueries. Ticking a candidate, typing its short
 * number or reading a number file adds it through HandPickLists to the picked grid (StringGrid2)
 * and the selection. The document of a clicked row shows in ScrollBox1 unless m_previewEnabled or
 * m_bulkAdding blocks it. Next copies the range and the selection to the type/score page and fills
 * its type grid counts.
 */
#include "review/TForm32.h"
#include "ui_TForm32.h"

#include "common/CompositionSaving.h"
#include "common/Database.h"
#include "common/SiblingPrograms.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "common/TypeGridColumns.h"
#include "platform/os/AppContext.h"
#include "platform/preview/DocumentPreview.h"
#include "platform/preview/DocumentView.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/GridClick.h"
#include "review/NumberFile.h"
#include "review/PreviewZoom.h"
#include "review/ReviewArt.h"
#include "review/TypeScoreLink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

using namespace CandidateGrid;

namespace {

const QString kTitle = QStringLiteral("Quellon命題系統");

// Sets the wait cursor for the lifetime of the object and restores it on destruction, early
// returns included. It cannot be copied, so the cursor is never restored twice.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

/// Whether a lesson node passes the source filter `source` in its subject: mathematics and Chinese literacy
/// keep their bank lessons for the bank's sources and the lessons of sources 9 and B for those; science the
/// same with 2 and B.
bool passesSourceRule(const QString& subject, const QString& source, QChar keySource)
{
    // For example, subject MA with source "9": a key whose third character is '9' passes and one
    // with '0' fails. With source "1" only keys with '0' pass. Any subject other than MA, LI and
    // NA passes everything.
    QStringList own;
    if (subject == QLatin1String("MA") || subject == QLatin1String("LI"))
        own = { QStringLiteral("9"), QStringLiteral("B") };
    else if (subject == QLatin1String("NA"))
        own = { QStringLiteral("2"), QStringLiteral("B") };
    else
        return true;
    if (own.contains(source))
        return QString(keySource) == source;
    return keySource == u'0';
}

/// The label of a lesson in the range filter: its chapter's caption before its own, except for lessons whose
/// caption holds an ideographic space (social studies keep the chapter's unit number then).
QString lessonLabel(const LessonNode& node, const QString& subject)
{
    QString prefix = node.parentCaption;
    // U+3000 is the ideographic space.
    if (node.caption.contains(QChar(0x3000))) {
        if (subject == QLatin1String("SO")) {
            const qsizetype unit = prefix.indexOf(QStringLiteral("單元"));
            // Keeps the text up to and one character past "單元". For example, "第1單元：分數" has "單元" at
            // index 2, so left(5) gives "第1單元：".
            if (unit >= 0)
                prefix = prefix.left(unit + 3);
        } else {
            // In other subjects such a lesson shows its own caption alone.
            prefix.clear();
        }
    }
    return prefix + node.caption;
}

} // namespace

TForm32::TForm32(QWidget* parent)
    : PageWindow(parent)
    , m_ui(std::make_unique<Ui::TForm32>())
    , m_connection(DatabasePath())
{
    m_ui->setupUi(this);
    setMinimumSize(810, 630);
    // The lists object works on the three grid models; it must exist before any handler below
    // touches m_lists.
    m_lists = std::make_unique<HandPickLists>(m_ui->StringGrid1->grid(), m_ui->StringGrid2->grid(), m_ui->StringGrid1C->grid());
    m_lists->setupGrids();

    for (StringGridView* grid : { m_ui->StringGrid1, m_ui->StringGrid2, m_ui->StringGrid1C }) {
        grid->setRowSelect(true);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_ui->StringGrid1C->setColSizing(true);
    // All three grids are drawn cell by cell by the member handlers below.
    m_ui->StringGrid1->setDrawCellHandler([this](QPainter& p, int col, int row, const QRect& rect, GridDrawState s) {
        drawCandidate(p, col, row, rect, s);
    });
    m_ui->StringGrid2->setDrawCellHandler([this](QPainter& p, int col, int row, const QRect& rect, GridDrawState s) {
        drawPicked(p, col, row, rect, s);
    });
    m_ui->StringGrid1C->setDrawCellHandler([this](QPainter& p, int col, int row, const QRect& rect, GridDrawState s) {
        drawSummary(p, col, row, rect, s);
    });
    auto* candidateClick = new GridClick(m_ui->StringGrid1, [this] { StringGrid1Click(); });
    // Mouse-up on the candidate grid is what toggles a tick; a plain click only previews.
    candidateClick->mouseUp = [this](const QPoint& pos) { StringGrid1MouseUp(pos); };
    new GridClick(m_ui->StringGrid2, [this] { StringGrid2Click(); });
    m_ui->StringGrid1C->setMouseTracking(true);
    connect(m_ui->StringGrid1C, &StringGridView::gridMouseMove, this, [this](Qt::KeyboardModifiers, const QPoint& pos) {
        // Over a type's names the hint shows them whole.
        const GridCoord at = m_ui->StringGrid1C->cellAt(pos);
        const StringGridModel& summary = m_ui->StringGrid1C->grid();
        // Row 0 passes this test too, so the hint also covers the header row.
        if (at.row >= 0 && (at.col == 0 || at.col == 1)) {
            m_ui->StringGrid1C->setToolTip(summary.cell(0, at.row) + summary.cell(1, at.row));
        } else {
            m_ui->StringGrid1C->setToolTip(QString());
            QToolTip::hideText();
        }
    });

    SetEditCentered(m_ui->EditQuesNo);
    // The filter turns Enter in the number box into a lookup and a press on the help label into
    // the help document.
    m_ui->EditQuesNo->installEventFilter(this);
    m_ui->LabelHelp->installEventFilter(this);
    // Difficulty, type and range all only reload the candidate list; main type and source also
    // rebuild other combos first.
    for (QComboBox* combo : { m_ui->ComboBoxQuesType, m_ui->ComboBoxDifc, m_ui->ComboBoxClassTerm })
        connect(combo, &QComboBox::activated, this, &TForm32::ComboBoxQuesTypeChange);
    connect(m_ui->ComboBoxMainQuesType, &QComboBox::activated, this, &TForm32::ComboBoxMainQuesTypeChange);
    connect(m_ui->ComboBoxSource, &QComboBox::activated, this, &TForm32::ComboBoxSourceChange);
    connect(m_ui->Image13, &QToolButton::clicked, this, &TForm32::Image13Click);
    connect(m_ui->ImageDel, &QToolButton::clicked, this, &TForm32::ImageDelClick);
    connect(m_ui->ImageClearAll, &QToolButton::clicked, this, &TForm32::ImageClearAllClick);
    connect(m_ui->imgSelAll, &QToolButton::clicked, this, &TForm32::imgSelAllClick);
    connect(m_ui->ButtonTest, &QPushButton::clicked, this, &TForm32::ButtonTestClick);
    connect(m_ui->ImageZoomOn, &QToolButton::clicked, this, &TForm32::ImageZoomOnClick);
    connect(m_ui->ImageZoomOff, &QToolButton::clicked, this, &TForm32::ImageZoomOffClick);
    connect(m_ui->ImageNextS, &QToolButton::clicked, this, &TForm32::ImageNextSClick);
    connect(m_ui->ImageUpS, &QToolButton::clicked, this, &TForm32::ImageUpSClick);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TForm32::ImageHomeClick);
    connect(m_ui->Image20, &QToolButton::clicked, this, &TForm32::Image20Click);

    // The file choice is held as a function object, and ButtonTestClick takes its path through it.
    m_chooseFile = [this] { return QFileDialog::getOpenFileName(this); };
    // After a zoom change both previews are redone. The candidate grid goes last, so its document
    // is the one left showing when both exist.
    m_zoom = std::make_unique<PreviewZoom>(m_ui->ImageZoomOn, m_ui->ImageZoomOff, m_ui->ScrollBox1, [this] {
        StringGrid2Click();
        StringGrid1Click();
    });
    m_ui->ScrollBox1->setWheelStep(5);
    // The number-file button stays hidden unless FormShow finds source.txt.
    m_ui->ButtonTest->hide();
    FormResize();
}

TForm32::~TForm32()
{
    m_ui->EditQuesNo->removeEventFilter(this);
    m_ui->LabelHelp->removeEventFilter(this);
}

void TForm32::setNeighbours(QWidget* rangePage, TypeScoreLink* typeScorePage, QWidget* mainMenu)
{
    m_rangePage = rangePage;
    m_typeScore = typeScorePage;
    // Null when no type/score page is given; ImageNextSClick checks this pointer before it uses
    // m_typeScore.
    m_typeScorePage = typeScorePage ? &typeScorePage->page() : nullptr;
    m_mainMenu = mainMenu;
}

void TForm32::receiveFilters(const HandPickRange& filters)
{
    SourceCodes = filters.sourceCodes;
    SourceNames = filters.sourceNames;
    LessonNodes = filters.lessons;
    HasMainQuesType = filters.hasMainQuesType;
    TasaSourceTicked = filters.tasaSourceTicked;
}

StringGridView* TForm32::questionGrid() const
{
    return m_ui->StringGrid1;
}

QString TForm32::code(const QComboBox* combo) const
{
    // Index 0 is the prompt item, so the prompt gives an empty code, which means "no filter".
    return combo->currentIndex() > 0 ? combo->currentData().toString() : QString();
}

void TForm32::updateCount()
{
    m_ui->LabelQCount->setText(QString::number(m_lists->selection().size()));
}

// ----- preparing and filtering

void TForm32::fillTypeCombo(const QList<HandPickQueries::TypeRow>& types, const QString& prompt)
{
    m_ui->ComboBoxQuesType->clear();
    m_ui->ComboBoxQuesType->addItem(prompt);
    for (const HandPickQueries::TypeRow& type : types)
        m_ui->ComboBoxQuesType->addItem(type.typeDesc, type.type);
}

void TForm32::PrepareSelection()
{
    const WaitCursor wait;
    m_ui->EditQuesNo->clear();
    m_lists->clear();
    const bool chinese = m_range.SubjCode == QLatin1String("CH");
    m_ui->ComboBoxMainQuesType->clear();
    m_ui->ComboBoxMainQuesType->setVisible(chinese);
    m_ui->Image25->setVisible(true);
    m_ui->ComboBoxMainQuesType->addItem(QStringLiteral(" --請選擇主題型--"));
    const QString typePrompt = chinese ? QStringLiteral(" --請選擇副題型--") : QStringLiteral(" --請選擇題型--");
    // On failure the type combo keeps only its prompt and the summary grid is not refilled.
    const auto types = HandPickQueries::rangeTypes(m_connection, m_range);
    fillTypeCombo(types.value_or(QList<HandPickQueries::TypeRow>()), typePrompt);
    if (types) {
        m_lists->fillSummary(*types);
        QString lastMain;
        // A main type is added whenever it differs from the previous row's, so it appears once
        // only if rows of one main type are consecutive.
        for (const HandPickQueries::TypeRow& type : *types) {
            if (type.mainType != lastMain) {
                m_ui->ComboBoxMainQuesType->addItem(type.mainTypeDesc, type.mainType);
                lastMain = type.mainType;
            }
        }
    }
    QComboBox* difficulty = m_ui->ComboBoxDifc;
    difficulty->clear();
    difficulty->addItem(QStringLiteral(" --請選擇難易度--"));
    difficulty->addItem(QStringLiteral("簡單"), QStringLiteral("A"));
    difficulty->addItem(QStringLiteral("中等"), QStringLiteral("B"));
    difficulty->addItem(QStringLiteral("困難"), QStringLiteral("C"));
    // The fourth difficulty, D, is offered only for MA.
    if (m_range.SubjCode == QLatin1String("MA"))
        difficulty->addItem(QStringLiteral("挑戰"), QStringLiteral("D"));
    QComboBox* source = m_ui->ComboBoxSource;
    source->clear();
    source->addItem(QStringLiteral(" --請選擇出處--"));
    const QStringList codes = SourceCodes.split(QLatin1Char(','));
    const QStringList names = SourceNames.split(QLatin1Char(','));
    // The last comma-separated piece is never added: "1,2," gives 1 and 2, while "1,2" gives only
    // 1. A name missing from SourceNames shows as empty.
    for (qsizetype i = 0; i + 1 < codes.size(); ++i)
        source->addItem(names.value(i), codes[i]);
    // The combos are reset before FillRangeCombo, so the empty source code lets every ticked
    // lesson be considered.
    for (QComboBox* combo : { m_ui->ComboBoxDifc, m_ui->ComboBoxMainQuesType, m_ui->ComboBoxQuesType, m_ui->ComboBoxSource })
        combo->setCurrentIndex(0);
    FillRangeCombo();
    // The list is loaded with every filter at its prompt, which means the whole range.
    LoadQuestionList();
    m_ui->LabelQCount->setText(QStringLiteral("0"));
    m_ui->ScrollBox1->clear();
    FormResize();
}

void TForm32::FillRangeCombo()
{
    QComboBox* range = m_ui->ComboBoxClassTerm;
    range->clear();
    range->addItem(QStringLiteral(" --請選擇範圍--"));
    range->setCurrentIndex(0);
    const QString source = code(m_ui->ComboBoxSource);
    for (const LessonNode& node : LessonNodes) {
        // A key needs a third character because the source rule reads key[2].
        if (!node.ticked || node.key.size() < 3)
            continue;
        if (!source.isEmpty() && !passesSourceRule(m_range.SubjCode, source, node.key[2]))
            continue;
        // Each remaining lesson costs one query. A failed query stops the fill and keeps the
        // entries added so far.
        const std::optional<bool> holds = HandPickQueries::lessonHasQuestions(m_connection, m_range, node.key, source);
        if (!holds)
            return;
        // Only lessons with questions and an even-length key are offered; odd-length keys are
        // still queried.
        if (*holds && node.key.size() % 2 == 0)
            range->addItem(lessonLabel(node, m_range.SubjCode), node.key);
    }
}

void TForm32::LoadQuestionList()
{
    const WaitCursor wait;
    m_ui->ScrollBox1->view()->hide();
    HandPickQueries::Filters filters;
    filters.type = code(m_ui->ComboBoxQuesType);
    filters.mainType = code(m_ui->ComboBoxMainQuesType);
    filters.difficulty = code(m_ui->ComboBoxDifc);
    filters.source = code(m_ui->ComboBoxSource);
    filters.lessonKey = code(m_ui->ComboBoxClassTerm);
    const auto records = HandPickQueries::questionList(m_connection, m_range, filters);
    {
        // Filling the list moves its rows: nothing previews meanwhile.
        const QScopedValueRollback<bool> quiet(m_previewEnabled, false);
        m_lists->fillCandidates(records.value_or(QList<QuestionRecord>()), m_range.QuesDocPath, m_range.SchoGrd,
            m_range.SubjCode);
    }
    // Both a failed query and an empty result show the same message.
    if (!records || records->isEmpty())
        ShowMsgBox(kTitle, QStringLiteral("選擇範圍無資料!"), 64);
}

void TForm32::ComboBoxQuesTypeChange()
{
    LoadQuestionList();
}

void TForm32::ComboBoxSourceChange()
{
    FillRangeCombo();
    LoadQuestionList();
}

void TForm32::ComboBoxMainQuesTypeChange()
{
    const QString main = code(m_ui->ComboBoxMainQuesType);
    // An empty main code asks for the types of every main type.
    const auto types = HandPickQueries::rangeTypes(m_connection, m_range,
        main.isEmpty() ? std::nullopt : std::optional<QString>(main));
    fillTypeCombo(types.value_or(QList<HandPickQueries::TypeRow>()), QStringLiteral(" --請選擇副題型--"));
    m_ui->ComboBoxQuesType->setCurrentIndex(0);
    LoadQuestionList();
}

// ----- picking

void TForm32::AddQuestion(int row)
{
    StringGridModel& candidates = m_ui->StringGrid1->grid();
    // The question is read from the bank again, not from the grid cells.
    const std::optional<QuestionRecord> record = HandPickQueries::question(m_connection, candidates.cell(ColQuesNo, row));
    if (!record) {
        // A question gone from the bank is not picked: its tick goes too.
        candidates.setCell(ColTick, row, QString());
        return;
    }
    // The picked row that addQuestion returns is selected, so it previews as the current pick.
    const int picked = m_lists->addQuestion(row, *record);
    m_ui->StringGrid2->setRow(picked);
    updateCount();
}

void TForm32::RemoveQuestion(int row, int from)
{
    // from is 1 for a candidate-grid row; any other value means a picked-grid row.
    if (from == 1)
        m_lists->removeCandidate(row);
    else
        m_lists->removePicked(row);
    updateCount();
}

void TForm32::StringGrid1MouseUp(const QPoint& pos)
{
    StringGridView* grid = m_ui->StringGrid1;
    StringGridModel& candidates = grid->grid();
    const int row = grid->row();
    // Only a release inside the tick column, on a data row that has a question number, changes the
    // tick.
    if (pos.x() >= grid->columnWidth(ColTick) || row < 1 || candidates.cell(ColQuesNo, row).isEmpty())
        return;
    if (candidates.cell(ColTick, row).isEmpty()) {
        candidates.setCell(ColTick, row, QStringLiteral("V"));
        AddQuestion(row);
    } else {
        candidates.setCell(ColTick, row, QString());
        RemoveQuestion(row, 1);
    }
}

void TForm32::Image13Click()
{
    const QString number = m_ui->EditQuesNo->text();
    StringGridModel& candidates = m_ui->StringGrid1->grid();
    for (int row = 1; row < candidates.rowCount(); ++row) {
        // Matches the short number column, not ColQuesNo. An empty box matches no row and ends in
        // the not-found message.
        if (number.isEmpty() || candidates.cell(ColShortNo, row) != number)
            continue;
        if (candidates.cell(ColTick, row).isEmpty()) {
            candidates.setCell(ColTick, row, QStringLiteral("V"));
            AddQuestion(row);
        }
        // A row that is already ticked is only selected, not added again.
        m_ui->StringGrid1->setRow(row);
        m_ui->EditQuesNo->clear();
        return;
    }
    ShowMsgBox(QStringLiteral("檢查"), QStringLiteral("無此題號!"), 64);
}

void TForm32::ImageDelClick()
{
    StringGridView* picked = m_ui->StringGrid2;
    const int row = picked->row();
    if (row < 1)
        return;
    RemoveQuestion(row, 2);
    // The lists are updated with the row index first, and only then is the row deleted from the
    // picked grid.
    DeleteGridRow(picked->grid(), row);
}

void TForm32::ImageClearAllClick()
{
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("請問是否要刪除全部已選的題目?"), 36) != IdYes)
        return;
    m_lists->clearAll();
    m_ui->ScrollBox1->clear();
    m_ui->LabelQCount->setText(QStringLiteral("0"));
}

void TForm32::imgSelAllClick()
{
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("請問是否要選取全部待選的題目?"), 36) != IdYes)
        return;
    // The window is disabled and previews are off while every candidate is picked. Previews are
    // switched back on before the remembered row (at least row 1) is selected again.
    setEnabled(false);
    m_previewEnabled = false;
    const WaitCursor wait;
    const int remembered = m_ui->StringGrid2->row();
    m_lists->selectAll();
    updateCount();
    m_previewEnabled = true;
    m_ui->StringGrid2->setRow(std::max(remembered, 1));
    setEnabled(true);
}

bool TForm32::AddQuestionByNumber(const QString& number, bool* found)
{
    // Returns false only when the query fails, which ends a bulk load. found is true only when the
    // number is within the range.
    if (found)
        *found = false;
    const auto record = HandPickQueries::questionByNumber(m_connection, m_range, number);
    if (!record)
        return false;
    // The outer optional is the query's success and the inner one whether the question was found.
    if (!*record)
        return true;
    if (found)
        *found = true;
    const QString quesNo = (*record)->quesNo;
    // A question is picked once, however often the file names it.
    if (m_lists->isPicked(quesNo))
        return true;
    const int row = m_lists->addQuestionByNumber(**record, m_range.QuesDocPath, m_range.SchoGrd, m_range.SubjCode);
    StringGridModel& candidates = m_ui->StringGrid1->grid();
    // Every candidate row carrying this number is ticked, so the candidate grid matches the picks.
    for (int r = 1; r < candidates.rowCount(); ++r) {
        if (candidates.cell(ColQuesNo, r) == quesNo)
            candidates.setCell(ColTick, r, QStringLiteral("V"));
    }
    m_ui->StringGrid2->setRow(row);
    updateCount();
    return true;
}

void TForm32::ButtonTestClick()
{
    const QString path = m_chooseFile ? m_chooseFile() : QString();
    const std::optional<QString> line = NumberFile::firstLine(path);
    if (!line) {
        ShowMsgBox(kTitle, QStringLiteral("檔案內沒有資料 或 找不到檔案!"), 64);
        return;
    }
    QStringList missing;
    // While set, StringGrid2Click previews nothing as rows are selected; a single preview follows
    // the loop.
    m_bulkAdding = true;
    for (const QString& number : NumberFile::numbers(*line)) {
        bool found = false;
        // The first failed query stops the loop; the numbers added before it stay picked.
        if (!AddQuestionByNumber(number, &found))
            break;
        if (!found)
            missing << number;
    }
    m_bulkAdding = false;
    if (!missing.isEmpty())
        ShowMsgBox(kTitle, NumberFile::notInRangeMessage(missing), 64);
    StringGrid2Click();
}

// ----- previews

void TForm32::StringGrid1Click()
{
    preview(m_ui->StringGrid1, ColDoc);
}

void TForm32::StringGrid2Click()
{
    // Picked-grid previews are skipped during a bulk load or while previews are disabled.
    if (m_bulkAdding || !m_previewEnabled)
        return;
    preview(m_ui->StringGrid2, m_lists->SelColDoc);
}

void TForm32::preview(StringGridView* grid, int docColumn)
{
    // For the candidate grid only the m_previewEnabled flag applies; m_bulkAdding does not block
    // it.
    if (!m_previewEnabled && grid == m_ui->StringGrid1)
        return;
    const QString document = grid->grid().cell(docColumn, grid->row());
    // A missing document leaves the preview as it was.
    if (document.isEmpty() || !QFileInfo::exists(document))
        return;
    const WaitCursor wait;
    m_ui->ScrollBox1->showFile(document);
}

void TForm32::ImageZoomOnClick() { m_zoom->switchTo(false); }

void TForm32::ImageZoomOffClick() { m_zoom->switchTo(true); }

bool TForm32::fitPreviewToWidth() const { return m_zoom->fitToWidth(); }

// ----- leaving

void TForm32::ImageNextSClick()
{
    if (m_lists->selection().isEmpty()) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請先選擇題目!"), 64);
        return;
    }
    // Without a type/score page, Next does nothing after the check for an empty selection.
    if (!m_typeScorePage)
        return;
    TypeScoreLink& typeScore = *m_typeScore;
    RangeBlock& target = typeScore.range();
    target.ComposeMode = QStringLiteral("3");
    // The document folder is derived again from the application folder instead of being copied
    // from m_range.
    target.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), m_range.SchoGrd, m_range.SubjCode);
    target.SchoGrd = m_range.SchoGrd;
    target.SubjCode = m_range.SubjCode;
    target.LessonList = m_range.LessonList;
    target.TopicList = m_range.TopicList;
    target.ClassTermList = m_range.ClassTermList;
    target.Have99 = m_range.Have99;
    target.Only99 = m_range.Only99;
    typeScore.setHasMainQuesType(HasMainQuesType);
    // The type grid is filled before it is counted, so the counts start from its rows.
    typeScore.FillTypeGrid(TasaSourceTicked);
    typeScore.setSelectionLines(m_lists->selection());

    // Each type row counts its picked questions and their answers; rows without picks go.
    StringGridModel& types = typeScore.typeGrid()->grid();
    // For example, a row of type X with two picked lines of type X, whose answer fields are "3"
    // and empty, ends with a question count of 2 and an answer count of 3. Field 1 of a line is
    // compared with the type code and field 5 is added as the answer count.
    for (int row = 1; row < types.rowCount(); ++row) {
        const QString type = types.cell(TypeGrid::ColTypeCode, row);
        if (type.isEmpty())
            continue;
        for (const QString& line : m_lists->selection()) {
            if (GetCsvField(line, 1) != type)
                continue;
            for (int col : { TypeGrid::ColQuesCount, TypeGrid::ColAnsCount }) {
                // Blank cells become "0" only for types with picks, so the rows of other types
                // stay blank.
                if (types.cell(col, row).isEmpty())
                    types.setCell(col, row, QStringLiteral("0"));
            }
            types.setCell(TypeGrid::ColQuesCount, row, QString::number(types.cell(TypeGrid::ColQuesCount, row).toInt() + 1));
            const QString answers = GetCsvField(line, 5);
            if (!answers.isEmpty()) {
                types.setCell(TypeGrid::ColAnsCount, row,
                    QString::number(types.cell(TypeGrid::ColAnsCount, row).toInt() + answers.toInt()));
            }
        }
    }
    // Rows with a blank question count had no picks and are deleted. Going from the bottom up
    // keeps the rows not yet visited at their indexes.
    for (int row = types.rowCount() - 1; row >= 1; --row) {
        if (types.cell(TypeGrid::ColQuesCount, row).isEmpty())
            DeleteGridRow(types, row);
    }
    CopyFormPlacement(*this, typeScore.page());
    typeScore.page().show();
    hide();
    typeScore.typeGrid()->setFocus();
    // Selects the answer-count cell of the first row before the focus moves on to the score box,
    // if that page has one.
    typeScore.StringGrid1SelectCell(TypeGrid::ColAnsCount, 1);
    if (auto* score = typeScore.page().findChild<QLineEdit*>(QStringLiteral("EditScore")))
        score->setFocus();
}

void TForm32::leave(QWidget* to, bool copyPlacement)
{
    m_ui->ScrollBox1->clear();
    // With no target page this page only hides.
    if (to) {
        if (copyPlacement)
            CopyFormPlacement(*this, *to);
        to->show();
    }
    hide();
}

void TForm32::ImageUpSClick()
{
    leave(m_rangePage, true);
}

void TForm32::closeEvent(QCloseEvent* event)
{
    // Closing the window goes back to the range page, as the back button does.
    leave(m_rangePage, true);
    event->accept();
}

void TForm32::ImageHomeClick()
{
    leave(m_mainMenu, false);
}

void TForm32::LabelHelpClick()
{
    SiblingPrograms::ShowHelpDoc(QStringLiteral("手動命題2.doc"));
}

// ----- showing and layout

void TForm32::showEvent(QShowEvent* event)
{
    PageWindow::showEvent(event);
    // Spontaneous show events do not run FormShow again; only a show requested by the program
    // does.
    if (!event->spontaneous())
        FormShow();
}

void TForm32::FormShow()
{
    if (m_rangePage) {
        m_rangePage->hide();
        // This page takes the range page's placement, the reverse of leave.
        CopyFormPlacement(*m_rangePage, *this);
    }
    FormResize();
    m_ui->ComboBoxDifc->setFocus();
    // The number-file button is shown only when source.txt exists in the application folder.
    const bool testAid = QFileInfo::exists(QDir(AppContext::current().appDir()).filePath(QStringLiteral("source.txt")));
    m_ui->ButtonTest->setText(QStringLiteral("題目編號檔"));
    m_ui->ButtonTest->setVisible(testAid);
}

void TForm32::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    FormResize();
}

void TForm32::FormResize()
{
    const int w = width();
    const int h = height();
    // Extra width over the 810-pixel minimum, so it is not negative while that minimum holds.
    const int e = w - 810;
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->LabelHelp->move(w - m_ui->LabelHelp->width() - 8, m_ui->LabelHelp->y());

    // The filters.
    const int filterWidth = e / 2 + 362;
    m_ui->Panel5->setGeometry(0, 60, filterWidth, 178);
    const int comboWidth = filterWidth - m_ui->Image23->width() - 15;
    const int comboLeft = m_ui->Image23->width() + 10;
    for (QComboBox* combo : { m_ui->ComboBoxDifc, m_ui->ComboBoxMainQuesType, m_ui->ComboBoxQuesType,
             m_ui->ComboBoxSource, m_ui->ComboBoxClassTerm })
        combo->setGeometry(comboLeft, combo->y(), comboWidth, combo->height());
    m_ui->EditQuesNo->setGeometry(comboLeft, m_ui->EditQuesNo->y(), comboWidth - m_ui->Image13->width() - 6,
        m_ui->EditQuesNo->height());
    m_ui->Image13->move(filterWidth - m_ui->Image13->width() - 5, m_ui->Image13->y());
    // A visible main-type combo moves the type, source and range rows down by about one row.
    const bool mainTypes = m_ui->ComboBoxMainQuesType->isVisibleTo(this);
    m_ui->ComboBoxQuesType->move(comboLeft, mainTypes ? 88 : 59);
    m_ui->ComboBoxSource->move(comboLeft, mainTypes ? 117 : 88);
    m_ui->Image29->move(m_ui->Image29->x(), mainTypes ? 117 : 88);
    m_ui->Image11->move(m_ui->Image11->x(), mainTypes ? 145 : 117);
    m_ui->ComboBoxClassTerm->move(comboLeft, mainTypes ? 146 : 117);

    // The summary: five count columns of a equal width, the names sharing the rest.
    m_ui->Panel18->setGeometry(filterWidth, 60, w - filterWidth, 178);
    StringGridView* summary = m_ui->StringGrid1C;
    summary->setGeometry(4, 4, w - filterWidth - 8, 170);
    // Count columns grow with the filter panel up to 55 pixels: a 362-pixel panel gives 35, 462
    // gives 44, and from about 569 up it is 55.
    const int a = std::min(55, filterWidth * 35 / 362);
    const int g = summary->viewport()->width();
    StringGridModel& sums = summary->grid();
    if (HasMainQuesType) {
        // With main types, column 0 takes a third of the names' share and column 1 the rest.
        // Otherwise column 0 is set to -1 and column 1 takes the whole share. Column 4 keeps its
        // width.
        sums.setColWidth(0, std::max(20, (g - 5 * a - 25) / 3));
        sums.setColWidth(1, std::max(20, (g - 5 * a - 25) * 2 / 3));
    } else {
        sums.setColWidth(0, -1);
        sums.setColWidth(1, std::max(20, g - 5 * a - 25));
    }
    for (int col : { 2, 3, 5, 6, 7 })
        sums.setColWidth(col, a);

    // The preview and the lists.
    const int quesTop = 238;
    const int quesHeight = h - quesTop - 50;
    m_ui->PanelQues->setGeometry(0, quesTop, w, quesHeight);
    const int middle = m_ui->PanelMiddle->width();
    // Half the width left beside the middle panel goes to the preview side; it gets 8 extra pixels
    // and the lists take the rest.
    const int half = (w - middle) / 2;
    m_ui->PanelLeft->setGeometry(0, 0, half + 8, quesHeight);
    m_ui->PanelMiddle->setGeometry(half + 8, 0, middle, quesHeight);
    const int rightWidth = w - half - 8 - middle;
    m_ui->PanelRight->setGeometry(half + 8 + middle, 0, rightWidth, quesHeight);
    m_ui->PanelLefTop->setGeometry(0, 0, half + 8, 28);
    m_zoom->placeAtRight(half + 8);
    m_ui->ScrollBox1->setGeometry(0, 28, half + 8, quesHeight - 28);
    // Two 28-pixel headers are taken away, and the picked and candidate lists share what remains.
    const int listHeight = (quesHeight - 56) / 2;
    m_ui->PanelSelTop->setGeometry(0, 0, rightWidth, 28);
    m_ui->Panel9->move(rightWidth - m_ui->Panel9->width(), 0);
    m_ui->StringGrid2->setGeometry(0, 28, rightWidth, listHeight);
    m_ui->PanelWaitTop->setGeometry(0, 28 + listHeight, rightWidth, 28);
    m_ui->imgSelAll->move(rightWidth - m_ui->imgSelAll->width() - 4, m_ui->imgSelAll->y());
    m_ui->StringGrid1->setGeometry(0, 56 + listHeight, rightWidth, quesHeight - 56 - listHeight);
    // The question columns take what the list's other shown columns leave.
    StringGridModel& candidates = m_ui->StringGrid1->grid();
    const int scroll = m_ui->StringGrid1->verticalScrollBar()->sizeHint().width();
    // Both type columns grow with a quarter of the extra width.
    candidates.setColWidth(ColType, e / 4 + 80);
    candidates.setColWidth(ColText, std::max(60, rightWidth - scroll - 6 - candidates.colWidth(ColTick)
                                                 - candidates.colWidth(ColType) - candidates.colWidth(ColDifficulty)));
    StringGridModel& picked = m_ui->StringGrid2->grid();
    picked.setColWidth(m_lists->SelColType, e / 4 + 80);
    picked.setColWidth(m_lists->SelColQuestion,
        std::max(60, rightWidth - scroll - 6 - picked.colWidth(m_lists->SelColType) - picked.colWidth(m_lists->SelColDifficulty)));

    m_ui->PanelB2->setGeometry(0, h - 50, w, 50);
    m_ui->ImageNextS->move(w - m_ui->ImageNextS->width() - 10, m_ui->ImageNextS->y());
    m_ui->ImageUpS->move(m_ui->ImageNextS->x() - m_ui->ImageUpS->width() - 8, m_ui->ImageUpS->y());
}

// ----- drawing

void TForm32::drawCandidate(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state)
{
    // The tick column is never highlighted, so the checkbox stays on a plain background.
    const bool highlighted = !state.fixed && state.selected && col != ColTick;
    painter.fillRect(rect, state.fixed ? QColor(255, 192, 128) : highlighted ? QColor(196, 255, 196) : QColor(Qt::white));
    painter.setPen(highlighted ? QColor(0, 0, 255) : QColor(Qt::black));
    QRect area = rect;
    if (!state.fixed)
        area.setTop(area.top() + 3);
    const QString text = m_ui->StringGrid1->grid().cell(col, row);
    if (!state.fixed && col == ColTick) {
        // A row without a question number gets no checkbox.
        if (m_ui->StringGrid1->grid().cell(ColQuesNo, row).isEmpty())
            return;
        const QPixmap box = ReviewArt::checkBox(!text.isEmpty());
        // The box image is centred within the cell area below the 3-pixel top inset.
        painter.drawPixmap((area.left() + area.right() + 1 - box.width()) / 2,
            (area.top() + area.bottom() + 1 - box.height()) / 2, box);
        return;
    }
    if (col == ColText)
        painter.drawText(area.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void TForm32::drawPicked(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state)
{
    const bool highlighted = !state.fixed && state.selected;
    painter.fillRect(rect, state.fixed ? QColor(128, 128, 255) : highlighted ? QColor(196, 255, 196) : QColor(Qt::white));
    painter.setPen(Qt::black);
    QRect area = rect;
    if (!state.fixed)
        area.setTop(area.top() + 3);
    const QString text = m_ui->StringGrid2->grid().cell(col, row);
    if (col == m_lists->SelColQuestion)
        painter.drawText(area.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void TForm32::drawSummary(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state)
{
    painter.fillRect(rect, state.fixed ? QColor(219, 254, 219) : palette().color(QPalette::Light));
    painter.setPen(Qt::black);
    QRect area = rect;
    if (!state.fixed)
        area.setTop(area.top() + 3);
    const QString text = m_ui->StringGrid1C->grid().cell(col, row);
    if (!state.fixed && (col == 0 || col == 1))
        painter.drawText(area.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    else
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

bool TForm32::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->EditQuesNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter runs the number lookup and is consumed. The help label's press is still passed on
        // to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Image13Click();
            return true;
        }
    } else if (watched == m_ui->LabelHelp && event->type() == QEvent::MouseButtonPress) {
        LabelHelpClick();
    }
    return PageWindow::eventFilter(watched, event);
}

void TForm32::Image20Click()
{
    // Saves the composition work as the hand-pick page over this page's connection.
    SaveCompositionButton(WorkSteps::Page::HandPick, m_connection);
}
