// The layout page's exports and reports: the page's state handed to them as an ExportPage.

#include "common/TextHelpers.h"
#include "paper/TFormQUES4.h"
#include "paper/reports/ExportPage.h"
#include "paper/reports/ItemAnalysisTable.h"
#include "paper/reports/QuizCsvExport.h"
#include "paper/reports/TwoWaySpecTable.h"

ExportPage ExportPageOf(TFormQUES4& page)
{
    const LayoutPageLinks& links = page.links();
    ExportPage p;
    p.connection = &page.connection();
    p.range = page.Range;
    // A question the question paper left out is left out of the exports too, so numbers agree everywhere.
    for (const QString& line : page.MemoQuestion)
        if (!page.LeftOutQuestions.contains(GetCsvField(line, 2)))
            p.memoQuestion << line;
    p.memoFileList = page.MemoFileList;
    p.outputPrefix = page.OutputPrefix;
    p.outputTimestamp = page.OutputTimestamp;
    p.subjectText = page.subjectText();
    p.hasMainQuesType = links.hasMainQuesType && links.hasMainQuesType();
    p.tasaSourceTicked = links.tasaSourceTicked && links.tasaSourceTicked();
    p.checkedBookKeys = links.checkedBookKeys ? links.checkedBookKeys() : QString();
    p.paperTypeTable = page.paperTypeTable();
    for (const AnalysisFigures::Row& row : page.lessonAnalysis())
        p.lessons.push_back({ row.content, row.code, row.lessonName });
    p.showProgress = [&page, show = links.showProgress] {
        if (show)
            show();
        page.hide();
    };
    p.stepProgress = links.stepProgress;
    return p;
}

bool TFormQUES4::ExportQuizCsv(ExcelApplication* excel)
{
    const QString file = QuizCsvExport::output(ExportPageOf(*this), excel, UnreadTrueFalse);
    // A name the run wrote is never written again: a later variant's CSV takes the next one.
    if (!file.isEmpty())
        MemoFileList << file;
    return !file.isEmpty();
}

bool TFormQUES4::OutputItemAnalysisTable(ExcelApplication* excel)
{
    return !ItemAnalysisTable::output(ExportPageOf(*this), excel).isEmpty();
}

bool TFormQUES4::OutputTwoWaySpecTable(ExcelApplication* excel)
{
    return !TwoWaySpecTable::output(ExportPageOf(*this), excel).isEmpty();
}
