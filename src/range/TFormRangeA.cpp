/*
 * Builds a fixed-size modal dialog that shows the available question total in LabelAllCount and
 * takes the wanted count in EditCount. The confirm button, Enter and Esc all pass through
 * FormKeyPress or Image2Click. Image2Click accepts only after refusing 0 and any count above the
 * label's number, so once exec() has returned accepted, count() reads a checked value from the
 * edit, which still exists.
 */
#include "range/TFormRangeA.h"

#include "common/TreeGridHelpers.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/PictureButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kTitle = QStringLiteral("Quellon命題系統");
}

TFormRangeA::TFormRangeA(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormRangeA"));
    setWindowTitle(kTitle);
    setFixedSize(493, 370);
    // Kept false so the dialog and its edit outlive closing, because count() reads EditCount after
    // exec() has returned.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("#FormRangeA { background-color: #fdf6e3; }"));

    auto* caption = new QLabel(QStringLiteral("總題數"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->setGeometry(60, 70, 150, 40);
    caption->setStyleSheet(QStringLiteral("font: bold 18pt '新細明體';"));

    LabelAllCount = new QLabel(this);
    LabelAllCount->setObjectName(QStringLiteral("LabelAllCount"));
    LabelAllCount->setGeometry(220, 70, 200, 40);
    LabelAllCount->setStyleSheet(QStringLiteral("color: red; font: bold 18pt 'Arial';"));

    auto* prompt = new QLabel(QStringLiteral("出題數"), this);
    prompt->setObjectName(QStringLiteral("Label2"));
    prompt->setGeometry(60, 160, 150, 40);
    prompt->setStyleSheet(QStringLiteral("font: bold 18pt '新細明體';"));

    EditCount = new QLineEdit(this);
    EditCount->setObjectName(QStringLiteral("EditCount"));
    EditCount->setGeometry(220, 160, 150, 40);
    EditCount->setMaxLength(6);
    EditCount->setStyleSheet(QStringLiteral("font: 18pt 'Arial';"));
    SetEditNumeric(EditCount);
    SetEditCentered(EditCount);
    // The filter sees Esc and Enter before the line edit does, so Enter typed in the edit confirms
    // through Image2Click.
    EditCount->installEventFilter(this);

    Image2 = new PictureButton(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setText(QStringLiteral("確定"));
    Image2->setGeometry(387, 300, 80, 32);
    connect(Image2, &QToolButton::clicked, this, &TFormRangeA::Image2Click);
}

int TFormRangeA::count() const { return EditCount->text().toInt(); }

void TFormRangeA::Image2Click()
{
    // Empty text becomes "0" so the zero check below refuses it with a message; text that toInt
    // cannot read also yields 0 and is refused the same way.
    if (EditCount->text().isEmpty())
        EditCount->setText(QStringLiteral("0"));
    const int wanted = EditCount->text().toInt();
    if (wanted == 0) {
        ShowMsgBox(kTitle, QStringLiteral("出題數不可小於或等於0 !"), 64);
        return;
    }
    // An empty or unreadable total reads as 0, so every positive count is refused; with a total of
    // 25, a count of 30 is refused and 25 is accepted.
    if (wanted > LabelAllCount->text().toInt()) {
        ShowMsgBox(kTitle, QStringLiteral("出題數不可大於總題數！"), 64);
        return;
    }
    accept();
}

bool TFormRangeA::FormKeyPress(int key)
{
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Image2Click();
        return true;
    }
    return false;
}

bool TFormRangeA::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormRangeA::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the dialog itself go through FormKeyPress first, so Enter runs the checks in
    // Image2Click instead of QDialog's own Enter handling; every other key falls back to QDialog.
    if (!FormKeyPress(event->key()))
        QDialog::keyPressEvent(event);
}
