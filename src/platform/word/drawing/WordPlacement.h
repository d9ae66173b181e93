#pragma once

#include <QRectF>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class DocModel;
class WordDocument;
class WordFont;
class WordRange;
struct XmlElement;

/// What Word places by measure rather than in the flow of the text: floating pictures, shapes and text boxes
/// (DrawingML wp:anchor, VML shapes positioned absolutely) and frames (w:framePr), read and rewritten so that
/// they stand in line with the text of their paragraph.
namespace WordPlacement {

/// True when the run content `object` (w:drawing, w:pict, w:object, mc:AlternateContent) floats: it is placed
/// against the page, the margin, the column or the paragraph rather than standing as a character of the text.
bool isFloating(const XmlElement& object);

/// `object` set in line with the text, keeping its size: a DrawingML anchor becomes an inline drawing (alternate
/// content becomes the drawing Word chose, which every reader of the paper reads, unless other office software reads
/// that drawing only through its Fallback, a drawing canvas: then both alternatives are set in line and kept), a VML
/// shape loses its position (a VML line keeps its ends, from the corner of the two); a text box grows with its text,
/// so that it stays readable at any width it is given. A line or connector has a length and no breadth: a width or
/// height of nothing is its own. Nullopt when the object's size cannot be read, so that it cannot stand in line.
std::optional<XmlElement> inLine(const XmlElement& object);

/// Sets every floating object of `range` in line (inLine); one that stood beside text goes into a paragraph of its
/// own right after its paragraph: that paragraph's properties, at the indent its lines of text stand at, without
/// its number (not even one its style gives). One whose size cannot be read stays where it floats (unplaceable
/// names it).
void setInLine(WordRange range);

/// Gathers the shapes that float over one paragraph of `range` overlapping one another (a figure drawn from boxes,
/// arrows and connectors), with the shape in line at the start of a line that they stand on, into one group floating
/// where they stood, at their places relative to one another, for setInLine to set in line whole. The group is Word's
/// VML group of the shapes' fallbacks when each has one: LibreOffice prints the text of a DrawingML group's boxes
/// away from them in vertical text, and out of them in a group narrowed to its column. There each shape takes the
/// frame its DrawingML gives it: a line's ends in the group's coordinates, a polyline or a curve as the shape of its
/// path. Else it is DrawingML. A shape that overlaps no other stays as it is.
void gatherFigures(WordRange range);

/// A figure gatherFigures would gather: the position it stands at, the size of its frame and where each of its shapes
/// (their positions) stands in that frame, in drawing order, in points.
struct Figure
{
    struct Shape
    {
        int pos = 0;
        QRectF rect;
    };
    int at = 0;
    QSizeF size;
    std::vector<Shape> shapes;
};

/// The figures over the paragraph whose mark is at `mark`, of its positions [from, to), as gatherFigures finds them;
/// its first character is `fontSize` points large. For what shows the paragraph as the papers print it.
std::vector<Figure> figures(const DocModel& model, int from, int to, int mark, double fontSize);

/// Makes each drawing canvas (Word's 繪圖畫布) of `range` print what Word shows of it, its Choice, wherever the paper
/// is read. Other office software prints a canvas through its VML Fallback, which Word may have written from an older
/// save of the canvas: a Fallback that holds as many text boxes as the canvas shows the canvas's text in them (less
/// what the canvas hides). A canvas whose Fallback shows something else (a picture, other shapes, nothing once its
/// outside picture went), or that has none, becomes the DrawingML group of its shapes, which every reader prints.
void showCanvasChoices(WordRange range);

/// Replaces each text box or group of text boxes in line in `range` that Word wrote as alternate content by the
/// drawing Word chose: the paper fits a drawing to its column, and every reader of the paper reads it. A drawing that
/// other office software reads only through its Fallback (text boxes on a drawing canvas) keeps its alternate content.
void chooseTextBoxes(WordRange range);

/// Sets the floating tables (w:tblpPr) that `range` touches in the flow of the text, where they stand in the story,
/// at their own indent, and those nested in its tables' cells where they stand among the cell's paragraphs.
void setTablesInLine(WordRange range);

/// The VML shapes (w:pict, w:object) standing in line in `range` whose width can be read, and the drawing canvases in
/// line whose VML Fallback's width can: their positions and widths in points, in story order. Word's InlineShapes know
/// only DrawingML, and not a canvas kept with its Fallback; these are the papers' to fit.
std::vector<std::pair<int, double>> inLineVmlWidths(WordRange range);

/// Narrows the VML shape standing in line at `pos` to `points` wide: a text box keeps its text at its size and
/// grows in height with it, the tables it holds narrowed in proportion; any other shape keeps its proportions, a
/// group's boxes their words whole (their text and inner margins narrowed with them, to a size that still reads). A
/// drawing canvas narrows its Fallback so, and its Choice (its frame, its shapes' frames and text) with it. Where
/// `tallest` is given, a text box is written as high as its text then takes, up to that many points: its height
/// grows in proportion as its width narrows, for a page that keeps a box at its written size; a box higher than that
/// comes down to it, narrowed or not. No side is narrowed below a point, and sizes are written in plain decimals.
void narrowVml(WordDocument& document, int pos, double points, std::optional<double> tallest = std::nullopt);

/// Scales each floating object of `range` placed against the page or its margin (a binding strip drawn down the
/// margin, a frame around the page) that stands taller than `tallest` points to that height, keeping its proportions,
/// the text of its boxes and their inner margins with it: set in line at its height, a shape as tall as the page takes
/// a page or a column of its own. Each alternative of alternate content is scaled alike.
void shrinkPageShapes(WordRange range, double tallest);

/// Gives `font` (a drop cap's letters) the size of the text `beside`: its own, or, where it has none of its own, the
/// size both inherit from their paragraph.
void sizeLike(WordFont& font, WordRange beside);

/// Takes away the frames of the paragraphs `range` touches, drop caps aside: their paragraphs stand in the text
/// again. A drop cap that opens no paragraph of the range (its last paragraph's) loses its frame too, at the size of
/// the text before it: nothing outside the range takes it.
void removeFrames(WordRange range);

/// The floating objects of [from, to) of `model` that cannot be set in line, one description per object
/// ("第 2 個浮動物件的大小無法讀取"), in story order.
QStringList unplaceable(const DocModel& model, int from, int to);

} // namespace WordPlacement
