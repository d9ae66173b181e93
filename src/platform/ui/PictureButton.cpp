/*
 * A frameless tool button whose face is either an icon set with setPicture or, when it has no
 * icon, an image that ButtonPictures supplies for its caption, current size and mouse state. Enter
 * and leave events repaint the button so that the hover image follows the mouse.
 */
#include "platform/ui/PictureButton.h"

#include "platform/ui/ButtonPictures.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent)
    : QToolButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"));
}

void PictureButton::setPicture(const QPixmap& picture)
{
    setIcon(QIcon(picture));
    // Takes the icon size in device-independent pixels, so a high-density pixmap shows at its
    // logical size.
    setIconSize(picture.deviceIndependentSize().toSize());
}

bool PictureButton::hasDrawnPicture() const
{
    return ButtonPictures::current().hasExact(text(), size());
}

void PictureButton::paintEvent(QPaintEvent* event)
{
    using State = ButtonPictures::State;
    // Disabled outranks pressed, and pressed outranks hover.
    const State state = !isEnabled() ? State::Disabled
        : isDown()                   ? State::Pressed
        : underMouse()               ? State::Hover
                                     : State::Normal;
    const QImage drawn = icon().isNull() ? ButtonPictures::current().picture(text(), size(), state) : QImage();
    // When there is no image for this caption and size, or an icon is set, the standard
    // tool-button painting runs instead.
    if (drawn.isNull()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), drawn);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    update();
}

void PictureButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    update();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click comes before this event: let its release click nothing.
    setDown(false);
    // The base handler is not called. QWidget's default would otherwise treat the double click as
    // a further press.
    event->accept();
}
