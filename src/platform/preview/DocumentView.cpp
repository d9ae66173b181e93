/*
 * Paints a shared PreviewLayout under a scale on an opaque white widget whose wanted size is the
 * layout's size times the scale, rounded up. setDocument and setScale each ask for new geometry
 * and a repaint; resizing the widget is left to its owner.
 */
#include "platform/preview/DocumentView.h"

#include "platform/preview/PreviewLayout.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

DocumentView::DocumentView(QWidget* parent)
    : QWidget(parent)
{
    // Opaque is right because paintEvent fills its whole rectangle white before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DocumentView::~DocumentView() = default;

void DocumentView::setDocument(std::shared_ptr<const PreviewLayout> document)
{
    m_document = std::move(document);
    updateGeometry();
    update();
}

bool DocumentView::hasDocument() const
{
    return m_document && !m_document->isEmpty();
}

void DocumentView::setScale(double scale)
{
    // A non-positive or unchanged scale leaves geometry and painting alone.
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    updateGeometry();
    update();
}

QSize DocumentView::documentSize() const
{
    if (!hasDocument())
        return {};
    const QSize size = m_document->size();
    // Rounding up keeps the last partial pixel, e.g. 100.2 px becomes 101.
    return QSize(int(std::ceil(size.width() * m_scale)), int(std::ceil(size.height() * m_scale)));
}

QSize DocumentView::sizeHint() const
{
    return documentSize();
}

void DocumentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Only what the window shows is painted: a question of thousands of lines scrolls as fast as a short one.
    painter.setClipRect(event->rect());
    if (!hasDocument())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(m_scale, m_scale);
    m_document->paint(painter);
}
