/*
 * A practice-paper lookup page. A code typed into EditExamNo is checked first. A code starting
 * "A2" is read as a bank paper through m_query. Any other code is looked for as a .docx in the
 * folders listed in MemoDirList; that document's "Q" bookmarks are read through a WordApplication,
 * each question is completed from the bank, and the rows are sorted by bookmark position. Either
 * way the rows fill StringGrid1 under one header row, with a ColSeq number marking each row that
 * holds a question. A tick takes two steps: a press records ClickedRow, and StringGrid1MouseUp
 * flips the row's "v".
 */
#include "browsers/TForm54.h"
#include "ui_TForm54.h"

#include "browsers/PracticeLookup.h"
#include "common/Database.h"
#include "common/OfficeHelpers.h"
#include "common/SiblingPrograms.h"
#include "common/TreeGridHelpers.h"
#include "platform/db/DbError.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/WordApplication.h"
#include "range/IntensifyTarget.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <exception>

namespace {

using namespace PracticeGrid;

const QString kOutputCaption = QStringLiteral("輸出試卷");

/// The glyph of a ticked or an unticked row.
QPixmap tickGlyph(bool ticked)
{
    QPixmap glyph(18, 18);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 2, 2);
    if (ticked) {
        painter.setPen(QPen(QColor(0x1a, 0x7f, 0x2e), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({ QPointF(4.5, 9), QPointF(8, 12.5), QPointF(14, 5) }));
    }
    return glyph;
}

// ColTick is left alone and ColSeq is written by the caller, so only the question's own columns
// come from the record.
void writeRow(StringGridModel& grid, int row, const PracticeLookup::Question& q)
{
    grid.setCell(ColQuesNo, row, q.number);
    grid.setCell(ColText, row, q.text);
    grid.setCell(ColRange, row, q.range);
    grid.setCell(ColClassTerm, row, q.classTerm);
    grid.setCell(ColLesnNum, row, q.lesnNum);
    grid.setCell(ColSubjCode, row, q.subjCode);
    grid.setCell(ColOrder, row, QString::number(q.order));
}

} // namespace

// m_ownConnection is declared before m_connection, so it already exists when the reference binds
// to it. When a connection is passed in, m_ownConnection stays null and the reference refers to
// the caller's connection, which must then outlive this page. m_query, declared after both, is
// built on whichever connection the reference chose.
TForm54::TForm54(db::Connection* connection, QWidget* parent)
    : FramedPage(parent)
    , m_ui(std::make_unique<Ui::TForm54>())
    , m_ownConnection(connection ? nullptr : std::make_unique<db::Connection>())
    , m_connection(connection ? *connection : *m_ownConnection)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form54"));
    m_ui->Image2->setText(QStringLiteral("強化練習"));
    QFont editFont = m_ui->EditExamNo->font();
    editFont.setPixelSize(16);
    editFont.setBold(true);
    m_ui->EditExamNo->setFont(editFont);
    m_ui->ImageChecked->setPixmap(tickGlyph(true));
    m_ui->ImageUnCheck->setPixmap(tickGlyph(false));
    SetupGrid();
    // The smallest window is the restored one's height: 592 client pixels under a 38-pixel caption and frame.
    setUpFrame(
        {
            { "ImageHome", kFree, 485 },
            { "ImageOpen", kFree, 485 },
            { "ImageUpdate", kFree, 485 },
            { "ImageOutput", 685, 485 },
            { "LabelHelp", 720 },
            { "StringGrid1", kFree, kFree, 751, 350 },
        },
        QSize(kDesignSize.width(), 592));

    // Only a connection of the page's own is pointed at the database and connected; a passed-in
    // connection is used as the caller left it.
    if (m_ownConnection) {
        m_connection.setDatabasePath(DatabasePath());
        ConnectDatabase(m_connection);
    }

    StringGridView* grid = m_ui->StringGrid1;
    // Selecting a cell in the tick column records its row for StringGrid1MouseUp. Returning true
    // lets every selection go through, tick cells included.
    grid->setSelectCellHandler([this](int col, int row) {
        if (col == ColTick)
            ClickedRow = row;
        return true;
    });
    grid->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState) {
        drawCell(painter, col, row, rect);
    });
    grid->viewport()->installEventFilter(this);
    connect(grid, &StringGridView::gridMouseUp, this, &TForm54::StringGrid1MouseUp);
    // Pressing Return in the code box and clicking the query button run the same lookup.
    connect(m_ui->EditExamNo, &QLineEdit::returnPressed, this, &TForm54::ImageExamQueryClick);
    connect(m_ui->ImageExamQuery, &QToolButton::clicked, this, &TForm54::ImageExamQueryClick);
    connect(m_ui->ImageOutput, &QToolButton::clicked, this, &TForm54::ImageOutputClick);
    connect(m_ui->ImageUpdate, &QToolButton::clicked, this, &TForm54::ImageUpdateClick);
    connect(m_ui->ImageOpen, &QToolButton::clicked, this, &TForm54::ImageOpenClick);
    connect(m_ui->ImageHome, &QToolButton::clicked, this, &TForm54::ImageHomeClick);
    connect(m_ui->LabelHelp, &HotSpot::clicked, this, &TForm54::LabelHelpClick);
}

