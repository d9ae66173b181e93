/*
 * Names a question's bookmarks and gathers what the document holds under them. Each part's name is
 * its letter Q, A or R followed by the question number. ranges collects the parts a model has, and
 * notice asks a caller's callback for reasons about each part of a cached source, turning them
 * into one message or nullopt.
 */
#include "common/QuestionParts.h"

#include "common/ListedItems.h"
#include "platform/word/DocInserter.h"
#include "platform/word/model/DocModel.h"

namespace QuestionParts {

QStringList names(const QString& quesNo)
{
    // For quesNo "12" this gives Q12, A12, R12.
    return { QLatin1Char('Q') + quesNo, QLatin1Char('A') + quesNo, QLatin1Char('R') + quesNo };
}

std::vector<std::shared_ptr<LiveRange>> ranges(const DocModel& model, const QStringList& quesNos)
{
    std::vector<std::shared_ptr<LiveRange>> parts;
    // A missing bookmark is skipped, so the result may hold fewer than three ranges per question
    // number.
    for (const QString& quesNo : quesNos)
        for (const QString& name : names(quesNo))
            if (std::shared_ptr<LiveRange> range = model.bookmark(name))
                parts.push_back(std::move(range));
    return parts;
}

std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath,
    const QString& heading, const std::function<QStringList(DocModel&, const LiveRange&)>& reasons)
{
    const std::shared_ptr<DocModel> source = DocInserter::cachedSource(path);
    // A document that does not read gives no notice here.
    if (!source)
        return std::nullopt;
    QStringList lines;
    for (const QString& name : names(quesNo))
        if (const std::shared_ptr<LiveRange> range = source->bookmark(name))
            for (const QString& reason : reasons(*source, *range))
                lines << QStringLiteral("書籤 %1 %2").arg(name, reason);
    // Parts with no bookmark and reasons lists that are all empty both end here as nullopt.
    if (lines.isEmpty())
        return std::nullopt;
    return heading + shownPath + QLatin1Char('\n') + ListedItems::summed(lines);
}

} // namespace QuestionParts
