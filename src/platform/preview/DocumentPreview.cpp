/*
 * Shows one laid-out document inside a scroll area with a white viewport, taking layouts from the
 * shared PreviewCache and sizing the view from a scale. showFile fetches a layout and hands it to
 * showLayout, which passes it to the DocumentView, lets applyScale set the scale and resize the
 * view to its scaled size, and scrolls back to the top left. In fit-to-width mode every resize of
 * the area recomputes the scale.
 */
#include "platform/preview/DocumentPreview.h"

#include "platform/preview/DocumentView.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"

#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

DocumentPreview::DocumentPreview(QWidget* parent)
    : QScrollArea(parent)
    , m_view(new DocumentView)
{
    // Not resizable, so the view keeps the size applyScale gives it instead of being stretched to
    // the viewport.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette white = viewport()->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(white);
    setWidget(m_view);
    m_view->hide();
}

DocumentPreview::~DocumentPreview() = default;

bool DocumentPreview::showFile(const QString& path, const QString& bookmark)
{
    QString error;
    std::shared_ptr<const PreviewLayout> document = PreviewCache::shared().layout(path, bookmark, &error);
    const bool shows = !document->isEmpty();
    // An empty layout with an error falls back to what the cache's shown() gives for the same path
    // and bookmark; the return value still reports only whether the freshly loaded layout had
    // content.
    showLayout(shows || error.isEmpty() ? document : PreviewCache::shared().shown(path, bookmark));
    return shows;
}

void DocumentPreview::showLayout(std::shared_ptr<const PreviewLayout> document)
{
    m_view->setDocument(std::move(document));
    applyScale();
    m_view->setVisible(m_view->hasDocument());
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void DocumentPreview::clear()
{
    m_view->setDocument(nullptr);
    m_view->hide();
}

bool DocumentPreview::hasDocument() const
{
    return m_view->hasDocument();
}

void DocumentPreview::setFitToWidth(bool fit)
{
    m_fitToWidth = fit;
    applyScale();
}

void DocumentPreview::applyScale()
{
    const PreviewLayout* document = m_view->document();
    if (!document || document->isEmpty()) {
        // Without content the view collapses, so the scroll bars disappear.
        m_view->resize(0, 0);
        return;
    }
    const QSize natural = document->size();
    double scale = 1;
    if (m_fitToWidth) {
        const int frame = 2 * frameWidth();
        const int width = this->width() - frame;
        const int height = this->height() - frame;
        const double fit = document->fitWidth();
        // E.g. a 802 px wide area with a 1 px frame leaves 800 px; a fit width of 600 gives 1.33,
        // and if the page then overflows the height, the scroll bar's width is taken off first.
        scale = width / fit;
        // Taller than the box: the vertical scroll bar takes its share of the width.
        if (natural.height() * scale > height)
            scale = (width - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / fit;
        // The floor keeps a tiny or negative width from giving a scale of zero or less, which
        // setScale would ignore, leaving the old scale.
        scale = std::max(scale, 0.05);
    }
    m_view->setScale(scale);
    m_view->resize(m_view->documentSize());
}

void DocumentPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_fitToWidth)
        applyScale();
}

void DocumentPreview::wheelEvent(QWheelEvent* event)
{
    if (m_wheelStep <= 0) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // One notch is 120 units, so 240 gives 2 steps and with a 40 px step scrolls up 80 px; the
    // integer division drops deltas under a notch.
    const int steps = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - steps * m_wheelStep);
    event->accept();
}
