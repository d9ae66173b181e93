/*
 * Turns OMML elements into MathNode trees. Reader::row walks an element's children and hands each
 * one to piece, which maps a structure to a node of its kind, reads the structure's named parts
 * back through row one level deeper, and splices unknown wrappers into the row around them; runs
 * become Text nodes through run. Past kMaxDepth, recursion stops and the remaining subtree is kept
 * as plain text. The only state carried across calls is inArray, set while an equation array's
 * rows are read so that run strips their & marks; equation and display are the entry points, each
 * reading with a fresh Reader.
 */
#include "platform/preview/OmmlReader.h"

#include "platform/word/model/XmlElement.h"

namespace OmmlReader {

namespace {

using Kind = MathNode::Kind;

/// An on/off property (m:degHide, m:subHide, ...): on when present without a value or with one other than off.
bool flagOn(const XmlElement* flag)
{
    // An absent property is off.
    if (!flag)
        return false;
    const QString value = flag->attribute(u"m:val");
    // Any other value is on, including the empty one of a property written without m:val, so "1"
    // and "on" are both on.
    return value != QLatin1String("0") && value != QLatin1String("off") && value != QLatin1String("false");
}

/// A property's m:val, `fallback` when the property is absent; a property without a value is empty.
QString value(const XmlElement* properties, QStringView name, const QString& fallback)
{
    // With no properties element at all, the fallback is returned as well, so callers may pass a
    // null pointer.
    const XmlElement* property = properties ? properties->child(name) : nullptr;
    return property ? property->attribute(u"m:val") : fallback;
}

// Whether an n-ary's character is a single integral sign; such operators take their limits beside
// the sign when m:limLoc is unset.
bool isIntegral(const QString& character)
{
    static const QString integrals = QStringLiteral("∫∬∭∮∯∰∱∲∳");
    return character.size() == 1 && integrals.contains(character[0]);
}

// inArray lasts as long as the Reader; equation builds a new Reader for each m:oMath.
class Reader
{
public:
    /// The pieces under `parent` as one row; `depth` counts the structures around them.
    MathNode row(const XmlElement* parent, int depth)
    {
        MathNode node;
        // A missing part, such as a fraction without m:den, reads as an empty row, so every named
        // part is present in the node.
        if (!parent)
            return node;
        // depth reaches kMaxDepth after that many nested structures; only the text survives the
        // cut, and an empty subtree adds nothing.
        if (depth >= kMaxDepth) {
            // Nested past reason (a hostile file): the rest reads as its text.
            MathNode text;
            text.kind = Kind::Text;
            text.text = parent->innerText();
            if (!text.text.isEmpty())
                node.parts.push_back(std::move(text));
            return node;
        }
        // Text children between elements, such as whitespace in the XML, are skipped.
        for (const XmlElement& c : parent->children) {
            if (!c.isText())
                piece(c, depth, node.parts);
        }
        return node;
    }

