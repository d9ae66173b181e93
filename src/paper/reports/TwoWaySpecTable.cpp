/*
 * Fills the two-way specification sheet through ExcelReport::run. The records of the paper's
 * question numbers are accumulated into a table, and the template's data rows are resized to the
 * table's row count. Then the header, the data rows with column A merged per lesson, and the total
 * row under the data are written. A selection with no records throws ReportError before the sheet
 * is touched.
 */
#include "paper/reports/TwoWaySpecTable.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/RangeLists.h"
#include "common/TextHelpers.h"
#include "paper/reports/ExcelReport.h"
#include "paper/reports/ExportPage.h"
#include "paper/reports/ReportError.h"
#include "paper/reports/ReportQueries.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/os/AppContext.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"

namespace {

// Data rows start at sheet row 10, and the template holds five of them, rows 10 to 14.
constexpr int kFirstDataRow = 10;
constexpr int kTemplateDataRows = 5;

TwoWaySpec::TypeScore scoreOf(const StringGridModel* types, const QString& type)
{
    // Row 0 is skipped; the first row whose type code matches gives both scores, and a null table
    // or no match gives empty ones.
    for (int r = 1; types && r < types->rowCount(); ++r)
        if (types->cell(PaperTypeTable::ColTypeCode, r) == type)
            return { types->cell(PaperTypeTable::ColScorePerQues, r), types->cell(PaperTypeTable::ColScorePerAns, r) };
    return {};
}

/// The grade and term of the header from the highest book of the range; both empty when the bank has no
/// such book or its statement fails (the failure has been shown).
std::pair<QString, QString> gradeAndTerm(const ExportPage& page)
{
    // The book list is ClassTermList passed through HashToZero, or the checked book keys when the
    // range has none; the last volume below is still read from ClassTermList itself.
    const QString list
        = page.range.ClassTermList.isEmpty() ? page.checkedBookKeys : HashToZero(page.range.ClassTermList);
    const BoundStatement statement = ReportQueries::highestBook(RangeLists::items(list), page.range.SubjCode);
    db::Query query(*page.connection);
    query.setSql(statement.sql);
    for (const auto& [name, value] : statement.values)
        query.bind(name, value);
    // A failed statement or no book gives an empty grade and term; gradeText and termText can
    // still throw, which ends the report.
    if (!OpenQuery(query) || query.eof())
        return {};
    const QString clasGrd = query.fieldString(QStringLiteral("CLAS_GRD"));
    return { TwoWaySpec::gradeText(
                 page.range.SchoGrd, page.range.SubjCode, clasGrd, TwoWaySpec::lastVolumeOf(page.range.ClassTermList)),
        TwoWaySpec::termText(clasGrd) };
}

/// Grows or shrinks the template's five data rows to the table's, copying or deleting from row 11.
void fitDataRows(ExcelApplication& excel, int rows)
{
    // Each pass copies row 11 and inserts the copy there, adding one row, so 7 rows take two
    // passes.
    for (int i = kTemplateDataRows; i < rows; ++i) {
        excel.Rows(QStringLiteral("11:11")).Select();
        excel.Selection().Copy();
        excel.Selection().Insert(xlShiftDown);
        excel.CutCopyMode(false);
    }
    if (rows < kTemplateDataRows) {
        // Example: 2 rows delete rows 11 to 13, leaving rows 10 and 14 as the two data rows.
        excel.Rows(QStringLiteral("11:%1").arg(kFirstDataRow + kTemplateDataRows - rows)).Select();
        excel.Selection().Delete(xlShiftUp);
    }
}

void fill(const ExportPage& page, ExcelApplication& excel, ExcelWorksheet& sheet)
{
    const QString rangeText = TwoWaySpec::examRangeText(page.lessons, page.tasaSourceTicked);

    // The list opens with an empty entry, so it is never empty, even for a paper with no lines.
    QStringList numbers { QString() };
    for (const QString& line : page.memoQuestion)
        numbers << GetCsvField(line, 2);
    std::vector<TwoWaySpec::Record> records;
    // SUBJ_CODE (field 0) is not used; the counts go through toInt, which gives 0 for a text that
    // is no number.
    for (const QStringList& r : ReportQueries::rows(*page.connection, ReportQueries::twoWayRecords(numbers)))
        records.push_back({ r.at(1), r.at(2), r.at(3), r.at(4).toInt(), r.at(5).toInt(), r.at(6) });
    // A table of no question is no report: it is not made, and the teacher is told why.
    if (records.empty())
        throw ReportError(QStringLiteral("選取的題目不在題庫中，無法產生雙向細目表!"));

    const TwoWaySpec::Table table = TwoWaySpec::accumulate(
        records, page.lessons, [&](const QString& type) { return scoreOf(page.paperTypeTable, type); },
        page.tasaSourceTicked);
    // Out-of-range records only bring a warning; they stay counted in the rows they fell into.
    if (table.outOfRange > 0)
        ShowMsgBox(QStringLiteral("注意"), QStringLiteral("題目內容超出範圍"), 64);

    const int t = int(table.rows.size());
    fitDataRows(excel, t);

    const auto [grade, term] = gradeAndTerm(page);
    const QString year = QString::number(TwoWaySpec::schoolYear(AppContext::current().now().date()));
    sheet.Range(QStringLiteral("A1")).Value(year + QStringLiteral("學年度") + term + grade + page.subjectText);
    sheet.Range(QStringLiteral("I4")).Value(QStringLiteral("命題年級：") + grade);
    sheet.Range(QStringLiteral("A5")).Value(QStringLiteral("二、命題科目：") + page.subjectText);
    sheet.Range(QStringLiteral("I5")).Value(QStringLiteral("版本：Quellon"));
    sheet.Range(QStringLiteral("A6")).Value(QStringLiteral("三、考試範圍：") + rangeText);

    // Column A is merged over each lesson's rows, its subtotal included.
    int lessonStart = 0;
    auto mergeLesson = [&](int lastRow) {
        // A lessonStart of 0 means no labelled row has been seen yet, since data rows start at 10.
        if (lessonStart == 0)
            return;
        excel.Range(QStringLiteral("A%1:A%2").arg(lessonStart).arg(lastRow)).Select();
        excel.Selection().Merge();
    };
    for (int i = 0; i < t; ++i) {
        const TwoWaySpec::Row& row = table.rows[size_t(i)];
        const int r = kFirstDataRow + i;
        // A label starts a lesson and closes the previous lesson's merge at the row above;
        // subtotal rows carry no label, so they fall into the lesson before them.
        if (!row[0].isEmpty()) {
            mergeLesson(r - 1);
            lessonStart = r;
            sheet.Cells(r, 1).Value(row[0]);
        }
        sheet.Cells(r, 2).Value(row[1]);
        // Cell pairs 2/3 to 14/15 go to sheet columns C/D to O/P; a pair that is "0" in both cells
        // is left as the template has it.
        for (int c = 2; c <= 14; c += 2) {
            if (row[size_t(c)] != QLatin1String("0") || row[size_t(c + 1)] != QLatin1String("0")) {
                sheet.Cells(r, c + 1).Value(row[size_t(c)]);
                sheet.Cells(r, c + 2).Value(row[size_t(c + 1)]);
            }
        }
    }
    mergeLesson(kFirstDataRow + t - 1);

    const int totalRow = kFirstDataRow + t;
    for (int c = 2; c <= 15; ++c)
        sheet.Cells(totalRow, c + 1).Value(TwoWaySpec::totalText(TwoWaySpec::columnTotal(table, c)));
    // For the six level pairs, a zero count total clears both the score and the count cell of the
    // total row, whatever the score total is.
    for (int c = 2; c <= 12; c += 2) {
        if (TwoWaySpec::columnTotal(table, c + 1) == 0) {
            sheet.Cells(totalRow, c + 1).Value(QString());
            sheet.Cells(totalRow, c + 2).Value(QString());
        }
    }
}

} // namespace

namespace TwoWaySpecTable {

QString output(const ExportPage& page, ExcelApplication* excel)
{
    // fill runs as run's callback, with the application and the sheet that run supplies.
    return ExcelReport::run(page, excel, ExcelReport::twoWaySpecTable(),
        [&](ExcelApplication& app, ExcelWorksheet& sheet) { fill(page, app, sheet); });
}

} // namespace TwoWaySpecTable
