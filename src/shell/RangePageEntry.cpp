/*
 * Each main-menu call goes unchanged to the wrapped range page, either setting one of its public
 * fields or calling the matching method; nothing is cached or checked here.
 */
#include "shell/RangePageEntry.h"

#include "range/TFormRange.h"

QWidget& RangePageEntry::page() { return m_page; }

void RangePageEntry::setComposeMode(const QString& mode) { m_page.ComposeMode = mode; }

void RangePageEntry::initRangeSelection() { m_page.InitRangeSelection(); }

QString RangePageEntry::commandLineArg() const { return m_page.CommandLineArg; }

void RangePageEntry::setFromRemedyFile(bool value) { m_page.FromRemedyFile = value; }

void RangePageEntry::remedyOutput() { m_page.RemedyOutput(); }
