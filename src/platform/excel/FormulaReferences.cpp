/*
 * Rewrites sheet-qualified cell and whole-row references inside formula text after rows are
 * inserted or deleted. A regular expression finds each reference, and corner() records how each
 * end was written. RowShift::area computes the new rows, and written() puts the corners back with
 * their original "$" marks and column letters. Text between matches, and matches that name other
 * sheets, is copied through unchanged.
 */
#include "platform/excel/FormulaReferences.h"

#include <QRegularExpression>

namespace {

// One end of a reference as written: its absolute marks, its column letters (empty for a whole-row
// reference) and its row number.
struct WrittenCorner
{
    bool columnAbsolute = false;
    QString column;
    bool rowAbsolute = false;
    int row = 0;
};

// `first` is the capture group of the column's "$"; the next three groups are the column letters,
// the row's "$" and the row digits.
WrittenCorner corner(const QRegularExpressionMatch& m, int first)
{
    WrittenCorner c;
    c.columnAbsolute = !m.captured(first).isEmpty();
    c.column = m.captured(first + 1);
    // In a whole-row reference ("$7") the only mark belongs to the row.
    c.rowAbsolute = !m.captured(first + 2).isEmpty() || (c.column.isEmpty() && c.columnAbsolute);
    c.row = m.captured(first + 3).toInt();
    return c;
}

// Only the row changes and the column letters are reused as written, so "$B7" written at row 9
// gives "$B9".
QString written(const WrittenCorner& c, int row)
{
    QString text;
    if (!c.column.isEmpty())
        text += (c.columnAbsolute ? QStringLiteral("$") : QString()) + c.column;
    return text + (c.rowAbsolute ? QStringLiteral("$") : QString()) + QString::number(row);
}

// Sheet names are quoted in formulas when needed, as 'It''s'; this strips the outer quotes and
// halves doubled ones so the name can be compared with the plain sheet name.
QString unquoted(const QString& sheet)
{
    if (sheet.size() >= 2 && sheet.startsWith(QLatin1Char('\'')) && sheet.endsWith(QLatin1Char('\'')))
        return sheet.mid(1, sheet.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return sheet;
}

} // namespace

namespace FormulaReferences {

QString shiftSheetReferences(const QString& formula, const QString& sheetName, const RowShift& edit)
{
    // sheet!corner[:corner], a corner being [$]column[$]row or [$]row (whole rows).
    static const QRegularExpression reference(QStringLiteral(
        R"(('(?:[^']|'')+'|[^\s'!,;:()=+\-*/&^<>"]+)!(\$?)([A-Za-z]{0,3})(\$?)(\d+)(?::(\$?)([A-Za-z]{0,3})(\$?)(\d+))?)"));
    QString result;
    // Index in `formula` up to which text has already been copied into result.
    qsizetype done = 0;
    for (auto it = reference.globalMatch(formula); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += formula.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        // Sheet names match regardless of case.
        if (unquoted(m.captured(1)).compare(sheetName, Qt::CaseInsensitive) != 0) {
            result += m.captured();
            continue;
        }
        const WrittenCorner first = corner(m, 2);
        // Group 9 holds the second corner's row digits; without a range part the reference is one
        // cell or one row, and both ends are the same corner.
        const WrittenCorner second = m.captured(9).isEmpty() ? first : corner(m, 6);
        CellArea area;
        area.firstRow = std::min(first.row, second.row);
        area.lastRow = std::max(first.row, second.row);
        // Only rows are moved; the columns just make whole-row references span every column and
        // other references a single column.
        area.firstColumn = 1;
        area.lastColumn = first.column.isEmpty() ? CellArea::kMaxColumn : 1;
        const auto moved = edit.area(area);
        result += m.captured(1) + QLatin1Char('!');
        // When every row of the reference was deleted, the sheet prefix stays and the reference
        // becomes, for example, "Sheet1!#REF!".
        if (!moved) {
            result += QStringLiteral("#REF!");
            continue;
        }
        // A reference may be written bottom-up ("A9:A3"). Each corner takes the moved row matching
        // its original position, so the written order is kept.
        result += written(first, first.row <= second.row ? moved->firstRow : moved->lastRow);
        if (!m.captured(9).isEmpty())
            result += QLatin1Char(':') + written(second, first.row <= second.row ? moved->lastRow : moved->firstRow);
    }
    // Whatever follows the last match is appended unchanged.
    return result + formula.mid(done);
}

} // namespace FormulaReferences
