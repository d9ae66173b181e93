/*
 * Keeps the XML the model does not interpret as a tree of XmlElement values and moves it to and
 * from pugixml. fromNode reads a node recursively and appendTo writes one back, keeping element
 * names, attribute order and text. Comments and processing instructions are not kept. Attribute
 * and child lookups scan a vector and stop at the first match. Props edits the children of Word
 * property elements in schema order, using a rank table built once.
 */
#include "platform/word/model/XmlElement.h"

#include <pugixml.hpp>

#include <QHash>

#include <algorithm>

// Returns the value of the first pair with that name, so an element holding the name twice answers
// with the earlier value.
QString XmlElement::attribute(QStringView attributeName, const QString& fallback) const
{
    for (const auto& [n, v] : attributes)
        if (n == attributeName)
            return v;
    return fallback;
}

bool XmlElement::hasAttribute(QStringView attributeName) const
{
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == attributeName; });
}

// An existing attribute is overwritten in place, so its position in the written element does not
// move; a new attribute goes last.
void XmlElement::setAttribute(const QString& attributeName, const QString& value)
{
    for (auto& [n, v] : attributes)
        if (n == attributeName) {
            v = value;
            return;
        }
    attributes.emplace_back(attributeName, value);
}

// Erases every pair with that name, not just the first, and does nothing when none matches.
void XmlElement::removeAttribute(QStringView attributeName)
{
    attributes.erase(
        std::remove_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == attributeName; }),
        attributes.end());
}

