/*
 * Lays out an equation tree of MathNode values as positioned pieces (text runs, filled rules and
 * frames) and paints them. Builder::layout recurses over the node kinds, and each returns a Box
 * whose coordinates run from the left end of its own baseline, with y growing downward. Parents
 * place their children with Box::put, which shifts the child's pieces and widens the parent's
 * ascent, descent and ink. Each script or limit level shrinks the point size by kScriptScale,
 * stopping at level 2, and every distance is a fraction of that level's em. Fonts and metrics are
 * cached per face and size; MathLayout keeps the root box and paint draws it at an origin.
 */
#include "platform/preview/MathLayout.h"

#include "platform/preview/PreviewFonts.h"
#include "platform/preview/PreviewGeometry.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

using Piece = MathLayout::Piece;
using Kind = MathNode::Kind;

/// The size LibreOffice sets equations in, and what a script or limit takes of the size beside it.
constexpr double kEquationPoints = 12;
constexpr double kScriptScale = 0.6;
constexpr int kSmallestLevel = 2;

// Distances in parts of the size they are set in (an em), as LibreOffice prints them.
constexpr double kAxis = 0.29; ///< a fraction's bar and a matrix's middle above the baseline
constexpr double kRule = 0.05; ///< a fraction's bar, a radical's and an overbar's line
constexpr double kGap = 0.04; ///< between a fraction's bar and its parts
constexpr double kSuperscript = 0.51; ///< a superscript's baseline above its base's
constexpr double kSubscript = 0.25; ///< a subscript's baseline below its base's, alone
constexpr double kSubscriptWithSuperscript = 0.19;
constexpr double kLargeOperator = 1.46; ///< ∑ ∫ ∏ … to the size they stand in
constexpr double kRowGap = 0.085; ///< between the rows of a matrix or an equation array
constexpr double kColumnGap = 0.9;

// Level 0 gives 12 pt and level 1 gives 7.2 pt; level 2 and deeper all give 4.32 pt (12 × 0.6²).
double points(int level) { return kEquationPoints * std::pow(kScriptScale, std::min(level, kSmallestLevel)); }

// The em of a level is its point size in preview pixels, so every distance below scales with the
// nesting level.
double em(int level) { return previewPixels(points(level)); }

enum class Face
{
    Upright,
    Italic,
    Bold,
    BoldItalic,
    Symbol,
};

/// The serif face LibreOffice sets equations in, as fontconfig matches it here.
QString mathFamily()
{
    // Resolved once, on first use, and kept in a function-local static.
    static const QString family = PreviewFonts::printedLatinFamily(QStringLiteral("Liberation Serif"));
    return family;
}

QFont mathFont(Face face, double size)
{
    QFont font;
    QStringList families;
    // Only the symbol face tries OpenSymbol first; every face then falls back to the math serif,
    // DejaVu Serif and the screen families found for PMingLiU.
    if (face == Face::Symbol)
        families << QStringLiteral("OpenSymbol");
    families << mathFamily() << QStringLiteral("DejaVu Serif")
             << PreviewFonts::screenFamilies(QStringLiteral("PMingLiU"));
    font.setFamilies(families);
    font.setPointSizeF(size);
    font.setItalic(face == Face::Italic || face == Face::BoldItalic);
    font.setBold(face == Face::Bold || face == Face::BoldItalic);
    return font;
}

/// Fonts and their measures, looked up once per face and size.
struct Measured
{
    QFont font;
    QFontMetricsF metrics;
};

const Measured& measured(Face face, double size)
{
    // The key holds the face and the size in thousandths of a point, so sizes that differ by
    // rounding share one entry. Entries are never removed, so returned references stay valid.
    static std::map<std::pair<int, qint64>, std::unique_ptr<Measured>> known;
    std::unique_ptr<Measured>& entry = known[{ int(face), std::llround(size * 1000) }];
    if (!entry) {
        const QFont font = mathFont(face, size);
        // Measured on the preview's layout device, so advances match the device that pages are
        // laid out on.
        entry = std::make_unique<Measured>(Measured { font, QFontMetricsF(font, previewLayoutDevice()) });
    }
    return *entry;
}

