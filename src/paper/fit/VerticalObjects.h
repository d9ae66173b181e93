#pragma once

#include <QStringList>

class WordDocument;
struct Atom;

/// What a question holds set as a vertical paper prints it. LibreOffice runs a VML text box's text down the page
/// with the paper's, across a box shaped for lines along the page: a box wide and low leaves a word a few letters a
/// line; turned with its text, the box prints as it was written. LibreOffice keeps an equation's room in vertical
/// text but draws nothing there; a paragraph of equations whose own lines run across the page prints them.
namespace VerticalObjects {

/// Turns each VML text box set in line in the question, answer and explanation of `quesNos` (their bookmarks "Q",
/// "A" and "R") with the page: its width becomes its height and its height its width, and its text runs down the
/// box (layout-flow), as Word reads it too.
void turnVmlBoxes(WordDocument& document, const QStringList& quesNos);

/// Sets each DrawingML text box (not a group) of a paragraph of the question, answer and explanation of `quesNos`
/// that holds such boxes and nothing else but white space, outside a table, in a paragraph of its own formatted as
/// that one, so that turnLoneTextBoxes turns each. Runs before the groups are split into their boxes, which keep the
/// line their group gives them.
void splitSharedTextBoxes(WordDocument& document, const QStringList& quesNos);

/// Turns each DrawingML text box (not a group) set in line alone in a paragraph of the question, answer and
/// explanation of `quesNos` with the page, as `turnVmlBoxes` does a VML box: its width becomes its height and its
/// height its width, and its text runs down the box (eaVert), as Word reads it too. Boxes as wide as a good part of a
/// column, standing across LibreOffice's vertical lines, take the page they run over to off the paper, and every
/// question on it; turned, they print. LibreOffice draws the text of a second turned box in one line over the first
/// box, so boxes sharing a line keep their shape (splitSharedTextBoxes sets a line of boxes alone apart first).
void turnLoneTextBoxes(WordDocument& document, const QStringList& quesNos);

/// Keeps each text box of the question, answer and explanation of `quesNos` that grows with its text at the size it
/// has (DrawingML's a:noAutofit; VML's mso-fit-shape-to-text taken off): LibreOffice draws the text of such a box in
/// vertical text at the page's top, away from the box, and a VML box's picture takes the questions after it off the
/// page; the box as Word sized it holds its text. A box in line, DrawingML or VML (not in a group), whose text takes a
/// little more room than it gives, measured long (BoxText: short of what OverflowingBoxes tells the teacher of), grows
/// to hold it first: Word showed it all in its narrower faces, where LibreOffice's leave its last line out. So does a
/// DrawingML box that grows with its text and that Word wrote lower than half a line (a picture's caption is written
/// 635 EMU high).
void keepTextBoxSizes(WordDocument& document, const QStringList& quesNos);

/// Sets each paragraph of the question, answer and explanation of `quesNos` that holds equations and no text of its
/// own to run its lines across the page (w:textDirection lrTb), as an equation reads.
void setEquationsAcross(WordDocument& document, const QStringList& quesNos);

/// Lets the lines of each paragraph of the question, answer and explanation of `quesNos` (in a nested table too) that
/// are written exactly so high (w:lineRule exact) hold its pictures and objects in line: a line at least that high
/// where an object stands wider across it (its width, in vertical text). LibreOffice stands an object as it is across
/// vertical lines, over the lines beside it where they are exactly so high: an Equation 3.0 object of a lecture's
/// notes prints over its words and the next lines, or is cut at the page's edge.
void letLinesHoldObjects(WordDocument& document, const QStringList& quesNos);

/// Names on each run of right-to-left letters (Hebrew, Arabic) of the question, answer and explanation of `quesNos` a
/// face that has them (PreviewFonts::faceWithLetters) where the face its complex-script font prints in has not:
/// LibreOffice prints nothing of letters it looks for in another face in vertical text (an Arabic run in Times New
/// Roman, printed in Liberation Serif), where it prints them in a face of their own.
void setRightToLeftFaces(WordDocument& document, const QStringList& quesNos);

/// Draws each horizontal rule (a VML shape marked o:hr, Word's 水平線) and each straight VML line across set in line
/// (as a floating one is placed) of the question, answer and explanation of `quesNos` as a border along its
/// paragraph's left, the side a vertical line ends on, in the rule's colour and thickness: LibreOffice stands the
/// rule across vertical lines as wide as the page, and the page it runs over prints blank or loses the questions
/// after it. Drawn as a border, the rule runs down the column as a rule between vertical lines does.
void drawRulesAsBorders(WordDocument& document, const QStringList& quesNos);

/// Writes on each table of the question, answer and explanation of `quesNos` what its table style gives it, as
/// direct formatting (WordTableStyles::writeDirect): LibreOffice prints nothing of a table that names a table style
/// in vertical text, where the same table with its style's borders, shading and margins written on it prints.
void writeTableStyles(WordDocument& document, const QStringList& quesNos);

/// Splits each paragraph of the question, answer and explanation of `quesNos` outside a table that holds more than
/// kLongParagraph characters into paragraphs of at most that many, after a piece's last end of a sentence where it
/// has one: LibreOffice leaves a page of two vertical columns that a paragraph runs over whole blank,
/// and that page's text unprinted. The pieces after the first carry on the paragraph's text: no numbering (its style's
/// neither), no first-line indent, no space between them. The pieces stand off the page's line grid, as the paper's own
/// paragraphs do: set on it, they still leave a page blank.
void splitLongParagraphs(WordDocument& document, const QStringList& quesNos);

/// Splits each table of the question, answer and explanation of `quesNos` (not a floating one) into tables of at most
/// kLongTableRows rows and kLongParagraph characters, set apart by a paragraph one point high: LibreOffice leaves the
/// pages of two vertical columns that a table runs over whole blank, as it does for a long paragraph. A row longer
/// than that is a table of its own. A cell merged down across a cut starts its merge anew in the piece after it.
void splitLongTables(WordDocument& document, const QStringList& quesNos);

/// The paragraph that sets two pieces of a table apart: one point high, in a font of a point, on no grid.
Atom tableSeparator();

constexpr int kLongTableRows = 20;

/// Well within what a page of two vertical columns holds (some 1,300 characters at 12 points on A4, 400 at 22).
constexpr int kLongParagraph = 400;

} // namespace VerticalObjects
