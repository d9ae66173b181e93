/*
 * Paints button pictures onto a transparent pixmap and gives them to every PictureButton under a
 * form, using one fixed blue plate colour.
 */
#include "records/CaptionPicture.h"

#include "platform/ui/PictureButton.h"

#include <QFont>
#include <QPainter>

QPixmap CaptionPicture(const QString& caption, const QColor& color, const QSize& size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    QFont font(QStringLiteral("新細明體"));
    // The text is at most 16 px and at least 8 px shorter than the plate: a 32 px high button gets
    // 16 px text, a 20 px one gets 12 px.
    font.setPixelSize(std::min(16, size.height() - 8));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, caption);
    return picture;
}

void DrawCaptionButtons(QWidget& form)
{
    // findChildren searches recursively, so buttons inside nested widgets get their pictures too.
    for (PictureButton* button : form.findChildren<PictureButton*>())
        button->setPicture(CaptionPicture(button->text(), QColor(91, 143, 199), button->size()));
}
