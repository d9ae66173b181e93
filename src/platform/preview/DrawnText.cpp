/*
 * A paint device whose engine discards every drawing except text: painting onto it records each
 * text item as a DrawnRun holding its text, point size, rectangle and baseline in device
 * coordinates, after the painter's transform and clip. runs() then joins pieces drawn one after
 * another on the same baseline at the same size that nearly touch, inserting a space where the gap
 * is wide. The metrics describe a 96-dpi device of the given size.
 */
#include "platform/preview/DrawnText.h"

#include "platform/preview/PreviewGeometry.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <cmath>
#include <optional>

class DrawnText::Engine : public QPaintEngine
{
public:
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        // The transform is taken before the clip below, so a clip set in the same update is mapped
        // with it.
        if (dirty & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (dirty & (QPaintEngine::DirtyClipRegion | QPaintEngine::DirtyClipPath)) {
            // A clip comes in the coordinates of the transform it was set under.
            QPainterPath clip;
            if (dirty & QPaintEngine::DirtyClipPath)
                clip = state.clipPath();
            else
                clip.addRegion(state.clipRegion());
            clip = m_transform.map(clip);
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clip.reset();
                break;
            case Qt::ReplaceClip:
                m_clip = clip;
                break;
            case Qt::IntersectClip:
                // Intersecting with no clip yet simply takes the new clip.
                m_clip = m_clip ? m_clip->intersected(clip) : clip;
                break;
            }
        }
        if ((dirty & QPaintEngine::DirtyClipEnabled) && !state.isClipEnabled())
            m_clip.reset();
    }

    // Only text is kept: every other drawing is let go.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { }
    void drawRects(const QRectF*, int) override { }
    void drawRects(const QRect*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawLines(const QLine*, int) override { }
    void drawEllipse(const QRectF&) override { }
    void drawPoints(const QPointF*, int) override { }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QString text = item.text();
        // Whitespace-only items produce no run.
        if (text.trimmed().isEmpty())
            return;
        const QFont font = item.font();
        // For a uniform scale s the determinant is s squared, so a painter scaled by 2 gives a
        // determinant of 4 and a factor of 2.
        const double scale = std::sqrt(std::abs(m_transform.determinant()));
        // A font set in pixels reports no positive point size, so its pixel size is converted back
        // to points.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() / kPreviewPixelsPerPoint;
        DrawnRun run;
        run.text = text;
        run.pointSize = points * scale;
        run.rect
            = m_transform.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        run.baseline = m_transform.map(p).y();
        // Text the clip leaves out is not drawn.
        if (m_clip && !m_clip->intersects(run.rect))
            return;
        m_runs.push_back(std::move(run));
    }

    std::vector<DrawnRun> m_runs;

private:
    QTransform m_transform;
    std::optional<QPainterPath> m_clip; ///< in the device's coordinates; none: everything shows
};

DrawnText::DrawnText(const QSize& size)
    : m_size(size)
    , m_engine(std::make_unique<Engine>())
{
}

DrawnText::~DrawnText() = default;

QPaintEngine* DrawnText::paintEngine() const { return m_engine.get(); }

int DrawnText::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // At 96 dpi, 960 px is 960 * 25.4 / 96 = 254 mm.
        return int(std::lround(m_size.width() * 25.4 / 96));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / 96));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // With a ratio of 1, the scaled ratio is just the scale factor itself.
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

std::vector<DrawnRun> DrawnText::runs() const
{
    std::vector<DrawnRun> runs;
    // Pieces are visited in drawing order and each can only join the run before it, so text drawn
    // out of line order stays split.
    for (const DrawnRun& piece : m_engine->m_runs) {
        if (!runs.empty()) {
            DrawnRun& last = runs.back();
            const double em = previewPixels(piece.pointSize);
            const double gap = piece.rect.left() - last.rect.right();
            // Sizes within 0.05 pt, baselines within 0.5 px, an overlap of at most 1 px and a gap
            // under half an em; with a 16 px em, a 2 px gap joins directly, a 5 px gap joins with
            // a space and a 9 px gap starts a new run.
            if (std::abs(last.pointSize - piece.pointSize) < 0.05 && std::abs(last.baseline - piece.baseline) < 0.5
                && gap > -1 && gap < em / 2) {
                if (gap > em / 5 && !last.text.endsWith(QLatin1Char(' ')) && !piece.text.startsWith(QLatin1Char(' ')))
                    last.text += QLatin1Char(' ');
                last.text += piece.text;
                last.rect |= piece.rect;
                continue;
            }
        }
        runs.push_back(piece);
    }
    return runs;
}
