#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

/// A pie chart drawn as a tilted disc with a side wall, as a three-dimensional pie chart looks. The elevation
/// tilts it (as a chart's 3D view: 270 looks straight down, 360 at the edge; held between 271 and 359), the
/// rotation turns the slices about the centre, the depth sets the wall's thickness in per cent of the radius.
/// Slices are drawn counter-clockwise from the rotation angle, without outlines or labels.
class PieChartView : public QWidget
{
    Q_OBJECT

public:
    struct Slice
    {
        double value = 0;
        QColor color;
    };

    explicit PieChartView(QWidget* parent = nullptr);

    void clear();
    /// A slice of `value` (a share of the sum of all values; 0 or less draws nothing).
    void addSlice(double value, const QColor& color);
    const QList<Slice>& slices() const { return m_slices; }

    int elevation() const { return m_elevation; }
    void setElevation(int degrees);
    /// Degrees from 0 to 359.
    int rotation() const { return m_rotation; }
    void setRotation(int degrees);
    int depthPercent() const { return m_depthPercent; }
    void setDepthPercent(int percent);
    /// The pie's diameter in per cent of the widget's smaller side.
    void setZoomPercent(int percent);
    /// Moves the pie to the right (negative: to the left) of the widget's centre, in pixels.
    void setHorizontalOffset(int pixels);

signals:
    /// The mouse moved over the chart (tracked without a pressed button).
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QList<Slice> m_slices;
    int m_elevation = 315;
    int m_rotation = 0;
    int m_depthPercent = 20;
    int m_zoomPercent = 100;
    int m_horizontalOffset = 0;
};
