#pragma once

#include "review/LayoutTarget.h"

class TFormQUES4;

/// The layout page as the target of the review page's Next and of manual composition's Next.
class LayoutPageTarget : public LayoutTarget
{
public:
    explicit LayoutPageTarget(TFormQUES4& page) : m_page(page) {}

    RangeBlock& range() override;
    void setSelection(const QStringList& lines) override;
    void ResetOutputOptions() override;
    void BuildAnalysisGrids() override;
    void selectFirstLayout() override;
    QString chosenLayout() override;
    QString defaultLayout(const RangeBlock& range) override;
    QWidget& page() override;

private:
    TFormQUES4& m_page;
};
