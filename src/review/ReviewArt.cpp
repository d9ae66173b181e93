/*
 * Each function paints onto a freshly filled pixmap with QPainter and returns it by value, so
 * every call yields a new picture.
 */
#include "review/ReviewArt.h"

#include <QPainter>
#include <QPainterPath>

namespace ReviewArt {

QPixmap checkBox(bool checked)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1.5));
    painter.setBrush(Qt::white);
    // The box spans 2.5 to 17.5 inside the 20-pixel picture, leaving a transparent margin all
    // round; the tick below is drawn within it.
    painter.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 2, 2);
    if (checked) {
        QPainterPath tick;
        tick.moveTo(5.5, 10);
        tick.lineTo(9, 14);
        tick.lineTo(15, 5.5);
        painter.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    return picture;
}

QPixmap countTable(bool withChallenge)
{
    // Column lefts of the count labels (as the page places them) and their width.
    const QList<int> lefts = withChallenge ? QList<int> { 65, 101, 137, 173, 209 } : QList<int> { 67, 108, 149, 190 };
    // With challenge there are five 36-pixel columns from 65, so 配分 starts at 209+36+2=247 and
    // gets the remaining 53 pixels. Without it there are four 41-pixel columns from 67, so 配分
    // starts at 233 with 67 pixels.
    const int width = withChallenge ? 36 : 41;
    const QStringList titles = withChallenge
        ? QStringList { QStringLiteral("簡單"), QStringLiteral("中等"), QStringLiteral("困難"), QStringLiteral("挑戰"),
              QStringLiteral("合計") }
        : QStringList { QStringLiteral("簡單"), QStringLiteral("中等"), QStringLiteral("困難"), QStringLiteral("合計") };
    QPixmap picture(300, 88);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 200));
    painter.fillRect(QRect(0, 0, 300, 28), QColor(210, 220, 255));
    // The title band is filled before the rules are drawn, so the rules at 0, 28, 57 and 87 stay
    // visible over it.
    for (int y : { 0, 28, 57, 87 })
        painter.drawLine(0, y, 299, y);
    painter.drawLine(0, 0, 0, 87);
    for (int left : lefts)
        painter.drawLine(left - 2, 0, left - 2, 87);
    painter.drawLine(lefts.last() + width + 2, 0, lefts.last() + width + 2, 87);
    painter.drawLine(299, 0, 299, 87);
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Each title is centred in a box from its separator at left - 2 to 2 pixels past the column's
    // width.
    for (int i = 0; i < titles.size(); ++i)
        painter.drawText(QRect(lefts[i] - 2, 0, width + 4, 28), Qt::AlignCenter, titles[i]);
    painter.drawText(QRect(lefts.last() + width + 2, 0, 300 - lefts.last() - width - 2, 28), Qt::AlignCenter,
        QStringLiteral("配分"));
    painter.drawText(QRect(0, 28, 62, 29), Qt::AlignCenter, QStringLiteral("題數:"));
    painter.drawText(QRect(0, 57, 62, 30), Qt::AlignCenter, QStringLiteral("答數:"));
    return picture;
}

QPixmap magnifier()
{
    QPixmap picture(22, 22);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 140, 0);
    painter.setPen(QPen(green, 2.5));
    painter.setBrush(Qt::white);
    // The ring spans 2.5 to 13.5 and the handle starts at 13, so the thicker round-capped stroke
    // joins the ring at its lower right.
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    painter.setPen(QPen(green, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(13, 13), QPointF(19, 19));
    return picture;
}

} // namespace ReviewArt
