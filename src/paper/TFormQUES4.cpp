/*
 * A page that collects a paper's output options and shows how the selected questions spread over
 * lessons, difficulties and types. It presents those figures as three grids or as a pie chart with
 * a scrolling legend. The constructor hands the shared output pipeline callbacks (`Builders`,
 * `AnswerCard`) that call back into this page's output methods, which read `Range`, `MemoQuestion`
 * and the paper type table. Every non-spontaneous show runs `FormShow`, which takes the previous
 * page's placement, loads the subject name, switches to the chart and works out whether practice
 * papers are allowed. The back button resets the options and returns to the type-score page
 * (manual mode) or the review page.
 */
#include "paper/TFormQUES4.h"
#include "ui_TFormQUES4.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/SelectionList.h"
#include "common/SiblingPrograms.h"
#include "common/TextHelpers.h"
#include "common/TreeGridHelpers.h"
#include "paper/AnalysisFigures.h"
#include "paper/LayoutOptions.h"
#include "paper/LayoutQueries.h"
#include "paper/PaperVariants.h"
#include "paper/TitleLine.h"
#include "paper/answers/AnswerCardOutput.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/ui/HotSpot.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>

namespace {

// `FormShow` selects this combo text, and `ComboBoxTypeChange` compares against it to tell chart
// from grid.
const QString kShowChart = QStringLiteral("顯示圖表");
// `ResetOutputOptions` writes this trailer into `EditT4`.
const QString kDefaultTrailer = QStringLiteral("座號：___ 姓名：__________");

// The analysis grids' columns.
constexpr int ColContent = 0;
// The lesson grid has all five columns, the type grid four and the difficulty grid three. Code
// that writes `ColCode` or `ColLessonName` first checks the grid's column count.
constexpr int ColCount = 1;
constexpr int ColShare = 2;
constexpr int ColCode = 3;
constexpr int ColLessonName = 4;

/// The width of every grid's first column at a page width: the rest of the page right of the options.
int contentWidth(int pageWidth) { return pageWidth - 610; }

/// A legend entry's text as its box shows it whole: the content, a space and the share; when that is too wide, the
/// content's name shortened in its middle with "…", its leading number (digits, "-" and ".", as "01-01") and the
/// share kept.
QString fittedLegendText(const QString& content, const QString& share, const QLineEdit& entry)
{
    const QFontMetrics metrics(entry.font());
    // A line edit shows its text unscrolled within its contents less its text margins, two pixels a side, a pixel
    // for the cursor and the font's overhangs.
    const int room = entry.contentsRect().marginsRemoved(entry.textMargins()).width() - 5
        - std::max(0, -metrics.minLeftBearing()) - std::max(0, -metrics.minRightBearing());
    const QString tail = QLatin1Char(' ') + share;
    const QString whole = content + tail;
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // Counts the leading run of digits, "-" and "." characters: for "01-01 Lesson" that run is
    // "01-01", which is kept whole.
    qsizetype numberLength = 0;
    while (numberLength < content.size()
        && (content[numberLength].isDigit() || content[numberLength] == u'-' || content[numberLength] == u'.'))
        ++numberLength;
    const QString number = content.left(numberLength);
    // The name gets whatever width remains after the number and " share". When nothing of it fits,
    // `elidedText` can return an empty string, and a lone "…" stands in so the entry still shows
    // that something was cut.
    const QString name = metrics.elidedText(content.mid(numberLength), Qt::ElideMiddle,
        room - metrics.horizontalAdvance(number) - metrics.horizontalAdvance(tail));
    return number + (name.isEmpty() ? QStringLiteral("…") : name) + tail;
}

void fillAnalysisGrid(StringGridModel& grid, const QList<AnalysisFigures::Row>& rows)
{
    // At least two rows are kept, the titles and one row even with no data. That is why
    // `lessonAnalysis` skips rows whose content is empty.
    const StringGridModel::UpdateBatch batch(grid);
    grid.setRowCount(std::max<int>(2, int(rows.size()) + 1));
    QList<int> counts;
    for (int i = 0; i < rows.size(); ++i) {
        const AnalysisFigures::Row& row = rows[i];
        grid.setCell(ColContent, i + 1, row.content);
        grid.setCell(ColCount, i + 1, QString::number(row.count));
        // Only grids that have these columns get the code and the lesson name.
        if (grid.columnCount() > ColCode)
            grid.setCell(ColCode, i + 1, row.code);
        if (grid.columnCount() > ColLessonName)
            grid.setCell(ColLessonName, i + 1, row.lessonName);
        counts.append(row.count);
    }
    // Shares are computed over all counts together and written to the rows in the same order.
    const QStringList shares = AnalysisFigures::percentages(counts);
    for (int i = 0; i < shares.size(); ++i)
        grid.setCell(ColShare, i + 1, shares[i]);
}

} // namespace

