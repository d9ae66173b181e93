#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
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

/// What the teacher is told of the document at `path` of question `quesNo` (shown as `shownPath`): `heading`, the
/// document, then a line "書籤 <part> <reason>" for each reason `reasons` gives of a part of it (the source's model and
/// the part's range), many summed up (ListedItems::summed); nullopt where it gives none, or the document does not read
/// (QuestionDocument tells that). Reads the document as the insertion does (DocInserter::cachedSource).
std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath,
    const QString& heading, const std::function<QStringList(DocModel&, const LiveRange&)>& reasons);

} // namespace QuestionParts
