#include "platform/word/math/MathLines.h"

#include "platform/word/math/MathWidth.h"
#include "platform/word/model/XmlElement.h"

#include <QString>
#include <QStringView>

#include <algorithm>

namespace MathLines {

namespace {

/// Relations and operators a line may break before: the ASCII ones LibreOffice reads as relations or signs, those of
/// Unicode's mathematics, and their full-width forms. A line rather breaks before a relation.
constexpr QStringView kRelations = u"=<>≤≥≠≈≡∝→←↔⇒⇐⇔∈∉⊂⊃⊆⊇≅∼≪≫＝＜＞";
constexpr QStringView kOperators = u"+-−±∓×÷∪∩＋－";
/// Punctuation between equations in one line: a line may break after it.
constexpr QStringView kBreaksAfter = u"，；、。";
/// Other signs after which no operator starts a line.
constexpr QStringView kOtherOperators = u"([{/*·,:;";
/// The relations LibreOffice reads as standing between two terms: a line starting with one is read as missing its
/// first term, and prints an error sign in its place.
constexpr QStringView kBinaryRelations = u"=<>";

bool named(const XmlElement& e, QStringView local)
{
    return e.name.size() == local.size() + 2 && e.name.startsWith(u"m:") && e.name.endsWith(local);
}

/// A run whose text may be divided: it holds nothing but its properties and text.
bool divisible(const XmlElement& run)
{
    if (!named(run, u"r"))
        return false;
    return std::all_of(run.children.begin(), run.children.end(),
        [](const XmlElement& c) { return c.isText() || c.name == u"m:rPr" || c.name == u"w:rPr" || c.name == u"m:t"; });
}

QString runText(const XmlElement& run)
{
    QString text;
    for (const XmlElement& c : run.children)
        if (c.name == u"m:t")
            text += c.innerText();
    return text;
}

/// `run` with `text` for its text, in one m:t.
XmlElement withText(const XmlElement& run, const QString& text)
{
    XmlElement piece(run.name);
    piece.attributes = run.attributes;
    for (const XmlElement& c : run.children)
        if (c.name == u"m:rPr" || c.name == u"w:rPr")
            piece.children.push_back(c);
    XmlElement t(QStringLiteral("m:t"));
    if (text.trimmed().size() != text.size())
        t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    XmlElement node;
    node.text = text;
    t.children.push_back(std::move(node));
    piece.children.push_back(std::move(t));
    return piece;
}

/// Where a line may break.
enum class Break
{
    None,
    Operator, ///< before an operator
    Relation, ///< before a relation, or after punctuation between equations: where a line rather breaks
};

/// Something set in a line, and whether the line may break before it.
struct Unit
{
    XmlElement element;
    Break before = Break::None;
    double width = 0; ///< within a line, points (MathWidth::row less its margin)
};

bool breaksBefore(QChar c) { return kRelations.contains(c) || kOperators.contains(c); }

class Breaker
{
public:
    Breaker(double room, double size)
        : m_room(room)
        , m_size(size)
    {
    }

    /// The lines of the items `items` (an m:oMath's or an m:e's children, property elements among them).
    std::vector<std::vector<XmlElement>> lines(const std::vector<XmlElement>& items)
    {
        std::vector<Unit> units;
        bool operand = false;
        bool pendingBreak = false;
        int depth = 0;
        for (const XmlElement& item : items) {
            if (item.isText())
                continue;
            if (divisible(item)) {
                divide(item, units, operand, pendingBreak, depth);
                continue;
            }
            Unit unit { named(item, u"eqArr") ? brokenRows(item) : item, Break::None, 0 };
            unit.width = inLine(unit.element);
            // Properties and marks take no room and no part in where the line breaks.
            if (unit.width > 0) {
                unit.before = pendingBreak ? Break::Relation : Break::None;
                pendingBreak = false;
                operand = true;
            }
            units.push_back(std::move(unit));
        }
        return pack(units);
    }

private:
    double inLine(const XmlElement& e) const
    {
        if (e.name.endsWith(u"Pr"))
            return 0;
        return MathWidth::row({ e }, m_size) - MathWidth::margin(m_size);
    }

    /// Divides the text of `run` where the line may break, and adds its pieces to `units`.
    void divide(const XmlElement& run, std::vector<Unit>& units, bool& operand, bool& pendingBreak, int& depth)
    {
        const QString text = runText(run);
        std::vector<qsizetype> starts { 0 };
        std::vector<Break> breaks { Break::None };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isSpace())
                continue;
            const bool before = depth == 0 && operand && breaksBefore(c);
            if (before || pendingBreak) {
                const Break kind = pendingBreak || kRelations.contains(c) ? Break::Relation : Break::Operator;
                if (i == 0) {
                    breaks[0] = kind;
                } else {
                    starts.push_back(i);
                    breaks.push_back(kind);
                }
                pendingBreak = false;
            }
            if (c == u'(' || c == u'[' || c == u'{')
                ++depth;
            else if ((c == u')' || c == u']' || c == u'}') && depth > 0)
                --depth;
            operand = !breaksBefore(c) && !kBreaksAfter.contains(c) && !kOtherOperators.contains(c);
            pendingBreak = depth == 0 && kBreaksAfter.contains(c);
        }
        starts.push_back(text.size());
        for (size_t k = 0; k + 1 < starts.size(); ++k) {
            Unit unit { starts.size() == 2 ? run : withText(run, text.mid(starts[k], starts[k + 1] - starts[k])),
                breaks[k], 0 };
            unit.width = inLine(unit.element);
            units.push_back(std::move(unit));
        }
    }