// The connection opens `DatabasePath()`, and `m_run` runs `LayoutQueries` statements over it. A
// failed query gives an empty result, which callers test before use.
TFormQUES4::TFormQUES4(QWidget* parent)
    : PageWindow(parent)
    , m_ui(std::make_unique<Ui::TFormQUES4>())
    , m_connection(DatabasePath())
    , m_run(QueryRunner(m_connection))
{
    m_ui->setupUi(this);
    // 810 × 630 is the smallest size `FormResize` is laid out for.
    setMinimumSize(810, 630);

    // The legend is a plain white widget inside `ScrollBox1`, 170 wide. `addLegendEntry` grows its
    // height as entries are added, and the scroll box scrolls over it.
    auto* legend = new QWidget;
    legend->setObjectName(QStringLiteral("Legend"));
    legend->resize(170, 10);
    m_ui->ScrollBox1->setWidget(legend);
    QPalette white = m_ui->ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_ui->ScrollBox1->setPalette(white);
    legend->setPalette(white);
    legend->setAutoFillBackground(true);
    PieChartView* chart = m_ui->Chart1;
    // These are the chart's starting view. `ScrollBar2` is later set to the elevation so the bar
    // matches it.
    chart->setElevation(315);
    chart->setHorizontalOffset(-10);
    chart->setZoomPercent(69);
    chart->setDepthPercent(20);
    setupAnalysisGrids();

    connect(m_ui->Image23, &QToolButton::clicked, this, &TFormQUES4::Image23Click);
    connect(m_ui->Image25, &QToolButton::clicked, this, &TFormQUES4::Image25Click);
    connect(m_ui->Image28, &QToolButton::clicked, this, &TFormQUES4::Image28Click);
    connect(m_ui->CheckBox16, &QCheckBox::toggled, this, &TFormQUES4::CheckBox16Click);
    connect(m_ui->CheckBox17, &QCheckBox::toggled, this, &TFormQUES4::CheckBox17Click);
    connect(m_ui->CheckBoxQ10, &QCheckBox::toggled, this, &TFormQUES4::CheckBoxQ10Click);
    // A radio button's `toggled` fires both for the button that turns off and for the one that
    // turns on. Acting only on `on` shows each grid once per switch.
    connect(m_ui->RB1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showAnalysisGrid(1);
    });
    connect(m_ui->RB2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showAnalysisGrid(2);
    });
    connect(m_ui->RB3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showAnalysisGrid(3);
    });
    connect(m_ui->ComboBoxType, &QComboBox::currentIndexChanged, this, &TFormQUES4::ComboBoxTypeChange);
    connect(chart, &PieChartView::mouseMoved, this, &TFormQUES4::Chart1MouseMove);
    connect(m_ui->ScrollBar1, &QScrollBar::valueChanged, this, &TFormQUES4::ScrollBar1Change);
    connect(m_ui->ScrollBar2, &QScrollBar::valueChanged, this, &TFormQUES4::ScrollBar2Change);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TFormQUES4::LabelHelpClick);
    // Moving the mouse off the chart, over the options or the view strip, hides the chart's scroll bars.
    for (QWidget* panel : { m_ui->PanelOutput, m_ui->PanelLayout, m_ui->Panel13 }) {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }
    move(0, 0);

    // Each builder forwards to this page's own output method, so the pipeline builds from this
    // page's current state when it calls.
    Builders.questionPaper = [this](const QString& paperSize, const QString& layoutCode, WordApplication& word,
                                 const QString& outputKind, bool addScoreRange) {
        return OutputQuestionPaper(paperSize, layoutCode, word, outputKind, addScoreRange);
    };
    Builders.blankAnswerCard = [this](WordApplication& word) { return OutputBlankAnswerCard(word); };
    Builders.briefAnswerPaper = [this](const QString& paperSize, const QString& layoutCode, WordApplication& word,
                                    const QString& outputKind, bool addScoreRange) {
        return OutputBriefAnswerPaper(paperSize, layoutCode, word, outputKind, addScoreRange);
    };
    Builders.detailedAnswerPaper = [this](const QString& paperSize, const QString& layoutCode, WordApplication& word,
                                       const QString& outputKind, bool addScoreRange) {
        return OutputDetailedAnswerPaper(paperSize, layoutCode, word, outputKind, addScoreRange);
    };
    Builders.blankAnswerSheet = [this](const QString& paperSize, const QString& layoutCode, WordApplication& word,
                                    bool addScoreRange) {
        return OutputBlankAnswerSheet(paperSize, layoutCode, word, addScoreRange);
    };
    Builders.quizCsv = [this](ExcelApplication* excel) { return ExportQuizCsv(excel); };
    Builders.itemAnalysisTable = [this](ExcelApplication* excel) { return OutputItemAnalysisTable(excel); };
    Builders.twoWaySpecTable = [this](ExcelApplication* excel) { return OutputTwoWaySpecTable(excel); };
    // The context is built on each call from the current `Range`. The two member pointers let
    // reported card pictures and issued identities carry over between calls. The no-install flag
    // is false when no link for it is set.
    AnswerCard = [this](AnswerCardStage& stage) {
        const AnswerCardContext context { Range.SubjCode, Range.SchoGrd,
            m_links.noInstallEdition && m_links.noInstallEdition(), &m_reportedCardPictures, &m_issuedIdentities };
        AnswerCardOutput(stage, context).run();
    };
}

