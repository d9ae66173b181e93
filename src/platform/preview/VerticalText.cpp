/*
 * Lays out a preview's blocks as vertical text, with columns that read top to bottom and run from
 * right to left. collectParagraphs flattens the blocks, with the paragraphs of table cells among
 * them, in document order. ColumnFiller turns each paragraph's inlines into Items that carry a top
 * offset and a length along the column, and a breadth across it. layout gives each column its
 * distance from the right edge of the whole text. paint and textLines both derive a column's left
 * edge from that distance and the total width, so layout must run before either of them.
 */
#include "platform/preview/VerticalText.h"

#include "platform/preview/MathLayout.h"
#include "platform/preview/MathNode.h"
#include "platform/preview/PreviewFonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

using Item = VerticalText::Item;
using Column = VerticalText::Column;

/// The vertical presentation form of a punctuation mark, or the character itself.
QString verticalForm(char32_t c)
{
    // The keys are full-width East Asian punctuation and three dashes or ellipses; each value lies
    // in the BMP, so one QChar holds it.
    static const QHash<char32_t, char16_t> forms = {
        { U'，', u'︐' }, { U'、', u'︑' }, { U'。', u'︒' }, { U'：', u'︓' }, { U'；', u'︔' }, { U'！', u'︕' },
        { U'？', u'︖' }, { U'「', u'﹁' }, { U'」', u'﹂' }, { U'『', u'﹃' }, { U'』', u'﹄' }, { U'（', u'︵' },
        { U'）', u'︶' }, { U'《', u'︽' }, { U'》', u'︾' }, { U'〈', u'︿' }, { U'〉', u'﹀' }, { U'【', u'︻' },
        { U'】', u'︼' }, { U'〔', u'︹' }, { U'〕', u'︺' }, { U'｛', u'︷' }, { U'｝', u'︸' }, { U'—', u'︱' },
        { U'…', u'︙' }, { U'─', u'│' },
    };
    const auto it = forms.constFind(c);
    // A character with no vertical form comes back unchanged, so upright items always have
    // something to draw.
    return it != forms.constEnd() ? QString(QChar(*it)) : QString::fromUcs4(&c, 1);
}

// Characters that fail this test, such as Latin letters and digits, are gathered into runs that
// are drawn turned through 90 degrees.
bool standsUpright(char32_t c) { return PreviewFonts::isEastAsian(c) || c == U'—' || c == U'…' || c == U'─'; }

QColor textColor(const RunStyle& style) { return style.color.isValid() ? style.color : QColor(Qt::black); }

// A block that is not a paragraph is read as a table, and its cells are walked row by row, cell by
// cell, recursing into nested tables.
void collectParagraphs(const std::vector<PreviewBlock>& blocks, std::vector<const PreviewParagraph*>& out)
{
    for (const PreviewBlock& block : blocks) {
        if (const auto* paragraph = std::get_if<PreviewParagraph>(&block.value)) {
            out.push_back(paragraph);
            continue;
        }
        for (const PreviewRow& row : std::get<PreviewTable>(block.value).rows) {
            for (const PreviewCell& cell : row.cells)
                collectParagraphs(cell.blocks, out);
        }
    }
}

/// Fills columns, top to bottom, with the pieces of paragraphs; a column that is full, a line break and a
/// new paragraph start the next column.
class ColumnFiller
{
public:
    explicit ColumnFiller(double columnLength)
        : m_length(columnLength)
    {
    }

    void paragraph(const PreviewParagraph& p)
    {
        // The first paragraph starts flush; each later one is separated by the previous
        // paragraph's spaceAfter plus its own spaceBefore.
        const double gap = m_columns.empty() ? 0 : m_gapAfter + previewPixels(p.spaceBefore);
        const QFont markFont = PreviewFonts::font(p.markStyle, true);
        // The pitch is 1.3 times the line height of the paragraph mark's East Asian font; it is
        // the starting width of every column this paragraph opens.
        m_pitch = QFontMetricsF(markFont, previewLayoutDevice()).height() * 1.3;
        m_indent = previewPixels(p.leftIndent);
        newColumn(gap);
        // Only a positive first-line indent counts: with a left indent of 10 px and a first-line
        // indent of 20 px, text starts at 30 px; with -5 px, it starts at 10 px.
        m_position = m_indent + std::max(0.0, previewPixels(p.firstLineIndent));
        for (const PreviewInline& piece : p.inlines)
            add(piece);
        m_gapAfter = previewPixels(p.spaceAfter);
    }

