/*
 * Shows one message box, captioned "輸出試卷", for each distinct file name in `files`, in first-seen
 * order, with a lead text that names what was lost.
 */
#include "paper/RemovedLinks.h"

#include "platform/ui/MessageService.h"

namespace {

void showOnce(const QStringList& files, const QString& text)
{
    QStringList named;
    for (const QString& file : files) {
        if (named.contains(file))
            continue;
        named << file;
        ShowMsgBox(QStringLiteral("輸出試卷"), text + file, 64);
    }
}

} // namespace

void ShowRemovedLinks(const QStringList& files) { showOnce(files, QStringLiteral("已移除外部連結:")); }

void ShowEmbeddedContent(const QStringList& files) { showOnce(files, QStringLiteral("無法列印內嵌的內容:")); }
