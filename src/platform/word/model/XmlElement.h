#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

/// A small value-type XML element: what the document model keeps of XML it does not interpret
/// (property elements, drawings, objects). Names are qualified as written ("w:b", "wp:inline").
/// A child with an empty name is a text node holding `text`, so mixed content survives.
struct XmlElement
{
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlElement> children;
    QString text; ///< only for text nodes (empty name)

    XmlElement() = default;
    explicit XmlElement(QString elementName)
        : name(std::move(elementName))
    {
    }

    bool operator==(const XmlElement& other) const = default;
    bool isText() const { return name.isEmpty(); }

    /// The attribute's value, or `fallback` when absent.
    QString attribute(QStringView attributeName, const QString& fallback = {}) const;
    bool hasAttribute(QStringView attributeName) const;
    void setAttribute(const QString& attributeName, const QString& value);
    void removeAttribute(QStringView attributeName);

    /// The first child element of that name, or null.
    const XmlElement* child(QStringView childName) const;
    XmlElement* child(QStringView childName);
    /// The concatenated text of every descendant text node.
    QString innerText() const;

    /// Calls `visit` for this element and every descendant element, parents first.
    template <class F> void forEach(F&& visit)
    {
        visit(*this);
        for (XmlElement& c : children)
            if (!c.isText())
                c.forEach(visit);
    }
    template <class F> void forEach(F&& visit) const
    {
        visit(*this);
        for (const XmlElement& c : children)
            if (!c.isText())
                c.forEach(visit);
    }

    static XmlElement fromNode(const pugi::xml_node& node);
    /// Appends this element as the last child of `parent`.
    void appendTo(pugi::xml_node& parent) const;
};

/// Property elements (w:rPr, w:pPr, w:sectPr, w:tblPr, w:trPr, w:tcPr) whose children must follow the
/// schema's order. set() puts a child where the schema wants it and keeps unknown children where they are.
namespace Props {

const XmlElement* get(const XmlElement& props, QStringView childName);
/// Replaces the child of the same name, or inserts it in schema order.
void set(XmlElement& props, XmlElement child);
void remove(XmlElement& props, QStringView childName);
/// A child with a single w:val attribute: `<w:sz w:val="24"/>`.
XmlElement valElement(const QString& name, const QString& value);

} // namespace Props
