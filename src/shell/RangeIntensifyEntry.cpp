#include "shell/RangeIntensifyEntry.h"

#include "platform/ui/MessageService.h"
#include "range/TFormRange.h"

void RangeIntensifyEntry::setFromIntensify(bool value) { m_page.FromIntensify = value; }

void RangeIntensifyEntry::IntensifyOutput(const StringGridModel&)
{
    ShowMsgBox(QStringLiteral("輸出試卷"), QStringLiteral("無法輸出強化練習卷!"), 16);
}
