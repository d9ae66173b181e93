#include "common/QuestionParts.h"

#include "platform/word/DocModel.h"

namespace QuestionParts {

QStringList names(const QString& quesNo)
{
    return { QLatin1Char('Q') + quesNo, QLatin1Char('A') + quesNo, QLatin1Char('R') + quesNo };
}

std::vector<std::shared_ptr<LiveRange>> ranges(const DocModel& model, const QStringList& quesNos)
{
    std::vector<std::shared_ptr<LiveRange>> parts;
    for (const QString& quesNo : quesNos)
        for (const QString& name : names(quesNo))
            if (std::shared_ptr<LiveRange> range = model.bookmark(name))
                parts.push_back(std::move(range));
    return parts;
}

} // namespace QuestionParts
