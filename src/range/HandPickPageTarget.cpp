/*
 * Adapts a TForm32 page to HandPickTarget by forwarding each call to it; the page is held by
 * reference, so it must outlive this target.
 */
#include "range/HandPickPageTarget.h"

#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "review/TForm32.h"

void HandPickPageTarget::receiveRange(const RangeBlock& range, const HandPickRange& filters)
{
    m_page.range() = range;
    m_page.receiveFilters(filters);
}

void HandPickPageTarget::PrepareSelection()
{
    m_page.PrepareSelection();
}

QString HandPickPageTarget::questionGridCell(int col, int row) const
{
    return m_page.questionGrid()->grid().cell(col, row);
}

QWidget& HandPickPageTarget::page()
{
    return m_page;
}