TForm54::~TForm54() = default;

void TForm54::setMainMenu(QWidget* menu, std::function<bool()> noInstallEdition)
{
    m_mainMenu = menu;
    m_noInstallEdition = std::move(noInstallEdition);
}

void TForm54::SetupGrid()
{
    StringGridView* view = m_ui->StringGrid1;
    StringGridModel& grid = view->grid();
    QFont font = view->font();
    font.setPixelSize(15);
    view->setFont(font);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setColCount(ColCount);
    // The page starts with the header row plus one blank data row. That row has no ColSeq text, so
    // it shows no tick box and cannot be ticked.
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setDefaultRowHeight(40);
    grid.setRowHeight(0, 28);
    grid.setRowTexts(0,
        { QStringLiteral("勾選"), QStringLiteral("題序"), QStringLiteral("題號"), QStringLiteral("題目內容"),
            QStringLiteral("範圍"), QStringLiteral("Class_term"), QStringLiteral("Lesn_num"),
            QStringLiteral("subj_code"), QStringLiteral("Order") });
    // The widths match the header texts index for index; the class-term, lesson, subject and order
    // columns are given -1.
    const int widths[ColCount] = { 50, 50, 100, 400, 200, -1, -1, -1, -1 };
    for (int col = 0; col < ColCount; ++col)
        grid.setColWidth(col, widths[col]);
    ClickedRow = -1;
}

void TForm54::showEvent(QShowEvent* event)
{
    FramedPage::showEvent(event);
    // Only a show requested by the program (not a spontaneous one from the window system) runs
    // FormShow, which resets the folder list to ExamIndex.
    if (!event->spontaneous())
        FormShow();
}

void TForm54::FormShow()
{
    FormResize();
    // MemoDirList holds one folder per line, and lookUpDocument tries the lines in order, so each
    // show starts again from the ExamIndex folder alone.
    m_ui->MemoDirList->setPlainText(AppContext::current().appPath(QStringLiteral("ExamIndex")));
}

void TForm54::pageResized()
{
    // The question text takes what the window grows by, the range a hundred pixels per 800 of width.
    const double windowWidth = width() + 16;
    // For example, a width of 784 gives windowWidth 800 and steps 0, so the text column is 310 and
    // the range column 200. A width of 1584 gives steps 1, text 1010 and range 300. The two
    // columns always sum to windowWidth minus 290.
    const double steps = windowWidth / 800.0 - 1.0;
    StringGridModel& grid = m_ui->StringGrid1->grid();
    grid.setColWidth(ColText, int(windowWidth - 490 - steps * 100));
    grid.setColWidth(ColRange, int(steps * 100 + 200));
}

void TForm54::closeEvent(QCloseEvent* event)
{
    if (m_mainMenu)
        m_mainMenu->show();
    event->accept();
}

void TForm54::ImageHomeClick() { close(); }

void TForm54::LabelHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("強化練習.doc")); }

void TForm54::ImageOpenClick()
{
    // The browser is shown before this page hides, so one of the two stays on screen; with no
    // browser set, the page simply hides.
    if (m_practiceBrowser)
        m_practiceBrowser->show();
    hide();
}

void TForm54::ImageExamQueryClick()
{
    const QString code = m_ui->EditExamNo->text();
    if (code.isEmpty()) {
        ShowMsgBox(kOutputCaption, QStringLiteral("請輸入試卷代碼!"), 16);
        return;
    }
    // The code names a database row and a file: only letters and digits are looked up.
    if (!PracticeLookup::isValidCode(code)) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請輸入正確的試卷代碼!"), 64);
        return;
    }
    // The grid is emptied and any recorded tick row dropped before either lookup, so a failed
    // lookup leaves an empty list rather than the previous paper.
    ClearGrid(*m_ui->StringGrid1);
    ClickedRow = -1;
    // Letter case counts here: a code starting "a2" is looked up as a document.
    if (PracticeLookup::isBankCode(code))
        lookUpBankPaper(code);
    else
        lookUpDocument(code);
}