// Text nodes have an empty name, so an empty childName returns the first text child rather than
// null.
const XmlElement* XmlElement::child(QStringView childName) const
{
    for (const XmlElement& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

// The pointer points into children, so an insertion into or erasure from that vector, such as
// Props::set, can invalidate it.
XmlElement* XmlElement::child(QStringView childName)
{
    for (XmlElement& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

// Walks depth first in child order, so <a>x<b>y</b>z</a> gives "xyz"; an element without text
// descendants yields an empty string.
QString XmlElement::innerText() const
{
    if (isText())
        return text;
    QString all;
    for (const XmlElement& c : children)
        all += c.innerText();
    return all;
}

// Element children recurse, and PCDATA and CDATA children become nameless text nodes; every other
// node type is dropped.
XmlElement XmlElement::fromNode(const pugi::xml_node& node)
{
    XmlElement element(QString::fromUtf8(node.name()));
    for (pugi::xml_attribute a : node.attributes())
        element.attributes.emplace_back(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_element) {
            element.children.push_back(fromNode(c));
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            XmlElement t;
            t.text = QString::fromUtf8(c.value());
            element.children.push_back(std::move(t));
        }
    }
    return element;
}

void XmlElement::appendTo(pugi::xml_node& parent) const
{
    if (isText()) {
        // Text is always written as PCDATA, so a CDATA section read by fromNode comes back as
        // ordinary escaped text.
        parent.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
        return;
    }
    // The temporary from toUtf8() lives until the end of the full expression, so constData() stays
    // valid for the pugixml call.
    pugi::xml_node node = parent.append_child(name.toUtf8().constData());
    for (const auto& [n, v] : attributes)
        node.append_attribute(n.toUtf8().constData()) = v.toUtf8().constData();
    for (const XmlElement& c : children)
        c.appendTo(node);
}

namespace {

// The order of child elements that the schema prescribes for each properties element.
const QHash<QString, QHash<QString, int>>& schemaOrders()
{
    // Built on first use by a function-local static, which C++ initializes exactly once.
    static const QHash<QString, QHash<QString, int>> orders = [] {
        // Ranks each name by its position in the list and adds the "w:" prefix, so in w:rPr
        // "w:ins" gets 0, "w:b" 6 and "w:i" 8.
        auto table = [](std::initializer_list<const char*> names) {
            QHash<QString, int> order;
            int i = 0;
            for (const char* n : names)
                order.insert(QStringLiteral("w:") + QLatin1String(n), i++);
            return order;
        };
        QHash<QString, QHash<QString, int>> all;
        all.insert(QStringLiteral("w:rPr"),
            table({ "ins", "del", "moveFrom", "moveTo", "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps",
                "strike", "dstrike", "outline", "shadow", "emboss", "imprint", "noProof", "snapToGrid", "vanish",
                "webHidden", "color", "spacing", "w", "kern", "position", "sz", "szCs", "highlight", "u", "effect",
                "bdr", "shd", "fitText", "vertAlign", "rtl", "cs", "em", "lang", "eastAsianLayout", "specVanish",
                "oMath", "rPrChange" }));
        all.insert(QStringLiteral("w:pPr"),
            table({ "pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
                "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
                "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd", "snapToGrid",
                "spacing", "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc", "textDirection",
                "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr", "sectPr",
                "pPrChange" }));
        all.insert(QStringLiteral("w:sectPr"),
            table({ "headerReference", "footerReference", "footnotePr", "endnotePr", "type", "pgSz", "pgMar",
                "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign", "noEndnote", "titlePg",
                "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings", "sectPrChange" }));
        all.insert(QStringLiteral("w:tblPr"),
            table({ "tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize",
                "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd", "tblLayout", "tblCellMar", "tblLook",
                "tblCaption", "tblDescription", "tblPrChange" }));
        all.insert(QStringLiteral("w:trPr"),
            table({ "cnfStyle", "divId", "gridBefore", "gridAfter", "wBefore", "wAfter", "cantSplit", "trHeight",
                "tblHeader", "tblCellSpacing", "jc", "hidden", "ins", "del", "trPrChange" }));
        all.insert(QStringLiteral("w:tcPr"),
            table({ "cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
                "textDirection", "tcFitText", "vAlign", "hideMark", "headers", "cellIns", "cellDel", "cellMerge",
                "tcPrChange" }));
        all.insert(QStringLiteral("w:tblBorders"),
            table({ "top", "left", "start", "bottom", "right", "end", "insideH", "insideV" }));
        all.insert(QStringLiteral("w:tcBorders"),
            table({ "top", "left", "start", "bottom", "right", "end", "insideH", "insideV", "tl2br", "tr2bl" }));
        all.insert(QStringLiteral("w:pBdr"), table({ "top", "left", "bottom", "right", "between", "bar" }));
        return all;
    }();
    return orders;
}

} // namespace

namespace Props {

const XmlElement* get(const XmlElement& props, QStringView childName) { return props.child(childName); }

void set(XmlElement& props, XmlElement child)
{
    // A replaced child keeps the slot of the one it replaces; only the first of several same-named
    // children is replaced.
    if (XmlElement* existing = props.child(child.name)) {
        *existing = std::move(child);
        return;
    }
    // A parent that has no rank table, or a child that its table does not rank, gets the child
    // appended at the end.
    const auto orders = schemaOrders().constFind(props.name);
    if (orders == schemaOrders().constEnd()) {
        props.children.push_back(std::move(child));
        return;
    }
    const int rank = orders->value(child.name, -1);
    if (rank < 0) {
        props.children.push_back(std::move(child));
        return;
    }
    // Before the first known child that the schema puts later; unknown children are passed over.
    auto at = std::find_if(props.children.begin(), props.children.end(), [&](const XmlElement& c) {
        // Unknown siblings rank -1 and never stop the search. Example: inserting w:i (8) into a
        // w:rPr holding w:b (6) and w:sz (27) stops at w:sz, giving b, i, sz. When no later child
        // exists, the child is appended.
        const int r = orders->value(c.name, -1);
        return r > rank;
    });
    props.children.insert(at, std::move(child));
}

void remove(XmlElement& props, QStringView childName)
{
    props.children.erase(std::remove_if(props.children.begin(), props.children.end(),
                             [&](const XmlElement& c) { return c.name == childName; }),
        props.children.end());
}

XmlElement valElement(const QString& name, const QString& value)
{
    XmlElement e(name);
    e.setAttribute(QStringLiteral("w:val"), value);
    return e;
}

} // namespace Props
