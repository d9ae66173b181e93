/*
 * Builds the blank answer sheet on the shared frame. The printed questions of a table's rows
 * become box labels in one bordered Word table. Its boxes per row and box size come from the
 * type's ans_cols and ans_lines in CodeQuesType. writeRow builds the table at the first row it
 * covers and records in m_tablesEnd where the table stops, so the later rows it took in return at
 * once. pageReady measures the usable page, and both table writers size their cells from those
 * figures.
 */
#include "paper/answers/BlankAnswerSheet.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/BuildError.h"
#include "paper/SectionHeading.h"
#include "platform/db/Query.h"
#include "platform/word/WordApplication.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"

#include <cmath>

namespace {

std::optional<std::pair<int, int>> typeBoxes(db::Connection& connection, const QString& schoGrd,
    const QString& subjCode, const QString& quesType)
{
    db::Query query(connection,
        QStringLiteral("Select ans_cols, ans_lines From CodeQuesType Where SCHO_GRD = :grd And SUBJ_CODE = :subj "
                       "And QUES_TYPE = :type"));
    query.bind(QStringLiteral(":grd"), schoGrd);
    query.bind(QStringLiteral(":subj"), subjCode);
    query.bind(QStringLiteral(":type"), quesType);
    query.open();
    // A type with no row gives nullopt, which boxLayout turns into 10 boxes of 1 line.
    if (query.eof())
        return std::nullopt;
    return std::make_pair(query.fieldInt(QStringLiteral("ans_cols")), query.fieldInt(QStringLiteral("ans_lines")));
}

int blanksOf(const QString& line)
{
    // Field 5 of a selection line holds the blank count. A non-integer throws, and the frame
    // reports this as its unfinished message.
    const QString field = GetCsvField(line, 5);
    bool ok = false;
    const int blanks = field.trimmed().toInt(&ok);
    if (!ok)
        throw BuildError(QStringLiteral("答案數「") + field + QStringLiteral("」不是整數"));
    return blanks;
}

} // namespace

QString BlankAnswerSheet::templateName() const { return QStringLiteral("exe/quesa.docx"); }

QString BlankAnswerSheet::wordCaption() const { return QStringLiteral("作答卷"); }

QStringList BlankAnswerSheet::labels(int number, int blanks)
{
    if (blanks == 1)
        return { QString::number(number) };
    QStringList result;
    // A count of 0 or less makes no labels, so the question gets no box. Example: labels(4, 3)
    // gives "4-1", "4-2" and "4-3".
    for (int b = 1; b <= blanks; ++b)
        result << QString::number(number) + QLatin1Char('-') + QString::number(b);
    return result;
}

BlankAnswerSheet::BoxLayout BlankAnswerSheet::boxLayout(std::optional<std::pair<int, int>> typeRow)
{
    if (!typeRow)
        return {};
    // A type without a box count gets ten a row; a negative count would give no row at all.
    return { typeRow->first > 0 ? typeRow->first : 10, typeRow->second };
}

// Example: with 22 labels, box 23 gives an empty string, which leaves the spare cells of the last
// row blank.
QString BlankAnswerSheet::labelAt(const QStringList& labels, int i) { return labels.value(i - 1); }

// This rounds up: 23 labels at 10 a row give 3 rows. cols is always positive, because boxLayout
// gives either a positive count or 10.
int BlankAnswerSheet::labelRows(int labelCount, int cols) { return (labelCount + cols - 1) / cols; }

double BlankAnswerSheet::verticalCellWidth(int lines, int rows, int usableWidth)
{
    // For an int, lines < 1.5 means one line or fewer. Up to 25 label rows, each cell is 30 points
    // wide. Beyond that the width is split by integer division, so 520 / 30 gives 17. With 2 lines
    // a cell is 40 points.
    if (lines < 1.5)
        return rows <= 25 ? 30.0 : double(usableWidth / rows);
    return lines * 20.0;
}

void BlankAnswerSheet::pageReady()
{
    WordPageSetup page = m_word.ActiveDocument().PageSetup();
    m_usableWidth = int(std::lround(page.PageWidth() - page.LeftMargin() - page.RightMargin()));
    // A further 10 points are held back from the height.
    m_usableHeight = int(std::lround(page.PageHeight() - page.TopMargin() - page.BottomMargin() - 10));
}

std::vector<int> BlankAnswerSheet::tableRows(int j) const
{
    const bool byTypeDesc = m_request.range.SubjCode.startsWith(QLatin1String("EY"));
    std::vector<int> rows { j };
    for (int r = j + 1; r < int(m_request.PaperTypeTable.size()); ++r) {
        // Skipped rows neither join the table nor end it.
        if (SectionHeading::rowSkipped(m_request.PaperTypeTable[size_t(r)]))
            continue;
        if (headedRow(r)
            || (byTypeDesc && cell(r, PaperTypeTable::ColTypeDesc) != cell(j, PaperTypeTable::ColTypeDesc)))
            break;
        rows.push_back(r);
    }
    return rows;
}

