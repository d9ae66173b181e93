#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// Question documents of one chart each, built to cost a reader of charts far more than their size: points numbered
/// into the billions, tens of thousands of points, a style or a colour variation whose entry each point takes
/// thousands of times over. Each is written as Word writes a chart (the chart part with its style and colour parts,
/// the document's theme), its question, answer and explanation bookmarked after the question's number. The tests of
/// the review page and of the paper run and the hostile question benchmark share them.
namespace HostileCharts {

struct Chart
{
    QString name;
    QString what;
    /// How the reason the papers refuse it with begins: too many points, or what its style gives its points comes to
    /// more than a chart may take.
    QString refusal;
};

/// Every hostile chart, in one order.
const std::vector<Chart>& charts();

/// The question document of chart `name` as question `quesNo`, its question's text "CHARTSTEM" and the chart's
/// name in capitals, as the bytes of a .docx.
QByteArray document(const QString& name, const QString& quesNo);

/// The chart part's name in the document.
QString chartPart();

} // namespace HostileCharts
