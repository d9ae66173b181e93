#include "paper/RemovedLinks.h"

#include "platform/ui/MessageService.h"

void ShowRemovedLinks(const QStringList& files)
{
    QStringList named;
    for (const QString& file : files) {
        if (named.contains(file))
            continue;
        named << file;
        ShowMsgBox(QStringLiteral("輸出試卷"), QStringLiteral("已移除外部連結:") + file, 64);
    }
}