/// A laid-out part of an equation: its pieces from the left end of its baseline, its extent, and how far its ink
/// reaches above and below the baseline (an accent or a bar stands on the ink, not on the font's ascent).
struct Box
{
    double width = 0;
    double ascent = 0;
    double descent = 0;
    // Ink starts inverted (top at max, bottom at lowest), so hasInk stays false until ink() is
    // first called.
    double inkTop = std::numeric_limits<double>::max();
    double inkBottom = std::numeric_limits<double>::lowest();
    std::vector<Piece> pieces;

    bool hasInk() const { return inkTop <= inkBottom; }
    // Without ink, the box falls back to the font's extent; y is negative upward, so the top is
    // -ascent.
    double top() const { return hasInk() ? inkTop : -ascent; }
    double bottom() const { return hasInk() ? inkBottom : descent; }

    void ink(double top, double bottom)
    {
        inkTop = std::min(inkTop, top);
        inkBottom = std::max(inkBottom, bottom);
    }

    /// Puts `b` with its baseline's left end at (x, y); the width is the caller's.
    void put(const Box& b, double x, double y)
    {
        for (Piece piece : b.pieces) {
            piece.at += QPointF(x, y);
            piece.rect.translate(x, y);
            pieces.push_back(std::move(piece));
        }
        // Extents are measured from this box's baseline: a child with ascent 10 placed at y = -5
        // makes this ascent at least 15.
        ascent = std::max(ascent, b.ascent - y);
        descent = std::max(descent, b.descent + y);
        if (b.hasInk())
            ink(b.inkTop + y, b.inkBottom + y);
    }

    void rule(const QRectF& r)
    {
        Piece piece;
        piece.kind = Piece::Kind::Rule;
        piece.rect = r;
        pieces.push_back(piece);
        // A rule counts as ink and extent, so an accent or a bar placed later stands on it.
        ink(r.top(), r.bottom());
        ascent = std::max(ascent, -r.top());
        descent = std::max(descent, r.bottom());
    }
};

/// A run of text in one face and size.
Box glyphs(const QString& text, Face face, double size, const QColor& color, double stretch = 1)
{
    const Measured& m = measured(face, size);
    Box box;
    // Stretch widens only the advance, and paint scales the glyphs by the same factor; the ink
    // rectangle stays unstretched.
    box.width = m.metrics.horizontalAdvance(text) * stretch;
    box.ascent = m.metrics.ascent();
    box.descent = m.metrics.descent();
    // The tight rectangle is relative to the baseline and is empty for blank text such as a space,
    // which then adds no ink.
    const QRectF ink = m.metrics.tightBoundingRect(text);
    if (!ink.isEmpty())
        box.ink(ink.top(), ink.bottom());
    Piece piece;
    piece.text = text;
    piece.font = m.font;
    piece.color = color;
    piece.stretch = stretch;
    box.pieces.push_back(std::move(piece));
    return box;
}

/// How a character spaces itself from its neighbours.
enum class Spacing
{
    Ordinary,
    Binary,
    Relation,
    Punctuation,
    Opening,
};

Spacing spacing(QChar c)
{
    // Both the ASCII hyphen and the minus sign are binary, so either one can turn into a sign in
    // row().
    static const QString binary = QStringLiteral("+−-±∓×÷·∙∗⋅∘∪∩⊕⊗⊖∧∨");
    static const QString relation = QStringLiteral("=≠<>≤≥≦≧≈≡∼≃≅∝→←↔⇒⇐⇔∈∉∋⊂⊃⊆⊇∥⊥≪≫∣∶:⟶");
    if (binary.contains(c))
        return Spacing::Binary;
    if (relation.contains(c))
        return Spacing::Relation;
    if (c == u',' || c == u';')
        return Spacing::Punctuation;
    if (c == u'(' || c == u'[' || c == u'{' || c == u'⟨')
        return Spacing::Opening;
    return Spacing::Ordinary;
}

