/*
 * Parses and writes A1 references, and maps row numbers and areas through row insertions and
 * deletions. parse splits a reference at its colon and reads each corner with parseCorner: an
 * optional $, ASCII letters turned into a column by columnNumber, an optional $, then digits
 * checked against kMaxRow. It then orders the two corners by min and max, so the corners may come
 * in any order. parseList applies parse to each space-separated part, and one bad part fails the
 * whole list. columnLetters and area write back the same forms that parse reads.
 */
#include "platform/excel/CellAddress.h"

#include <QList>
#include <QStringList>

namespace {

// One end of a reference, where either member may be missing: "$11" gives only a row, and "B" with
// no digits gives only a column, which parse then refuses.
struct Corner
{
    std::optional<int> row;
    std::optional<int> column;
};

/// "$B$7" -> row 7, column 2; "$11" -> row 11 only. Nullopt when malformed or outside the sheet.
std::optional<Corner> parseCorner(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && text.at(i) == u'$')
        ++i;
    const qsizetype lettersStart = i;
    // The letter run stops at the first non-ASCII character, so letters from other scripts never
    // reach columnNumber; the end-of-text check below then rejects them.
    while (i < text.size() && text.at(i).isLetter() && text.at(i).unicode() < 128)
        ++i;
    Corner corner;
    if (i > lettersStart) {
        // columnNumber refuses more than three letters and anything past XFD, so "XFE7" fails
        // here.
        corner.column = CellAddress::columnNumber(text.mid(lettersStart, i - lettersStart));
        if (!corner.column)
            return std::nullopt;
        // A $ between letters and digits, as in "$B$7", is skipped only after letters; "$$7" is
        // left with an unread $ and fails below.
        if (i < text.size() && text.at(i) == u'$')
            ++i;
    }
    const qsizetype digitsStart = i;
    while (i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9')
        ++i;
    // Text left after the digits ("B7x"), or no letters and no digits at all ("" or "$"), is
    // malformed.
    if (i != text.size() || (i == digitsStart && !corner.column))
        return std::nullopt;
    if (i > digitsStart) {
        // More than seven digits cannot be a sheet row and is refused before toInt, so the
        // conversion stays within int; a row of 0 or over kMaxRow also fails.
        if (i - digitsStart > 7)
            return std::nullopt;
        const int row = text.mid(digitsStart).toInt();
        if (row < 1 || row > CellArea::kMaxRow)
            return std::nullopt;
        corner.row = row;
    }
    return corner;
}

} // namespace

// Insertion, at=5, count=2: row 4 stays and row 5 becomes 7. Deletion, at=5, count=-2: rows 5 and
// 6 are gone, and row 7 becomes 5.
std::optional<int> RowShift::row(int r) const
{
    if (count >= 0)
        return r >= at ? r + count : r;
    // last is the final deleted row: with count negative, at - count - 1 is at + |count| - 1, so
    // at=5, count=-2 gives 6.
    const int last = at - count - 1;
    if (r < at)
        return r;
    if (r <= last)
        return std::nullopt;
    return r + count;
}

std::optional<CellArea> RowShift::area(const CellArea& a) const
{
    // An area spanning every row is returned as it is; shifting it would push its end off the
    // sheet or cut it short.
    if (a.isWholeRows() && a.firstRow == 1 && a.lastRow == CellArea::kMaxRow)
        return a;
    CellArea result = a;
    if (count >= 0) {
        // Only the ends at or below `at` move. Area 3:8 with 2 rows inserted at 5 grows to 3:10;
        // inserted at 3, it moves to 5:10.
        if (a.firstRow >= at)
            result.firstRow = a.firstRow + count;
        // A start pushed past kMaxRow means the area has left the sheet; an end pushed past it is
        // clamped instead.
        if (result.firstRow > CellArea::kMaxRow)
            return std::nullopt;
        if (a.lastRow >= at)
            result.lastRow = std::min(a.lastRow + count, int(CellArea::kMaxRow));
        return result;
    }
    const int last = at - count - 1;
    // A deletion wholly below the area leaves it unchanged.
    if (a.lastRow < at)
        return result;
    // An area wholly below the deleted rows moves up by their count.
    if (a.firstRow > last) {
        result.firstRow = a.firstRow + count;
        result.lastRow = a.lastRow + count;
        return result;
    }
    // The area overlaps the deletion, so each end either stays or is cut. Deleting rows 5-6 turns
    // 4:9 into 4:7, turns 6:9 into 5:7 and turns 3:5 into 3:4. Area 5:6 gives 5:4, which the check
    // below turns into nullopt.
    result.firstRow = a.firstRow < at ? a.firstRow : at;
    result.lastRow = a.lastRow > last ? a.lastRow + count : at - 1;
    if (result.lastRow < result.firstRow)
        return std::nullopt;
    return result;
}

