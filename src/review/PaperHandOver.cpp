/*
 * Turns the type grid's data into what the paper hand-over needs: selection lines ordered by type,
 * type-grid rows mapped onto the paper type table's columns, and a type selector's text.
 */
#include "review/PaperHandOver.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "common/TypeGridColumns.h"

namespace PaperHandOver {

QStringList reorderByTypes(const QStringList& lines, const QStringList& typeCodes)
{
    // Lines come out grouped in typeCodes' order, each group in the lines' own order; a line whose
    // field 1 matches no code is dropped, and a code listed twice repeats its lines.
    QStringList ordered;
    for (const QString& code : typeCodes) {
        for (const QString& line : lines) {
            if (GetCsvField(line, 1) == code)
                ordered << line;
        }
    }
    return ordered;
}

QStringList paperTypeRow(const QStringList& typeGridRow)
{
    const auto cell = [&](int col) { return typeGridRow.value(col); };
    // Counts are normalized: " 3" becomes "3", and an empty or non-numeric cell becomes "0"; score
    // cells are copied as written.
    const auto count = [&](int col) { return QString::number(cell(col).trimmed().toInt()); };
    QStringList row;
    // Every column starts empty, so a column not set below stays empty; a grid column missing from
    // the row also reads as empty through value().
    for (int col = 0; col < PaperTypeTable::ColumnCount; ++col)
        row << QString();
    row[PaperTypeTable::ColMainTypeDesc] = cell(TypeGrid::ColMainTypeDesc);
    row[PaperTypeTable::ColTypeDesc] = cell(TypeGrid::ColTypeDesc);
    row[PaperTypeTable::ColQuesCount] = count(TypeGrid::ColQuesCount);
    row[PaperTypeTable::ColAnsCount] = count(TypeGrid::ColAnsCount);
    row[PaperTypeTable::ColTypeCode] = cell(TypeGrid::ColTypeCode);
    row[PaperTypeTable::ColPickQuesA] = count(TypeGrid::ColPickQuesA);
    row[PaperTypeTable::ColPickQuesB] = count(TypeGrid::ColPickQuesB);
    row[PaperTypeTable::ColPickQuesC] = count(TypeGrid::ColPickQuesC);
    row[PaperTypeTable::ColPickAnsA] = count(TypeGrid::ColPickAnsA);
    row[PaperTypeTable::ColPickAnsB] = count(TypeGrid::ColPickAnsB);
    row[PaperTypeTable::ColPickAnsC] = count(TypeGrid::ColPickAnsC);
    row[PaperTypeTable::ColScorePerQues] = cell(TypeGrid::ColInputScorePerQues);
    row[PaperTypeTable::ColScorePerAns] = cell(TypeGrid::ColInputScorePerAns);
    row[PaperTypeTable::ColMainTypeCode] = cell(TypeGrid::ColMainTypeCode);
    row[PaperTypeTable::ColPickQuesD] = count(TypeGrid::ColPickQuesD);
    row[PaperTypeTable::ColPickAnsD] = count(TypeGrid::ColPickAnsD);
    return row;
}

QString selectorText(const QStringList& typeGridRow, bool hasMainQuesType)
{
    const QString main = typeGridRow.value(TypeGrid::ColMainTypeDesc);
    const QString type = typeGridRow.value(TypeGrid::ColTypeDesc);
    // With main types on, main "M" and type "T" give "M-T"; equal names, or no main types, give
    // the type alone.
    return hasMainQuesType && main != type ? main + QLatin1Char('-') + type : type;
}

} // namespace PaperHandOver