void TForm54::lookUpBankPaper(const QString& code)
{
    std::vector<PracticeLookup::Question> questions;
    try {
        // On a database failure the message is shown and the grid stays cleared.
        questions = PracticeLookup::bankPaper(m_query, code);
    } catch (const db::DbError& failure) {
        ShowQueryFailure(failure);
        return;
    }
    // An empty result covers both a code the bank lacks and a paper none of whose lessons is in
    // codechapter; both get the same message.
    if (questions.empty()) {
        ShowMsgBox(kOutputCaption, QStringLiteral("試卷代碼: ") + code + QStringLiteral(" 不存在!"), 16);
        return;
    }
    StringGridModel& grid = m_ui->StringGrid1->grid();
    StringGridModel::UpdateBatch batch(grid);
    // One extra row for the header: twelve questions give thirteen rows, numbered 1 to 12 in
    // ColSeq. The batch is held until the method returns.
    grid.setRowCount(int(questions.size()) + 1);
    for (size_t i = 0; i < questions.size(); ++i) {
        const int row = int(i) + 1;
        grid.setCell(ColSeq, row, QString::number(row));
        writeRow(grid, row, questions[i]);
    }
}

void TForm54::lookUpDocument(const QString& code)
{
    QString path;
    // Blank lines are skipped, and the first folder holding the code's .docx wins. If two listed
    // folders both hold B17.docx, the one listed earlier is read.
    for (const QString& folder : m_ui->MemoDirList->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString candidate = PracticeLookup::documentPath(folder, code);
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        ShowMsgBox(kOutputCaption, QStringLiteral("試卷代碼: ") + code + QStringLiteral(" 檔案不存在!"), 16);
        return;
    }
    StringGridView* view = m_ui->StringGrid1;
    // The grid is hidden while the document is read, and every return from here on shows it again.
    view->hide();
    std::unique_ptr<WordApplication> word;
    if (!GetWordApp(word)) {
        view->show();
        return;
    }
    std::vector<PracticeLookup::Question> questions;
    try {
        questions = PracticeLookup::documentQuestions(*word, path);
    } catch (const std::exception& error) {
        // The application is quit on the failure path as well, before the message is shown.
        word->Quit();
        view->show();
        ShowMsgBox(kOutputCaption,
            QStringLiteral("無法讀取試卷檔案:") + path + QLatin1Char('\n') + QString::fromUtf8(error.what()), 16);
        return;
    }
    word->Quit();
    for (PracticeLookup::Question& question : questions) {
        try {
            // The found flag is not used: a question the bank lacks keeps only its number and
            // order. A DbError is reported for that question and the loop goes on, so each failing
            // row can raise its own message.
            PracticeLookup::findQuestion(m_query, question);
        } catch (const db::DbError& failure) {
            // The row keeps its position, number and place in the paper.
            ShowQueryFailure(failure);
        }
    }
    // Bookmarks come in the document's bookmark order, so sorting by start position puts the rows
    // in the order they appear in the paper.
    PracticeLookup::sortByOrder(questions);
    StringGridModel& grid = view->grid();
    {
        StringGridModel::UpdateBatch batch(grid);
        // With no "Q" bookmarks, the row count stays as ClearGrid left it and no message is shown.
        if (!questions.empty())
            grid.setRowCount(int(questions.size()) + 1);
        for (size_t i = 0; i < questions.size(); ++i) {
            const int row = int(i) + 1;
            grid.setCell(ColSeq, row, QString::number(row));
            writeRow(grid, row, questions[i]);
        }
    }
    view->show();
}

bool TForm54::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a tick cell selects it again even when it is the current cell, so that every click counts.
    if (watched == m_ui->StringGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        StringGridView* view = m_ui->StringGrid1;
        // The press position is relative to the viewport, while cellAt is given view coordinates;
        // hence the mapTo.
        const QPoint pos = view->viewport()->mapTo(view, static_cast<QMouseEvent*>(event)->position().toPoint());
        const GridCoord cell = view->cellAt(pos);
        // A row is recorded only for the tick column of a data row that is already the current
        // cell; the select handler covers other presses.
        if (cell.col == ColTick && cell.row >= view->grid().fixedRows() && cell.col == view->col()
            && cell.row == view->row())
            ClickedRow = cell.row;
    }
    return FramedPage::eventFilter(watched, event);
}

