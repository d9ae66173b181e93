/*
 * Works out a paragraph's, run's or table's effective properties from the document's styles part.
 * The constructor reads w:docDefaults and every w:style once into a hash keyed by style id, and
 * remembers the default style of each type. Each *Props method then starts from the defaults and
 * follows chain, which lists a style and its basedOn ancestors with the farthest first. It merges
 * each of their property elements in turn and lays the direct formatting last, so a later level
 * overrides an earlier one. themeFont keeps a cache of the theme font names it has already asked
 * the model for.
 */
#include "platform/preview/PreviewStyles.h"

#include "platform/word/model/DocModel.h"

namespace {

/// Elements whose attributes are merged one by one rather than replaced as a whole.
bool mergesAttributes(const QString& name)
{
    // merge consults this: for these names each attribute of the later element is set on the
    // earlier one, so attributes that the later level leaves out survive from below.
    return name == QLatin1String("w:rFonts") || name == QLatin1String("w:ind") || name == QLatin1String("w:spacing");
}

/// The theme attribute of a font slot of w:rFonts (w:ascii -> w:asciiTheme ...); empty for other attributes.
QString themeSlot(const QString& attribute)
{
    // w:ascii gives w:asciiTheme by adding the suffix; the complex-script slot is the exception,
    // with its theme attribute spelled w:cstheme.
    if (attribute == QLatin1String("w:ascii") || attribute == QLatin1String("w:hAnsi")
        || attribute == QLatin1String("w:eastAsia"))
        return attribute + QStringLiteral("Theme");
    if (attribute == QLatin1String("w:cs"))
        return QStringLiteral("w:cstheme");
    return {};
}

// The w:val of the first child called `name`, or an empty string where there is none; chain reads
// an empty id as asking for the default style of the type.
QString styleRef(const XmlElement& props, QStringView name)
{
    const XmlElement* ref = props.child(name);
    return ref ? ref->attribute(u"w:val") : QString();
}

/// Elements whose children are merged one by one (a table may set its top border alone).
bool mergesChildren(const QString& name)
{
    return name == QLatin1String("w:tblBorders") || name == QLatin1String("w:tcBorders")
        || name == QLatin1String("w:tblCellMar");
}

} // namespace

PreviewStyles::PreviewStyles(DocModel& model)
    : m_model(model)
{
    const pugi::xml_node root = model.styles().document_element();
    const pugi::xml_node defaults = root.child("w:docDefaults");
    if (const pugi::xml_node rPr = defaults.child("w:rPrDefault").child("w:rPr"))
        m_defaultRPr = XmlElement::fromNode(rPr);
    if (const pugi::xml_node pPr = defaults.child("w:pPrDefault").child("w:pPr"))
        m_defaultPPr = XmlElement::fromNode(pPr);
    // A later w:style with an id already seen replaces the earlier one, and the last style of a
    // type marked default is the one m_defaults keeps. A style without w:basedOn gets an empty
    // basedOn, which ends its chain.
    for (const pugi::xml_node node : root.children("w:style")) {
        Style style;
        const QString id = QString::fromUtf8(node.attribute("w:styleId").value());
        style.type = QString::fromUtf8(node.attribute("w:type").value());
        style.basedOn = QString::fromUtf8(node.child("w:basedOn").attribute("w:val").value());
        if (const pugi::xml_node pPr = node.child("w:pPr"))
            style.pPr = XmlElement::fromNode(pPr);
        if (const pugi::xml_node rPr = node.child("w:rPr"))
            style.rPr = XmlElement::fromNode(rPr);
        if (const pugi::xml_node tblPr = node.child("w:tblPr"))
            style.tblPr = XmlElement::fromNode(tblPr);
        const QString isDefault = QString::fromUtf8(node.attribute("w:default").value());
        if (isDefault == QLatin1String("1") || isDefault == QLatin1String("true"))
            m_defaults.insert(style.type, id);
        m_styles.insert(id, std::move(style));
    }
}