void BlankAnswerSheet::writeRow(int r)
{
    // A row that an earlier table took in has its boxes there.
    if (r < m_tablesEnd)
        return;
    const std::vector<int> rows = tableRows(r);
    m_tablesEnd = rows.back() + 1;
    // The box layout of the table's first row applies to every row the table takes in.
    const BoxLayout layout = boxLayout(typeBoxes(*m_services.connection, m_request.range.SchoGrd,
        m_request.range.SubjCode, cell(r, PaperTypeTable::ColTypeCode)));
    QStringList labelList;
    for (const int row : rows) {
        for (const QString& line : linesOfType(cell(row, PaperTypeTable::ColTypeCode))) {
            // Numbers advance in row order and then list order, matching the question paper.
            // Progress steps once for every line, printed or not.
            if (questionOf(line)) {
                ++m_questionNo;
                labelList << labels(m_questionNo, blanksOf(line));
            }
            stepProgress();
        }
    }
    // Word makes no table of no rows: a group without an answer blank gets its heading alone.
    if (labelList.isEmpty())
        return;
    if (horizontal())
        writeHorizontalTable(labelList, layout);
    else
        writeVerticalTable(labelList, layout);
}

void BlankAnswerSheet::drawBorders()
{
    WordSelection& s = sel();
    WordTables tables = s.Tables();
    // The table just added is the last one in the selection's tables.
    WordTable table = tables.Item(tables.Count());
    for (const int border : { -2, -4, -1, -3, -5, -6 }) {
        table.Borders(border).LineStyle(1);
        table.Borders(border).ColorIndex(wdAuto);
    }
    // Leaving the whole table selected makes the row and column calls that follow apply to all of
    // its cells.
    table.Select();
}

void BlankAnswerSheet::writeHorizontalTable(const QStringList& labelList, const BoxLayout& layout)
{
    WordSelection& s = sel();
    const int cols = layout.cols;
    const int rows = labelRows(int(labelList.size()), cols);
    s.TypeText(QStringLiteral("\r\n"));
    s.Tables().Add(s.Range(), rows, cols);
    drawBorders();
    s.Orientation(wdTextOrientationHorizontal);
    s.Rows().HeightRule(1);
    // The row is at least one line high, whatever ans_lines says.
    s.Rows().Height(std::max(layout.lines, 1) * 28.3);
    // Preferred widths are set only on Word versions above 9. The width is split evenly by integer
    // division.
    if (m_wordVersion > 9) {
        s.Columns().PreferredWidthType(3);
        s.Columns().PreferredWidth(double(m_usableWidth / cols));
    }
    // This collapses the whole-table selection to its start, which is the first cell.
    s.MoveLeft(wdCharacter, 1);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            s.Font().Size(8);
            s.TypeText(labelAt(labelList, (r - 1) * cols + c));
            // There is no move after the last cell, since moving right from there would add a
            // table row.
            if (r < rows || c < cols)
                s.MoveRight(wdCell, 1);
        }
    }
}

void BlankAnswerSheet::writeVerticalTable(const QStringList& labelList, const BoxLayout& layout)
{
    WordSelection& s = sel();
    const int cols = layout.cols;
    const int rows = labelRows(int(labelList.size()), cols);
    s.HomeKey(wdLine);
    s.ParagraphFormat().LineSpacing(2);
    s.TypeText(QStringLiteral("\r\n"));
    s.HomeKey(wdLine);
    s.ParagraphFormat().LineSpacingRule(wdLineSpaceAtLeast);
    s.TypeText(QStringLiteral("\r\n"));
    // Laid across the page: a table row per box of a label row, a table column per label row.
    s.Tables().Add(s.Range(), cols, rows);
    drawBorders();
    s.Orientation(wdTextOrientationVerticalFarEast);
    s.Rows().HeightRule(1);
    // Each table row gets an equal share of the usable height.
    s.Rows().Height(double(m_usableHeight / cols));
    s.Cells().SetWidth(verticalCellWidth(layout.lines, rows, m_usableWidth), 0);
    s.HomeKey(wdLine);
    for (int c = 1; c <= cols; ++c) {
        // Label rows are walked backwards, so label row r lands in table column rows - r + 1.
        // Example: 12 labels at 10 a row give 2 label rows, and the first table row holds label 11
        // and then label 1.
        for (int r = rows; r >= 1; --r) {
            s.Font().Size(8);
            s.TypeText(labelAt(labelList, (r - 1) * cols + c));
            s.Orientation(wdTextOrientationHorizontal);
            s.ParagraphFormat().Alignment(wdAlignParagraphCenter);
            // Filling stops at the last cell, which holds label row 1 of the final table row.
            if (c < cols || r > 1)
                s.MoveRight(wdCell, 1);
        }
    }
}
