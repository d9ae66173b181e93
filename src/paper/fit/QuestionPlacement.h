#pragma once

#include <QStringList>

class WordDocument;
class WordRange;

/// What a question places by measure, set into the question's own place on a paper: a paper of one or two columns
/// prints its questions one after another, so an object placed against the source's page or margin, or a frame,
/// would print over other questions, in the other column or off the page.
namespace QuestionPlacement {

/// Sets the question, answer and explanation of each question of `quesNos` (their bookmarks "Q", "A" and "R") in their
/// own place: their breaks to a new page or column in the flow of the paper (QuestionBreaks), frames other than drop
/// caps become ordinary paragraphs of the question, and floating pictures, shapes and text boxes stand in line with the
/// text of their paragraph, after the question's number and before the next question, floating tables (those nested in
/// a cell too) stand in the flow of the text at their indent, where ColumnFit then fits the DrawingML ones to the
/// column; VML shapes in line wider
/// than their column are narrowed to it here, a text box growing in height with its text (in vertical text, a VML group
/// wider than the page's text or longer than its column), and so are drawing canvases, which print what Word shows of
/// them (WordPlacement::showCanvasChoices). In horizontal text a shape floating against the page or its margin (a
/// binding strip) is set in line at no more than half the page's text depth. An object whose size cannot be read stays
/// where it floats (UnplacedObjects tells the teacher so). Groups of text boxes that would not print whole are split
/// into their boxes (ShapeGroups), and a text box alone in an indented paragraph is held at that indent
/// (TextBoxHolder). A run of a character style in a table of a table style keeps what its character style gives over
/// the table's (WordTableStyles::keepCharacterStyles), and text typed in the Symbol font is written as the characters
/// it draws (SymbolFontText).
void placeQuestions(WordDocument& document, const QStringList& quesNos);

} // namespace QuestionPlacement
