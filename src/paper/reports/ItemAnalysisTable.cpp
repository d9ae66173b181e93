/*
 * Writes the item analysis sheet: a fixed row of 13 headings, then one row per selected question
 * whose database query finds a row. Rows are grouped by the order of the paper type table, and
 * numbered from 1 within each type. Questions are taken from the selection list by their type-code
 * prefix, so a line whose type is not in the table gets no row. Fields 0 to 7 of the query's first
 * row supply the lesson, type, difficulty, level, indicator, answer, grade and term.
 */
#include "paper/reports/ItemAnalysisTable.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/reports/ExcelReport.h"
#include "paper/reports/ExportPage.h"
#include "paper/reports/ReportQueries.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/ui/StringGridModel.h"

namespace ItemAnalysisTable {

QString output(const ExportPage& page, ExcelApplication* excel)
{
    return ExcelReport::run(
        page, excel, ExcelReport::itemAnalysisTable(), [&](ExcelApplication&, ExcelWorksheet& sheet) {
            const char* const headings[] = { "年級", "學期", "出版商", "出版年", "主題", "單元", "題型", "題次", "答案",
                "難易度", "學習層次", "能力指標", "設計者" };
            for (int c = 0; c < 13; ++c)
                sheet.Cells(1, c + 1).Value(QString::fromUtf8(headings[c]));

            int row = 1;
            const StringGridModel* types = page.paperTypeTable;
            // Row 0 of the type table is skipped. A null table leaves the sheet with only its
            // headings.
            for (int t = 1; types && t < types->rowCount(); ++t) {
                // The trailing comma keeps type "5" from matching lines of type "55".
                const QString prefix = types->cell(PaperTypeTable::ColTypeCode, t) + QLatin1Char(',');
                int numberInType = 0;
                for (const QString& line : page.memoQuestion) {
                    if (!line.startsWith(prefix))
                        continue;
                    // Every printed question has its row and number, as on the paper; one without an answer row
                    // shows no answer.
                    const QList<QStringList> found = ReportQueries::rows(
                        *page.connection, ReportQueries::itemAnalysisQuestion(GetCsvField(line, 2)));
                    if (!found.isEmpty()) {
                        const QStringList& q = found.first();
                        // The first character of this field fills the grade column and the second
                        // fills the term column; for example, "72" gives 7 and 2.
                        const QString& clasGrd = q.at(7);
                        ++row;
                        ++numberInType;
                        const QString values[] = { clasGrd.left(1), clasGrd.mid(1, 1), QStringLiteral("Quellon"),
                            QStringLiteral("113"), QString(), q.at(0), q.at(1), QString::number(numberInType), q.at(5),
                            DifficultyName(q.at(2)), q.at(4), q.at(3), QString() };
                        for (int c = 0; c < 13; ++c)
                            sheet.Cells(row, c + 1).Value(values[c]);
                    }
                    // Progress steps once for each matching selection line, whether or not the
                    // query found a row for it.
                    if (page.stepProgress)
                        page.stepProgress();
                }
            }
        });
}

} // namespace ItemAnalysisTable