    /// Whether the rows of an equation array are being read: their alignment marks (&) are not shown.
    bool inArray = false;

private:
    // Appends what `e` stands for to `into`: a Text node for a run, nothing for properties and
    // non-content markup, one node for a structure, or a wrapper's pieces spliced in directly.
    void piece(const XmlElement& e, int depth, std::vector<MathNode>& into)
    {
        const QStringView name = e.name;
        if (name == u"m:r" || name == u"w:r") {
            run(e, into);
            return;
        }
        // Property elements (m:fPr, w:rPr, ...), deleted or moved-away text, proofing marks and
        // bookmarks show nothing.
        if (name.endsWith(u"Pr") || name == u"w:del" || name == u"w:moveFrom" || name == u"w:proofErr"
            || name.startsWith(u"w:bookmark") || name.startsWith(u"m:bookmark"))
            return;
        // Every part of a structure is read one level deeper, and this is what the depth cap
        // counts.
        const int inner = depth + 1;
        MathNode node;
        const XmlElement* props = nullptr;
        // Reads a named child as a row; a missing child yields an empty row.
        const auto part = [&](QStringView partName) { return row(e.child(partName), inner); };
        if (name == u"m:f") {
            props = e.child(u"m:fPr");
            node.kind = Kind::Fraction;
            const QString type = value(props, u"m:type", QStringLiteral("bar"));
            // Any m:type other than skw, lin or noBar, including an absent one, gives a barred
            // fraction.
            node.fraction = type == u"skw" ? MathNode::FractionType::Skewed
                : type == u"lin"           ? MathNode::FractionType::Linear
                : type == u"noBar"         ? MathNode::FractionType::NoBar
                                           : MathNode::FractionType::Bar;
            node.parts = { part(u"m:num"), part(u"m:den") };
        } else if (name == u"m:sSup" || name == u"m:sSub" || name == u"m:sSubSup" || name == u"m:sPre") {
            node.kind = Kind::Scripts;
            // m:sSub has no superscript and m:sSup no subscript, while m:sSubSup and m:sPre have
            // both; all three parts are read even when one is hidden, so the indexes stay fixed.
            node.hasSub = name != u"m:sSup";
            node.hasSup = name != u"m:sSub";
            node.before = name == u"m:sPre";
            node.parts = { part(u"m:e"), part(u"m:sub"), part(u"m:sup") };
        } else if (name == u"m:d") {
            props = e.child(u"m:dPr");
            node.kind = Kind::Delimiter;
            // Each delimiter character falls back to the node's default; a property present
            // without m:val gives an empty string, which means no character.
            node.begin = value(props, u"m:begChr", node.begin);
            node.separator = value(props, u"m:sepChr", node.separator);
            node.end = value(props, u"m:endChr", node.end);
            // Each m:e child becomes one element, in document order, with the separator standing
            // between elements.
            for (const XmlElement& c : e.children) {
                if (c.name == u"m:e")
                    node.parts.push_back(row(&c, inner));
            }
        } else if (name == u"m:nary") {
            props = e.child(u"m:naryPr");
            node.kind = Kind::Nary;
            node.character = value(props, u"m:chr", QStringLiteral("∫"));
            const QString location = value(props, u"m:limLoc", {});
            // Without m:limLoc, integrals take their limits beside the sign and other operators
            // above and below; an explicit value means beside only for subSup, and any other value
            // means above and below.
            node.limitsBeside = location.isEmpty() ? isIntegral(node.character) : location == u"subSup";
            node.hasSub = !flagOn(props ? props->child(u"m:subHide") : nullptr);
            node.hasSup = !flagOn(props ? props->child(u"m:supHide") : nullptr);
            node.parts = { part(u"m:sub"), part(u"m:sup"), part(u"m:e") };
        } else if (name == u"m:rad") {
            props = e.child(u"m:radPr");
            node.kind = Kind::Radical;
            // A hidden degree still has its m:deg part read, which keeps the radicand at index 1.
            node.hasDegree = !flagOn(props ? props->child(u"m:degHide") : nullptr);
            node.parts = { part(u"m:deg"), part(u"m:e") };
        } else if (name == u"m:acc") {
            props = e.child(u"m:accPr");
            node.kind = Kind::Accent;
            node.character = value(props, u"m:chr", QString(QChar(0x0302)));
            node.parts = { part(u"m:e") };
        } else if (name == u"m:bar") {
            props = e.child(u"m:barPr");
            node.kind = Kind::Bar;
            // m:pos defaults to bot, so a bar without it sits below; only "top" puts it above.
            node.above = value(props, u"m:pos", QStringLiteral("bot")) == u"top";
            node.parts = { part(u"m:e") };
        } else if (name == u"m:groupChr") {
            props = e.child(u"m:groupChrPr");
            node.kind = Kind::GroupCharacter;
            node.character = value(props, u"m:chr", QString(QChar(0x23DF)));
            node.above = value(props, u"m:pos", QStringLiteral("bot")) == u"top";
            node.parts = { part(u"m:e") };
        } else if (name == u"m:limLow" || name == u"m:limUpp") {
            node.kind = Kind::Limit;
            // m:limUpp puts the limit above and m:limLow below.
            node.above = name == u"m:limUpp";
            node.parts = { part(u"m:e"), part(u"m:lim") };
        } else if (name == u"m:func") {
            node.kind = Kind::Function;
            node.parts = { part(u"m:fName"), part(u"m:e") };
        } else if (name == u"m:m") {
            node.kind = Kind::Matrix;
            // Each m:mr becomes a Row of its m:e cells; other children, such as m:mPr, are passed
            // over.
            for (const XmlElement& r : e.children) {
                if (r.name != u"m:mr")
                    continue;
                MathNode cells;
                for (const XmlElement& c : r.children) {
                    if (c.name == u"m:e")
                        cells.parts.push_back(row(&c, inner));
                }
                node.parts.push_back(std::move(cells));
            }
        } else if (name == u"m:eqArr") {
            node.kind = Kind::EquationArray;
            // inArray is saved and restored rather than cleared, so an array nested inside another
            // leaves the outer one's state in place when it ends.
            const bool outer = inArray;
            inArray = true;
            for (const XmlElement& c : e.children) {
                if (c.name == u"m:e")
                    node.parts.push_back(row(&c, inner));
            }
            inArray = outer;
        } else if (name == u"m:box" || name == u"m:borderBox") {
            node.kind = name == u"m:box" ? Kind::Box : Kind::BorderBox;
            node.parts = { part(u"m:e") };
        } else if (name == u"m:phant") {
            props = e.child(u"m:phantPr");
            node.kind = Kind::Phantom;
            const XmlElement* show = props ? props->child(u"m:show") : nullptr;
            // An absent m:show means shown; a present one follows its value.
            node.shown = !show || flagOn(show);
            node.zeroWidth = flagOn(props ? props->child(u"m:zeroWid") : nullptr);
            node.zeroAscent = flagOn(props ? props->child(u"m:zeroAsc") : nullptr);
            node.zeroDescent = flagOn(props ? props->child(u"m:zeroDesc") : nullptr);
            node.parts = { part(u"m:e") };
        } else {
            // A wrapper (an inserted change, a content control, an argument): its pieces stand in its place.
            MathNode inside = row(&e, inner);
            // The wrapper's children were read one level deeper and are moved into the enclosing
            // list, so the wrapper leaves no node of its own.
            for (MathNode& p : inside.parts)
                into.push_back(std::move(p));
            return;
        }
        into.push_back(std::move(node));
    }