void PreviewStyles::merge(XmlElement& base, const XmlElement& over)
{
    for (const XmlElement& child : over.children) {
        if (child.isText())
            continue;
        // Only the first child of `base` with this name is looked at; a name not yet present is
        // appended as a copy, after base's own children.
        XmlElement* existing = base.child(child.name);
        if (!existing) {
            base.children.push_back(child);
        } else if (mergesAttributes(child.name)) {
            // Example: base w:rFonts with w:ascii and w:asciiTheme="minorEastAsia", over w:rFonts
            // w:ascii="Symbol": the result has w:ascii="Symbol" and no w:asciiTheme.
            for (const auto& [name, value] : child.attributes) {
                existing->setAttribute(name, value);
                // A font named at this level replaces the theme font of its slot below it (a run in Symbol
                // over defaults in the theme's font): the theme attribute wins only beside its own font.
                if (const QString theme = themeSlot(name); !theme.isEmpty() && !child.hasAttribute(theme))
                    existing->removeAttribute(theme);
            }
        } else if (mergesChildren(child.name)) {
            // Border and cell-margin sets recurse, so each side replaces only its own element.
            merge(*existing, child);
        } else {
            *existing = child;
        }
    }
}

std::vector<const PreviewStyles::Style*> PreviewStyles::chain(const QString& styleId, const QString& type) const
{
    std::vector<const Style*> styles;
    // An empty or unknown id falls back to the default style of `type`; where the document marks
    // none, the chain is empty.
    QString id = styleId.isEmpty() || !m_styles.contains(styleId) ? m_defaults.value(type) : styleId;
    // A loop of basedOn references ends where it comes back.
    while (!id.isEmpty() && styles.size() < 16) {
        const auto it = m_styles.constFind(id);
        if (it == m_styles.constEnd())
            break;
        styles.insert(styles.begin(), &*it);
        id = it->basedOn;
    }
    return styles;
}

XmlElement PreviewStyles::paragraphProps(const XmlElement& pPr) const
{
    XmlElement props = m_defaultPPr;
    for (const Style* style : chain(styleRef(pPr, u"w:pStyle"), QStringLiteral("paragraph")))
        merge(props, style->pPr);
    merge(props, pPr);
    return props;
}

XmlElement PreviewStyles::runProps(const XmlElement& pPr, const XmlElement& rPr) const
{
    XmlElement props = m_defaultRPr;
    // The paragraph style's run properties go under the character style's, and both go under the
    // run's own w:rPr. The default paragraph style applies even where the paragraph names no
    // style.
    for (const Style* style : chain(styleRef(pPr, u"w:pStyle"), QStringLiteral("paragraph")))
        merge(props, style->rPr);
    const QString runStyle = styleRef(rPr, u"w:rStyle");
    // Without w:rStyle no character style is laid on, so the default character style is used only
    // where a named id is missing.
    if (!runStyle.isEmpty()) {
        for (const Style* style : chain(runStyle, QStringLiteral("character")))
            merge(props, style->rPr);
    }
    merge(props, rPr);
    return props;
}

XmlElement PreviewStyles::tableProps(const XmlElement& tblPr) const
{
    // Tables start from an empty w:tblPr, because the document defaults read by the constructor
    // hold no table properties.
    XmlElement props(QStringLiteral("w:tblPr"));
    for (const Style* style : chain(styleRef(tblPr, u"w:tblStyle"), QStringLiteral("table")))
        merge(props, style->tblPr);
    merge(props, tblPr);
    return props;
}

QString PreviewStyles::themeFont(const QString& value) const
{
    // The cache is mutable so that this const lookup can fill it; the model is asked once per
    // value, and an empty answer is cached too.
    auto it = m_themeFonts.find(value);
    if (it == m_themeFonts.end())
        it = m_themeFonts.insert(value, m_model.themeFontName(value));
    return *it;
}
