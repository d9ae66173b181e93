/*
 * Paints the ButtonPictures image drawn for the label's text at its current size in the Title
 * state, or paints as an ordinary QLabel when that lookup gives no image.
 */
#include "platform/ui/TitlePicture.h"

#include "platform/ui/ButtonPictures.h"

#include <QPainter>

TitlePicture::TitlePicture(QWidget* parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

bool TitlePicture::hasDrawnPicture() const
{
    return ButtonPictures::current().hasExact(text(), size(), ButtonPictures::State::Title);
}

void TitlePicture::paintEvent(QPaintEvent* event)
{
    const QImage drawn = ButtonPictures::current().picture(text(), size(), ButtonPictures::State::Title);
    // A null image means no drawn picture, so the text shows as a plain label.
    if (drawn.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), drawn);
}