/// The face a character of a run is set in: letters italic unless the run says otherwise, operators and brackets in
/// the symbol face, everything else upright.
Face faceOf(QChar c, MathNode::TextStyle style)
{
    // East Asian characters are never italic, whatever the style; only their bold is kept.
    if (PreviewFonts::isEastAsian(c.unicode()))
        return style == MathNode::TextStyle::Bold || style == MathNode::TextStyle::BoldItalic ? Face::Bold
                                                                                              : Face::Upright;
    switch (style) {
    case MathNode::TextStyle::Plain:
        return Face::Upright;
    case MathNode::TextStyle::Bold:
        return Face::Bold;
    case MathNode::TextStyle::BoldItalic:
        return c.isLetter() ? Face::BoldItalic : Face::Bold;
    case MathNode::TextStyle::Italic:
        return c.isLetter() ? Face::Italic : Face::Upright;
    case MathNode::TextStyle::Math:
        break;
    }
    // In Math style, binary operators, relations and opening brackets take the symbol face;
    // closing brackets are Ordinary here and stay upright.
    if (spacing(c) != Spacing::Ordinary && c != u',' && c != u';')
        return Face::Symbol;
    // Letters are italic except the capital Greek range Α to Ω, which stays upright; lowercase
    // Greek is italic.
    if (c.isLetter() && !(c >= u'Α' && c <= u'Ω'))
        return Face::Italic;
    return Face::Upright;
}

/// Spacing characters for the combining marks an accent names.
QString accentShown(const QString& character)
{
    static const QHash<QChar, QChar> spacingForms = {
        { QChar(0x0300), QChar(0x0060) },
        { QChar(0x0301), QChar(0x00B4) },
        { QChar(0x0302), QChar(0x02C6) },
        { QChar(0x0303), QChar(0x02DC) },
        { QChar(0x0306), QChar(0x02D8) },
        { QChar(0x0307), QChar(0x02D9) },
        { QChar(0x0308), QChar(0x00A8) },
        { QChar(0x030A), QChar(0x02DA) },
        { QChar(0x030C), QChar(0x02C7) },
        { QChar(0x20D6), QChar(0x2190) },
        { QChar(0x20D7), QChar(0x2192) },
        { QChar(0x20E1), QChar(0x2194) },
    };
    // Only single characters are mapped; longer strings, and characters without an entry, are
    // shown as they are.
    if (character.size() != 1)
        return character;
    return QString(spacingForms.value(character[0], character[0]));
}

bool isLineAccent(const QString& character)
{
    // These four forms are drawn as a rule by bar() rather than as a glyph.
    return character == QStringLiteral("\u0304") || character == QStringLiteral("\u0305")
        || character == QStringLiteral("\u00AF") || character == QStringLiteral("\u203E");
}

class Builder
{
public:
    Box layout(const MathNode& node, int level)
    {
        switch (node.kind) {
        case Kind::Row:
            return row(node.parts, level);
        case Kind::Text:
            return row({ node }, level);
        case Kind::Fraction:
            return fraction(node, level);
        case Kind::Scripts:
            return scripts(node, level);
        case Kind::Delimiter:
            return delimiter(node, level);
        case Kind::Nary:
            return nary(node, level);
        case Kind::Radical:
            return radical(node, level);
        case Kind::Accent:
            return accent(node, level);
        case Kind::Bar:
            return bar(part(node, 0, level), node.above, level);
        case Kind::GroupCharacter:
            return groupCharacter(node, level);
        case Kind::Limit:
            return limit(node, level);
        case Kind::Function: {
            Box name = part(node, 0, level);
            Box argument = part(node, 1, level);
            Box box;
            box.put(name, 0, 0);
            // The function's name and its argument are separated by 0.17 em.
            box.put(argument, name.width + 0.17 * em(level), 0);
            box.width = name.width + 0.17 * em(level) + argument.width;
            return box;
        }
        case Kind::Matrix:
        case Kind::EquationArray:
            return grid(node, level);
        case Kind::Box:
            return part(node, 0, level);
        case Kind::BorderBox:
            return borderBox(part(node, 0, level), level);
        case Kind::Phantom:
            return phantom(node, level);
        }
        // A kind with no case here lays out as an empty box of zero width.
        return {};
    }

private:
    Box part(const MathNode& node, size_t index, int level)
    {
        // A missing part lays out as an empty box, so a short node leaves a gap rather than
        // failing.
        return index < node.parts.size() ? layout(node.parts[index], level) : Box();
    }

