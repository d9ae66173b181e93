#pragma once

#include "range/IntensifyTarget.h"

class TFormRange;

/// The range page as the strengthening-practice lookup drives it.
class RangeIntensifyEntry : public IntensifyTarget
{
public:
    explicit RangeIntensifyEntry(TFormRange& page)
        : m_page(page)
    {
    }

    void setFromIntensify(bool value) override;
    void IntensifyOutput(const StringGridModel& practiceGrid) override;

private:
    TFormRange& m_page;
};