TFormQUES4::~TFormQUES4() = default;

void TFormQUES4::setupAnalysisGrids()
{
    struct Setup
    {
        StringGridView* view;
        int columns;
    };
    // Each grid is set up with its column count, paired as lesson (5), difficulty (3) and type
    // (4).
    const Setup grids[] = { { m_ui->StringGrid1, 5 }, { m_ui->StringGrid2, 3 }, { m_ui->StringGrid3, 4 } };
    for (const Setup& setup : grids) {
        StringGridView* view = setup.view;
        view->setFocusPolicy(Qt::ClickFocus);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The handler captures the view by pointer and reads the view's own grid when each cell is
        // drawn.
        view->setDrawCellHandler([view](QPainter& painter, int col, int row, const QRect& rect, GridDrawState) {
            drawAnalysisCell(*view, painter, col, row, rect);
        });
        StringGridModel& grid = view->grid();
        const StringGridModel::UpdateBatch batch(grid);
        grid.setColCount(setup.columns);
        grid.setRowCount(2);
        grid.setCell(ColContent, 0, QStringLiteral("內容"));
        grid.setCell(ColCount, 0, QStringLiteral("題目數"));
        grid.setCell(ColShare, 0, QStringLiteral("百分比"));
        grid.setColWidth(ColContent, 310);
        grid.setColWidth(ColCount, 60);
        grid.setColWidth(ColShare, 60);
        if (setup.columns > ColCode) {
            grid.setCell(ColCode, 0, QStringLiteral("Code"));
            grid.setColWidth(ColCode, -1);
        }
        if (setup.columns > ColLessonName) {
            grid.setCell(ColLessonName, 0, QStringLiteral("LESN_NAME"));
            grid.setColWidth(ColLessonName, -1);
        }
    }
    // Only the lesson grid gets this title-row height.
    m_ui->StringGrid1->grid().setRowHeight(0, 25);
}

// ----- options

void TFormQUES4::setLayoutCode(const QString& code)
{
    // A code that matches none of the first three checks selects `RadioButton9`, which
    // `layoutCode()` reads back as `kHorizontalDouble`.
    if (code == LayoutOptions::kVerticalSingle)
        m_ui->RadioButton6->setChecked(true);
    else if (code == LayoutOptions::kVerticalDouble)
        m_ui->RadioButton7->setChecked(true);
    else if (code == LayoutOptions::kHorizontalSingle)
        m_ui->RadioButton8->setChecked(true);
    else
        m_ui->RadioButton9->setChecked(true);
}

QString TFormQUES4::layoutCode() const
{
    if (m_ui->RadioButton6->isChecked())
        return LayoutOptions::kVerticalSingle;
    if (m_ui->RadioButton7->isChecked())
        return LayoutOptions::kVerticalDouble;
    if (m_ui->RadioButton8->isChecked())
        return LayoutOptions::kHorizontalSingle;
    return LayoutOptions::kHorizontalDouble;
}

void TFormQUES4::ResetOutputOptions()
{
    for (QLineEdit* edit : { m_ui->EditFileName, m_ui->EditT1, m_ui->EditSubjDesc, m_ui->EditT2, m_ui->EditT3 })
        edit->clear();
    m_ui->EditT4->setText(kDefaultTrailer);
    m_ui->RadioButton2->setChecked(true);

    // The three answer-card boxes can be used only in composition mode "8". The first two start
    // checked there, and all three start unchecked elsewhere.
    const bool mobile = Range.ComposeMode == QLatin1String("8");
    for (QCheckBox* card : { m_ui->CheckBoxM1, m_ui->CheckBoxM2, m_ui->CheckBoxM3 })
        card->setEnabled(mobile);
    m_ui->CheckBoxQ1->setChecked(true);
    m_ui->CheckBoxQ2->setChecked(true);
    m_ui->CheckBoxM1->setChecked(mobile);
    m_ui->CheckBoxM2->setChecked(mobile);
    m_ui->CheckBoxM3->setChecked(false);

    for (QCheckBox* box :
        { m_ui->CheckBoxQ3, m_ui->CheckBoxQ4, m_ui->CheckBoxQ5, m_ui->CheckBoxQ6, m_ui->CheckBoxQ7, m_ui->CheckBoxQ8,
            m_ui->CheckBoxQ10, m_ui->CheckBoxTRange, m_ui->CheckBox53, m_ui->CheckBox16, m_ui->CheckBox17 })
        box->setChecked(false);
    // The vertical-double default stands only when the subject query below returns no row;
    // otherwise `setLayoutCode` overrides it.
    m_ui->RadioButton7->setChecked(true);
    m_ui->CheckBox52->setChecked(true);
    m_ui->rbBraFore->setChecked(true);
    UseLayoutTemplate = false;
    ContinuousNumbering = false;
    m_ui->ComboBox1->setCurrentText(QStringLiteral("2"));
    m_ui->ComboBox2->setCurrentText(QStringLiteral("25"));
    m_ui->ComboBox3->setCurrentText(QStringLiteral("2"));
    m_ui->RB1->setChecked(true);
    SubjDesc.clear();
    PaperCode.clear();
    LastOutputFile.clear();

    // Column 0 of the subject row is the description, and column 1 is the number that
    // `layoutRadiosFor` uses to enable the layout radios and pick one. Without a row, the radios
    // keep their enabled state.
    const auto rows = m_run(LayoutQueries::subjectRow(Range));
    if (rows && !rows->isEmpty()) {
        SubjDesc = rows->first().value(0);
        m_ui->EditSubjDesc->setText(LayoutOptions::subjectTitleName(Range.SubjCode, SubjDesc));
        const LayoutOptions::LayoutRadios radios
            = LayoutOptions::layoutRadiosFor(Range.SchoGrd, Range.SubjCode, rows->first().value(1).toInt());
        m_ui->RadioButton6->setEnabled(radios.verticalEnabled);
        m_ui->RadioButton7->setEnabled(radios.verticalEnabled);
        m_ui->RadioButton8->setEnabled(radios.horizontalEnabled);
        m_ui->RadioButton9->setEnabled(radios.horizontalEnabled);
        setLayoutCode(radios.selected);
    }
    AudioFolder.clear();
}

