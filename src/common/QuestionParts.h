#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class DocModel;
struct LiveRange;

/// A question's parts as its document and the papers mark them: bookmarks named "Q" (the question), "A" (its
/// answer) and "R" (its explanation) followed by the question's number.
namespace QuestionParts {

/// The bookmark names of the parts of question `quesNo`, in the order question, answer, explanation.
QStringList names(const QString& quesNo);

/// The ranges of the parts of `quesNos` that `model` holds, question by question in the order of `names`. Each
/// follows later edits of the model.
std::vector<std::shared_ptr<LiveRange>> ranges(const DocModel& model, const QStringList& quesNos);

} // namespace QuestionParts
