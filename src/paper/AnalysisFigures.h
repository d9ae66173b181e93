#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

/// The figures of the layout page's analysis of the selection (by lesson, by difficulty, by question type)
/// and the colours of the pie chart's slices.
namespace AnalysisFigures {

/// One row of an analysis grid.
struct Row
{
    QString content; ///< column 0: what is counted; a "&" is written "&&"
    int count = 0; ///< column 1
    QString code; ///< the hidden code column (lesson or question type), empty for difficulties
    QString lessonName; ///< the lesson grid's hidden name column: the name when a description is shown
};

/// A lesson's row from the lesson statement's f1 .. f4 and count: its description, else its name.
Row lessonRow(
    const QString& bookCode, const QString& lessonNum, const QString& name, const QString& description, int count);

/// Each row's share of the rows' total as whole per cent rounded half up, followed by "%"; "0%" for every row
/// when the total is 0.
QStringList percentages(const QList<int>& counts);

/// " & " written as the grid draws it (" && " shows one "&") and back.
QString escapeAmpersands(const QString& text);
QString unescapeAmpersands(const QString& text);

/// The colour of slice i as 0xBBGGRR: nine base colours by i mod 9, darkened by 50 for each full nine,
/// channel by channel (50 x (i div 9) split into its red, green and blue bytes, each taken from its own
/// channel and stopping at 0).
quint32 sliceColor(int i);
/// The same colour for drawing.
QColor sliceQColor(int i);

} // namespace AnalysisFigures
