#pragma once

#include "platform/word/model/XmlElement.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DocModel;
class WordDocument;
class WordRange;
struct Atom;
struct LiveRange;

/// Conversions and value maps shared by the formatting members.
namespace WordUnits {

/// Points to twentieths of a point, rounded to the nearest whole twip.
int pointsToTwips(double points);
double twipsToPoints(int twips);
/// Word's colour index (wdAuto 0, wdBlack 1, wdBlue 2, ...) as a w:color value ("auto", "0000FF", ...);
/// empty for an index Word does not have.
QString colorForIndex(int index);
/// The index whose colour is `value`, or -1.
int indexForColor(const QString& value);
/// WdLineStyle as a border's w:val ("nil", "single", ...); empty for an unknown style.
QString borderStyle(int lineStyle);

} // namespace WordUnits

/// One border of a table or of text (Borders(i)): LineStyle and ColorIndex edit the border element the
/// owner hands to `edit` (w:top of w:tblBorders, w:bdr of a run, ...).
class WordBorder
{
public:
    using Edit = std::function<void(XmlElement& border)>;
    explicit WordBorder(std::function<void(const Edit&)> apply)
        : m_apply(std::move(apply))
    {
    }

    /// WdLineStyle: 0 none, 1 single, 2 dot, 3 dash small gap, 4 dash large gap, 5 dash dot,
    /// 6 dash dot dot, 7 double. WordError for other values.
    void LineStyle(int value);
    void ColorIndex(int value);

private:
    std::function<void(const Edit&)> m_apply;
};

/// Word's Font of a selection, a range, Find.Replacement or a list level. Each setter edits run
/// properties (a w:rPr element) through the owner's apply function: on a collapsed selection that is
/// the pending format, on a non-collapsed one every run and paragraph mark inside it. The edits own
/// their values, so an owner may keep them (Find.Replacement applies them to every replacement).
class WordFont
{
public:
    using Edit = std::function<void(XmlElement& rPr)>;
    using Apply = std::function<void(const Edit&)>;
    using Read = std::function<XmlElement()>;
    WordFont(Apply apply, Read read);

    /// The font of all four w:rFonts slots; theme font attributes are removed.
    void Name(const QString& value);
    QString Name() const;
    void Bold(bool value);
    bool Bold() const;
    void Italic(bool value);
    bool Italic() const;
    /// Points; stored in half-points.
    void Size(double points);
    double Size() const;
    /// Character spacing in points (w:spacing, twips).
    void Spacing(double points);
    /// Raised or lowered position in points (w:position, half-points).
    void Position(double points);
    /// WdUnderline: 0 none, 1 single, 2 words, 3 double, 4 dotted, 6 thick.
    void Underline(int value);
    void ColorIndex(int value);
    int ColorIndex() const;
    void Strikethrough(bool value);
    void DoubleStrikeThrough(bool value);
    void Subscript(bool value);
    void Superscript(bool value);
    void Shadow(bool value);
    void Outline(bool value);
    void Emboss(bool value);
    void Engrave(bool value);
    void AllCaps(bool value);
    void Hidden(bool value);
    /// WdAnimation; 0 (none) is the only animation a document keeps.
    void Animation(int value);
    /// Borders(1) is the text's border (w:bdr).
    WordBorder Borders(int index);

    /// Applies `edit` as a setter would (for members this class does not name).
    void apply(const Edit& edit) { m_apply(edit); }

private:
    void toggle(const QString& name, bool value);
    Apply m_apply;
    Read m_read;
};

/// Word's ParagraphFormat of a selection or range: every setter changes every paragraph the range touches.
class WordParagraphFormat
{
public:
    WordParagraphFormat(WordDocument& document, int start, int end);

