#pragma once

#include <QPaintDevice>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

/// One run of text a painter drew at one size on one baseline: its box (ascent to descent, along the advance) and
/// baseline in the device's pixels, its font's size in points.
struct DrawnRun
{
    QString text;
    QRectF rect;
    double baseline = 0;
    double pointSize = 0;
};

/// A paint device that keeps the text painted on it instead of pixels: what a page draws, as pdftotext reads a
/// print. It measures as the preview's layout device does (96 dpi), so a layout paints on it as on the screen.
class DrawnText : public QPaintDevice
{
public:
    explicit DrawnText(const QSize& size);
    ~DrawnText() override;

    QPaintEngine* paintEngine() const override;

    /// The text drawn so far (none a clip left out) in the order it was drawn, pieces that follow each other on one
    /// baseline at one size
    /// size (a change of font between Latin and Chinese letters) joined into one run.
    std::vector<DrawnRun> runs() const;

    class Engine;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};
