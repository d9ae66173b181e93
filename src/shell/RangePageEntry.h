/*
 * Adapts a range page to the RangeEntry interface by holding a reference to it; the adapter owns
 * nothing, so the page must outlive it.
 */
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
    void remedyOutput() override;

private:
    TFormRange& m_page;
};
