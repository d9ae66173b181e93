#pragma once

#include "shell/RangeEntry.h"

class TFormRange;

/// The range page as the main menu drives it.
class RangePageEntry : public RangeEntry
{
public:
    explicit RangePageEntry(TFormRange& page)
        : m_page(page)
    {
    }

    QWidget& page() override;
    void setComposeMode(const QString& mode) override;
    void initRangeSelection() override;
    QString commandLineArg() const override;
    void setFromRemedyFile(bool value) override;
    /// Until the one-step papers are built, a remedial-analysis file cannot be used: the notice for a file
    /// that cannot be opened, then the range page closes and the application ends.
    void remedyOutput() override;

private:
    TFormRange& m_page;
};
