/*
 * Builds the floating-object notice by giving QuestionParts::notice a message and a check that
 * widens each part's range to whole paragraphs and asks WordPlacement which objects there cannot
 * be placed.
 */
#include "common/UnplacedObjects.h"

#include "common/QuestionParts.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/model/DocModel.h"

#include <QStringList>

namespace UnplacedObjects {

std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath)
{
    return QuestionParts::notice(path, quesNo, shownPath,
        QStringLiteral("題目檔案中的浮動物件無法排進題目的位置，照檔案中的位置印出:"),
        [](DocModel& source, const LiveRange& range) {
            const ParagraphRange whole = source.paragraphRange(range.start, range.end);
            return WordPlacement::unplaceable(source, whole.from, whole.to);
        });
}

} // namespace UnplacedObjects
