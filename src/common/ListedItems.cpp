/*
 * Joins the items of a notice, keeping only the first `shown` and then giving the total count.
 */
#include "common/ListedItems.h"

namespace ListedItems {

QString summed(const QStringList& items, const QString& separator, qsizetype shown)
{
    if (items.size() <= shown)
        return items.join(separator);
    return items.first(shown).join(separator) + separator
        + QStringLiteral("（共 %1 項，只列出前 %2 項）").arg(items.size()).arg(shown);
}

} // namespace ListedItems
