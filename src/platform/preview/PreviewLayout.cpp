/*
 * Lays out preview content as stacked flows of items (text documents, tables and vertical text),
 * then paints them or lists their text lines. The PreviewLayout constructor turns each section
 * into a Flow, stacked downward from kMargin. FlowBuilder gathers runs of consecutive paragraphs
 * into one QTextDocument and lays out tables cell by cell, calling itself again for cell contents
 * and text-box contents. Equations, text boxes, groups, ruby and fractions become object
 * replacement characters whose formats refer to boxes kept in the shared PreviewObjects, which
 * each document registers as its handler. paintFlow and collectLines walk the same item tree: the
 * first draws and skips what lies outside the painter's clip, the second gathers each line's text
 * and rectangle, including lines inside boxes.
 */
#include "platform/preview/PreviewLayout.h"

#include "platform/preview/MathLayout.h"
#include "platform/preview/MathNode.h"
#include "platform/preview/PreviewFonts.h"
#include "platform/preview/PreviewObjects.h"
#include "platform/preview/VerticalText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cmath>
#include <optional>

// Builds a function-local static 1×1 image once, on the first call; the language makes that
// initialisation happen once even if the first calls run concurrently. Every call returns the same
// pointer to it, so callers must not delete it.
QPaintDevice* previewLayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 3780 dots per metre × 0.0254 metres per inch ≈ 96.01 dots per inch.
        image.setDotsPerMeterX(3780); // 96 dpi
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

