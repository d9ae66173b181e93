#pragma once

#include <QStringList>

class WordDocument;

/// The shapes of a question set in line as a vertical paper prints them: LibreOffice draws a group in line with
/// vertical text away from its question, its boxes over each other and other questions, and their text outside
/// the boxes, while a text box of its own prints in its place with its text.
namespace VerticalShapes {

/// Splits each group of text boxes set in line in the question, answer and explanation of `quesNos` (their
/// bookmarks "Q", "A" and "R") into its text boxes, each in line in the group's place, one after the other, at
/// the size the group gives it.
void splitGroups(WordDocument& document, const QStringList& quesNos);

} // namespace VerticalShapes
