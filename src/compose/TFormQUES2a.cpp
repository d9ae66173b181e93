/*
 * Drives a dialog where, for each question type picked in ComboBox1, four edits take how many
 * questions or answer blanks of difficulty A to D to draw, and each is checked against the
 * available count in the label beside it. load copies the rows into m_rows and into the
 * eight-column StringGrid1, which holds every type's picks. The edits show and write back only the
 * four grid columns of the current mode. That mode is held by which of ImageAns and ImageQues is
 * visible, so setQuestionMode must run before ComboBox1Change reads it.
 */
#include "compose/TFormQUES2a.h"
#include "ui_TFormQUES2a.h"

#include "platform/ui/MessageService.h"

#include <QEvent>
#include <QShowEvent>
#include <QRegularExpressionValidator>
#include <QScreen>

TFormQUES2a::TFormQUES2a(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormQUES2a>())
{
    m_ui->setupUi(this);
    // One column per ColPick constant; load and hiddenRow both loop over exactly these eight.
    m_ui->StringGrid1->setColumnCount(8);
    for (int i = 0; i < 4; ++i) {
        // Digits only, typed or pasted, at most three.
        edit(i)->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit(i)));
        // The filter selects the whole text when the edit is clicked, so a click followed by
        // typing replaces the count.
        edit(i)->installEventFilter(this);
        // Each of the four edits registers Edit1Exit, which validates and stores all four at once,
        // not only the edit concerned.
        m_exits.add(edit(i), [this] { Edit1Exit(); });
    }
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, &TFormQUES2a::ComboBox1Change);
    connect(m_ui->ImageAns, &QToolButton::clicked, this, &TFormQUES2a::ImageAnsClick);
    connect(m_ui->ImageQues, &QToolButton::clicked, this, &TFormQUES2a::ImageQuesClick);
    connect(m_ui->Image2, &QToolButton::clicked, this, &TFormQUES2a::Image2Click);
    // Cancel runs no validation, but picks already stored by Edit1Exit stay in the grid and are
    // still returned by hiddenRow.
    connect(m_ui->Image3, &QToolButton::clicked, this, &QDialog::reject);
}

TFormQUES2a::~TFormQUES2a() = default;

QLineEdit* TFormQUES2a::edit(int i) const
{
    // i must be 0 to 3; there is no bounds check here or in label.
    QLineEdit* const edits[] = { m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4 };
    return edits[i];
}

QLabel* TFormQUES2a::label(int i) const
{
    QLabel* const labels[] = { m_ui->Label1, m_ui->Label2, m_ui->Label3, m_ui->Label4 };
    return labels[i];
}

int TFormQUES2a::modeColumn(int i) const
{
    static constexpr int questions[] = { ColPickQuesA, ColPickQuesB, ColPickQuesC, ColPickQuesD };
    static constexpr int answers[] = { ColPickAnsA, ColPickAnsB, ColPickAnsC, ColPickAnsD };
    // Maps an edit to its grid column in the current mode, e.g. i = 3 in answer mode gives
    // ColPickAnsD = 7, since the D columns follow the A to C ones.
    return isQuestionMode() ? questions[i] : answers[i];
}

void TFormQUES2a::load(const QList<DifficultyDialogRow>& rows, int current, const QString& subjCode)
{
    m_rows = rows;
    // Keeps the clear and refill, and setCurrentIndex below, from running ComboBox1Change against
    // a half-built grid; the edits are filled later, when FormShow calls ComboBox1Change.
    const QSignalBlocker blocker(m_ui->ComboBox1);
    m_ui->ComboBox1->clear();
    m_ui->ListBox1->clear();
    m_ui->StringGrid1->clearContents();
    m_ui->StringGrid1->setRowCount(int(rows.size()));
    for (int k = 0; k < rows.size(); ++k) {
        m_ui->ComboBox1->addItem(rows[k].description);
        m_ui->ListBox1->addItem(rows[k].typeCode);
        for (int col = 0; col < 8; ++col) {
            // value returns an empty string past the end of picks, so a short list still fills all
            // eight cells, with "0".
            const QString pick = rows[k].picks.value(col);
            m_ui->StringGrid1->setItem(k, col, new QTableWidgetItem(pick.isEmpty() ? QStringLiteral("0") : pick));
        }
    }
    m_ui->ComboBox1->setCurrentIndex(current);
    SubjCode = subjCode;
}

