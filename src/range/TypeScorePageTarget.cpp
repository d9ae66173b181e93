/*
 * Forwards each TypeScoreTarget call directly to the wrapped TFormQUES2 page: the range block is
 * copied into the page's own range, and cells are read from the page's type grid model.
 */
#include "range/TypeScorePageTarget.h"

#include "compose/TFormQUES2.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

void TypeScorePageTarget::receiveRange(const RangeBlock& range, bool hasMainQuesType)
{
    m_page.range() = range;
    m_page.setHasMainQuesType(hasMainQuesType);
}

void TypeScorePageTarget::FillTypeGrid(bool tasaSourceTicked)
{
    m_page.FillTypeGrid(tasaSourceTicked);
}

QString TypeScorePageTarget::typeGridCell(int col, int row) const
{
    return m_page.typeGrid()->grid().cell(col, row);
}

QWidget& TypeScorePageTarget::page()
{
    return m_page;
}
