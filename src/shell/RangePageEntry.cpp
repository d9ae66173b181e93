#include "shell/RangePageEntry.h"

#include "platform/ui/MessageService.h"
#include "range/TFormRange.h"

#include <QCoreApplication>

QWidget& RangePageEntry::page() { return m_page; }

void RangePageEntry::setComposeMode(const QString& mode) { m_page.ComposeMode = mode; }

void RangePageEntry::initRangeSelection() { m_page.InitRangeSelection(); }

QString RangePageEntry::commandLineArg() const { return m_page.CommandLineArg; }

void RangePageEntry::setFromRemedyFile(bool value) { m_page.FromRemedyFile = value; }

void RangePageEntry::remedyOutput()
{
    ShowMsgBox(QStringLiteral("錯誤"), QStringLiteral("無法開啟補救分析檔案:") + m_page.CommandLineArg, 64);
    m_page.close();
    QCoreApplication::quit();
}