bool TFormQUES2a::isQuestionMode() const
{
    // isHidden, unlike isVisible, does not depend on the dialog being shown, so the mode can be
    // read before opening and after closing.
    return !m_ui->ImageAns->isHidden();
}

QStringList TFormQUES2a::hiddenRow(int k) const
{
    QStringList texts;
    for (int col = 0; col < 8; ++col) {
        const QTableWidgetItem* item = m_ui->StringGrid1->item(k, col);
        // A missing item reads as an empty string, keeping the list at eight entries.
        texts << (item ? item->text() : QString());
    }
    return texts;
}

void TFormQUES2a::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Non-spontaneous show events come from show() itself rather than the window system, so the
    // dialog is reset on each opening but not on being restored.
    if (!event->spontaneous())
        FormShow();
}

bool TFormQUES2a::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 4; ++i) {
            if (watched == edit(i))
                edit(i)->selectAll();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormQUES2a::FormShow()
{
    // Each opening starts in question mode, whatever mode the dialog was left in.
    setQuestionMode(true);
    ComboBox1Change();
    const bool math = SubjCode == QLatin1String("MA");
    m_ui->ImageMA->setVisible(math);
    m_ui->ImageMain->setVisible(!math);
    setFixedWidth((math ? m_ui->ImageMA->width() : m_ui->ImageMain->width()) + 4);
    m_ui->Label4->setVisible(math);
    m_ui->Edit4->setVisible(math);
    m_ui->LabelD->setVisible(math);
    // The buttons are placed from the right edge, so this must follow setFixedWidth.
    m_ui->Image3->move(width() - 200, m_ui->Image3->y());
    m_ui->Image2->move(width() - 100, m_ui->Image2->y());
    if (const QScreen* screen = this->screen())
        move((screen->geometry().width() - width()) / 2, (screen->geometry().height() - height()) / 2);
}

void TFormQUES2a::setQuestionMode(bool questions)
{
    m_ui->ImageAns->setVisible(questions);
    m_ui->ImageQuesNum->setVisible(questions);
    m_ui->ImageQues->setVisible(!questions);
    m_ui->ImageAnsNum->setVisible(!questions);
}

void TFormQUES2a::ComboBox1Change()
{
    const int k = m_ui->ComboBox1->currentIndex();
    if (k < 0 || k >= m_rows.size())
        return;
    const DifficultyDialogRow& row = m_rows[k];
    for (int i = 0; i < 4; ++i) {
        label(i)->setText(isQuestionMode() ? row.availQues[i] : row.availAns[i]);
        // Each edit shows the stored pick of its column in the current mode.
        edit(i)->setText(hiddenRow(k).value(modeColumn(i)));
    }
    // Checks the loaded picks against the labels just set and refreshes the LabelCount total.
    Edit1Exit();
}

void TFormQUES2a::ImageAnsClick()
{
    setQuestionMode(false);
    ComboBox1Change();
}

void TFormQUES2a::ImageQuesClick()
{
    setQuestionMode(true);
    ComboBox1Change();
}

bool TFormQUES2a::ValidateCounts()
{
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = edit(i);
        if (field->text().isEmpty()) {
            field->setText(QStringLiteral("0"));
            continue;
        }
        // The label holds the available count: label "5" with edit "7" shows the message, clears
        // and focuses the edit, and returns false. A non-numeric label counts as 0.
        if (label(i)->text().toInt() < field->text().toInt()) {
            ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("不可大於總數!"), 0);
            field->clear();
            field->setFocus();
            // Stops at the first failing edit; later edits are not checked or defaulted.
            return false;
        }
    }
    return true;
}

void TFormQUES2a::Edit1Exit()
{
    const int k = m_ui->ComboBox1->currentIndex();
    // On failure nothing is written, so the grid keeps the row's previous picks.
    if (k < 0 || k >= m_ui->StringGrid1->rowCount() || !ValidateCounts())
        return;
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        // The new item replaces the cell's old one; the sum comes from the same texts that were
        // stored.
        m_ui->StringGrid1->setItem(k, modeColumn(i), new QTableWidgetItem(edit(i)->text()));
        sum += edit(i)->text().toInt();
    }
    m_ui->LabelCount->setText(QString::number(sum));
}

void TFormQUES2a::Image2Click()
{
    for (int i = 0; i < 4; ++i) {
        if (edit(i)->text().isEmpty())
            edit(i)->setText(QStringLiteral("0"));
    }
    if (!ValidateCounts())
        return;
    // Stores the final picks before accepting, so hiddenRow returns them to the caller.
    Edit1Exit();
    accept();
}
