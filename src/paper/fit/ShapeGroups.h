#pragma once

#include <QStringList>

class WordDocument;

/// The groups of text boxes of a question set in line as the papers print them. LibreOffice draws a group in line
/// with vertical text away from its question, its boxes over each other and other questions, and their text
/// outside the boxes; a group narrowed to its column narrows its boxes around text that keeps its size, which
/// then breaks its words; a text box of its own prints in its place with its text.
namespace ShapeGroups {

/// Splits each group of text boxes set in line in the question, answer and explanation of `quesNos` (their bookmarks
/// "Q", "A" and "R") that would not print whole, in vertical text or wider than the room its column leaves it (in a
/// table, its cell once the table is fitted to the column), into its text boxes, each in line in a paragraph of its own
/// in the group's place (in vertical text, one after the other in one paragraph, which a group of a paragraph of its
/// own shares with the text after it, except in a table cell), at the size the group gives it; linked text boxes become
/// the one box holding their text, as long as they are together. A group drawn as one figure (boxes over one another,
/// pictures or shapes without text among them) stays whole in horizontal text; in vertical text, which LibreOffice
/// draws such a group away from its question in, it becomes its shapes in order (its lines and connectors of no
/// breadth too), each in a paragraph of its own. A group holding a group stays whole.
void splitGroups(WordDocument& document, const QStringList& quesNos);

} // namespace ShapeGroups