namespace {

double px(double points) { return previewPixels(points); }

// The eastAsian flag only chooses which of the run's fonts PreviewFonts supplies.
// FontPropertiesAll replaces every font property rather than merging, so nothing is inherited from
// the block format. An invalid colour falls back to black; an invalid background is simply not
// set.
QTextCharFormat charFormat(const RunStyle& style, bool eastAsian)
{
    QTextCharFormat format;
    format.setFont(PreviewFonts::font(style, eastAsian), QTextCharFormat::FontPropertiesAll);
    format.setForeground(style.color.isValid() ? style.color : QColor(Qt::black));
    if (style.background.isValid())
        format.setBackground(style.background);
    // Underline codes map as 0 to none, 3 to dotted, 4 to dashed and 5 to wavy; every other value,
    // unknown ones included, becomes a single underline.
    switch (style.underline) {
    case 0:
        format.setUnderlineStyle(QTextCharFormat::NoUnderline);
        break;
    case 3:
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case 4:
        format.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case 5:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    default:
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    }
    // Only 1 (superscript) and 2 (subscript) change the vertical alignment; every other value
    // leaves the text on the baseline.
    if (style.verticalAlign == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (style.verticalAlign == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

/// The alignments of paragraphs: left, centre, right, justified.
const Qt::Alignment kAlignments[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify };

// Converts the paragraph's point measures to preview pixels. The alignment index is clamped to
// 0..3 so that an out-of-range value cannot index past kAlignments. AlignAbsolute makes left mean
// the page's left even in right-to-left text.
QTextBlockFormat blockFormat(const PreviewParagraph& p)
{
    QTextBlockFormat format;
    format.setAlignment(kAlignments[std::clamp(p.alignment, 0, 3)] | Qt::AlignAbsolute);
    format.setLeftMargin(px(p.leftIndent));
    format.setRightMargin(px(p.rightIndent));
    format.setTextIndent(px(p.firstLineIndent));
    format.setTopMargin(px(p.spaceBefore));
    format.setBottomMargin(px(p.spaceAfter));
    // Rule 1 gives a fixed line height and rule 2 a minimum height, both in pixels. Otherwise
    // lineSpacing is a multiple: 1.5 becomes ProportionalHeight 150. A value within 0.01 of 1
    // leaves Qt's default single spacing untouched.
    if (p.lineRule == 1)
        format.setLineHeight(px(p.lineSpacing), QTextBlockFormat::FixedHeight);
    else if (p.lineRule == 2)
        format.setLineHeight(px(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (std::abs(p.lineSpacing - 1) > 0.01)
        format.setLineHeight(p.lineSpacing * 100, QTextBlockFormat::ProportionalHeight);
    QList<QTextOption::Tab> tabs;
    for (const PreviewTabStop& stop : p.tabs) {
        // Tab kinds are clamped to 0..3. Every tab carries '.' as its delimiter character, which
        // only a delimiter tab uses.
        static const QTextOption::TabType types[] = { QTextOption::LeftTab, QTextOption::CenterTab,
            QTextOption::RightTab, QTextOption::DelimiterTab };
        tabs.append(QTextOption::Tab(px(stop.position), types[std::clamp(stop.kind, 0, 3)], QLatin1Char('.')));
    }
    if (!tabs.isEmpty())
        format.setTabPositions(tabs);
    return format;
}

// Forward-declared because TableItem holds CellItems while CellItem holds a Flow, and Flow has to
// be complete first; CellItem is defined after PreviewLayout::Flow.
struct CellItem;

struct TextItem
{
    std::unique_ptr<QTextDocument> document;
};

struct TableItem
{
    std::vector<CellItem> cells;
};

struct VerticalItem
{
    VerticalText text;
};

// A piece of a flow. top is measured from the flow's top and height is the piece's own height;
// paintFlow uses the two to skip pieces that lie outside the painted area.
struct FlowItem
{
    double top = 0;
    double height = 0;
    std::variant<TextItem, TableItem, VerticalItem> value;
};

} // namespace

// Items are stacked from top to bottom without gaps, so each item's top equals the sum of the
// heights before it. width starts as the width the flow was laid out for and only grows, when a
// document or table is wider.
struct PreviewLayout::Flow
{
    std::vector<FlowItem> items;
    double width = 0;
    double height = 0;
};

namespace {

// rect is measured from the table's top left. For a cell, either flow (horizontal text) or
// vertical is set, never both; paintTable and collectLines check vertical first.
struct CellItem
{
    QRectF rect;
    double contentTop = 0; ///< from the cell's top: its padding and vertical alignment
    double contentLeft = 0;
    QColor shading;
    PreviewBorder top, left, bottom, right;
    bool clip = false; ///< a row of exact height cuts what does not fit
    std::unique_ptr<PreviewLayout::Flow> flow;
    std::optional<VerticalText> vertical;
};

// Declared ahead because FlowBuilder's box closures paint and collect nested flows and draw frames
// with these.
void paintFlow(QPainter& painter, const PreviewLayout::Flow& flow, const QPointF& origin);
void drawBorder(QPainter& painter, const PreviewBorder& border, const QPointF& from, const QPointF& to);
void collectLines(const PreviewLayout::Flow& flow, const QPointF& origin, std::vector<PreviewTextLine>& lines);

// One pixel of padding above and one below each cell's content. It is added to the content height
// and subtracted from a given row height for vertical cells.
constexpr double kCellPaddingTop = 1;
constexpr double kCellPaddingBottom = 1;

/// Lays out blocks: runs of paragraphs as text documents, tables cell by cell.
class FlowBuilder
{
public:
    // defaultTab is in points and is converted when each document is set up. columnLimit is
    // already in pixels (the section's text height) and caps the column length of vertical cells
    // whose row has no height.
    FlowBuilder(PreviewObjects& objects, double defaultTab, double columnLimit)
        : m_objects(objects)
        , m_defaultTab(defaultTab)
        , m_columnLimit(columnLimit)
    {
    }

    // Paragraphs are collected in pending and laid out together as one text document when a table
    // or the end of the blocks interrupts them; each table becomes its own item. Items are placed
    // at the flow's running height. With no blocks the result has height 0 and the given width.
    std::unique_ptr<PreviewLayout::Flow> build(const std::vector<PreviewBlock>& blocks, double width)
    {
        auto flow = std::make_unique<PreviewLayout::Flow>();
        flow->width = width;
        std::vector<const PreviewParagraph*> pending;
        // Lays out the collected paragraphs and appends them at the current height. It does
        // nothing when none are pending, so consecutive tables produce no empty documents.
        const auto flush = [&] {
            if (pending.empty())
                return;
            // The pointers in pending point into blocks and are used only before build returns.
            TextItem item { textDocument(pending, width) };
            const QSizeF size = item.document->documentLayout()->documentSize();
            flow->width = std::max(flow->width, size.width());
            flow->items.push_back({ flow->height, size.height(), std::move(item) });
            flow->height += size.height();
            pending.clear();
        };
        for (const PreviewBlock& block : blocks) {
            if (const auto* paragraph = std::get_if<PreviewParagraph>(&block.value)) {
                pending.push_back(paragraph);
                continue;
            }
            flush();
            double tableWidth = 0;
            double tableHeight = 0;
            // A block that is not a paragraph is taken as a table: std::get throws if it holds
            // anything else.
            TableItem table = layoutTable(std::get<PreviewTable>(block.value), width, tableWidth, tableHeight);
            flow->width = std::max(flow->width, tableWidth);
            flow->items.push_back({ flow->height, tableHeight, std::move(table) });
            flow->height += tableHeight;
        }
        flush();
        return flow;
    }

private:
    // The paint device and object handlers are set before any text is inserted, so that fonts are
    // measured at 96 dpi and object characters are sized by m_objects. A document margin of 0
    // makes the document's size the text's own size. The width is clamped to at least one pixel so
    // that wrapping always has a positive width.
    std::unique_ptr<QTextDocument> textDocument(const std::vector<const PreviewParagraph*>& paragraphs, double width)
    {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        document->documentLayout()->setPaintDevice(previewLayoutDevice());
        document->documentLayout()->registerHandler(PreviewObjects::kFraction, &m_objects);
        document->documentLayout()->registerHandler(PreviewObjects::kBox, &m_objects);
        document->setDocumentMargin(0);
        QTextOption option = document->defaultTextOption();
        option.setTabStopDistance(px(m_defaultTab));
        // A word longer than the line is broken inside the word instead of running past the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
        document->setTextWidth(std::max(1.0, width));
        QTextCursor cursor(document.get());
        // One edit: the document is laid out once, when it is whole, not again after every piece.
        cursor.beginEditBlock();
        bool first = true;
        for (const PreviewParagraph* paragraph : paragraphs) {
            writeParagraph(*document, cursor, *paragraph, first);
            first = false;
        }
        cursor.endEditBlock();
        return document;
    }

    // The first paragraph reuses the empty block that a new document starts with, and each later
    // one inserts a new block. The mark style, always taken as East Asian, becomes the block's
    // character format, which sets the height of a paragraph that has no text.
    void writeParagraph(QTextDocument& document, QTextCursor& cursor, const PreviewParagraph& p, bool first)
    {
        const QTextCharFormat mark = charFormat(p.markStyle, true);
        const QTextBlockFormat format = blockFormat(p);
        if (first) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(format, mark);
        }
        // A display equation stands on a line of its own: the paragraph's text before it and after it are blocks of
        // their own, the space before the paragraph above the first and the space after it below the last.
        bool written = false;
        bool afterDisplay = false;
        // Closes the current block with no space after it and opens a new one with no space before
        // it and no first-line indent. This keeps the paragraph's own spacing only at its outer
        // edges.
        const auto nextBlock = [&](QTextBlockFormat next) {
            QTextBlockFormat done = cursor.blockFormat();
            done.setBottomMargin(0);
            cursor.setBlockFormat(done);
            next.setTopMargin(0);
            next.setTextIndent(0);
            cursor.insertBlock(next, mark);
        };
        for (const PreviewInline& piece : p.inlines) {
            // A non-negative displayAlignment marks a display equation. Clamping to 0..2 gives
            // left, centre or right, never justified.
            if (piece.kind == PreviewInline::Kind::Math && piece.displayAlignment >= 0) {
                QTextBlockFormat line = format;
                line.setAlignment(kAlignments[std::clamp(piece.displayAlignment, 0, 2)] | Qt::AlignAbsolute);
                // Example: for "a", a display equation, then "b", this call closes "a" with no
                // space after it and opens the equation's block with no space before it.
                if (written) {
                    nextBlock(line);
                } else {
                    // When the equation comes first, the current block itself becomes the
                    // equation's line, and only the first-line indent is dropped.
                    line.setTextIndent(0);
                    cursor.setBlockFormat(line);
                }
                writeMath(cursor, piece);
                written = afterDisplay = true;
                continue;
            }
            // Continuing the example: "b" then opens a new block with the paragraph's format, with
            // no space before it, keeping the paragraph's space after it. The result is three
            // blocks with the paragraph's spacing only above "a" and below "b".
            if (afterDisplay) {
                nextBlock(format);
                afterDisplay = false;
            }
            written = true;
            switch (piece.kind) {
            case PreviewInline::Kind::Text:
                writeText(cursor, piece.text, piece.style);
                break;
            case PreviewInline::Kind::Tab:
                cursor.insertText(QStringLiteral("\t"), charFormat(piece.style, false));
                break;
            case PreviewInline::Kind::LineBreak:
                // A line separator breaks the line but stays inside the same block, so the
                // paragraph's spacing and indents still apply.
                cursor.insertText(QString(QChar::LineSeparator), charFormat(piece.style, false));
                break;
            case PreviewInline::Kind::Picture:
                writePicture(document, cursor, piece);
                break;
            case PreviewInline::Kind::TextBox:
                writeBox(cursor, piece);
                break;
            case PreviewInline::Kind::Group:
                writeGroup(cursor, piece);
                break;
            case PreviewInline::Kind::Ruby:
                writeRuby(cursor, piece);
                break;
            case PreviewInline::Kind::Math:
                writeMath(cursor, piece);
                break;
            // A fraction is a single object character. Its numerator and denominator ride as
            // format properties for the registered handler to draw, and AlignMiddle centres it on
            // the line.
            case PreviewInline::Kind::Fraction: {
                QTextCharFormat format = charFormat(piece.style, false);
                format.setObjectType(PreviewObjects::kFraction);
                format.setProperty(PreviewObjects::kNumerator, piece.numerator);
                format.setProperty(PreviewObjects::kDenominator, piece.denominator);
                format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
                break;
            }
            }
        }
    }

    /// An equation, its baseline on the line's; the line reads it as the linear form writes it.
    void writeMath(QTextCursor& cursor, const PreviewInline& piece)
    {
        const auto laid = std::make_shared<const MathLayout>(*piece.math);
        const QColor color = piece.style.color.isValid() ? piece.style.color : QColor(Qt::black);
        PreviewObjects::Box box;
        box.size = QSizeF(laid->width(), laid->ascent() + laid->descent());
        box.descent = laid->descent();
        box.paint = [laid, color](QPainter& painter, const QPointF& at) {
            laid->paint(painter, at + QPointF(0, laid->ascent()), color);
        };
        box.lines = [](const QPointF&, std::vector<PreviewTextLine>&) {};
        QTextCharFormat format = charFormat(piece.style, false);
        format.setObjectType(PreviewObjects::kBox);
        // Must run before the box is moved into addBox, because it reads the box's size and
        // descent.
        m_objects.alignBaseline(format, box);
        format.setProperty(PreviewObjects::kBoxIndex, m_objects.addBox(std::move(box)));
        format.setProperty(PreviewObjects::kBoxText, piece.math->linearText());
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    /// East Asian characters take the run's East Asian font, everything else its Latin font.
    static void writeText(QTextCursor& cursor, const QString& text, const RunStyle& style)
    {
        qsizetype start = 0;
        bool eastAsian = false;
        for (qsizetype i = 0; i < text.size();) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
            const bool ea = PreviewFonts::isEastAsian(c);
            if (i == 0) {
                eastAsian = ea;
            } else if (ea != eastAsian) {
                cursor.insertText(text.mid(start, i - start), charFormat(style, eastAsian));
                start = i;
                eastAsian = ea;
            }
            i += pair ? 2 : 1;
        }
        // Inserts the last run, which is the whole text when the kind never changes; empty text
        // inserts nothing.
        if (start < text.size())
            cursor.insertText(text.mid(start), charFormat(style, eastAsian));
    }

    // Each picture is added as a document resource under a name built from the builder's counter,
    // so two pictures never share a name. The format's width and height, converted from points,
    // scale the image to that size whatever its pixel dimensions.
    void writePicture(QTextDocument& document, QTextCursor& cursor, const PreviewInline& piece)
    {
        const QSizeF size(px(piece.size.width()), px(piece.size.height()));
        QImage picture = piece.picture;
        if (picture.isNull()) {
            // A picture no reader here knows (a Windows metafile): a framed box of its size.
            picture = QImage(std::max(1, int(size.width())), std::max(1, int(size.height())), QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setPen(QColor(160, 160, 160));
            // Adjusting by −1 keeps the right and bottom edges of the frame inside the image.
            painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        }
        const QUrl name(QStringLiteral("preview-picture-%1").arg(m_pictures++));
        document.addResource(QTextDocument::ImageResource, name, picture);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(size.width());
        format.setHeight(size.height());
        cursor.insertImage(format);
    }

    void writeBox(QTextCursor& cursor, const PreviewInline& piece)
    {
        insertBox(cursor, piece.style, framedBox(piece));
    }

    /// A group: its members at their places in its frame, grown to hold what grows past it.
    void writeGroup(QTextCursor& cursor, const PreviewInline& piece)
    {
        struct Placed
        {
            QPointF at;
            PreviewObjects::Box box;
        };
        // Shared so that every copy of the two closures uses the one vector of members.
        auto members = std::make_shared<std::vector<Placed>>();
        QRectF frame(QPointF(), QSizeF(px(piece.size.width()), px(piece.size.height())));
        for (const PreviewInline& member : piece.members) {
            Placed placed { QPointF(px(member.offset.x()), px(member.offset.y())),
                member.kind == PreviewInline::Kind::TextBox ? framedBox(member) : pictureBox(member) };
            frame |= QRectF(placed.at, placed.box.size);
            members->push_back(std::move(placed));
        }
        const QPointF origin = -frame.topLeft();
        PreviewObjects::Box box;
        box.size = frame.size();
        box.paint = [members, origin](QPainter& painter, const QPointF& at) {
            for (const Placed& member : *members)
                member.box.paint(painter, at + origin + member.at);
        };
        box.lines = [members, origin](const QPointF& at, std::vector<PreviewTextLine>& lines) {
            for (const Placed& member : *members)
                member.box.lines(at + origin + member.at, lines);
        };
        insertBox(cursor, piece.style, std::move(box));
    }

    /// A text box: its blocks laid out inside its inner margins, its line around it.
    PreviewObjects::Box framedBox(const PreviewInline& piece)
    {
        const QMarginsF inset(px(piece.boxInset.left()), px(piece.boxInset.top()), px(piece.boxInset.right()),
            px(piece.boxInset.bottom()));
        const double width = std::max(1.0, px(piece.size.width()) - inset.left() - inset.right());
        // The unique_ptr from build becomes a shared_ptr so that the paint and lines closures can
        // share the nested flow.
        std::shared_ptr<const PreviewLayout::Flow> flow = build(piece.box ? *piece.box : std::vector<PreviewBlock>(), width);
        QSizeF size(std::max(px(piece.size.width()), flow->width + inset.left() + inset.right()), px(piece.size.height()));
        // A box of a fixed size still shows all its text, as the papers print what runs past its frame.
        const double needed = flow->height + inset.top() + inset.bottom();
        size.setHeight(piece.fitToText || size.height() < 1 ? needed : std::max(size.height(), needed));
        // Anchor 1 centres the content, 2 puts it at the bottom, and any other value at the top.
        // Example: a box 100 tall around content needing 60, anchor 1, places the content 20 below
        // the top inset.
        const double share = piece.boxAnchor == 1 ? 0.5 : piece.boxAnchor == 2 ? 1 : 0;
        const QPointF offset(inset.left(), inset.top() + (size.height() - needed) * share);
        PreviewObjects::Box box;
        box.size = size;
        // Draws the shape image behind everything, then the content clipped to the box, then the
        // four frame lines. save and restore keep the clip from reaching the frame or later
        // painting.
        box.paint = [flow, offset, size, line = piece.boxBorder, shape = piece.picture](QPainter& painter, const QPointF& at) {
            if (!shape.isNull())
                painter.drawImage(QRectF(at, size), shape);
            painter.save();
            painter.setClipRect(QRectF(at, size), Qt::IntersectClip);
            paintFlow(painter, *flow, at + offset);
            painter.restore();
            if (!line.visible())
                return;
            // The line inside the frame, so that a box beside another keeps its edge.
            const double half = std::max(1.0, px(line.width)) / 2;
            const QRectF edge = QRectF(at, size).adjusted(half, half, -half, -half);
            drawBorder(painter, line, edge.topLeft(), edge.topRight());
            drawBorder(painter, line, edge.topRight(), edge.bottomRight());
            drawBorder(painter, line, edge.bottomRight(), edge.bottomLeft());
            drawBorder(painter, line, edge.bottomLeft(), edge.topLeft());
        };
        box.lines = [flow, offset](const QPointF& at, std::vector<PreviewTextLine>& lines) {
            collectLines(*flow, at + offset, lines);
        };
        return box;
    }

    /// A picture of a group, drawn into its place; a framed box for one no reader here knows.
    static PreviewObjects::Box pictureBox(const PreviewInline& piece)
    {
        PreviewObjects::Box box;
        box.size = QSizeF(px(piece.size.width()), px(piece.size.height()));
        box.paint = [picture = piece.picture, size = box.size](QPainter& painter, const QPointF& at) {
            const QRectF rect(at, size);
            if (!picture.isNull()) {
                painter.drawImage(rect, picture);
                return;
            }
            painter.save();
            painter.setPen(QColor(160, 160, 160));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            painter.restore();
        };
        box.lines = [](const QPointF&, std::vector<PreviewTextLine>&) {};
        return box;
    }

    // The index property lets the registered handler find the box again; the object character
    // stands for the box in the text.
    void insertBox(QTextCursor& cursor, const RunStyle& style, PreviewObjects::Box box)
    {
        QTextCharFormat format = charFormat(style, false);
        format.setObjectType(PreviewObjects::kBox);
        format.setProperty(PreviewObjects::kBoxIndex, m_objects.addBox(std::move(box)));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    /// Ruby: the base text on the line's baseline, its guide centred above it.
    void writeRuby(QTextCursor& cursor, const PreviewInline& piece)
    {
        // The font kind follows the base text's first character; the emptiness check comes first
        // because constFirst needs at least one element.
        const bool eastAsian = !piece.text.isEmpty() && PreviewFonts::isEastAsian(piece.text.toUcs4().constFirst());
        const QFont baseFont = PreviewFonts::font(piece.style, eastAsian);
        const QFont guideFont = PreviewFonts::font(piece.guideStyle, true);
        const QFontMetricsF base(baseFont, previewLayoutDevice());
        const QFontMetricsF guide(guideFont, previewLayoutDevice());
        const double baseWidth = base.horizontalAdvance(piece.text);
        const double guideWidth = guide.horizontalAdvance(piece.guide);
        const QSizeF size(std::max(baseWidth, guideWidth), guide.height() + base.ascent());
        const QColor baseColor = piece.style.color.isValid() ? piece.style.color : QColor(Qt::black);
        const QColor guideColor = piece.guideStyle.color.isValid() ? piece.guideStyle.color : QColor(Qt::black);
        PreviewObjects::Box box;
        box.size = size;
        box.paint = [=, text = piece.text, guideText = piece.guide](QPainter& painter, const QPointF& at) {
            painter.save();
            painter.setFont(guideFont);
            painter.setPen(guideColor);
            painter.drawText(QPointF(at.x() + (size.width() - guideWidth) / 2, at.y() + guide.ascent()), guideText);
            painter.setFont(baseFont);
            painter.setPen(baseColor);
            painter.drawText(QPointF(at.x() + (size.width() - baseWidth) / 2, at.y() + size.height()), text);
            painter.restore();
        };
        // Only the guide is added as a line of its own; the base text reaches the collected lines
        // through kBoxText.
        box.lines = [=, guideText = piece.guide](const QPointF& at, std::vector<PreviewTextLine>& lines) {
            if (!guideText.isEmpty())
                lines.push_back({ guideText,
                    QRectF(at.x() + (size.width() - guideWidth) / 2, at.y(), guideWidth, guide.height()) });
        };
        QTextCharFormat format = charFormat(piece.style, eastAsian);
        format.setObjectType(PreviewObjects::kBox);
        format.setProperty(PreviewObjects::kBoxIndex, m_objects.addBox(std::move(box)));
        format.setProperty(PreviewObjects::kBoxText, piece.text);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    // Column edges start at the table's left indent and add each column width. Alignment 0 adds no
    // shift, 1 shifts by half the room left over and any other value by all of it; the shift is
    // never negative, so a table wider than the space stays at the left. Example: 600 available
    // and edges ending at 400, centred, shifts each edge by 100.
    TableItem layoutTable(const PreviewTable& table, double available, double& width, double& height)
    {
        const int columns = int(table.columnWidths.size());
        const int rows = int(table.rows.size());
        std::vector<double> x(size_t(columns) + 1, 0);
        x[0] = px(table.leftIndent);
        for (int c = 0; c < columns; ++c)
            x[size_t(c) + 1] = x[size_t(c)] + px(table.columnWidths[size_t(c)]);
        const double shift = table.alignment == 0 ? 0 : std::max(0.0, (available - x.back()) / (table.alignment == 1 ? 2 : 1));
        for (double& edge : x)
            edge += shift;

        const double padLeft = px(table.cellMarginLeft);
        const double padRight = px(table.cellMarginRight);
        struct Placed
        {
            int row;
            const PreviewCell* cell;
            double contentHeight;
        };
        TableItem item;
        std::vector<Placed> placed;
        std::vector<double> rowHeight(size_t(rows), 0);
        for (int r = 0; r < rows; ++r) {
            const PreviewRow& row = table.rows[size_t(r)];
            for (const PreviewCell& cell : row.cells) {
                // Both ends are clamped to the column grid, with last never before first, so a
                // cell outside the grid gets an empty span and its content width falls back to one
                // pixel.
                const int first = std::clamp(cell.column, 0, columns);
                const int last = std::clamp(cell.column + cell.colSpan, first, columns);
                CellItem laid;
                laid.contentLeft = padLeft;
                const double contentWidth = std::max(1.0, x[size_t(last)] - x[size_t(first)] - padLeft - padRight);
                double contentHeight = 0;
                if (cell.vertical) {
                    // A vertical cell in a row of given height, spanning one row, has its column
                    // length set from that height minus the padding. Otherwise the length is 0,
                    // meaning unconstrained, and the cell is laid out again with the section's
                    // limit if the result comes out taller than that limit.
                    const double length = row.height > 0 && cell.rowSpan == 1
                        ? px(row.height) - kCellPaddingTop - kCellPaddingBottom
                        : 0;
                    VerticalText text = VerticalText::layout(cell.blocks, length, contentWidth);
                    if (length <= 0 && text.size().height() > m_columnLimit)
                        text = VerticalText::layout(cell.blocks, m_columnLimit, contentWidth);
                    contentHeight = text.size().height();
                    laid.vertical = std::move(text);
                } else {
                    laid.flow = build(cell.blocks, contentWidth);
                    contentHeight = laid.flow->height;
                }
                laid.rect = QRectF(x[size_t(first)], 0, x[size_t(last)] - x[size_t(first)], 0);
                laid.shading = cell.shading;
                laid.top = cell.top;
                laid.left = cell.left;
                laid.bottom = cell.bottom;
                laid.right = cell.right;
                laid.clip = row.exactHeight;
                contentHeight += kCellPaddingTop + kCellPaddingBottom;
                // Only cells that span one row set their row's height here; taller spans are
                // settled after all rows are known.
                if (cell.rowSpan <= 1)
                    rowHeight[size_t(r)] = std::max(rowHeight[size_t(r)], contentHeight);
                placed.push_back({ r, &cell, contentHeight });
                item.cells.push_back(std::move(laid));
            }
            // A given row height replaces the measured height when it is exact, and otherwise acts
            // as a minimum.
            if (row.height > 0) {
                const double given = px(row.height);
                rowHeight[size_t(r)] = row.exactHeight ? given : std::max(rowHeight[size_t(r)], given);
            }
        }
        // A cell over several rows that needs more room lengthens the last of them.
        for (const Placed& p : placed) {
            // The span is clamped to the rows that remain, so it never runs past the table's end.
            const int span = std::clamp(p.cell->rowSpan, 1, rows - p.row);
            if (span <= 1)
                continue;
            double sum = 0;
            for (int r = p.row; r < p.row + span; ++r)
                sum += rowHeight[size_t(r)];
            // Example: a cell over two rows of 20 and 30 whose content needs 70 adds 20 to the
            // second row, making it 50. An exact-height last row is never grown.
            if (p.contentHeight > sum && !table.rows[size_t(p.row + span - 1)].exactHeight)
                rowHeight[size_t(p.row + span - 1)] += p.contentHeight - sum;
        }
        std::vector<double> y(size_t(rows) + 1, 0);
        for (int r = 0; r < rows; ++r)
            y[size_t(r) + 1] = y[size_t(r)] + rowHeight[size_t(r)];
        // placed and item.cells were filled in the same order, so index i pairs each cell with its
        // placement.
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            CellItem& cell = item.cells[i];
            const int span = std::clamp(p.cell->rowSpan, 1, rows - p.row);
            cell.rect.setTop(y[size_t(p.row)]);
            cell.rect.setBottom(y[size_t(p.row + span)]);
            // room is negative when the content is taller than the cell (an exact row); the max
            // keeps the content at the top padding then.
            const double room = cell.rect.height() - p.contentHeight;
            const double share = p.cell->verticalAlign == 1 ? 0.5 : p.cell->verticalAlign == 2 ? 1 : 0;
            cell.contentTop = kCellPaddingTop + std::max(0.0, room) * share;
        }
        // The width is the last column edge, indent and alignment shift included, so it can be
        // less than the available width.
        width = x.back();
        height = y.back();
        return item;
    }

    PreviewObjects& m_objects;
    double m_defaultTab;
    double m_columnLimit;
    int m_pictures = 0;
};

// The pen is at least one pixel wide, and square caps make lines meeting at a corner close it.
// Style 3 is dotted, 4 dashed and 2 double; any other style is drawn solid.
void drawBorder(QPainter& painter, const PreviewBorder& border, const QPointF& from, const QPointF& to)
{
    if (!border.visible())
        return;
    QPen pen(border.color.isValid() ? border.color : QColor(Qt::black));
    pen.setWidthF(std::max(1.0, px(border.width)));
    pen.setCapStyle(Qt::SquareCap);
    if (border.style == 3)
        pen.setStyle(Qt::DotLine);
    else if (border.style == 4)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    if (border.style != 2) {
        painter.drawLine(from, to);
        return;
    }
    // A double line: two thin lines either side of the edge.
    pen.setWidthF(1);
    painter.setPen(pen);
    // The two thin lines are offset 1.5 pixels across the edge: sideways when the edge is vertical
    // (equal x), up and down otherwise.
    const QPointF normal = from.x() == to.x() ? QPointF(1.5, 0) : QPointF(0, 1.5);
    painter.drawLine(from - normal, to - normal);
    painter.drawLine(from + normal, to + normal);
}

/// What of the painter's device is to be painted, in its coordinates; null for all of it.
QRectF paintedArea(const QPainter& painter) { return painter.hasClipping() ? painter.clipBoundingRect() : QRectF(); }

/// Whether `rect` is to be painted: a document of thousands of lines paints only what shows.
bool painted(const QRectF& area, const QRectF& rect)
{
    // The two-pixel slack keeps lines and frames that straddle the area's edge from being skipped.
    return area.isNull() || area.intersects(rect.adjusted(-2, -2, 2, 2));
}

// Shading and content are painted for every cell first and borders in a second pass, so that a
// neighbour's shading cannot cover a border. Borders are not tested against the painted area, and
// an edge shared by two cells is drawn by both.
void paintTable(QPainter& painter, const TableItem& table, const QPointF& origin)
{
    const QRectF area = paintedArea(painter);
    for (const CellItem& cell : table.cells) {
        const QRectF rect = cell.rect.translated(origin);
        if (!painted(area, rect))
            continue;
        if (cell.shading.isValid())
            painter.fillRect(rect, cell.shading);
        painter.save();
        // Only cells of exact-height rows are clipped; save and restore keep the clip from
        // reaching the next cell.
        if (cell.clip)
            painter.setClipRect(rect, Qt::IntersectClip);
        const QPointF content = rect.topLeft() + QPointF(cell.contentLeft, cell.contentTop);
        if (cell.vertical)
            cell.vertical->paint(painter, content);
        else if (cell.flow)
            paintFlow(painter, *cell.flow, content);
        painter.restore();
    }
    for (const CellItem& cell : table.cells) {
        const QRectF rect = cell.rect.translated(origin);
        drawBorder(painter, cell.top, rect.topLeft(), rect.topRight());
        drawBorder(painter, cell.bottom, rect.bottomLeft(), rect.bottomRight());
        drawBorder(painter, cell.left, rect.topLeft(), rect.bottomLeft());
        drawBorder(painter, cell.right, rect.topRight(), rect.bottomRight());
    }
}

// Items are tested against the painted area by height only. Text documents draw with the area as
// their clip; tables and vertical text draw with their own handling.
void paintFlow(QPainter& painter, const PreviewLayout::Flow& flow, const QPointF& origin)
{
    const QRectF area = paintedArea(painter);
    for (const FlowItem& item : flow.items) {
        const QPointF at = origin + QPointF(0, item.top);
        // Wider than the flow where text boxes or pictures stand out: only the height tells what shows.
        if (!area.isNull() && (at.y() > area.bottom() + 2 || at.y() + item.height < area.top() - 2))
            continue;
        if (const auto* text = std::get_if<TextItem>(&item.value)) {
            painter.save();
            painter.translate(at);
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, Qt::black);
            // The clip is given in the document's coordinates, hence translated by −at, and
            // widened by the same two pixels as painted().
            if (!area.isNull())
                context.clip = area.translated(-at).adjusted(-2, -2, 2, 2);
            text->document->documentLayout()->draw(&painter, context);
            painter.restore();
        } else if (const auto* table = std::get_if<TableItem>(&item.value)) {
            paintTable(painter, *table, at);
        } else {
            std::get<VerticalItem>(item.value).text.paint(painter, at);
        }
    }
}

/// The text of a laid-out line, a fraction written "a/b".
QString lineText(const QTextBlock& block, int from, int length)
{
    QString text;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        const int a = std::max(from, start);
        const int b = std::min(from + length, start + fragment.length());
        if (a >= b)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        for (const QChar c : fragment.text().mid(a - start, b - a)) {
            if (c == QChar::LineSeparator)
                continue;
            if (c == QChar::ObjectReplacementCharacter && format.objectType() == PreviewObjects::kFraction)
                text += format.stringProperty(PreviewObjects::kNumerator) + QLatin1Char('/')
                    + format.stringProperty(PreviewObjects::kDenominator);
            else if (c == QChar::ObjectReplacementCharacter && format.hasProperty(PreviewObjects::kBoxText))
                text += format.stringProperty(PreviewObjects::kBoxText);
            else
                text += c;
        }
    }
    return text;
}

/// The lines of the text boxes that stand in a line, each box on its baseline.
void boxLines(const TextItem& text, const QTextBlock& block, const QTextLine& line, const QPointF& blockOrigin,
    std::vector<PreviewTextLine>& lines)
{
    // Finds the PreviewObjects through the handler registered for boxes; if that handler is not a
    // PreviewObjects the cast yields null and no box lines are added.
    const auto* objects = dynamic_cast<PreviewObjects*>(
        text.document->documentLayout()->handlerForObject(PreviewObjects::kBox));
    if (!objects)
        return;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const int start = fragment.position() - block.position();
        if (format.objectType() != PreviewObjects::kBox || start < line.textStart()
            || start >= line.textStart() + line.textLength())
            continue;
        const PreviewObjects::Box* box = objects->box(format.intProperty(PreviewObjects::kBoxIndex));
        if (!box)
            continue;
        const QPointF at = blockOrigin
            + QPointF(line.cursorToX(start), line.y() + line.ascent() - (box->size.height() - box->descent));
        box->lines(at, lines);
    }
}

// Walks the same item tree as paintFlow but without clipping, so every line of every section is
// listed. Each text line is followed by the lines of the boxes within it, and tables are walked
// cell by cell.
void collectLines(const PreviewLayout::Flow& flow, const QPointF& origin, std::vector<PreviewTextLine>& lines)
{
    for (const FlowItem& item : flow.items) {
        const QPointF at = origin + QPointF(0, item.top);
        if (const auto* text = std::get_if<TextItem>(&item.value)) {
            QAbstractTextDocumentLayout* layout = text->document->documentLayout();
            for (QTextBlock block = text->document->begin(); block.isValid(); block = block.next()) {
                const QTextLayout* blockLayout = block.layout();
                // The block's bounding rect is in document coordinates; subtracting the layout's
                // own bounding top left turns the layout's line positions into positions in the
                // flow.
                const QPointF blockOrigin = at + layout->blockBoundingRect(block).topLeft()
                    - blockLayout->boundingRect().topLeft();
                for (int i = 0; i < blockLayout->lineCount(); ++i) {
                    const QTextLine line = blockLayout->lineAt(i);
                    lines.push_back({ lineText(block, line.textStart(), line.textLength()),
                        line.naturalTextRect().translated(blockOrigin) });
                    boxLines(*text, block, line, blockOrigin, lines);
                }
            }
        } else if (const auto* table = std::get_if<TableItem>(&item.value)) {
            for (const CellItem& cell : table->cells) {
                const QPointF content = at + cell.rect.topLeft() + QPointF(cell.contentLeft, cell.contentTop);
                if (cell.vertical) {
                    for (PreviewTextLine& line : cell.vertical->textLines(content))
                        lines.push_back(std::move(line));
                } else if (cell.flow) {
                    collectLines(*cell.flow, content, lines);
                }
            }
        } else {
            for (PreviewTextLine& line : std::get<VerticalItem>(item.value).text.textLines(at))
                lines.push_back(std::move(line));
        }
    }
}

} // namespace

// Sections are stacked from kMargin downward, and each one's top is kept in m_tops for painting
// and line collection. A vertical section becomes a single vertical text item sized by the page's
// text height and width; every other section gets its own FlowBuilder. The size adds kMargin on
// both sides and below.
PreviewLayout::PreviewLayout(const PreviewContent& content)
    : m_objects(std::make_unique<PreviewObjects>())
{
    double top = kMargin;
    double width = 0;
    for (const PreviewSection& section : content.sections) {
        std::unique_ptr<Flow> flow;
        if (section.vertical) {
            flow = std::make_unique<Flow>();
            VerticalText text = VerticalText::layout(section.blocks, px(section.textHeight), px(section.textWidth));
            flow->width = text.size().width();
            flow->height = text.size().height();
            flow->items.push_back({ 0, flow->height, VerticalItem { std::move(text) } });
        } else {
            FlowBuilder builder(*m_objects, section.defaultTab, px(section.textHeight));
            flow = builder.build(section.blocks, px(section.textWidth));
        }
        const double page = px(section.textWidth);
        // The first section sets the fit width and later sections can only narrow it, so it is the
        // narrowest page's text width.
        m_fitWidth = m_sections.empty() ? page : std::min(m_fitWidth, page);
        m_tops.push_back(top);
        top += flow->height;
        width = std::max(width, flow->width);
        m_sections.push_back(std::move(flow));
    }
    // With no sections m_size and m_fitWidth keep their initial values. Otherwise, with pages 600
    // and 500 wide and a widest flow of 650, the fit width is 500 + 2·kMargin, capped at the full
    // width of 650 + 2·kMargin.
    if (!m_sections.empty()) {
        m_size = QSize(int(std::ceil(width)) + 2 * kMargin, int(std::ceil(top)) + kMargin);
        m_fitWidth = std::min(std::ceil(m_fitWidth) + 2 * kMargin, double(m_size.width()));
    }
}

// Lays out a message in red, one paragraph per line of the text. An empty line becomes a paragraph
// with no inlines, whose height comes from its mark style.
std::shared_ptr<const PreviewLayout> PreviewLayout::notice(const QString& text)
{
    PreviewContent content;
    PreviewSection section;
    RunStyle style;
    style.color = QColor(Qt::red);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        PreviewParagraph paragraph;
        paragraph.markStyle = style;
        PreviewInline piece;
        piece.text = line;
        piece.style = style;
        if (!line.isEmpty())
            paragraph.inlines.push_back(std::move(piece));
        section.blocks.push_back({ std::move(paragraph) });
    }
    content.sections.push_back(std::move(section));
    return std::make_shared<const PreviewLayout>(content);
}

PreviewLayout::~PreviewLayout() = default;

// Paints each section at the left margin and its stored top, in the painter's current coordinates.
void PreviewLayout::paint(QPainter& painter) const
{
    for (size_t i = 0; i < m_sections.size(); ++i)
        paintFlow(painter, *m_sections[i], QPointF(kMargin, m_tops[i]));
}

// Returns the lines in section order, with positions in the same coordinates that paint uses.
std::vector<PreviewTextLine> PreviewLayout::textLines() const
{
    std::vector<PreviewTextLine> lines;
    for (size_t i = 0; i < m_sections.size(); ++i)
        collectLines(*m_sections[i], QPointF(kMargin, m_tops[i]), lines);
    return lines;
}
