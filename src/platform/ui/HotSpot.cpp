#include "platform/ui/HotSpot.h"

#include <QMouseEvent>

HotSpot::HotSpot(QWidget* parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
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
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the area and released elsewhere is no click, as with a button.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void HotSpot::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click comes before this event: its release is no new click.
    m_pressed = false;
    event->accept();
}
