#pragma once

#include <QString>

class ExcelApplication;
struct ExportPage;

/// The two-way specification table (雙向細目表): how the paper's questions spread over the lessons of the
/// range and the cognitive levels, one row per lesson and question type with a subtotal after each lesson
/// and a total row, under a header of school year, term, grade, subject, version and exam range.
namespace TwoWaySpecTable {

/// Fills a copy of the template in `excel` (shown while it fills) and saves it; the workbook stays open.
/// Returns the workbook's file, or empty when the report could not be made (the teacher has been told).
QString output(const ExportPage& page, ExcelApplication* excel);

} // namespace TwoWaySpecTable
