#include "review/TFormQUES3.h"

#include "common/SavedWork.h"
#include "common/TypeGridColumns.h"
#include "platform/ui/StringGridView.h"
#include "review/PaperHandOver.h"

#include <QComboBox>

// What a save reads of the review page and what a resume brings back to it.

QList<QStringList> TFormQUES3::paperTypeRows() const { return SavedGridRows(typeTable()->grid()); }

void TFormQUES3::restoreReview(SavedWork& saved, const RangeBlock& typeScoreRange,
    const QList<QStringList>& typeGridRows, bool hasMainTypes, const QString& mode)
{
    if (const std::optional<QList<QStringList>> rows = saved.paperTypeRows()) {
        ClearQuestionLists();
        RefillGrid(paperTypeTable(), *rows);
    }
    if (const std::optional<QStringList> lines = saved.selectionLines(QLatin1Char('3')))
        setSelectionLines(*lines);

    m_range.SchoGrd = typeScoreRange.SchoGrd;
    m_range.SubjCode = typeScoreRange.SubjCode;
    m_range.LessonList = typeScoreRange.LessonList;
    m_range.TopicList = typeScoreRange.TopicList;
    m_range.ClassTermList = typeScoreRange.ClassTermList;
    m_range.Have99 = typeScoreRange.Have99;
    m_range.Only99 = typeScoreRange.Only99;
    m_range.ComposeMode = mode;
    m_range.QuesDocPath = typeScoreRange.QuesDocPath;
    setHasMainQuesType(hasMainTypes);

    // The type selector lists the type grid's types, as the type/score page's Next fills it.
    QComboBox* selector = typeSelector();
    selector->clear();
    for (const QStringList& cells : typeGridRows)
        selector->addItem(PaperHandOver::selectorText(cells, hasMainTypes), cells.value(TypeGrid::ColTypeCode));
    selector->setCurrentIndex(0);
    resetCounters();
    // The first type is loaded as if its row had been clicked.
    if (typeTable()->row() != 1)
        typeTable()->setRow(1);
    else
        StringGrid1Click();
}
