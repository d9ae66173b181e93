#pragma once

#include <QString>
#include <QStringList>

/// The two report workbooks under Exe, laid out as the school forms they are printed as: the two-way
/// specification table (雙向細目表.xlsx: title, header lines, level headings over score and count columns,
/// five data rows and a total row from row 10) and the item analysis table (試題分析表.xlsx: one heading row,
/// a question per row below it).
namespace ReportWorkbooks {

bool write(const QString& root, QString* error);

/// The level headings of the two-way table over its column pairs C:D to M:N, as the paper names the levels.
const QStringList& twoWayLevelHeadings();
/// The thirteen headings of the item analysis table, columns A to M.
const QStringList& itemAnalysisHeadings();

} // namespace ReportWorkbooks
