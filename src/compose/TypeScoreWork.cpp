#include "compose/TFormQUES2.h"

#include "common/SavedWork.h"
#include "compose/TFormQUES2b.h"
#include "platform/os/AppContext.h"
#include "platform/ui/StringGridView.h"

// What a save reads of the type/score page and what a resume brings back to it.

QList<QStringList> TFormQUES2::typeGridRows() const { return SavedGridRows(typeGrid()->grid()); }

WeightGridRows TFormQUES2::weightGridRows() const
{
    return { SavedGridRows(m_weights->chapterGrid()->grid()), SavedGridRows(m_weights->difficultyGrid()->grid()),
        SavedGridRows(m_weights->typeGrid()->grid()) };
}

void TFormQUES2::restoreTypeScore(SavedWork& saved, bool hasMainTypes, const QString& mode)
{
    setHasMainQuesType(hasMainTypes);
    if (const std::optional<QList<QStringList>> rows = saved.typeGridRows()) {
        InitTypeGrid();
        RefillGrid(typeGrid()->grid(), *rows);
        updateGroupSpans();
    }
    if (const std::optional<QStringList> lines = saved.selectionLines(QLatin1Char('2')))
        setSelectionLines(*lines);

    // The range members come back before the grid's current cell is committed, so that the commit acts in the
    // saved composition's mode.
    RangeBlock range = m_range;
    saved.variables(range);
    range.QuesDocPath = QuesDocFolder(AppContext::current().appDir(), range.SchoGrd, range.SubjCode);
    range.ComposeMode = mode;
    m_range = range;
    StringGrid1SelectCell(typeGrid()->col(), typeGrid()->row());

    if (mode != QLatin1String("3")) {
        if (const std::optional<QList<QStringList>> chapters = saved.weightRows(QLatin1Char('1'))) {
            m_weights->SetupGrids();
            RefillGrid(m_weights->chapterGrid()->grid(), *chapters);
        }
        if (const std::optional<QList<QStringList>> difficulties = saved.weightRows(QLatin1Char('2')))
            RefillGrid(m_weights->difficultyGrid()->grid(), *difficulties);
    }
    RangeLessonOfQuestion();
}