QString TFormQUES4::defaultLayout(const RangeBlock& range)
{
    // Works like the subject block of `ResetOutputOptions`, but for any range and without touching
    // the radios. It gives vertical double when no subject row is found.
    const auto rows = m_run(LayoutQueries::subjectRow(range));
    if (!rows || rows->isEmpty())
        return LayoutOptions::kVerticalDouble;
    return LayoutOptions::layoutRadiosFor(range.SchoGrd, range.SubjCode, rows->first().value(1).toInt()).selected;
}

void TFormQUES4::LoadSubjectName()
{
    const auto rows = m_run(LayoutQueries::subjectRow(Range));
    if (rows && !rows->isEmpty())
        m_ui->EditSubjDesc->setText(LayoutOptions::subjectTitleName(Range.SubjCode, rows->first().value(0)));
}

std::vector<QStringList> TFormQUES4::typeTableRows() const
{
    // Row 0 (the titles) is included. Without a type table the result is empty.
    std::vector<QStringList> rows;
    if (m_paperTypeTable) {
        for (int row = 0; row < m_paperTypeTable->rowCount(); ++row)
            rows.push_back(m_paperTypeTable->rowTexts(row));
    }
    return rows;
}

LayoutChoices TFormQUES4::choices() const
{
    LayoutChoices c;
    c.paperName = m_ui->EditFileName->text();
    // `FormShow` hides the name field in the no-install edition, and `paperNameShown` reports
    // that.
    c.paperNameShown = !m_ui->EditFileName->isHidden();
    c.questionPaper = m_ui->CheckBoxQ1->isChecked();
    c.questionAnswerPaper = m_ui->CheckBoxQ2->isChecked();
    c.cardPaper = m_ui->CheckBoxM1->isChecked();
    c.cardAnswerPaper = m_ui->CheckBoxM2->isChecked();
    c.blankCard = m_ui->CheckBoxM3->isChecked();
    c.briefAnswers = m_ui->CheckBoxQ3->isChecked();
    c.detailedAnswers = m_ui->CheckBoxQ4->isChecked();
    c.answerSheet = m_ui->CheckBoxQ5->isChecked();
    c.quizCsv = m_ui->CheckBoxQ6->isChecked();
    c.itemAnalysis = m_ui->CheckBoxQ7->isChecked();
    c.twoWaySpec = m_ui->CheckBoxQ8->isChecked();
    c.practicePaper = m_ui->CheckBoxQ10->isChecked();
    c.scoreRange = m_ui->CheckBoxTRange->isChecked();
    c.layoutTemplate = m_ui->CheckBox52->isChecked();
    c.continuousNumbering = m_ui->CheckBox53->isChecked();
    c.bracketFirst = m_ui->rbBraFore->isChecked();
    // A4 is chosen when none of A3, B4 or B5 is checked.
    if (m_ui->RadioButton1->isChecked())
        c.paperSize = QStringLiteral("A3");
    else if (m_ui->RadioButton3->isChecked())
        c.paperSize = QStringLiteral("B4");
    else if (m_ui->RadioButton4->isChecked())
        c.paperSize = QStringLiteral("B5");
    else
        c.paperSize = QStringLiteral("A4");
    c.layoutCode = layoutCode();
    // A variant count is 0 when its box is off. Combo text that is not a number also gives 0
    // through `toInt`.
    c.sameQuestionVariants = m_ui->CheckBox16->isChecked() ? m_ui->ComboBox1->currentText().toInt() : 0;
    c.replacementVariants = m_ui->CheckBox17->isChecked() ? m_ui->ComboBox3->currentText().toInt() : 0;
    c.keptPercent = m_ui->ComboBox2->currentText().toInt();
    return c;
}

