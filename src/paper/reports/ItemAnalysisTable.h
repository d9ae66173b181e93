#pragma once

#include <QString>

class ExcelApplication;
struct ExportPage;

/// The item analysis table (試題分析表): the paper's questions one per row from row 2, in the order of the
/// paper's question types, each with grade, term, publisher, year, lesson, type, number within its type,
/// answer, difficulty, cognitive level and competence indicator; headings in row 1.
namespace ItemAnalysisTable {

/// Fills a copy of the template in `excel` (hidden while it fills) and saves it; the workbook stays open.
/// Returns the workbook's file, or empty when the report could not be made (the teacher has been told).
QString output(const ExportPage& page, ExcelApplication* excel);

} // namespace ItemAnalysisTable
