/*
 * Adapts the hand-pick page to a hand-over's calls: it stores the range and its lists on the page,
 * forwards PrepareSelection, reads its question grid and gives out the page widget.
 */
#include "review/HandPickPageTarget.h"

#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/TForm32.h"

void HandPickPageTarget::receiveRange(const RangeBlock& range, const QString& sourceCodes, const QString& sourceNames,
    const std::vector<LessonNode>& lessons, bool hasMainQuesType, bool tasaSourceTicked)
{
    m_page.range() = range;
    m_page.SourceCodes = sourceCodes;
    m_page.SourceNames = sourceNames;
    m_page.LessonNodes = lessons;
    m_page.HasMainQuesType = hasMainQuesType;
    m_page.TasaSourceTicked = tasaSourceTicked;
}

void HandPickPageTarget::PrepareSelection()
{
    m_page.PrepareSelection();
}

QString HandPickPageTarget::questionGridCell(int col, int row) const
{
    // Column comes first, then row, as StringGridModel::cell takes them.
    return m_page.questionGrid()->grid().cell(col, row);
}

QWidget& HandPickPageTarget::page()
{
    return m_page;
}
