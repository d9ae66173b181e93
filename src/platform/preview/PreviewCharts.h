#pragma once

#include "platform/word/charts/ChartPoints.h"

#include <QChart>
#include <QImage>
#include <QSizeF>
#include <QRectF>
#include <QString>

#include <memory>

class DocModel;
class QPainter;

/// Draws the charts of question documents through Qt Charts, from the values the chart part caches: column and bar,
/// line, area, pie and doughnut charts, their series in the colours the papers print (a series' own fill, otherwise
/// the chart colour style's colours in turn from the document's theme).
namespace PreviewCharts {

/// What the preview draws of one chart type at most: its first categories (the points of each series, the slices of
/// a pie), as many as a paper prints (ChartPoints), and its first series. A chart's points may be numbered up to 2^31
/// and come by the ten thousand, which no preview a few inches wide shows, and Qt Charts lays out a legend or a
/// category axis in time that grows faster than their entries; the chart says it is drawn in part.
constexpr int kMaxPoints = int(ChartPoints::kMaxPoints);
constexpr int kMaxSeries = 20;

/// The chart part `part` of `model`'s package drawn `size` points large, `pixelsPerPoint` pixels to a point; null
/// when the part holds no chart with values.
QImage render(const DocModel& model, const QString& part, const QSizeF& size, double pixelsPerPoint);

/// Draws that chart, laid out `size` points large, into `target` of `painter`; false when the part holds no chart with
/// values.
bool paint(QPainter& painter, const DocModel& model, const QString& part, const QSizeF& size, const QRectF& target);

/// The chart render() draws, not yet laid out; null when the part holds no chart with values. Of each chart type it
/// holds the first kMaxPoints categories and the first kMaxSeries series; where the part holds more, its title ends in
/// cutNotice().
std::unique_ptr<QChart> chart(const DocModel& model, const QString& part);

/// What the title of a chart drawn in part says.
QString cutNotice();

} // namespace PreviewCharts