    /// WdParagraphAlignment: 0 left, 1 center, 2 right, 3 justify.
    void Alignment(int value);
    int Alignment() const;
    /// WdLineSpacing: 0 single, 1 one and a half, 2 double, 3 at least, 4 exactly, 5 multiple.
    void LineSpacingRule(int value);
    int LineSpacingRule() const;
    /// Points (for the multiple rules, 12 points are one line).
    void LineSpacing(double points);
    double LineSpacing() const;
    /// True switches the document grid off for the paragraph (w:snapToGrid 0).
    void DisableLineHeightGrid(bool value);
    /// False writes w:adjustRightInd 0.
    void AutoAdjustRightIndent(bool value);
    /// Points. The getters give the indents as Word lays the first paragraph out: from the document's defaults,
    /// its style and the styles that style is based on, its list level and its own properties, an indent in
    /// characters taken at the paragraph's font size. The setters write the paragraph's own indent in points.
    void LeftIndent(double points);
    double LeftIndent() const;
    /// Negative values hang the first line.
    void FirstLineIndent(double points);
    double FirstLineIndent() const;
    void RightIndent(double points);
    double RightIndent() const;
    /// The three indents above at once, points: the styles and list are read once for all three.
    struct Indents
    {
        double left = 0;
        double firstLine = 0; ///< negative: hanging
        double right = 0;
    };
    Indents indents() const;
    /// The tab stops the first paragraph takes from its style and the styles that one is based on, each a w:tab, as
    /// Word sets them: a later style's stop replaces an earlier one at its place, and its "clear" takes it away.
    std::vector<XmlElement> styleTabStops() const;
    /// Word's switches of how a paragraph breaks across pages and columns. The getters read the first paragraph as
    /// Word lays it out: its own value, else its style's (and those it is based on), else the document's default. The
    /// setters write the paragraph's own value only where its style would give another.
    void PageBreakBefore(bool value);
    bool PageBreakBefore() const;
    void KeepWithNext(bool value);
    bool KeepWithNext() const;
    void KeepTogether(bool value);
    bool KeepTogether() const;

private:
    void edit(const std::function<void(XmlElement& pPr)>& change);
    void setSwitch(const QString& name, bool value);
    bool laidOutSwitch(const QString& name) const;
    XmlElement firstProps() const;
    /// The w:ind of the first paragraph as laid out, in twips (characters converted, w:start read as w:left).
    struct Indent
    {
        int left = 0;
        int right = 0;
        int firstLine = 0; ///< negative: hanging
    };
    Indent firstIndent() const;
    WordDocument* m_document;
    int m_start;
    int m_end;
};

/// Word's Paragraph of a range's Paragraphs.
class WordParagraph
{
public:
    WordParagraph(WordDocument& document, std::shared_ptr<LiveRange> span);
    /// From the paragraph's first position through its mark.
    WordRange Range() const;
    WordParagraphFormat Format() const;

private:
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
};

/// Word's Paragraphs of a range: every paragraph it touches, as DocModel::paragraphMarks counts them (those of table
/// cells among them), in story order. Counted afresh on every call, so it follows edits.
class WordParagraphs
{
public:
    WordParagraphs(WordDocument& document, std::shared_ptr<LiveRange> span);
    int Count() const;
    /// 1-based; WordError otherwise.
    WordParagraph Item(int index);
    WordParagraph operator()(int index) { return Item(index); }

private:
    /// The marks of the span's paragraphs, worked out again only after the story or the span changed: a walk over
    /// the items costs what the span holds.
    const std::vector<int>& marks();

    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
    std::vector<int> m_marks;
    quint64 m_marksEdits = 0;
    std::pair<int, int> m_marksSpan { -1, -1 };
};

/// One frame of Word's Frames: paragraphs placed apart from the text (w:framePr), or a drop cap.
class WordFrame
{
public:
    WordFrame(WordDocument& document, std::shared_ptr<LiveRange> span);
    /// Takes the frame away and leaves its text: its paragraphs stand in the text again (a drop cap becomes a
    /// paragraph of its own).
    void Delete();

private:
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
};

/// Word's Frames of a range: the frames of the paragraphs it touches. Paragraphs in a row with the same frame
/// properties are one frame, as Word draws them.
class WordFrames
{
public:
    WordFrames(WordDocument& document, std::shared_ptr<LiveRange> span);
    int Count() const;
    /// 1-based; WordError otherwise.
    WordFrame Item(int index);

private:
    /// The frames as the positions of their first and last paragraph marks.
    std::vector<std::pair<int, int>> frames() const;
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
};

/// Word's TextColumns of the sections a PageSetup covers.
class WordTextColumns
{
public:
    WordTextColumns(WordDocument& document, std::vector<int> sectionMarks);
    void SetCount(int count);
    int Count() const;
    void EvenlySpaced(bool value);
    void LineBetween(bool value);
    /// The space between columns, points (Word's 425 twips when the section states none).
    double Spacing() const;
    /// The width of the section's narrowest column, points: its own width, or for evenly spaced columns the
    /// page's text width less the spaces between them, shared out. In vertical text (w:textDirection tbRl) the
    /// lines run down the page, so the text width is the page's height less the top and bottom margins.
    double Width() const;

private:
    void edit(const std::function<void(XmlElement& cols)>& change);
    WordDocument* m_document;
    std::vector<int> m_sections;
};