    static bool isEmpty(const MathNode& node, size_t index)
    {
        // A part counts as empty when it is absent or its linear text is blank; such scripts,
        // limits and degrees are left out.
        return index >= node.parts.size() || node.parts[index].linearText().trimmed().isEmpty();
    }

    Box row(const std::vector<MathNode>& pieces, int level)
    {
        const double size = points(level);
        const double unit = em(level);
        Box box;
        // Starting as Opening makes a leading minus a sign rather than an operation.
        Spacing previous = Spacing::Opening;
        double x = 0;
        for (const MathNode& piece : pieces) {
            // A laid-out child ends any sign context, so a "+" that follows it is spaced as
            // binary.
            if (piece.kind != Kind::Text) {
                const Box laid = layout(piece, level);
                box.put(laid, x, 0);
                x += laid.width;
                previous = Spacing::Ordinary;
                continue;
            }
            QString run;
            Face runFace = Face::Upright;
            const auto flush = [&] {
                if (run.isEmpty())
                    return;
                const Box laid = glyphs(run, runFace, size, piece.color);
                box.put(laid, x, 0);
                x += laid.width;
                run.clear();
            };
            for (QChar c : piece.text) {
                // In Math style an ASCII hyphen is shown as the minus sign U+2212.
                if (c == u'-' && piece.style == MathNode::TextStyle::Math)
                    c = QChar(0x2212);
                Spacing kind = spacing(c);
                // In "a=-b", "=" is a relation, so the "-" after it becomes ordinary and gets no
                // space around it.
                if (kind == Spacing::Binary
                    && (previous == Spacing::Binary || previous == Spacing::Relation || previous == Spacing::Opening
                        || previous == Spacing::Punctuation))
                    kind = Spacing::Ordinary; // a sign, not an operation
                // Binary operators get 0.1 em on each side and relations 0.15 em; in "a+b", 0.1 em
                // sits before and after the "+".
                const double around = kind == Spacing::Binary ? 0.1 : kind == Spacing::Relation ? 0.15 : 0;
                const Face face = faceOf(c, piece.style);
                // A run is broken at a change of face, before a spaced operator and after
                // punctuation, so the spacing falls between pieces.
                if (face != runFace || around > 0 || previous == Spacing::Punctuation)
                    flush();
                // A comma or semicolon is followed by 0.15 em before the next character.
                if (previous == Spacing::Punctuation)
                    x += 0.15 * unit;
                x += around * unit;
                runFace = face;
                run += c;
                if (around > 0) {
                    // A spaced operator is its own piece, so the space after it lies between it
                    // and the next run.
                    flush();
                    x += around * unit;
                }
                previous = kind;
            }
            flush();
        }
        box.width = x;
        return box;
    }

    Box fraction(const MathNode& node, int level)
    {
        const double unit = em(level);
        Box numerator = part(node, 0, level);
        Box denominator = part(node, 1, level);
        Box box;
        // Linear and skewed fractions sit in line; a skewed one uses a slash at 1.3× size, with
        // the numerator raised 0.3 em and the denominator lowered 0.25 em.
        if (node.fraction == MathNode::FractionType::Linear || node.fraction == MathNode::FractionType::Skewed) {
            const bool skewed = node.fraction == MathNode::FractionType::Skewed;
            const Box slash = glyphs(QStringLiteral("/"), Face::Upright, points(level) * (skewed ? 1.3 : 1), {});
            const double raise = skewed ? 0.3 * unit : 0;
            box.put(numerator, 0, -raise);
            box.put(slash, numerator.width, skewed ? 0.1 * unit : 0);
            box.put(denominator, numerator.width + slash.width, skewed ? 0.25 * unit : 0);
            box.width = numerator.width + slash.width + denominator.width;
            return box;
        }
        // A stacked fraction is 0.1 em wider than its wider part, and both parts are centred on
        // that width.
        const double width = std::max(numerator.width, denominator.width) + 0.1 * unit;
        const double axis = kAxis * unit;
        const double rule = kRule * unit;
        const double gap = kGap * unit;
        // The bar is centred kAxis em above the baseline; the numerator's descent ends a gap above
        // the bar, and the denominator's ascent starts a gap below it.
        box.put(numerator, (width - numerator.width) / 2, -axis - rule / 2 - gap - numerator.descent);
        box.put(denominator, (width - denominator.width) / 2, -axis + rule / 2 + gap + denominator.ascent);
        // Only a Bar fraction draws the line; other stacked types keep the same spacing with no
        // line.
        if (node.fraction == MathNode::FractionType::Bar)
            box.rule(QRectF(0, -axis - rule / 2, width, rule));
        box.width = width;
        return box;
    }

