#pragma once

#include "common/HandPickRange.h"
#include "common/RangeBlock.h"
#include "common/RangeModel.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class SavedWork;

// The wizard pages as saving reads them and resuming brings them back. Each page implements its interface over
// its own controls; the records area saves and resumes through them, in the order a resume needs.

/// The range page: its ticks whatever page saves, and the first part of every resume.
class RangeWorkPage
{
public:
    virtual ~RangeWorkPage() = default;

    virtual QWidget& page() = 0;
    /// The mode of the composition on the page and the bank's school level.
    virtual QString composeMode() const = 0;
    virtual QString schoolLevel() const = 0;
    /// Snapshots of the subject tree and of the source tree.
    virtual RangeModel::Tree subjectTree() const = 0;
    virtual RangeModel::Tree sourceTree() const = 0;
    /// The lesson keys of the ticked lesson nodes, or in topic composition (`mode` "4") the codes of the ticked
    /// topic rows.
    virtual QStringList tickedLessonRows(const QString& mode) const = 0;
    /// What the hand-pick page's filters read of the page.
    virtual HandPickRange handPickRange() const = 0;

    /// Prepares the page for `mode` and ticks the saved subject and its books, the saved sources, then the saved
    /// lessons (or topics) that are still in the bank; the page is left maximised, not shown.
    virtual void restoreRange(
        SavedWork& saved, const QString& subjectList, const QString& sourceList, bool hasMainTypes, const QString& mode)
        = 0;
    /// Counts the questions of the ticked range into the page's count label.
    virtual void CountRangeQuestions() = 0;
};

/// The hand-pick page of manual composition.
class HandPickWorkPage
{
public:
    virtual ~HandPickWorkPage() = default;

    virtual QWidget& page() = 0;
    virtual RangeBlock& range() = 0;
    virtual QStringList selectionLines() const = 0;
    /// The codes chosen in the type, difficulty and lesson filters; empty for a filter left at its prompt.
    virtual QStringList filterCodes() const = 0;

    /// Brings back the page's range, the picked questions with their summary counts, and the three filters;
    /// `filters` is what the restored range page hands on.
    virtual void restorePicks(SavedWork& saved, const HandPickRange& filters) = 0;
};

/// The data rows of the percentage dialog's three grids.
struct WeightGridRows
{
    QList<QStringList> chapters;
    QList<QStringList> difficulties;
    QList<QStringList> types;
};

/// The type/score page, saved from step 6 on.
class TypeScoreWorkPage
{
public:
    virtual ~TypeScoreWorkPage() = default;

    virtual QWidget& page() = 0;
    virtual RangeBlock& range() = 0;
    virtual QStringList selectionLines() const = 0;
    /// The type grid's data rows, each the texts of its 33 columns.
    virtual QList<QStringList> typeGridRows() const = 0;
    virtual WeightGridRows weightGridRows() const = 0;

    /// Brings back the type grid, the selection list, the range members and, but in manual composition, the
    /// percentage dialog's chapter and difficulty grids.
    virtual void restoreTypeScore(SavedWork& saved, bool hasMainTypes, const QString& mode) = 0;
};

/// The review page, saved at steps 10 and 12.
class ReviewWorkPage
{
public:
    virtual ~ReviewWorkPage() = default;

    virtual QWidget& page() = 0;
    virtual RangeBlock& range() = 0;
    virtual QStringList selectionLines() const = 0;
    /// The paper type table's data rows.
    virtual QList<QStringList> paperTypeRows() const = 0;

    /// Brings back the paper's type table and selection list, takes the range of the restored type/score page
    /// (`typeScoreRange`, `typeGridRows`), and loads the lists of the first type.
    virtual void restoreReview(SavedWork& saved, const RangeBlock& typeScoreRange,
        const QList<QStringList>& typeGridRows, bool hasMainTypes, const QString& mode)
        = 0;
};