/// Word's PageSetup: of a document it covers every section, of a selection the sections it touches.
/// Lengths are points, kept in whole twips (A4 is 595.35 x 841.95 points, 11907 x 16839 twips).
class WordPageSetup
{
public:
    WordPageSetup(WordDocument& document, std::vector<int> sectionMarks);

    /// WdOrientation: 0 portrait, 1 landscape. Changing it swaps the page's width and height as Word does.
    void Orientation(int value);
    int Orientation() const;
    void PageWidth(double points);
    double PageWidth() const;
    void PageHeight(double points);
    double PageHeight() const;
    void TopMargin(double points);
    double TopMargin() const;
    void BottomMargin(double points);
    double BottomMargin() const;
    void LeftMargin(double points);
    double LeftMargin() const;
    void RightMargin(double points);
    double RightMargin() const;
    void HeaderDistance(double points);
    double HeaderDistance() const;
    void FooterDistance(double points);
    double FooterDistance() const;
    WordTextColumns TextColumns();

private:
    void setAttribute(const QString& element, const QString& attribute, int value);
    int attribute(const QString& element, const QString& attribute, int fallback) const;
    /// Points of a length attribute of the first section (Word's default when it states none).
    double length(const QString& element, const QString& attribute) const;
    WordDocument* m_document;
    std::vector<int> m_sections;
};

/// Section properties of the document's section-ending marks.
namespace WordSections {

/// Replaces the section properties held by the mark at `markPos` with edit(copy).
void edit(WordDocument& document, int markPos, const std::function<void(XmlElement& sectPr)>& change);
/// The section properties of the mark at `markPos` (an empty w:sectPr when it holds none).
XmlElement properties(const WordDocument& document, int markPos);

} // namespace WordSections

/// Properties as a document's styles give them.
namespace WordStyles {

/// The property `name` (a child of w:tblPr, "w:tblInd") a table of style `styleId` takes from that style and the
/// styles it is based on (the document's default table style when it names none); nullopt when none gives it.
std::optional<XmlElement> tableProperty(WordDocument& document, const QString& styleId, const QString& name);

/// What a table style gives the cells of one part of a table (its first row, its bands, ...): their properties, their
/// paragraphs' and their runs'.
struct TableStylePart
{
    XmlElement tcPr { QStringLiteral("w:tcPr") };
    XmlElement pPr { QStringLiteral("w:pPr") };
    XmlElement rPr { QStringLiteral("w:rPr") };
};

/// What a table of style `styleId` takes from that style and the styles it is based on (the document's default
/// table style when it names none, one the document lacks or one of another type), each style's over the one it is
/// based on: the table's properties (w:tblPr without w:tblStyle, nor a floating position), its cells' (w:tcPr), its
/// paragraphs' (w:pPr) and its runs' (w:rPr, less measures and font names past any Word writes), and the formats it
/// gives parts of the table (w:tblStylePr) by their w:type ("firstRow", "band1Horz", "nwCell", ...).
struct TableStyle
{
    XmlElement tblPr { QStringLiteral("w:tblPr") };
    XmlElement tcPr { QStringLiteral("w:tcPr") };
    XmlElement pPr { QStringLiteral("w:pPr") };
    XmlElement rPr { QStringLiteral("w:rPr") };
    std::map<QString, TableStylePart> parts;
};
TableStyle tableStyle(DocModel& model, const QString& styleId);

/// The run properties a style of `type` ("paragraph", "character") gives, with those of the styles it is based on
/// (the document's default style of the type when `styleId` is empty, one the document lacks or one of another type).
XmlElement runProperties(DocModel& model, const QString& styleId, QStringView type);

/// `own` over `base`, two property lists of one kind: each property of `own` replaces the base's, except that a
/// property both give with attributes or parts of its own (borders side by side, margins, spacing, fonts) keeps the
/// base's where `own` gives none; one of a single value (w:val or none: <w:vanish/>) is replaced whole. A shading, a
/// colour or an underline is one value and is replaced whole; a font that `own` names replaces the base's theme font of
/// that slot.
XmlElement overlay(const XmlElement& base, const XmlElement& own);

} // namespace WordStyles

/// Edits of the story that the formatting members share.
namespace WordSpans {

/// Replaces [from, to) of the story by `atoms`. Bookmarks that began at `from` or ended at `to` cover the
/// new atoms as they covered the old ones (a plain delete and insert would push such an edge aside).
void replace(DocModel& model, int from, int to, std::vector<Atom> atoms);

} // namespace WordSpans
