#pragma once

#include "platform/preview/PreviewContent.h"

#include <QString>

#include <memory>
#include <optional>

class PreviewLayout;

/// What the review pages preview of a question: its document as the paper outputs find it, or, where they
/// would leave the question out, why, in the words they tell the teacher after the run.
namespace QuestionPreview {

/// The document of question `quesNo` of lesson `lessonKey` (CLASS_TERM + LESN_NUM) in the question folder
/// `quesDocPath`, as the outputs find it (letter case resolved); nullopt when no plain file bears its name there.
std::optional<QString> document(const QString& quesDocPath, const QString& lessonKey, const QString& quesNo);

/// The question's document laid out, its footnotes where `notes` says; when the outputs would leave it out, a notice
/// in its place: the document missing ("檔案遺失:"), unreadable ("題目檔案無法讀取:") or incomplete
/// ("題目檔案不完整:"), its name and why.
std::shared_ptr<const PreviewLayout> shown(const QString& quesDocPath, const QString& lessonKey, const QString& quesNo,
    PreviewNotes notes = PreviewNotes::InText);

/// Where the paper of layout `layoutCode` prints a question's footnotes, as a preview shows them.
PreviewNotes notesOf(const QString& layoutCode);

} // namespace QuestionPreview
