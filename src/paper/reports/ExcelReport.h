#pragma once

#include "paper/OutputNaming.h"

#include <QString>

#include <functional>

class ExcelApplication;
class ExcelWorksheet;
struct ExportPage;

/// Saves every workbook of `excel`, the last opened first. False, with nothing shown, when one fails or
/// there is no Excel; true when every workbook (none included) was saved.
bool SaveExcelWorkbooks(ExcelApplication* excel);

/// The frame that both Excel reports share: the output name, the copy of the template, the Excel set-up,
/// the save, and what happens when a report cannot be made.
namespace ExcelReport {

/// One of the two reports.
struct Kind
{
    QString name; ///< its name suffix and Excel caption: 雙向細目表, 試題分析表
    QString templateName; ///< the template beside the program: Exe/雙向細目表.xlsx
    OutputFile file; ///< how the run names it
    bool shownWhileFilling = false;
};
const Kind& twoWaySpecTable();
const Kind& itemAnalysisTable();

/// The message of a report that could not be made: "報表輸出未完成:" + the report's name and the error,
/// caption "注意", flags 64.
void showFailure(const QString& reportName, const QString& error);

using Fill = std::function<void(ExcelApplication& excel, ExcelWorksheet& sheet)>;

/// Makes the report: creates the run's report folder, names the output (beside the saved paper, or in the
/// report folder) unique in the run, copies the template to a working file beside that name, opens it in
/// `excel` and lets `fill` write the sheet, then saves it under the name. The workbook stays open in `excel`;
/// returns its file. When anything from the Excel set-up on fails (a write that fails says
/// "無法寫入檔案:" with the name and the reason), the failure is shown once, the workbook closed unsaved, the
/// working file deleted and nothing left under the name, and the result is empty. Without an Excel (`excel` null) it
/// throws ReportError before anything is written, as reading Excel's version fails.
QString run(const ExportPage& page, ExcelApplication* excel, const Kind& kind, const Fill& fill);

} // namespace ExcelReport
