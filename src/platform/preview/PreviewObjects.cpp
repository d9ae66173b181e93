#include "platform/preview/PreviewObjects.h"

#include "platform/preview/VerticalText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {

// Qt stands an object on the baseline, or (aligned to the middle) sets it half its font's x-height higher than its
// own middle; it has no alignment that takes an object's own baseline. A box that reaches below the baseline is
// aligned to the middle, in a font whose x-height is what its ascent exceeds its descent by, and painted from the
// line's true baseline.

/// Half the x-height of the font of an object aligned to its middle, as Qt measures it.
double halfXHeight(const QTextFormat& format) { return QFontMetrics(format.toCharFormat().font()).xHeight() / 2.0; }

/// The height that gives a box aligned to its middle its ascent and descent (or a little more) about the baseline.
double middleHeight(const PreviewObjects::Box& box, double halfX)
{
    const double ascent = box.size.height() - box.descent;
    return std::max(2 * ascent - halfX, 2 * box.descent + halfX);
}

/// The baseline of the line holding the object at `position`, in the document's coordinates.
double lineBaseline(QTextDocument* document, int position, double fallback)
{
    const QTextBlock block = document->findBlock(position);
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    if (!layout)
        return fallback;
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    return line.isValid() ? layout->position().y() + line.y() + line.ascent() : fallback;
}

} // namespace

int PreviewObjects::addBox(Box box)
{
    m_boxes.push_back(std::move(box));
    return int(m_boxes.size()) - 1;
}

const PreviewObjects::Box* PreviewObjects::box(int index) const
{
    return index >= 0 && size_t(index) < m_boxes.size() ? &m_boxes[size_t(index)] : nullptr;
}

void PreviewObjects::alignBaseline(QTextCharFormat& format, const Box& box) const
{
    if (box.descent <= 0)
        return;
    static const double xHeightPerPixel = [] {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(1000);
        return std::max(0.1, QFontMetrics(font).xHeight() / 1000.0);
    }();
    const double wanted = 2 * (box.size.height() - 2 * box.descent);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(std::lround(wanted / xHeightPerPixel))));
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
}

QSizeF PreviewObjects::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    if (format.objectType() == kBox) {
        const Box* found = box(format.intProperty(kBoxIndex));
        if (!found)
            return {};
        if (found->descent > 0)
            return QSizeF(found->size.width(), middleHeight(*found, halfXHeight(format)));
        return found->size;
    }
    return fractionSize(format.toCharFormat().font(), format.stringProperty(kNumerator),
        format.stringProperty(kDenominator));
}

void PreviewObjects::drawObject(
    QPainter* painter, const QRectF& rect, QTextDocument* document, int position, const QTextFormat& format)
{
    if (format.objectType() == kBox) {
        const Box* found = box(format.intProperty(kBoxIndex));
        if (!found)
            return;
        if (found->descent > 0) {
            const double ascent = found->size.height() - found->descent;
            const double halfX = halfXHeight(format);
            const double baseline
                = lineBaseline(document, position, rect.top() + (middleHeight(*found, halfX) + halfX) / 2);
            found->paint(*painter, QPointF(rect.left(), baseline - ascent));
            return;
        }
        found->paint(*painter, rect.topLeft());
        return;
    }
    const QTextCharFormat charFormat = format.toCharFormat();
    paintFraction(*painter, rect, charFormat.font(), charFormat.foreground().color(), format.stringProperty(kNumerator),
        format.stringProperty(kDenominator));
}
