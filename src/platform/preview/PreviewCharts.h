#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class DocModel;

/// Draws the charts of question documents through Qt Charts, from the values the chart part caches: column and bar,
/// line, area, pie and doughnut charts, their series in the colours the papers print (a series' own fill, otherwise
/// the chart colour style's colours in turn from the document's theme).
namespace PreviewCharts {

/// The chart part `part` of `model`'s package drawn `size` points large, `pixelsPerPoint` pixels to a point; null
/// when the part holds no chart with values.
QImage render(const DocModel& model, const QString& part, const QSizeF& size, double pixelsPerPoint);

} // namespace PreviewCharts
