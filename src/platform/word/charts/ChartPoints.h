#pragma once

#include <QByteArray>
#include <QString>

/// How many points a chart may name for a paper. Word's charts of a question show tens of points; LibreOffice, which
/// the papers are printed through, takes seconds over a pie of 500 slices, minutes over one of thousands, and fails to
/// load a chart whose points are numbered into the millions, losing the whole paper. The review page draws as many
/// (PreviewCharts::kMaxPoints).
namespace ChartPoints {

/// The most points a series of a chart may have, by count (c:ptCount) and by number (c:pt's idx, from 0).
constexpr qint64 kMaxPoints = 500;

/// Why a paper refuses the chart part `xml` (named `partName`): a cache of its counts, numbers or holds more points
/// than kMaxPoints (a cache may leave its count out and number its points over and over). Empty when it does not, or
/// the part is no XML.
QString fault(const QByteArray& xml, const QString& partName);

} // namespace ChartPoints
