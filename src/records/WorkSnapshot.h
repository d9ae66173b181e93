#pragma once

#include "common/RangeBlock.h"
#include "records/WorkSteps.h"

#include <QList>
#include <QStringList>

/// Everything one save writes, read from the pages when the teacher saves; SaveWork writes it under a new key.
/// Grids are lists of their data rows (row 1 onwards), each row the texts of its columns.
struct WorkSnapshot
{
    WorkSteps::SaveStep step;
    QString mode;          ///< the saving page's composition mode
    QString schoGrd;       ///< the range page's school level
    int selectedCount = 0; ///< lines of the saving page's selection list; 0 on the range page
    QString subjectList;   ///< the subject code, then "," and each ticked book's class term
    QString sourceList;    ///< each ticked source code followed by ","
    QString rangeDescription;
    QStringList lessonRows; ///< the ticked lesson keys, or in topic composition the ticked topic codes

    // Steps 6 and above.
    RangeBlock range; ///< the saving page's range members (level, subject, lists, flags)
    QList<QStringList> typeGridRows;
    QStringList typeScoreLines;
    bool withWeights = false; ///< the percentage dialog's three grids are kept (modes "2", "4", "8")
    QList<QStringList> chapterWeights;
    QList<QStringList> difficultyWeights;
    QList<QStringList> typeWeights;

    // Steps 10 and 12.
    QList<QStringList> paperTypeRows;
    QStringList reviewLines;

    // Steps 7 and 11.
    QStringList handPickFilters; ///< the codes chosen in the type, difficulty and lesson filters
    QStringList handPickLines;
};