// Checking one variant kind unchecks the other, while unchecking leaves the other as it was, so at
// most one kind is on.
void TFormQUES4::CheckBox16Click()
{
    if (m_ui->CheckBox16->isChecked())
        m_ui->CheckBox17->setChecked(false);
}

void TFormQUES4::CheckBox17Click()
{
    if (m_ui->CheckBox17->isChecked())
        m_ui->CheckBox16->setChecked(false);
}

void TFormQUES4::CheckBoxQ10Click()
{
    // `PracticeUnsupported` is set by `FormShow`. Unchecking the box fires this slot again, and
    // that call returns at this check.
    if (!PracticeUnsupported || !m_ui->CheckBoxQ10->isChecked())
        return;
    m_ui->CheckBoxQ10->setChecked(false);
    ShowMsgBox(QStringLiteral("Quellon命題系統"),
        QStringLiteral("TASA題、數學挑戰題、自然強化演練及素養參考題不支援強化練習功能!"), 64);
}

// ----- analysis

void TFormQUES4::BuildAnalysisGrids()
{
    StringGridModel& lessons = m_ui->StringGrid1->grid();
    StringGridModel& levels = m_ui->StringGrid2->grid();
    StringGridModel& types = m_ui->StringGrid3->grid();
    // All three grids are cleared first, so a grid whose query fails stays empty.
    for (StringGridModel* grid : { &lessons, &levels, &types })
        ClearGrid(*grid);
    lessons.setColWidth(ColLessonName, -1);
    const QStringList numbers = PaperVariants::questionNumbers(MemoQuestion);

    // The lesson query's row holds four texts for `lessonRow` and the count in field 4. The
    // difficulty row holds the level code and the count. The type row holds the code, the
    // description and the count.
    if (const auto rows = m_run(LayoutQueries::lessonAnalysis(numbers))) {
        QList<AnalysisFigures::Row> figures;
        for (const QStringList& row : *rows)
            figures.append(AnalysisFigures::lessonRow(row[0], row[1], row[2], row[3], row[4].toInt()));
        fillAnalysisGrid(lessons, figures);
    }
    if (const auto rows = m_run(LayoutQueries::difficultyAnalysis(numbers))) {
        QList<AnalysisFigures::Row> figures;
        for (const QStringList& row : *rows)
            figures.append({ DifficultyName(row[0]), row[1].toInt(), {}, {} });
        fillAnalysisGrid(levels, figures);
    }
    if (const auto rows = m_run(LayoutQueries::typeAnalysis(numbers))) {
        QList<AnalysisFigures::Row> figures;
        for (const QStringList& row : *rows)
            figures.append({ row[1], row[2].toInt(), row[0], {} });
        fillAnalysisGrid(types, figures);
    }
    // Setting the bar can emit `valueChanged`, which feeds the same elevation back into the chart.
    m_ui->ScrollBar2->setValue(m_ui->Chart1->elevation());
}

void TFormQUES4::ShowAnalysisChart()
{
    m_ui->Chart1->clear();
    // The chart follows whichever grid's radio is checked, with the type grid as the fallback.
    const StringGridView* view = m_ui->RB1->isChecked() ? m_ui->StringGrid1
        : m_ui->RB2->isChecked()                        ? m_ui->StringGrid2
                                                        : m_ui->StringGrid3;
    const StringGridModel& grid = view->grid();
    clearLegend();
    // A grid holding only its title row gives an empty chart and legend.
    if (grid.rowCount() < 2)
        return;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // The slice and the legend square share the colour for row r, so they pair by row.
        const QColor colour = AnalysisFigures::sliceQColor(r);
        // The grid stores "&&" for "&" so cell drawing shows one "&". The legend's line edit wants
        // the plain text.
        addLegendEntry(AnalysisFigures::unescapeAmpersands(grid.cell(ColContent, r)), grid.cell(ColShare, r), colour);
        m_ui->Chart1->addSlice(grid.cell(ColCount, r).toInt(), colour);
    }
}

