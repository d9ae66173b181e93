#pragma once

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

struct MathNode;
struct PreviewBlock;

// What a preview shows of a Word document, read once and kept immutable: sections of paragraphs and tables
// with the formatting resolved from the styles. Lengths are in points.

/// The resolved format of a run of text.
struct RunStyle
{
    QString latinFamily = QStringLiteral("Times New Roman"); ///< the document's font name for Latin text
    QString eastAsiaFamily = QStringLiteral("PMingLiU"); ///< the document's font name for East Asian text
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    /// 0 none, 1 single, 2 double, 3 dotted, 4 dashed, 5 wave, 6 thick
    int underline = 0;
    QColor color; ///< invalid: automatic (black)
    QColor background; ///< highlight or shading; invalid: none
    /// 0 baseline, 1 superscript, 2 subscript
    int verticalAlign = 0;

    bool operator==(const RunStyle&) const = default;
};

struct PreviewBorder
{
    /// 0 none, 1 single, 2 double, 3 dotted, 4 dashed
    int style = 0;
    double width = 0.5;
    QColor color; ///< invalid: automatic (black)

    bool visible() const { return style != 0; }
    bool operator==(const PreviewBorder&) const = default;
};

/// One piece of a paragraph.
struct PreviewInline
{
    enum class Kind
    {
        Text,
        Tab,
        LineBreak,
        Picture, ///< `picture` at `size`; a null picture is a placeholder box (a format no reader knows)
        Fraction, ///< `numerator` over `denominator`, as an EQ field draws it
        TextBox, ///< `box` in a frame of `size` (inner margins `boxInset`, line `boxBorder`), over `picture` (its
                 ///< shape's fill and line) where it has one, grown to its text when `fitToText`
        Group, ///< `members` (text boxes and pictures), each at its `offset`, in a frame of `size`
        Ruby, ///< `text` with its guide `guide` (in `guideStyle`) above it, beside it in vertical text
        Math, ///< the equation `math`, in line or, with a `displayAlignment`, on a line of its own
    };
    Kind kind = Kind::Text;
    QString text;
    RunStyle style;
    QImage picture;
    QSizeF size;
    QString numerator;
    QString denominator;
    std::shared_ptr<const std::vector<PreviewBlock>> box;
    QMarginsF boxInset;
    PreviewBorder boxBorder;
    bool fitToText = false;
    /// Where a text box's text stands in a frame taller than it: 0 top, 1 middle, 2 bottom.
    int boxAnchor = 0;
    std::vector<PreviewInline> members;
    QPointF offset; ///< a member's top left corner in its group's frame
    QString guide;
    RunStyle guideStyle;
    std::shared_ptr<const MathNode> math;
    /// A display equation: 0 left, 1 centred, 2 right; -1 for one in line.
    int displayAlignment = -1;

    /// A piece without content of its own (a tab, a line break) in the run's format.
    static PreviewInline mark(Kind kind, const RunStyle& style)
    {
        PreviewInline piece;
        piece.kind = kind;
        piece.style = style;
        return piece;
    }
};

struct PreviewTabStop
{
    double position = 0;
    /// 0 left, 1 centre, 2 right, 3 decimal
    int kind = 0;
};

struct PreviewParagraph
{
    /// 0 left, 1 centre, 2 right, 3 justified
    int alignment = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    double firstLineIndent = 0; ///< negative for a hanging indent
    double spaceBefore = 0;
    double spaceAfter = 0;
    /// Word's line rule: 0 auto (lineSpacing in lines), 1 exact, 2 at least (lineSpacing in points)
    int lineRule = 0;
    double lineSpacing = 1;
    std::vector<PreviewTabStop> tabs;
    RunStyle markStyle; ///< the paragraph mark's format: the height of an empty paragraph
    std::vector<PreviewInline> inlines;
};

struct PreviewCell
{
    int column = 0; ///< first grid column
    int colSpan = 1;
    int rowSpan = 1; ///< rows merged below it (vertical merges)
    bool vertical = false; ///< text runs top to bottom, columns right to left
    QColor shading;
    /// 0 top, 1 centre, 2 bottom
    int verticalAlign = 0;
    PreviewBorder top, left, bottom, right;
    std::vector<PreviewBlock> blocks;
};

struct PreviewRow
{
    double height = 0; ///< the row's height rule's value; 0: as its content needs
    bool exactHeight = false;
    std::vector<PreviewCell> cells; ///< cells continued from above by a vertical merge are left out
};

struct PreviewTable
{
    std::vector<double> columnWidths;
    double leftIndent = 0;
    double cellMarginLeft = 5.4;
    double cellMarginRight = 5.4;
    /// 0 left, 1 centre, 2 right
    int alignment = 0;
    std::vector<PreviewRow> rows;
};

struct PreviewBlock
{
    std::variant<PreviewParagraph, PreviewTable> value;
};

struct PreviewSection
{
    double textWidth = 415.3; ///< the page's width between the margins (A4 with Word's margins)
    double textHeight = 697.8;
    double defaultTab = 24;
    bool vertical = false; ///< text runs top to bottom, columns right to left
    std::vector<PreviewBlock> blocks;
};

/// Where a preview shows a document's footnotes: as the papers that print them in the text do (after the paragraph
/// that refers to them, after the table for one in a cell; a note holding more than text stays at the foot), or all
/// at the foot, below the content, as the one-column horizontal paper prints them at its pages' foot. Endnotes always
/// go at the foot.
enum class PreviewNotes
{
    InText,
    AtFoot,
};

/// The sections of a document, or of the part of it a bookmark marks.
struct PreviewContent
{
    std::vector<PreviewSection> sections;

    bool isEmpty() const { return sections.empty(); }
};
