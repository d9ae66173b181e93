#pragma once

#include <QString>

class StringGridModel;

/// The range of a strengthening-practice paper, from the ticked rows (1 onward) of the practice lookup's
/// question grid: the subject of the last ticked row, each row's book and its lesson in the bank's own source.
struct PracticeRange
{
    QString subjCode;
    QString classTermList; ///< 'CLASS_TERM' per ticked row
    QString lessonList; ///< the class term with source "0" + LESN_NUM per ticked row

    static PracticeRange fromGrid(const StringGridModel& grid);
};