void TForm54::StringGrid1MouseUp()
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    // Nothing is toggled for a row outside 1 to rowCount-1, or for a row without ColSeq text such
    // as the blank row left by ClearGrid.
    if (ClickedRow < 1 || ClickedRow >= grid.rowCount() || grid.cell(ColSeq, ClickedRow).isEmpty())
        return;
    StringGridModel& cells = m_ui->StringGrid1->grid();
    cells.setCell(
        ColTick, ClickedRow, cells.cell(ColTick, ClickedRow) == QLatin1String("v") ? QString() : QStringLiteral("v"));
    // The row is forgotten so that a later release elsewhere does not flip it again.
    ClickedRow = -1;
}

void TForm54::drawCell(QPainter& painter, int col, int row, const QRect& rect)
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    // The header row is filled blue and the data rows white, before any glyph or text is drawn.
    painter.fillRect(rect, row == 0 ? QColor(128, 128, 255) : QColor(Qt::white));
    const QString text = grid.cell(col, row);
    if (row > 0 && col == ColTick) {
        const QLabel* glyph = nullptr;
        // A ticked row gets the tick glyph, an unticked question row gets the empty box, and a row
        // without a question gets nothing.
        if (text == QLatin1String("v"))
            glyph = m_ui->ImageChecked;
        else if (!grid.cell(ColSeq, row).isEmpty())
            glyph = m_ui->ImageUnCheck;
        if (glyph) {
            const QPixmap picture = glyph->pixmap();
            painter.drawPixmap(rect.center() - QPoint(picture.width() / 2, picture.height() / 2), picture);
        }
        return;
    }
    const QRect textRect = row > 0 ? rect.adjusted(2, 3, -2, 0) : rect.adjusted(2, 0, -2, 0);
    const bool left = row > 0 && (col == ColText || col == ColRange);
    painter.setPen(Qt::black);
    QString shown = text;
    const int advance = painter.fontMetrics().horizontalAdvance(text);
    if (left) {
        shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
    } else if (advance > textRect.width() && advance > 0) {
        // A question number is read whole: narrowed to its cell rather than cut.
        QFont narrow = painter.font();
        // For example, a 60-pixel cell holding a 90-pixel number gets stretch 66. A 150-pixel
        // number would give 40 and is held at 50. The advance > 0 test keeps the division safe
        // when a very narrow column makes textRect's width negative.
        narrow.setStretch(std::max(50, 100 * textRect.width() / advance));
        painter.setFont(narrow);
    }
    painter.drawText(
        textRect, (left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TForm54::ImageOutputClick()
{
    const StringGridModel& grid = m_ui->StringGrid1->grid();
    bool ticked = false;
    // The scan stops at the first ticked row.
    for (int row = 1; row < grid.rowCount() && !ticked; ++row)
        ticked = grid.cell(ColTick, row) == QLatin1String("v");
    if (!ticked) {
        ShowMsgBox(kOutputCaption, QStringLiteral("請勾選題目!"), 16);
        return;
    }
    // setIntensifyTarget must have been called before output; only debug builds check this. The
    // flag is set on the target before the grid is handed over.
    Q_ASSERT(m_intensify);
    m_intensify->setFromIntensify(true);
    m_intensify->IntensifyOutput(grid);
}

void TForm54::ImageUpdateClick()
{
    // An empty m_noInstallEdition is treated as not the no-install edition.
    const QString argument = PracticeLookup::updaterArgument(AppContext::current().appPath(QStringLiteral("Exe")));
    if (m_noInstallEdition && m_noInstallEdition()) {
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("免安裝版不提供【更新練習成卷檔】功能!"), 64);
        return;
    }
    const QString program = SiblingPrograms::findProgram({ QStringLiteral("Exe\\WebUpd.exe") });
    QStringList arguments;
    if (!argument.isEmpty())
        arguments << argument;
    // Only a program that started ends this one; a failed start is reported as a missing program.
    if (program.isEmpty() || !AppContext::current().launcher().startProgram(program, arguments, false)) {
        ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("【更新練習成卷檔】程式不存在!"), 64);
        return;
    }
    // Closing the main menu happens only after the updater has started.
    if (m_mainMenu)
        m_mainMenu->close();
}
