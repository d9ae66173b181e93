#include "review/QuestionPreview.h"

#include "paper/QuestionInsertion.h"
#include "paper/fit/NotesInText.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"

#include <QFileInfo>

namespace QuestionPreview {

// The lesson key stands for CLASS_TERM and LESN_NUM, which the outputs join without a separator into the folder
// of the document: it is passed as the one with the other empty.

std::optional<QString> document(const QString& quesDocPath, const QString& lessonKey, const QString& quesNo)
{
    std::optional<QString> path = QuestionInsertion::resolvedDocumentPath(quesDocPath, lessonKey, {}, quesNo);
    if (path && !QFileInfo(*path).isFile())
        path.reset();
    return path;
}

std::shared_ptr<const PreviewLayout> shown(
    const QString& quesDocPath, const QString& lessonKey, const QString& quesNo, PreviewNotes notes)
{
    const std::optional<QString> path = document(quesDocPath, lessonKey, quesNo);
    if (!path)
        return PreviewLayout::notice(QuestionInsertion::unusableDocumentNotice(quesDocPath, lessonKey, {}, quesNo));
    // The very question the outputs ask of every document, so that what previews whole also prints.
    if (const auto problem = QuestionInsertion::documentProblem(*path, quesNo))
        return PreviewLayout::notice(
            problem->message(QuestionInsertion::documentPath(quesDocPath, lessonKey, {}, quesNo)));
    return PreviewCache::shared().shown(*path, {}, notes);
}

PreviewNotes notesOf(const QString& layoutCode)
{
    return NotesInText::printsInText(layoutCode) ? PreviewNotes::InText : PreviewNotes::AtFoot;
}

} // namespace QuestionPreview
