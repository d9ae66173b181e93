#pragma once

#include <QRectF>
#include <QString>

class QPaintDevice;

// A preview lays documents out at 96 pixels per inch: its true size is the document's size on a 96 dpi screen.

inline constexpr double kPreviewPixelsPerPoint = 96.0 / 72.0;

/// Word's measures in points: twentieths of a point (twips) and English Metric Units.
inline constexpr double kTwipsPerPoint = 20;
inline constexpr double kEmuPerPoint = 12700;

/// Points to preview pixels.
inline double previewPixels(double points) { return points * kPreviewPixelsPerPoint; }

/// One line of laid-out text and where it stands, in preview pixels from the page's top left.
struct PreviewTextLine
{
    QString text;
    QRectF rect;
};

/// The device every preview is laid out for (96 dpi), so that a layout does not depend on the screen.
QPaintDevice* previewLayoutDevice();