    /// The columns, first (rightmost) first, each with the gap before it.
    std::vector<std::pair<double, Column>> take() { return std::move(m_columns); }

private:
    // Continuation columns start at the left indent, not the first-line indent.
    void newColumn(double gap)
    {
        Column column;
        column.width = m_pitch;
        m_columns.emplace_back(gap, std::move(column));
        m_position = m_indent;
    }

    void place(Item item)
    {
        // A non-positive length means the column never wraps. The test m_position > m_indent keeps
        // an item longer than the column from opening empty columns forever: it sits alone in its
        // own column. Example: length 100 px, position 90 px, and a 16 px item opens a new column.
        if (m_length > 0 && m_position + item.length > m_length && m_position > m_indent)
            newColumn(0);
        item.top = m_position;
        m_position += item.length;
        Column& column = m_columns.back().second;
        // The column widens to 1.15 times its broadest item, or stays at the pitch when every item
        // is narrower.
        column.width = std::max(column.width, item.breadth * 1.15);
        column.items.push_back(std::move(item));
    }

    void add(const PreviewInline& piece)
    {
        switch (piece.kind) {
        case PreviewInline::Kind::Text:
            addText(piece.text, piece.style);
            break;
        case PreviewInline::Kind::Tab: {
            // A tab is an upright item with no text, one line of the East Asian font long; paint
            // draws nothing for it but its background.
            Item item;
            item.kind = Item::Kind::Upright;
            item.length = QFontMetricsF(PreviewFonts::font(piece.style, true), previewLayoutDevice()).height();
            place(std::move(item));
            break;
        }
        case PreviewInline::Kind::LineBreak:
            newColumn(0);
            break;
        case PreviewInline::Kind::TextBox: {
            // A text box in vertical text goes on as columns of its own.
            std::vector<const PreviewParagraph*> paragraphs;
            if (piece.box)
                collectParagraphs(*piece.box, paragraphs);
            for (const PreviewParagraph* paragraph : paragraphs) {
                newColumn(0);
                for (const PreviewInline& inner : paragraph->inlines)
                    add(inner);
            }
            break;
        }
        case PreviewInline::Kind::Group:
            for (const PreviewInline& member : piece.members)
                add(member);
            break;
        case PreviewInline::Kind::Picture: {
            Item item;
            item.kind = Item::Kind::Picture;
            item.picture = piece.picture;
            item.length = previewPixels(piece.size.height());
            item.breadth = previewPixels(piece.size.width());
            place(std::move(item));
            break;
        }
        case PreviewInline::Kind::Ruby: {
            // These record where the base text begins: the last existing column, and the number of
            // items it already had.
            const size_t column = m_columns.size();
            const size_t index = m_columns.empty() ? 0 : m_columns.back().second.items.size();
            addText(piece.text, piece.style);
            if (piece.guide.isEmpty())
                break;
            // The guide stands at the right of the base, down the column the base starts in.
            Item guide;
            guide.kind = Item::Kind::Guide;
            guide.text = guide.shown = piece.guide;
            guide.font = PreviewFonts::font(piece.guideStyle, true);
            guide.color = textColor(piece.guideStyle);
            const QFontMetricsF metrics(guide.font, previewLayoutDevice());
            for (const QChar c : piece.guide)
                guide.breadth = std::max(guide.breadth, metrics.horizontalAdvance(c));
            guide.length = metrics.height() * piece.guide.size();
            // The guide goes to the column the base started in, even when the base wraps.
            // baseBreadth is the widest base item left in that column.
            Column& target = m_columns[column == 0 ? 0 : column - 1].second;
            double baseBreadth = 0;
            guide.top = m_position;
            // If the base added nothing to that column, the guide starts at the current position
            // with zero base breadth.
            if (index < target.items.size()) {
                guide.top = target.items[index].top;
                for (size_t i = index; i < target.items.size(); ++i)
                    baseBreadth = std::max(baseBreadth, target.items[i].breadth);
            }
            // The offset puts the guide just right of the column's centre. The width leaves room
            // for the guide on both sides, which keeps the base centred.
            guide.offset = baseBreadth / 2 + 1;
            target.width = std::max(target.width, baseBreadth + 2 * guide.breadth + 2);
            // Pushed directly rather than through place, so the guide does not advance m_position
            // or wrap the column.
            target.items.push_back(std::move(guide));
            break;
        }
        case PreviewInline::Kind::Math: {
            Item item;
            item.kind = Item::Kind::Math;
            // The layout is built from a copy of the node; the item keeps it in a shared pointer
            // so that copies of the Item share it.
            item.math = std::make_shared<const MathLayout>(*piece.math);
            item.text = piece.math->linearText();
            item.color = textColor(piece.style);
            item.length = item.math->ascent() + item.math->descent();
            item.breadth = item.math->width();
            place(std::move(item));
            break;
        }
        case PreviewInline::Kind::Fraction: {
            Item item;
            item.kind = Item::Kind::Fraction;
            // Fractions use the Latin font, and their text reads "numerator/denominator" in
            // textLines.
            item.font = PreviewFonts::font(piece.style, false);
            item.color = textColor(piece.style);
            item.numerator = piece.numerator;
            item.denominator = piece.denominator;
            item.text = piece.numerator + QLatin1Char('/') + piece.denominator;
            const QSizeF size = fractionSize(item.font, piece.numerator, piece.denominator);
            item.length = size.height();
            item.breadth = size.width();
            place(std::move(item));
            break;
        }
        }
    }