    // Builds one Text node from a run, taking its style from m:sty, m:nor and w:b, its colour from
    // w:color and its text from the run's children.
    void run(const XmlElement& r, std::vector<MathNode>& into)
    {
        MathNode text;
        text.kind = Kind::Text;
        const XmlElement* mathProps = r.child(u"m:rPr");
        const XmlElement* runProps = r.child(u"w:rPr");
        const QString sty = value(mathProps, u"m:sty", {});
        const bool normalText = mathProps && flagOn(mathProps->child(u"m:nor"));
        const bool bold = runProps && flagOn(runProps->child(u"w:b"));
        // Plain (m:sty "p") or normal text is upright, and normal text becomes bold only with w:b
        // on; with no m:sty at all, the style stays Math.
        if (sty == u"p" || normalText)
            text.style = normalText && bold ? MathNode::TextStyle::Bold : MathNode::TextStyle::Plain;
        else if (sty == u"b")
            text.style = MathNode::TextStyle::Bold;
        else if (sty == u"bi")
            text.style = MathNode::TextStyle::BoldItalic;
        else if (sty == u"i")
            text.style = MathNode::TextStyle::Italic;
        if (const XmlElement* color = runProps ? runProps->child(u"w:color") : nullptr) {
            const QString hex = color->attribute(u"w:val");
            // Only a six-digit value becomes a colour, so "auto" and other words leave the colour
            // automatic; FF0000 becomes #FF0000.
            if (hex.size() == 6)
                text.color = QColor(QLatin1Char('#') + hex);
        }
        // The text of every m:t and w:t is concatenated in order, and each w:tab reads as a single
        // space.
        for (const XmlElement& c : r.children) {
            if (c.name == u"m:t" || c.name == u"w:t")
                text.text += c.innerText();
            else if (c.name == u"w:tab")
                text.text += QLatin1Char(' ');
        }
        // Alignment marks are dropped only inside array rows; elsewhere & is literal text.
        if (inArray)
            text.text.remove(QLatin1Char('&'));
        // A run without text adds no node.
        if (!text.text.isEmpty())
            into.push_back(std::move(text));
    }
};

} // namespace

// The top-level row, read at depth 0.
MathNode equation(const XmlElement& oMath) { return Reader().row(&oMath, 0); }

Display display(const XmlElement& oMathPara)
{
    Display shown;
    // m:jc defaults to centerGroup; left and right map to 0 and 2, and every other value maps to
    // 1.
    const QString jc = value(oMathPara.child(u"m:oMathParaPr"), u"m:jc", QStringLiteral("centerGroup"));
    shown.alignment = jc == u"left" ? 0 : jc == u"right" ? 2 : 1;
    // Only direct m:oMath children count, in document order, and each is read by its own Reader,
    // so inArray never carries from one to the next.
    for (const XmlElement& c : oMathPara.children) {
        if (c.name == u"m:oMath")
            shown.equations.push_back(equation(c));
    }
    return shown;
}

} // namespace OmmlReader
