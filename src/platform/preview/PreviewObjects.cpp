#include "platform/preview/PreviewObjects.h"

#include "platform/preview/VerticalText.h"

#include <QPainter>
#include <QTextCharFormat>

int PreviewObjects::addBox(Box box)
{
    m_boxes.push_back(std::move(box));
    return int(m_boxes.size()) - 1;
}

const PreviewObjects::Box* PreviewObjects::box(int index) const
{
    return index >= 0 && size_t(index) < m_boxes.size() ? &m_boxes[size_t(index)] : nullptr;
}

QSizeF PreviewObjects::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    if (format.objectType() == kBox) {
        const Box* found = box(format.intProperty(kBoxIndex));
        return found ? found->size : QSizeF();
    }
    return fractionSize(format.toCharFormat().font(), format.stringProperty(kNumerator),
        format.stringProperty(kDenominator));
}

void PreviewObjects::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    if (format.objectType() == kBox) {
        if (const Box* found = box(format.intProperty(kBoxIndex)))
            found->paint(*painter, rect.topLeft());
        return;
    }
    const QTextCharFormat charFormat = format.toCharFormat();
    paintFraction(*painter, rect, charFormat.font(), charFormat.foreground().color(), format.stringProperty(kNumerator),
        format.stringProperty(kDenominator));
}