    Box scripts(const MathNode& node, int level)
    {
        const double unit = em(level);
        // The upright text metrics at this level stand for a normal line, against which a tall
        // base is measured.
        const Measured& text = measured(Face::Upright, points(level));
        const Box base = part(node, 0, level);
        const bool sub = node.hasSub && !isEmpty(node, 1);
        const bool sup = node.hasSup && !isEmpty(node, 2);
        const Box lower = sub ? part(node, 1, level + 1) : Box();
        const Box upper = sup ? part(node, 2, level + 1) : Box();
        // A base taller or deeper than a line of text takes its scripts up and down with it.
        const double up = kSuperscript * unit + std::max(0.0, base.ascent - text.metrics.ascent());
        const double down = (sup ? kSubscriptWithSuperscript : kSubscript) * unit
            + std::max(0.0, base.descent - text.metrics.descent());
        const double scriptsWidth = std::max(lower.width, upper.width);
        const double kern = 0.06 * unit;
        Box box;
        // Prescripts are right-aligned in a column ahead of the base, with the kern between them
        // and the base.
        if (node.before) {
            box.put(upper, scriptsWidth - upper.width, -up);
            box.put(lower, scriptsWidth - lower.width, down);
            box.put(base, scriptsWidth + kern, 0);
            box.width = scriptsWidth + kern + base.width;
            return box;
        }
        box.put(base, 0, 0);
        if (sup)
            box.put(upper, base.width + kern, -up);
        if (sub)
            box.put(lower, base.width + kern / 3, down);
        box.width = base.width + (sup || sub ? kern + scriptsWidth : 0);
        return box;
    }

    /// A bracket (or separator) as tall as `inner` reaches, in the symbol face grown as LibreOffice grows it;
    /// nothing for an empty character.
    Box fence(const QString& character, const Box& inner, int level)
    {
        if (character.isEmpty())
            return {};
        const double size = points(level);
        const Measured& text = measured(Face::Upright, size);
        const Measured& symbol = measured(Face::Symbol, size);
        const double reach = inner.ascent + inner.descent;
        // A bracket up to 5% taller than a text line is left at its natural size.
        if (reach <= (text.metrics.ascent() + text.metrics.descent()) * 1.05)
            return glyphs(character, Face::Symbol, size, {});
        const double line = symbol.metrics.ascent() + symbol.metrics.descent();
        // The size grows so that the symbol font's line height equals the enclosed height: twice a
        // line's height doubles the point size.
        const double grown = size * reach / line;
        Box bracket = glyphs(character, Face::Symbol, grown, {});
        // Centred on what it encloses.
        const double middle = (inner.descent - inner.ascent) / 2;
        const double shift = middle - (bracket.descent - bracket.ascent) / 2;
        Box placed;
        placed.put(bracket, 0, shift);
        placed.width = bracket.width;
        return placed;
    }

