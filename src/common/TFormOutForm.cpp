/*
 * Reports an output run as a percentage and a part label. ResetProgress starts a run, StepIt or
 * SetProgress advance it, and each update pumps events so the labels repaint.
 */
#include "common/TFormOutForm.h"
#include "ui_TFormOutForm.h"

#include "platform/os/AppContext.h"

#include <QScreen>

TFormOutForm::TFormOutForm(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TFormOutForm>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint);
    setFixedSize(400, 60);
    // Centred on the primary screen's available area; without a primary screen, the window keeps
    // its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    StepPosition = 0;
}

TFormOutForm::~TFormOutForm() = default;

QString TFormOutForm::percentText(int position, int total)
{
    // The product is taken in 64 bits so that large positions do not overflow. Example: 3 of 7
    // gives 300 / 7 = 42, "42%"; 5 of 100 gives "05%".
    const int percent = total > 0 ? int(qint64(position) * 100 / total) : 0;
    QString text = QString::number(percent);
    if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    return text + QLatin1Char('%');
}

void TFormOutForm::ResetProgress(int total)
{
    StepTotal = total;
    StepPosition = 0;
    m_ui->LabelPrograss->setText(QStringLiteral("00%"));
    m_ui->LabelType->clear();
}

void TFormOutForm::StepIt()
{
    // The position is capped at the total, so extra steps keep showing the final percentage.
    if (StepPosition < StepTotal)
        ++StepPosition;
    SetProgress(StepPosition, StepTotal);
}

void TFormOutForm::SetProgress(int position, int total)
{
    m_ui->LabelPrograss->setText(percentText(position, total));
    AppContext::current().processEvents();
}

void TFormOutForm::SetPartText(const QString& text) { m_ui->LabelType->setText(text); }
