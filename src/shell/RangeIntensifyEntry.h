#pragma once

#include "browsers/IntensifyTarget.h"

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
    /// Until the one-step papers are built, no strengthening paper can be made: the teacher is told so.
    void IntensifyOutput(const StringGridModel& practiceGrid) override;

private:
    TFormRange& m_page;
};