    Box delimiter(const MathNode& node, int level)
    {
        const double unit = em(level);
        std::vector<Box> elements;
        Box inner;
        // inner overlays every element at the origin only to measure the height the fences must
        // reach.
        for (const MathNode& element : node.parts) {
            elements.push_back(layout(element, level));
            inner.put(elements.back(), 0, 0);
        }
        if (elements.empty())
            inner.ascent = inner.descent = 0;
        const double pad = 0.05 * unit;
        Box box;
        double x = 0;
        const Box open = fence(node.begin, inner, level);
        box.put(open, x, 0);
        x += open.width + pad;
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i > 0) {
                // Separators are sized like the fences and take three pads in all: one before and
                // two after.
                const Box separator = fence(node.separator, inner, level);
                box.put(separator, x + pad, 0);
                x += separator.width + 3 * pad;
            }
            box.put(elements[i], x, 0);
            x += elements[i].width;
        }
        const Box close = fence(node.end, inner, level);
        box.put(close, x + pad, 0);
        box.width = x + pad + close.width;
        return box;
    }

    Box nary(const MathNode& node, int level)
    {
        const double unit = em(level);
        const double gap = 0.08 * unit;
        // An empty character defaults to an integral, set at 1.46 times the level's size.
        Box op = glyphs(node.character.isEmpty() ? QStringLiteral("∫") : node.character, Face::Symbol,
            points(level) * kLargeOperator, {});
        // The operator's ink centred on the axis.
        const double shift = -kAxis * unit - (op.top() + op.bottom()) / 2;
        Box placedOp;
        placedOp.put(op, 0, shift);
        placedOp.width = op.width;
        const bool sub = node.hasSub && !isEmpty(node, 0);
        const bool sup = node.hasSup && !isEmpty(node, 1);
        const Box lower = sub ? part(node, 0, level + 1) : Box();
        const Box upper = sup ? part(node, 1, level + 1) : Box();
        const Box base = part(node, 2, level);
        Box box;
        double x = 0;
        if (node.limitsBeside) {
            box.put(placedOp, 0, 0);
            const double scriptsAt = placedOp.width + 0.04 * unit;
            if (sup)
                box.put(upper, scriptsAt, placedOp.top() + upper.ascent * 0.6);
            if (sub)
                box.put(lower, scriptsAt - 0.12 * unit, placedOp.bottom() + lower.descent * 0.2);
            x = scriptsAt + std::max(sup ? upper.width : 0.0, sub ? lower.width - 0.12 * unit : 0.0);
        } else {
            // Otherwise the operator and its limits are centred in a column as wide as the widest
            // of them.
            const double width = std::max({ placedOp.width, lower.width, upper.width });
            box.put(placedOp, (width - placedOp.width) / 2, 0);
            if (sup)
                box.put(upper, (width - upper.width) / 2, placedOp.top() - gap - upper.descent);
            if (sub)
                box.put(lower, (width - lower.width) / 2, placedOp.bottom() + gap + lower.ascent);
            x = width;
        }
        // The operand starts 0.15 em after the operator and its limits.
        x += 0.15 * unit;
        box.put(base, x, 0);
        box.width = x + base.width;
        return box;
    }

    Box radical(const MathNode& node, int level)
    {
        const double unit = em(level);
        const double rule = 0.035 * unit;
        const double gap = 0.1 * unit;
        const Box radicand = part(node, 1, level);
        const double size = points(level);
        const Box plain = glyphs(QStringLiteral("√"), Face::Symbol, size, {});
        // The natural sign's ink height, never under 1 px, divides the needed height below.
        const double inkHeight = std::max(1.0, plain.bottom() - plain.top());
        const double needed = radicand.ascent + radicand.descent + gap + rule;
        // The sign only grows: if the radicand, gap and line need twice the natural ink, the size
        // is doubled.
        const double grown = size * std::max(1.0, needed / inkHeight);
        const Box sign = glyphs(QStringLiteral("√"), Face::Symbol, grown, {});
        // The sign's top stands the gap above the radicand; the line runs on from it.
        const double shift = -(radicand.ascent + gap + rule) - sign.top();
        const bool degree = node.hasDegree && !isEmpty(node, 0);
        const Box index = degree ? part(node, 0, level + 1) : Box();
        // With a degree, the sign starts where 55% of its width overlaps the index; a narrower
        // index leaves it at 0.
        const double signAt = degree ? std::max(0.0, index.width - 0.55 * sign.width) : 0;
        Box box;
        if (degree) {
            const double middle = shift + (sign.top() + sign.bottom()) / 2;
            // The degree's baseline sits 0.1 em above the middle of the sign's ink.
            box.put(index, 0, middle - 0.1 * unit);
        }
        box.put(sign, signAt, shift);
        const double radicandAt = signAt + sign.width;
        box.put(radicand, radicandAt, 0);
        const double top = shift + sign.top();
        // The overline starts one rule width inside the sign so they join, and it runs 0.1 em past
        // the radicand.
        box.rule(QRectF(radicandAt - rule, top, radicand.width + 0.1 * unit + rule, rule));
        box.width = radicandAt + radicand.width + 0.1 * unit;
        return box;
    }

    Box accent(const MathNode& node, int level)
    {
        const double unit = em(level);
        const Box base = part(node, 0, level);
        if (isLineAccent(node.character))
            return bar(base, true, level);
        const Box mark = glyphs(accentShown(node.character), Face::Upright, points(level), {});
        // The mark is centred on the base; a mark wider than its base starts left of 0, and the
        // width takes the larger extent.
        const double at = (base.width - mark.width) / 2;
        // The mark's ink bottom sits 0.06 em above the base's ink top.
        const double y = base.top() - 0.06 * unit - mark.bottom();
        Box box;
        box.put(base, 0, 0);
        box.put(mark, at, y);
        box.width = std::max(base.width, at + mark.width);
        return box;
    }

    Box bar(const Box& base, bool above, int level)
    {
        const double unit = em(level);
        const double rule = kRule * unit;
        Box box;
        box.put(base, 0, 0);
        // Above, the rule's top is 0.1 em plus its own thickness over the base's top; below, it
        // starts 0.1 em under the base's bottom.
        const double y = above ? base.top() - 0.1 * unit - rule : base.bottom() + 0.1 * unit;
        box.rule(QRectF(0, y, base.width, rule));
        box.width = base.width;
        return box;
    }

    Box groupCharacter(const MathNode& node, int level)
    {
        const double unit = em(level);
        const Box base = part(node, 0, level);
        const QString character = node.character.isEmpty() ? QStringLiteral("⏟") : node.character;
        const Box plain = glyphs(character, Face::Symbol, points(level), {});
        // The mark is stretched horizontally to the base's width but never narrowed; the divisor
        // is at least 1 px.
        const double stretch = std::max(1.0, base.width / std::max(1.0, plain.width));
        const Box mark = glyphs(character, Face::Symbol, points(level), {}, stretch);
        const double y
            = node.above ? base.top() - 0.05 * unit - mark.bottom() : base.bottom() + 0.05 * unit - mark.top();
        Box box;
        // Whichever of the base and the mark is narrower is centred on the other.
        box.put(base, std::max(0.0, (mark.width - base.width) / 2), 0);
        box.put(mark, std::max(0.0, (base.width - mark.width) / 2), y);
        box.width = std::max(base.width, mark.width);
        return box;
    }

    Box limit(const MathNode& node, int level)
    {
        const Box base = part(node, 0, level);
        const Box lim = part(node, 1, level + 1);
        const double width = std::max(base.width, lim.width);
        Box box;
        box.put(base, (width - base.width) / 2, 0);
        // The limit, one level smaller, touches the base with no gap: above, its descent meets the
        // base's ascent; below, its ascent meets the descent.
        box.put(lim, (width - lim.width) / 2, node.above ? -base.ascent - lim.descent : base.descent + lim.ascent);
        box.width = width;
        return box;
    }

    /// A matrix (rows of cells) or an equation array (rows), centred on the axis.
    Box grid(const MathNode& node, int level)
    {
        const double unit = em(level);
        const bool matrix = node.kind == Kind::Matrix;
        std::vector<std::vector<Box>> cells;
        size_t columns = 0;
        // A matrix's rows hold their cells as parts, while each part of an equation array is a row
        // of one cell.
        for (const MathNode& row : node.parts) {
            std::vector<Box> laid;
            if (matrix) {
                for (const MathNode& cell : row.parts)
                    laid.push_back(layout(cell, level));
            } else {
                laid.push_back(layout(row, level));
            }
            columns = std::max(columns, laid.size());
            cells.push_back(std::move(laid));
        }
        const Measured& text = measured(Face::Upright, points(level));
        std::vector<double> widths(columns, 0);
        // Each row is at least a text line tall, so empty rows keep their height.
        std::vector<double> ascents(cells.size(), text.metrics.ascent());
        std::vector<double> descents(cells.size(), text.metrics.descent());
        for (size_t r = 0; r < cells.size(); ++r) {
            for (size_t c = 0; c < cells[r].size(); ++c) {
                widths[c] = std::max(widths[c], cells[r][c].width);
                ascents[r] = std::max(ascents[r], cells[r][c].ascent);
                descents[r] = std::max(descents[r], cells[r][c].descent);
            }
        }
        double height = 0;
        for (size_t r = 0; r < cells.size(); ++r)
            height += ascents[r] + descents[r] + (r > 0 ? kRowGap * unit : 0);
        Box box;
        // y starts at the top of the whole grid, so the grid's middle falls on the axis.
        double y = -kAxis * unit - height / 2;
        const double columnGap = kColumnGap * unit;
        double width = 0;
        for (const double w : widths)
            width += w;
        width += columns > 1 ? double(columns - 1) * columnGap : 0;
        for (size_t r = 0; r < cells.size(); ++r) {
            y += ascents[r];
            double x = 0;
            for (size_t c = 0; c < cells[r].size(); ++c) {
                // Cells are centred in their column; a short row leaves its last columns empty.
                box.put(cells[r][c], x + (widths[c] - cells[r][c].width) / 2, y);
                x += widths[c] + columnGap;
            }
            y += descents[r] + kRowGap * unit;
        }
        box.width = width;
        return box;
    }

    Box borderBox(const Box& base, int level)
    {
        const double unit = em(level);
        const double pad = 0.1 * unit;
        Box box;
        box.put(base, pad, 0);
        Piece frame;
        frame.kind = Piece::Kind::Frame;
        // The frame encloses the font extent, not the ink, with 0.1 em padding on every side.
        frame.rect = QRectF(0, -base.ascent - pad, base.width + 2 * pad, base.ascent + base.descent + 2 * pad);
        // A frame keeps its line width in stretch, which paint reads as the pen width.
        frame.stretch = kRule * unit;
        box.pieces.push_back(frame);
        box.ascent = base.ascent + pad;
        box.descent = base.descent + pad;
        box.width = base.width + 2 * pad;
        return box;
    }

    Box phantom(const MathNode& node, int level)
    {
        Box base = part(node, 0, level);
        // A hidden phantom keeps its measures but drops its pieces; the zero flags drop measures
        // but keep the drawing.
        if (!node.shown)
            base.pieces.clear();
        if (node.zeroWidth)
            base.width = 0;
        if (node.zeroAscent)
            base.ascent = 0;
        if (node.zeroDescent)
            base.descent = 0;
        return base;
    }
};

} // namespace