    /// `eqArr` with each row too wide for the room broken into rows.
    XmlElement brokenRows(const XmlElement& eqArr)
    {
        if (m_room > 0 && MathWidth::of(eqArr, m_size) + MathWidth::margin(m_size) <= m_room)
            return eqArr;
        XmlElement rows(eqArr.name);
        rows.attributes = eqArr.attributes;
        for (const XmlElement& row : eqArr.children) {
            if (!named(row, u"e")) {
                rows.children.push_back(row);
                continue;
            }
            std::vector<std::vector<XmlElement>> lines = Breaker(m_room, m_size).lines(row.children);
            // An empty row stays as it is.
            if (lines.empty()) {
                rows.children.push_back(row);
                continue;
            }
            for (std::vector<XmlElement>& line : lines) {
                XmlElement e(row.name);
                e.attributes = row.attributes;
                e.children = std::move(line);
                rows.children.push_back(std::move(e));
            }
        }
        return rows;
    }

    /// The units set in lines: each as many pieces (from one break to the next) as its room holds, at least one. A
    /// line that reaches half its room by a relation ends there rather than at a later operator.
    std::vector<std::vector<XmlElement>> pack(std::vector<Unit>& units) const
    {
        // The pieces: where each starts, how it breaks before it and how wide it is.
        struct Piece
        {
            size_t start;
            Break before;
            double width;
        };
        std::vector<Piece> pieces;
        for (size_t at = 0; at < units.size(); ++at) {
            if (pieces.empty() || units[at].before != Break::None)
                pieces.push_back({ at, units[at].before, units[at].width });
            else
                pieces.back().width += units[at].width + (units[at].width > 0 ? MathWidth::gap(m_size) : 0);
        }
        // The first piece of each line.
        std::vector<size_t> firsts;
        double width = 0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const double room = m_room - MathWidth::margin(m_size);
            if (!firsts.empty() && m_room > 0 && width + MathWidth::gap(m_size) + pieces[k].width <= room) {
                width += MathWidth::gap(m_size) + pieces[k].width;
                continue;
            }
            // The line so far ends at its last relation where that leaves it half its room and the rest goes on in
            // the next line's room.
            size_t from = k;
            if (!firsts.empty() && m_room > 0 && pieces[k].before != Break::Relation) {
                double upTo = 0;
                for (size_t j = firsts.back(); j < k; ++j) {
                    if (j > firsts.back() && pieces[j].before == Break::Relation && upTo >= room / 2
                        && width - upTo + pieces[k].width <= room)
                        from = j;
                    upTo += (j > firsts.back() ? MathWidth::gap(m_size) : 0) + pieces[j].width;
                }
            }
            firsts.push_back(from);
            width = 0;
            for (size_t j = from; j <= k; ++j)
                width += (j > from ? MathWidth::gap(m_size) : 0) + pieces[j].width;
        }
        std::vector<std::vector<XmlElement>> lines;
        for (size_t l = 0; l < firsts.size(); ++l) {
            const size_t end = l + 1 < firsts.size() ? pieces[firsts[l + 1]].start : units.size();
            lines.emplace_back();
            for (size_t at = pieces[firsts[l]].start; at < end; ++at)
                lines.back().push_back(std::move(units[at].element));
        }
        for (size_t i = 1; i < lines.size(); ++i)
            literalLeadingRelation(lines[i]);
        return lines;
    }

    /// Writes a relation that starts `line` as a literal character of a run of its own.
    static void literalLeadingRelation(std::vector<XmlElement>& line)
    {
        const auto first = std::find_if(
            line.begin(), line.end(), [](const XmlElement& e) { return !e.isText() && !e.name.endsWith(u"Pr"); });
        if (first == line.end() || !divisible(*first))
            return;
        const QString text = runText(*first);
        qsizetype end = 0;
        while (end < text.size() && text[end].isSpace())
            ++end;
        const qsizetype start = end;
        while (end < text.size() && kBinaryRelations.contains(text[end]))
            ++end;
        if (end == start)
            return;
        XmlElement relation = withText(*first, text.left(end));
        XmlElement* properties = relation.child(u"m:rPr");
        if (!properties) {
            relation.children.insert(relation.children.begin(), XmlElement(QStringLiteral("m:rPr")));
            properties = &relation.children.front();
        }
        if (!properties->child(u"m:lit"))
            properties->children.insert(properties->children.begin(), XmlElement(QStringLiteral("m:lit")));
        const QString rest = text.mid(end);
        if (rest.isEmpty()) {
            *first = std::move(relation);
            return;
        }
        XmlElement after = withText(*first, rest);
        *first = std::move(relation);
        line.insert(first + 1, std::move(after));
    }

    double m_room;
    double m_size;
};

} // namespace

std::vector<XmlElement> broken(const XmlElement& oMath, double room, double size)
{
    if (room > 0 && MathWidth::of(oMath, size) <= room)
        return { oMath };
    std::vector<XmlElement> pieces;
    std::vector<std::vector<XmlElement>> lines = Breaker(room, size).lines(oMath.children);
    if (lines.empty())
        return { oMath };
    for (std::vector<XmlElement>& line : lines) {
        XmlElement piece(oMath.name);
        piece.attributes = oMath.attributes;
        piece.children = std::move(line);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

double widestPiece(const XmlElement& omml, double size)
{
    double widest = 0;
    const auto measure = [&](const XmlElement& oMath) {
        for (const XmlElement& piece : broken(oMath, 0, size))
            widest = std::max(widest, MathWidth::of(piece, size));
    };
    if (named(omml, u"oMathPara")) {
        for (const XmlElement& c : omml.children)
            if (named(c, u"oMath"))
                measure(c);
    } else {
        measure(omml);
    }
    return widest;
}

} // namespace MathLines
