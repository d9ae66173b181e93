/*
 * Turns a label into a click area: m_pressed records a left press, a release inside the area emits
 * clicked, and painting draws the ButtonPictures picture of the text for the current state,
 * falling back to ordinary label painting when no picture exists.
 */
#include "platform/ui/HotSpot.h"

#include "platform/ui/ButtonPictures.h"

#include <QMouseEvent>
#include <QPainter>

HotSpot::HotSpot(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // A translucent background lets the picture beneath show through where nothing is drawn.
    setAttribute(Qt::WA_TranslucentBackground);
}

HotSpot::HotSpot(const QString& name, const QRect& rect, const QString& hint, QWidget* parent)
    : HotSpot(parent)
{
    setObjectName(name);
    setGeometry(rect);
    setHint(hint);
}

void HotSpot::mousePressEvent(QMouseEvent* event)
{
    // A press with any other button clears m_pressed, so its release is no click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
    update();
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the area and released elsewhere is no click, as with a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    update();
    if (click)
        emit clicked();
}

void HotSpot::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click comes before this event: its release is no new click.
    m_pressed = false;
    // Accepted so the double click does not reach the parent.
    event->accept();
}

void HotSpot::paintEvent(QPaintEvent* event)
{
    using State = ButtonPictures::State;
    // The disabled state wins over all others; pressed shows only while the pointer is still over
    // the area, so a press dragged off draws Normal.
    const State state = !isEnabled() ? State::Disabled
        : m_pressed && underMouse()  ? State::Pressed
        : underMouse()               ? State::Hover
                                     : State::Normal;
    const QImage drawn = ButtonPictures::current().picture(text(), size(), state);
    if (drawn.isNull()) {
        // Without a drawn picture the label paints itself, showing its text if it has one.
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), drawn);
}

void HotSpot::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    // Repaints so the hover picture appears at once; leaveEvent does the same when the pointer
    // leaves.
    update();
}

void HotSpot::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    update();
}