void TFormQUES4::addLegendEntry(const QString& content, const QString& share, const QColor& colour)
{
    QWidget* box = m_ui->ScrollBox1->widget();
    // Entries are stacked 30 pixels apart starting at 10: the third starts at 70.
    const int top = m_legendTexts.empty() ? 10 : m_legendTexts.back()->y() + 30;
    const QString text = content + QLatin1Char(' ') + share;
    auto* entry = new QLineEdit(box);
    entry->setObjectName(QStringLiteral("LegendText%1").arg(m_legendTexts.size() + 1));
    entry->setFrame(false);
    entry->setReadOnly(true);
    entry->setFocusPolicy(Qt::NoFocus);
    entry->setGeometry(15, top, 146, 28);
    // The rule names the box's class: a rule for any widget would reach its tooltip too, drawn transparent (black).
    entry->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // A text longer than the box keeps its start (the lesson's number) and its whole percentage: the name loses
    // its middle, and the whole text is the tooltip.
    const QString shown = fittedLegendText(content, share, *entry);
    entry->setText(shown);
    if (shown != text)
        entry->setToolTip(text);
    entry->setCursorPosition(0);
    auto* square = new QLabel(box);
    square->setObjectName(QStringLiteral("LegendSquare%1").arg(m_legendSquares.size() + 1));
    square->setGeometry(0, top + 9, 10, 10);
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, colour);
    square->setPalette(palette);
    entry->show();
    square->show();
    m_legendTexts.push_back(entry);
    m_legendSquares.push_back(square);
    // The box is made tall enough to show the last entry and a 10-pixel margin: the third entry
    // gives 70 + 28 + 10 = 108.
    box->resize(box->width(), top + 28 + 10);
}

void TFormQUES4::clearLegend()
{
    // Texts and squares are added in pairs, so each pass removes one of each. Deleting them takes
    // them off the legend box.
    while (!m_legendTexts.empty()) {
        delete m_legendTexts.back();
        m_legendTexts.pop_back();
        delete m_legendSquares.back();
        m_legendSquares.pop_back();
    }
}

void TFormQUES4::showAnalysisGrid(int which)
{
    // The chart panel covers the same rectangle and is raised above the grids. While it shows, the
    // grid choice only changes which figures the chart draws.
    m_ui->StringGrid1->setVisible(which == 1);
    m_ui->StringGrid2->setVisible(which == 2);
    m_ui->StringGrid3->setVisible(which == 3);
    if (!m_ui->PanelChart->isHidden())
        ShowAnalysisChart();
}

void TFormQUES4::ComboBoxTypeChange()
{
    // Choosing the chart hides all three grids; choosing the grid view hides the chart and shows
    // the grid of the checked radio.
    if (m_ui->ComboBoxType->currentText() == kShowChart) {
        m_ui->PanelChart->show();
        m_ui->PanelChart->raise();
        for (StringGridView* grid : { m_ui->StringGrid1, m_ui->StringGrid2, m_ui->StringGrid3 })
            grid->hide();
        ShowAnalysisChart();
        return;
    }
    m_ui->PanelChart->hide();
    showAnalysisGrid(m_ui->RB1->isChecked() ? 1 : m_ui->RB2->isChecked() ? 2 : 3);
}

