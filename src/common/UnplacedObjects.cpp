#include "common/UnplacedObjects.h"

#include "common/QuestionParts.h"
#include "platform/word/DocInserter.h"
#include "platform/word/DocModel.h"
#include "platform/word/WordPlacement.h"

#include <QStringList>

namespace UnplacedObjects {

std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath)
{
    const std::shared_ptr<DocModel> source = DocInserter::cachedSource(path);
    if (!source)
        return std::nullopt;
    QStringList reasons;
    for (const QString& name : QuestionParts::names(quesNo)) {
        const std::shared_ptr<LiveRange> range = source->bookmark(name);
        if (!range)
            continue;
        const ParagraphRange whole = source->paragraphRange(range->start, range->end);
        for (const QString& reason : WordPlacement::unplaceable(*source, whole.from, whole.to))
            reasons << QStringLiteral("書籤 %1 %2").arg(name, reason);
    }
    if (reasons.isEmpty())
        return std::nullopt;
    return QStringLiteral("題目檔案中的浮動物件無法排進題目的位置，照檔案中的位置印出:") + shownPath
        + QLatin1Char('\n') + reasons.join(QLatin1Char('\n'));
}

} // namespace UnplacedObjects
