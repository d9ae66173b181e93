#pragma once

#include <QString>

#include <optional>

/// What a question's document holds that no paper can print in the question's own place, told alike by the
/// output run and by the installation check of tools/samplebank.
namespace UnplacedObjects {

/// What the teacher is told of the document of question `quesNo` (shown as `shownPath`) when its question, answer
/// or explanation holds a floating object that cannot be set in line with its text (its size cannot be read, so
/// it prints where its document places it on the page), or nullopt when everything it holds prints in its
/// question's place. Frames, floating objects of a readable size, tables and pictures the papers place and fit
/// to their column without a word. Reads the document as the insertion does (DocInserter::cachedSource); a
/// document that does not read is QuestionDocument's to tell.
std::optional<QString> notice(const QString& path, const QString& quesNo, const QString& shownPath);

} // namespace UnplacedObjects
