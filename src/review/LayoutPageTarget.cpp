/*
 * Implements LayoutTarget by forwarding each call to the layout page, so hand-overs reach its
 * range, selection, resets and layout choices.
 */
#include "review/LayoutPageTarget.h"

#include "paper/TFormQUES4.h"

#include <QRadioButton>

RangeBlock& LayoutPageTarget::range()
{
    return m_page.Range;
}

void LayoutPageTarget::setSelection(const QStringList& lines)
{
    m_page.MemoQuestion = lines;
}

void LayoutPageTarget::ResetOutputOptions()
{
    m_page.ResetOutputOptions();
}

void LayoutPageTarget::BuildAnalysisGrids()
{
    m_page.BuildAnalysisGrids();
}

void LayoutPageTarget::selectFirstLayout()
{
    // The button is looked up by object name; when none is found nothing is checked.
    if (auto* first = m_page.findChild<QRadioButton*>(QStringLiteral("RB1")))
        first->setChecked(true);
}

QString LayoutPageTarget::chosenLayout() { return m_page.chosenLayout(); }

QString LayoutPageTarget::defaultLayout(const RangeBlock& range) { return m_page.defaultLayout(range); }

QWidget& LayoutPageTarget::page()
{
    return m_page;
}
