#pragma once

#include "range/HandPickTarget.h"

class TForm32;

/// The hand-pick page as the range page's Next target in manual composition.
class HandPickPageTarget : public HandPickTarget
{
public:
    explicit HandPickPageTarget(TForm32& page) : m_page(page) {}

    void receiveRange(const RangeBlock& range, const HandPickRange& filters) override;
    void PrepareSelection() override;
    QString questionGridCell(int col, int row) const override;
    QWidget& page() override;

private:
    TForm32& m_page;
};