MathLayout::MathLayout(const MathNode& equation)
{
    // The whole equation is laid out at level 0, that is at 12 pt.
    Box box = Builder().layout(equation, 0);
    m_width = box.width;
    m_ascent = box.ascent;
    m_descent = box.descent;
    m_pieces = std::move(box.pieces);
}

void MathLayout::paint(QPainter& painter, const QPointF& origin, const QColor& color) const
{
    // Saved and restored so the font, pen and brush set below do not leak to the caller.
    painter.save();
    for (const Piece& piece : m_pieces) {
        // A piece without a valid colour, such as a fence, a slash or a rule, takes the caller's
        // colour.
        const QColor shown = piece.color.isValid() ? piece.color : color;
        switch (piece.kind) {
        case Piece::Kind::Text:
            painter.setFont(piece.font);
            painter.setPen(shown);
            // Stretched text is translated to its baseline start and then scaled in x, so it
            // widens from its left end.
            if (piece.stretch != 1) {
                painter.save();
                painter.translate(origin + piece.at);
                painter.scale(piece.stretch, 1);
                painter.drawText(QPointF(), piece.text);
                painter.restore();
            } else {
                painter.drawText(origin + piece.at, piece.text);
            }
            break;
        case Piece::Kind::Rule:
            painter.fillRect(piece.rect.translated(origin), shown);
            break;
        case Piece::Kind::Frame: {
            QPen pen(shown);
            pen.setWidthF(piece.stretch);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(piece.rect.translated(origin));
            break;
        }
        }
    }
    painter.restore();
}
