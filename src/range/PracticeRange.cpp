/*
 * Turns the ticked rows of the practice grid into two quoted, comma-separated lists, one of books
 * and one of lessons; the subject is overwritten on each ticked row, so the last one wins.
 */
#include "range/PracticeRange.h"

#include "platform/ui/StringGridModel.h"
#include "range/IntensifyTarget.h"

#include <QStringList>

PracticeRange PracticeRange::fromGrid(const StringGridModel& grid)
{
    using namespace PracticeGrid;
    PracticeRange range;
    QStringList classTerms;
    QStringList lessons;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(ColTick, row) != QLatin1String("v"))
            continue;
        range.subjCode = grid.cell(ColSubjCode, row);
        const QString classTerm = grid.cell(ColClassTerm, row);
        classTerms << QLatin1Char('\'') + classTerm + QLatin1Char('\'');
        // The lesson key puts '0' in place of the class term's third character: class term "0812"
        // with lesson "03" gives '080203'.
        lessons << QLatin1Char('\'') + classTerm.left(2) + QLatin1Char('0') + classTerm.mid(3, 1)
                + grid.cell(ColLesnNum, row) + QLatin1Char('\'');
    }
    range.classTermList = classTerms.join(QLatin1Char(','));
    range.lessonList = lessons.join(QLatin1Char(','));
    return range;
}
