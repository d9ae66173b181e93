#include "platform/preview/PreviewObjects.h"

#include "platform/preview/VerticalText.h"

#include <QPainter>
#include <QTextCharFormat>

QSizeF PreviewObjects::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    return fractionSize(format.toCharFormat().font(), format.stringProperty(kNumerator),
        format.stringProperty(kDenominator));
}

void PreviewObjects::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    const QTextCharFormat charFormat = format.toCharFormat();
    paintFraction(*painter, rect, charFormat.font(), charFormat.foreground().color(), format.stringProperty(kNumerator),
        format.stringProperty(kDenominator));
}
