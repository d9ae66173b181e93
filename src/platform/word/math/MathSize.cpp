#include "platform/word/math/MathSize.h"

#include "platform/word/model/XmlElement.h"

#include <QString>

#include <algorithm>

namespace MathSize {

namespace {

/// Word's largest size, half-points: a size written larger is read as it.
constexpr int kLargestSize = 3276;

/// Whether `e` holds run properties that size an equation's characters: a math run or a structure's controls.
bool sized(const XmlElement& e) { return e.name == u"m:r" || e.name == u"m:ctrlPr"; }

} // namespace

int largest(const XmlElement& omml)
{
    int size = 0;
    omml.forEach([&size](const XmlElement& e) {
        if (!sized(e))
            return;
        if (const XmlElement* rPr = e.child(u"w:rPr"))
            for (const char16_t* name : { u"w:sz", u"w:szCs" })
                if (const XmlElement* sz = Props::get(*rPr, name))
                    size = std::max(size, std::clamp(sz->attribute(u"w:val").toInt(), 0, kLargestSize));
    });
    return size;
}

void limit(XmlElement& omml, int halfPoints)
{
    const QString value = QString::number(halfPoints);
    omml.forEach([&value, halfPoints](XmlElement& e) {
        if (!sized(e))
            return;
        XmlElement* rPr = e.child(u"w:rPr");
        const XmlElement* own = rPr ? Props::get(*rPr, u"w:sz") : nullptr;
        if (own && own->attribute(u"w:val").toInt() > 0 && own->attribute(u"w:val").toInt() <= halfPoints)
            return;
        if (!rPr) {
            // A run's Word properties follow its math properties; a control holds nothing else.
            const auto at = e.name == u"m:r" && !e.children.empty() && e.children.front().name == u"m:rPr"
                ? e.children.begin() + 1
                : e.children.begin();
            rPr = &*e.children.insert(at, XmlElement(QStringLiteral("w:rPr")));
        }
        Props::set(*rPr, Props::valElement(QStringLiteral("w:sz"), value));
        Props::set(*rPr, Props::valElement(QStringLiteral("w:szCs"), value));
    });
}

} // namespace MathSize
