/*
 * Paints a fixed 56 by 24 px rounded plate with a bold 14 px white caption onto a transparent
 * pixmap, for use in grid cells.
 */
#include "records/CellGlyph.h"

#include <QFont>
#include <QPainter>

QPixmap CellGlyph(const QString& caption, const QColor& color)
{
    QPixmap picture(56, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color);
    // Inset by half a pixel and one pixel short on each side so that the 1 px outline falls inside
    // the 56 by 24 picture.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 55, 23), 6, 6);
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, caption);
    return picture;
}
