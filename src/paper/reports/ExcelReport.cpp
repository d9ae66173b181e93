/*
 * Builds an Excel report around one shared frame. The caller's `fill` writes the sheet, and `run`
 * handles the output folder and name, the template copy, the Excel window and the save. Each
 * report's fixed data comes from one of two static `Kind` values, built on first use. Any
 * exception thrown from the Excel set-up onwards becomes one shown message and an empty result;
 * earlier steps throw to the caller.
 */
#include "paper/reports/ExcelReport.h"

#include "paper/OutputNaming.h"
#include "paper/WorkingCopy.h"
#include "paper/reports/ExportPage.h"
#include "paper/reports/ReportError.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFileInfo>

bool SaveExcelWorkbooks(ExcelApplication* excel)
{
    if (!excel)
        return false;
    try {
        // Counts down from the last index to 1. The first save that throws ends the loop, so
        // workbooks below it are left unsaved.
        for (int i = excel->Workbooks().Count(); i >= 1; --i)
            excel->Workbooks().Item(i).Save();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

namespace ExcelReport {

const Kind& twoWaySpecTable()
{
    static const Kind kind { QStringLiteral("雙向細目表"), QStringLiteral("Exe/雙向細目表.xlsx"),
        OutputFile::TwoWaySpec, true };
    return kind;
}

const Kind& itemAnalysisTable()
{
    static const Kind kind { QStringLiteral("試題分析表"), QStringLiteral("Exe/試題分析表.xlsx"),
        OutputFile::ItemAnalysis, false };
    return kind;
}

void showFailure(const QString& reportName, const QString& error)
{
    ShowMsgBox(
        QStringLiteral("注意"), QStringLiteral("報表輸出未完成:") + reportName + QStringLiteral("\r\n") + error, 64);
}

QString run(const ExportPage& page, ExcelApplication* excel, const Kind& kind, const Fill& fill)
{
    const AppContext& context = AppContext::current();
    QDir().mkpath(OutputNaming::reportFolder(context.tempDir(), page.outputTimestamp));
    // This check, the version read and the naming below all sit outside the try, so a failure here
    // reaches the caller as an exception instead of a shown message.
    if (!excel)
        throw ReportError(QStringLiteral("Unable to find Excel application."));
    excel->Version();
    const QString base = OutputNaming::outputBase(kind.file, page.outputPrefix, page.range.ComposeMode,
        context.tempDir(), page.outputTimestamp, page.range.SchoGrd, page.range.SubjCode);
    if (page.showProgress)
        page.showProgress();
    // The name is made unique against the names the run has already written, as listed in
    // `memoFileList`.
    const QString fileName = OutputNaming::makeUniqueOutputName(page.memoFileList, base, QStringLiteral("xlsx"));
    const QString templatePath = context.appPath(kind.templateName);
    WorkingCopy report(fileName);
    try {
        excel->Caption(kind.name);
        excel->Visible(kind.shownWhileFilling);
        if (!QFileInfo(templatePath).isFile())
            throw ReportError(QStringLiteral("找不到報表範本:") + templatePath);
        QString why;
        if (!report.copyTemplate(templatePath, &why))
            throw ReportError(why);
        ExcelWorkbook& workbook = report.openInExcel(*excel);
        fill(*excel, workbook.ActiveSheet());
        if (!report.putInPlace(&why))
            throw ReportError(why);
        // The name is returned only once `putInPlace` has succeeded; every failure from here up
        // returns an empty string.
        return fileName;
    } catch (const std::exception& error) {
        // A report that could not be made is not left behind as if it were done: the working copy goes with it.
        showFailure(kind.name, ReportError::textOf(error));
        return {};
    }
}

} // namespace ExcelReport