    void addText(const QString& text, const RunStyle& style)
    {
        const QFont eastAsian = PreviewFonts::font(style, true);
        const QFont latin = PreviewFonts::font(style, false);
        const QFontMetricsF eastMetrics(eastAsian, previewLayoutDevice());
        const QFontMetricsF latinMetrics(latin, previewLayoutDevice());
        // Non-upright characters collect here until an upright character or the end of the text
        // flushes them as turned items.
        QString turned;
        const auto flushTurned = [&] {
            // A turned run longer than what is left of the column goes on in the next one.
            while (!turned.isEmpty()) {
                // fit shrinks one character at a time until the prefix fits in the rest of the
                // column, but never below one character. When even that one does not fit, place
                // moves it to a fresh column and the loop carries on there.
                qsizetype fit = turned.size();
                while (fit > 1 && m_length > 0 && m_position + latinMetrics.horizontalAdvance(turned.left(fit)) > m_length)
                    --fit;
                Item item;
                item.kind = Item::Kind::Turned;
                item.text = item.shown = turned.left(fit);
                item.font = latin;
                item.color = textColor(style);
                item.background = style.background;
                // A turned item runs along the column for its advance width and spans one line
                // height across it.
                item.length = latinMetrics.horizontalAdvance(item.text);
                item.breadth = latinMetrics.height();
                place(std::move(item));
                turned = turned.mid(fit);
            }
        };
        for (const char32_t c : text.toUcs4()) {
            if (!standsUpright(c)) {
                turned += QString::fromUcs4(&c, 1);
                continue;
            }
            flushTurned();
            Item item;
            item.kind = Item::Kind::Upright;
            item.text = QString::fromUcs4(&c, 1);
            item.shown = verticalForm(c);
            item.font = eastAsian;
            item.color = textColor(style);
            item.background = style.background;
            // Each upright character is one line of the East Asian font long and as broad as its
            // vertical form.
            item.length = eastMetrics.height();
            item.breadth = eastMetrics.horizontalAdvance(item.shown);
            place(std::move(item));
        }
        flushTurned();
    }

    // The column length in pixels; zero or less turns wrapping off.
    double m_length;
    double m_position = 0;
    double m_indent = 0;
    // A fallback pitch used only before the first paragraph sets one.
    double m_pitch = 16;
    double m_gapAfter = 0;
    std::vector<std::pair<double, Column>> m_columns;
};

} // namespace

QSizeF fractionSize(const QFont& font, const QString& numerator, const QString& denominator)
{
    const QFontMetricsF metrics(font, previewLayoutDevice());
    // The box is the wider of the two texts plus 4 px, and two lines plus 3 px for the rule.
    const double width = std::max(metrics.horizontalAdvance(numerator), metrics.horizontalAdvance(denominator));
    return { width + 4, metrics.height() * 2 + 3 };
}

void paintFraction(QPainter& painter, const QRectF& box, const QFont& font, const QColor& color, const QString& numerator,
    const QString& denominator)
{
    const QSizeF size = fractionSize(font, numerator, denominator);
    const QRectF area(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    // half is one line height, because fractionSize added 3 px to two lines. For a 12 px line, the
    // area is 27 px tall, the rule is at 13.5 px and the denominator starts at 15 px.
    const double half = (area.height() - 3) / 2;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), half), Qt::AlignCenter, numerator);
    const double lineY = area.top() + half + 1.5;
    painter.drawLine(QPointF(area.left() + 1, lineY), QPointF(area.right() - 1, lineY));
    painter.drawText(QRectF(area.left(), lineY + 1.5, area.width(), half), Qt::AlignCenter, denominator);
    painter.restore();
}