namespace CellAddress {

// Reads base-26 letters without a zero digit: "AB" is 1*26+2 = 28, and "XFD" is 24*676+6*26+4 =
// 16384. The three-letter limit keeps number far from overflow.
std::optional<int> columnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return std::nullopt;
    int number = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            return std::nullopt;
        number = number * 26 + (u - 'A' + 1);
    }
    if (number > CellArea::kMaxColumn)
        return std::nullopt;
    return number;
}

// Reverses columnNumber. Subtracting 1 before % and / makes the digits run 1..26. For 28: rest=1
// gives 'B' and column becomes 1; then rest=0 gives 'A', so the result is "AB".
QString columnLetters(int column)
{
    Q_ASSERT(column >= 1 && column <= CellArea::kMaxColumn);
    QString letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

QString cell(int row, int column) { return columnLetters(column) + QString::number(row); }

// Whole rows are written as row numbers only ("11:11" for one row), the form parse reads back as
// whole rows.
QString area(const CellArea& a)
{
    if (a.isWholeRows())
        return QString::number(a.firstRow) + QLatin1Char(':') + QString::number(a.lastRow);
    if (a.isSingleCell())
        return cell(a.firstRow, a.firstColumn);
    return cell(a.firstRow, a.firstColumn) + QLatin1Char(':') + cell(a.lastRow, a.lastColumn);
}

std::optional<CellArea> parse(const QString& reference)
{
    // An empty reference leaves one empty corner, which parseCorner refuses; two or more colons
    // are refused at once.
    const QStringList corners = reference.trimmed().split(QLatin1Char(':'));
    if (corners.size() > 2)
        return std::nullopt;
    const auto first = parseCorner(corners.first());
    // A reference without a colon uses its one corner for both ends.
    const auto second = corners.size() == 2 ? parseCorner(corners.last()) : first;
    if (!first || !second)
        return std::nullopt;
    CellArea result;
    // Both corners give only a row. Mixed forms such as "B7:11" fall through to the cell check
    // below and fail there.
    if (!first->column && !second->column) {
        // Whole rows need both ends and the colon ("11:11"); a bare "11" names nothing.
        if (corners.size() != 2)
            return std::nullopt;
        result.firstRow = std::min(*first->row, *second->row);
        result.lastRow = std::max(*first->row, *second->row);
        result.firstColumn = 1;
        result.lastColumn = CellArea::kMaxColumn;
        return result;
    }
    // Cells need a row and a column at both ends (whole columns are not used here).
    if (!first->row || !first->column || !second->row || !second->column)
        return std::nullopt;
    // "C9:A2" becomes rows 2..9 and columns 1..3.
    result.firstRow = std::min(*first->row, *second->row);
    result.lastRow = std::max(*first->row, *second->row);
    result.firstColumn = std::min(*first->column, *second->column);
    result.lastColumn = std::max(*first->column, *second->column);
    return result;
}

// An empty or all-space list gives an empty list, not nullopt; any part that does not parse fails
// the whole list.
std::optional<QList<CellArea>> parseList(const QString& references)
{
    QList<CellArea> areas;
    for (const QString& part : references.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto a = parse(part);
        if (!a)
            return std::nullopt;
        areas << *a;
    }
    return areas;
}

} // namespace CellAddress