// Cells are drawn by hand so text can sit lower than Qt's default. Titles are centred, content
// cells are left-aligned with a 5-pixel inset, and other cells are centred; data rows start 3
// pixels lower.
void TFormQUES4::drawAnalysisCell(const StringGridView& view, QPainter& painter, int col, int row, const QRect& rect)
{
    painter.fillRect(rect, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(view.font());
    QRect text = rect;
    // "&&" shows one "&", as lesson names with " & " are written into the grid.
    int align = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (row > 0 && col == ColContent)
        align |= Qt::AlignLeft;
    else
        align |= Qt::AlignHCenter;
    if (row > 0) {
        text.setTop(text.top() + 3);
        if (col == ColContent)
            text.setLeft(text.left() + 5);
    }
    painter.drawText(text, align, view.grid().cell(col, row));
}

void TFormQUES4::Chart1MouseMove()
{
    // The chart's mouse move shows both bars, and a mouse move over the filtered panels hides them
    // through `eventFilter`.
    m_ui->ScrollBar1->show();
    m_ui->ScrollBar2->show();
}

void TFormQUES4::Panel9MouseMove()
{
    m_ui->ScrollBar1->hide();
    m_ui->ScrollBar2->hide();
}

void TFormQUES4::ScrollBar1Change(int position)
{
    // The chart turns by how far the bar moved, with a backward move wrapped by 360. Moving from
    // 350 to 10 gives −340 + 360 = 20.
    int turn = position - m_rotationPosition;
    if (turn < 0)
        turn += 360;
    m_ui->Chart1->setRotation(m_ui->Chart1->rotation() + turn);
    m_rotationPosition = position;
}

void TFormQUES4::ScrollBar2Change(int position) { m_ui->Chart1->setElevation(position); }

// ----- titles and variants

void TFormQUES4::BuildPaperTitle(QString& title, int variant, const QString& style) const
{
    // The five title edits, the variant number and the style go to `TitleLine::buildTitle`, which
    // writes the result into `title`.
    const TitleLine::TitleEdits edits { m_ui->EditT1->text(), m_ui->EditSubjDesc->text(), m_ui->EditT2->text(),
        m_ui->EditT3->text(), m_ui->EditT4->text() };
    title = TitleLine::buildTitle(edits, variant, style);
}

void TFormQUES4::ShuffleQuestionsWithinTypes()
{
    if (!m_paperTypeTable)
        return;
    QStringList codes;
    // Row 0 holds titles, so codes come from row 1 on. The shuffle uses the application's random
    // source and reorders `MemoQuestion` only within each type.
    for (int row = 1; row < m_paperTypeTable->rowCount(); ++row)
        codes.append(m_paperTypeTable->cell(PaperTypeTable::ColTypeCode, row));
    PaperVariants::shuffleWithinTypes(MemoQuestion, codes, AppContext::current().random());
}

bool TFormQUES4::ReplaceQuestionsForVariant(int percent)
{
    // The range is copied so the replacement query can use the type-score page's class terms
    // without changing `Range`.
    RangeBlock range = Range;
    if (m_links.typeScoreClassTerms)
        range.ClassTermList = m_links.typeScoreClassTerms();
    // Each replacement runs its own bound query. It returns an empty string when no other question
    // fits, or otherwise a selection line built from the five fields of the first row.
    auto replacementFor = [this, &range](const QString& type, const QString& quesNo, const QStringList& taken) {
        const BoundStatement statement = LayoutQueries::replacementQuestion(range, type, quesNo, taken);
        db::Query query(m_connection);
        query.setSql(statement.sql);
        for (const auto& [name, value] : statement.values)
            query.bind(name, value);
        query.open();
        if (query.eof())
            return QString();
        return SelectionList::makeLine(query.fieldString(QStringLiteral("QUES_TYPE")),
            query.fieldString(QStringLiteral("QUES_NO")), query.fieldString(QStringLiteral("LESSON_KEY")),
            query.fieldString(QStringLiteral("DIFC_CODE")), query.fieldString(QStringLiteral("ANS_NUM")));
    };
    const bool replaced = PaperVariants::replaceForVariant(MemoQuestion, percent, replacementFor);
    // The type table is recounted whether or not anything was replaced, so its counts match
    // `MemoQuestion`.
    RecountPaperTypeTable();
    return replaced;
}

void TFormQUES4::RecountPaperTypeTable()
{
    if (m_paperTypeTable)
        PaperVariants::recountTypeTable(*m_paperTypeTable, MemoQuestion);
}

// ----- output files

QString TFormQUES4::OutputFileName(OutputFile file)
{
    const QString tempDir = AppContext::current().tempDir();
    const OutputNaming::NamePart part = OutputNaming::namePart(file, Range.ComposeMode);
    // The run opens its report folder at the end, whether or not the paper is saved.
    if (part.report)
        QDir().mkpath(OutputNaming::reportFolder(tempDir, OutputTimestamp));
    const QString base = OutputNaming::outputBase(
        file, OutputPrefix, Range.ComposeMode, tempDir, OutputTimestamp, Range.SchoGrd, Range.SubjCode);
    // The name is made unique against the names already in `MemoFileList`.
    return OutputNaming::makeUniqueOutputName(MemoFileList, base, part.extension);
}

QString TFormQUES4::subjectText() const { return m_ui->EditSubjDesc->text(); }

QList<AnalysisFigures::Row> TFormQUES4::lessonAnalysis() const
{
    QList<AnalysisFigures::Row> rows;
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    for (int r = 1; r < grid.rowCount(); ++r) {
        // A cleared grid keeps one empty row.
        if (grid.cell(ColContent, r).isEmpty())
            continue;
        // The row is rebuilt from the grid's cells, with the count parsed back to a number.
        rows.append({ grid.cell(ColContent, r), grid.cell(ColCount, r).toInt(), grid.cell(ColCode, r),
            grid.cell(ColLessonName, r) });
    }
    return rows;
}

bool TFormQUES4::CheckPaperName()
{
    if (OutputNaming::isValidPaperName(m_ui->EditFileName->text()))
        return true;
    // An invalid name shows the message, puts focus in the name field and returns false.
    ShowMsgBox(QStringLiteral("注意"), OutputNaming::invalidPaperNameMessage(m_ui->EditFileName->text()), 64);
    m_ui->EditFileName->setFocus();
    return false;
}

// ----- showing, sizes, navigation

void TFormQUES4::showEvent(QShowEvent* event)
{
    PageWindow::showEvent(event);
    // Only non-spontaneous shows, the ones the program asks for, run `FormShow`. A show that comes
    // from the window system, such as restoring from minimised, skips it.
    if (!event->spontaneous())
        FormShow();
}

void TFormQUES4::FormShow()
{
    // The no-install edition hides the paper-name field and disables practice papers. The
    // no-install flag is false when no link for it is set.
    const bool noInstall = m_links.noInstallEdition && m_links.noInstallEdition();
    m_ui->ImageFileName->setVisible(!noInstall);
    m_ui->EditFileName->setVisible(!noInstall);
    m_ui->CheckBoxQ10->setEnabled(!noInstall);

    const bool manual = isManual();
    m_ui->Image2Label->setVisible(!manual);
    m_ui->Image3Label->setVisible(manual);
    // Manual mode hides the replacement-variant controls, the keep-percentage combo and their
    // labels.
    for (QWidget* partial : { static_cast<QWidget*>(m_ui->CheckBox17), static_cast<QWidget*>(m_ui->ComboBox2),
             static_cast<QWidget*>(m_ui->Label18), static_cast<QWidget*>(m_ui->ComboBox3),
             static_cast<QWidget*>(m_ui->Label19) })
        partial->setVisible(!manual);
    // This page opens where the previous page was: the type-score page in manual mode, else the
    // review page.
    if (QWidget* previous = manual ? m_links.typeScorePage : m_links.reviewPage)
        CopyFormPlacement(*previous, *this);

    LoadSubjectName();
    m_ui->EditT1->setFocus();
    m_ui->ComboBoxType->setCurrentText(kShowChart);
    m_ui->RB1->setChecked(true);
    // This is called directly because `setCurrentText` emits no change when the chart is already
    // the current text.
    ComboBoxTypeChange();
    if (m_links.reviewPage)
        m_links.reviewPage->hide();

    const QString sources = m_links.checkedLessonSources ? m_links.checkedLessonSources() : QString();
    // Sources come from the lesson page's checked sources, or are empty without that link.
    // `CheckBoxQ10Click` reads this flag.
    PracticeUnsupported = LayoutOptions::practiceUnsupported(Range.SubjCode, sources);
}

void TFormQUES4::resizeEvent(QResizeEvent* event)
{
    PageWindow::resizeEvent(event);
    FormResize();
}

void TFormQUES4::FormResize()
{
    const int w = width();
    const int h = height();
    // The options take a 480-wide left column and the buttons a 70-high footer, with the analysis
    // filling the rest. At 810 × 630 the analysis is 330 × 424 at (480, 136), and the content
    // column is 810 − 610 = 200 wide.
    constexpr int left = 480;
    constexpr int footer = 70;
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->LabelHelp->move(w - 98, m_ui->LabelHelp->y());
    m_ui->PanelTitle->setGeometry(0, 60, w, 40);
    m_ui->EditFileName->resize(w - 180, m_ui->EditFileName->height());
    m_ui->PanelLayout->setGeometry(0, 100, left, 136);
    m_ui->PanelOutput->setGeometry(0, 236, left, h - 236 - footer);
    m_ui->Panel13->setGeometry(left, 100, w - left, 36);
    m_ui->ComboBoxType->move(w - left - 98, m_ui->ComboBoxType->y());
    const QRect analysis(left, 136, w - left, h - 136 - footer);
    for (StringGridView* grid : { m_ui->StringGrid1, m_ui->StringGrid2, m_ui->StringGrid3 }) {
        grid->setGeometry(analysis);
        grid->grid().setColWidth(ColContent, contentWidth(w));
    }
    m_ui->PanelChart->setGeometry(analysis);
    const int cw = analysis.width();
    const int ch = analysis.height();
    // Inside the chart panel, the legend takes the left 180 pixels and the chart fills the rest.
    // The two 16-pixel scroll bars sit on the chart's right and bottom edges.
    m_ui->ScrollBox1->setGeometry(0, 0, 180, ch);
    m_ui->Chart1->setGeometry(180, 0, cw - 180 - 16, ch - 16);
    m_ui->ScrollBar2->setGeometry(cw - 16, 0, 16, ch - 16);
    m_ui->ScrollBar1->setGeometry(180, ch - 16, cw - 180 - 16, 16);
    m_ui->PanelButton->setGeometry(0, h - footer, w, footer);
    m_ui->Image25->move(w - 260, m_ui->Image25->y());
    m_ui->Image28->move(w - 140, m_ui->Image28->y());
}

void TFormQUES4::changeEvent(QEvent* event)
{
    PageWindow::changeEvent(event);
    // Each time the window becomes active, the lesson grid is selected again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_ui->RB1->setChecked(true);
}

bool TFormQUES4::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse move over a filtered panel hides the chart's bars. The event still goes on to the
    // base filter.
    if (event->type() == QEvent::MouseMove)
        Panel9MouseMove();
    return PageWindow::eventFilter(watched, event);
}

void TFormQUES4::closeEvent(QCloseEvent* event)
{
    // Closing acts like the main-menu button, showing the menu and hiding this page, before the
    // base class handles the close.
    Image23Click();
    PageWindow::closeEvent(event);
}

void TFormQUES4::Image23Click()
{
    if (m_links.mainMenu)
        m_links.mainMenu->show();
    hide();
}

void TFormQUES4::Image25Click()
{
    // The options are reset first, so they are reset even when no previous page is linked and the
    // page stays open.
    ResetOutputOptions();
    QWidget* previous = isManual() ? m_links.typeScorePage : m_links.reviewPage;
    if (!previous)
        return;
    CopyFormPlacement(*this, *previous);
    previous->show();
    // In manual mode, a linked resume call lets the type-score page go on with its entry after it
    // is shown.
    if (isManual() && m_links.resumeTypeScoreEntry)
        m_links.resumeTypeScoreEntry();
    hide();
}

// The help document shown depends on the composition mode.
void TFormQUES4::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(LayoutOptions::helpDocument(Range.ComposeMode)); }