VerticalText VerticalText::layout(const std::vector<PreviewBlock>& blocks, double columnLength, double minWidth)
{
    std::vector<const PreviewParagraph*> paragraphs;
    collectParagraphs(blocks, paragraphs);
    ColumnFiller filler(columnLength);
    for (const PreviewParagraph* paragraph : paragraphs)
        filler.paragraph(*paragraph);

    VerticalText text;
    double used = 0;
    double longest = 0;
    // `used` adds up gaps and widths from the right edge. Columns of width 20 and 18 with a gap of
    // 5 before the second get right values of 0 and 25, and a width of 43.
    for (auto& [gap, column] : filler.take()) {
        used += gap;
        column.right = used;
        used += column.width;
        for (const Item& item : column.items)
            longest = std::max(longest, item.top + item.length);
        text.m_columns.push_back(std::move(column));
    }
    // With no column length the height is the lowest item bottom. A minWidth larger than the
    // columns leaves empty space at the left, because columns are placed from the right.
    text.m_size = QSizeF(std::max(used, minWidth), columnLength > 0 ? columnLength : longest);
    return text;
}

void VerticalText::paint(QPainter& painter, const QPointF& origin) const
{
    for (const Column& column : m_columns) {
        // The columns sit against the right edge of m_size; the first column is the rightmost.
        const double left = origin.x() + m_size.width() - column.right - column.width;
        const double centre = left + column.width / 2;
        for (const Item& item : column.items) {
            const double top = origin.y() + item.top;
            const QRectF box(left, top, column.width, item.length);
            if (item.background.isValid())
                painter.fillRect(box, item.background);
            switch (item.kind) {
            case Item::Kind::Upright: {
                if (item.shown.isEmpty())
                    break;
                painter.setFont(item.font);
                painter.setPen(item.color);
                // The glyph is centred with the painter device's metrics, which may differ from
                // the layout device used for the item's breadth.
                const QFontMetricsF metrics(item.font, painter.device());
                painter.drawText(QPointF(centre - metrics.horizontalAdvance(item.shown) / 2, top + metrics.ascent()),
                    item.shown);
                break;
            }
            case Item::Kind::Turned: {
                painter.save();
                painter.setFont(item.font);
                painter.setPen(item.color);
                const QFontMetricsF metrics(item.font, painter.device());
                // Rotating by 90 degrees about the column's centre runs the text downward;
                // shifting the baseline by half of ascent minus descent centres the glyphs on the
                // column's axis.
                painter.translate(centre, top);
                painter.rotate(90);
                painter.drawText(QPointF(0, (metrics.ascent() - metrics.descent()) / 2), item.shown);
                painter.restore();
                break;
            }
            case Item::Kind::Picture: {
                const QRectF target(centre - item.breadth / 2, top, item.breadth, item.length);
                // A picture that failed to load still marks its place with an outline.
                if (item.picture.isNull())
                    painter.drawRect(target);
                else
                    painter.drawImage(target, item.picture);
                break;
            }
            case Item::Kind::Math:
                item.math->paint(painter, QPointF(centre - item.breadth / 2, top + item.math->ascent()), item.color);
                break;
            case Item::Kind::Fraction:
                paintFraction(painter, QRectF(centre - item.breadth / 2, top, item.breadth, item.length), item.font,
                    item.color, item.numerator, item.denominator);
                break;
            case Item::Kind::Guide: {
                painter.setFont(item.font);
                painter.setPen(item.color);
                const QFontMetricsF metrics(item.font, painter.device());
                const double x = centre + item.offset;
                // Guide characters are stacked one line height apart, right of the centre by the
                // offset layout computed.
                double y = top + metrics.ascent();
                for (const QChar c : item.shown) {
                    painter.drawText(QPointF(x, y), QString(c));
                    y += metrics.height();
                }
                break;
            }
            }
        }
    }
}

std::vector<PreviewTextLine> VerticalText::textLines(const QPointF& origin) const
{
    std::vector<PreviewTextLine> lines;
    for (const Column& column : m_columns) {
        PreviewTextLine line;
        std::vector<PreviewTextLine> guides;
        double bottom = 0;
        const double left = origin.x() + m_size.width() - column.right - column.width;
        // Each column gives one line of its items' text, with a rect from the origin's top to its
        // lowest item. Guides are left out of it and follow it as lines of their own.
        for (const Item& item : column.items) {
            if (item.kind == Item::Kind::Guide) {
                const double x = left + column.width / 2 + item.offset;
                guides.push_back({ item.text, QRectF(x, origin.y() + item.top, item.breadth, item.length) });
                continue;
            }
            line.text += item.text;
            bottom = std::max(bottom, item.top + item.length);
        }
        line.rect = QRectF(left, origin.y(), column.width, bottom);
        lines.push_back(std::move(line));
        for (PreviewTextLine& guide : guides)
            lines.push_back(std::move(guide));
    }
    return lines;
}
