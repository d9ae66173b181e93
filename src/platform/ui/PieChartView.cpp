/*
 * Draws the pie as a tilted ellipse with a darker wall under its front rim. Each setter stores a
 * limited value and schedules a repaint. paintEvent turns the positive slice values into angular
 * spans that start at the rotation. It draws the wall pieces first and the slice tops over them.
 * Mouse tracking makes every move over the widget emit mouseMoved, even with no button pressed.
 */
#include "platform/ui/PieChartView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// The outline of an elliptical arc from `from` to `to` degrees (counter-clockwise, y up), a point per degree.
QList<QPointF> arcPoints(const QPointF& centre, double rx, double ry, double from, double to)
{
    QList<QPointF> points;
    // Always takes at least one step, so even a zero sweep gives two points. Example: a sweep of
    // 10.5 degrees gives 11 steps.
    const int steps = std::max(1, int(std::ceil(to - from)));
    for (int i = 0; i <= steps; ++i) {
        const double angle = (from + (to - from) * i / steps) * std::numbers::pi / 180.0;
        // The sine is subtracted because widget y grows downward, so positive angles end up above
        // the centre.
        points.append(QPointF(centre.x() + rx * std::cos(angle), centre.y() - ry * std::sin(angle)));
    }
    return points;
}

} // namespace

PieChartView::PieChartView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

void PieChartView::clear()
{
    m_slices.clear();
    update();
}

void PieChartView::addSlice(double value, const QColor& color)
{
    m_slices.append({ value, color });
    update();
}

void PieChartView::setElevation(int degrees)
{
    // 271 to 359 keeps the tilt used in paintEvent between 1 and 89 degrees, so both its sine (the
    // ellipse height) and its cosine (the wall) stay above zero.
    m_elevation = std::clamp(degrees, 271, 359);
    update();
}

void PieChartView::setRotation(int degrees)
{
    // Also maps negative input into 0..359. Example: -30 % 360 is -30, plus 360 gives 330, and 330
    // % 360 stays 330.
    m_rotation = ((degrees % 360) + 360) % 360;
    update();
}

void PieChartView::setDepthPercent(int percent)
{
    m_depthPercent = std::max(0, percent);
    update();
}

void PieChartView::setZoomPercent(int percent)
{
    // At least 1 per cent, so the radius never drops to zero or below.
    m_zoomPercent = std::max(1, percent);
    update();
}

void PieChartView::setHorizontalOffset(int pixels)
{
    m_horizontalOffset = pixels;
    update();
}

void PieChartView::paintEvent(QPaintEvent*)
{
    double total = 0;
    // Negative values add nothing to the total, so they do not shrink the other slices' shares.
    for (const Slice& slice : m_slices)
        total += std::max(0.0, slice.value);
    // With no positive value nothing is drawn, and only the white background from the palette
    // shows.
    if (total <= 0)
        return;

    // Seen from `tilt` degrees above its edge, the disc is an ellipse and its wall shows cos(tilt) of its depth.
    const double tilt = (360 - m_elevation) * std::numbers::pi / 180.0;
    // Example: a 400 x 300 widget at 100 per cent zoom gives radius 150. With the default
    // elevation of 315 the tilt is 45 degrees, so ry is about 106 and the wall is 150 * 0.20 *
    // 0.707, about 21.
    const double radius = std::min(width(), height()) / 2.0 * m_zoomPercent / 100.0;
    const double rx = radius;
    const double ry = radius * std::sin(tilt);
    const double wall = radius * m_depthPercent / 100.0 * std::cos(tilt);
    // The centre is raised by half the wall, so the ellipse together with its wall is centred
    // vertically.
    const QPointF centre(width() / 2.0 + m_horizontalOffset, (height() - wall) / 2.0);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    struct Span
    {
        double from;
        double to;
        QColor color;
    };
    QList<Span> spans;
    double angle = m_rotation;
    for (const Slice& slice : m_slices) {
        if (slice.value <= 0)
            continue;
        // Example: values 1 and 3 sweep 90 and 270 degrees. From rotation 0 this gives spans 0-90
        // and 90-360; from rotation 300 it gives 300-390 and 390-660.
        const double sweep = 360.0 * slice.value / total;
        spans.append({ angle, angle + sweep, slice.color });
        angle += sweep;
    }

    // The wall shows below the front half of the rim (180 to 360 degrees, and again one turn on).
    for (const Span& span : spans) {
        // Spans run from the rotation up to rotation + 360, which can reach past 360. The front
        // half of the rim therefore also appears at 540-720.
        for (double front : { 180.0, 540.0 }) {
            const double from = std::max(span.from, front);
            const double to = std::min(span.to, front + 180.0);
            if (to <= from)
                continue;
            QList<QPointF> outline = arcPoints(centre, rx, ry, from, to);
            // Appends the same arc in reverse order, moved down by the wall height, which closes a
            // band between the top rim and the bottom rim.
            for (qsizetype i = outline.size() - 1; i >= 0; --i)
                outline.append(outline[i] + QPointF(0, wall));
            painter.setBrush(span.color.darker(150));
            painter.drawPolygon(QPolygonF(outline));
        }
    }
    for (const Span& span : spans) {
        QList<QPointF> outline = arcPoints(centre, rx, ry, span.from, span.to);
        // Adding the centre at the start turns the arc into a closed wedge.
        outline.prepend(centre);
        painter.setBrush(span.color);
        painter.drawPolygon(QPolygonF(outline));
    }
}

void PieChartView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    emit mouseMoved();
}
