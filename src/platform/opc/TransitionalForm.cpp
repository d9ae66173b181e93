#include "platform/opc/TransitionalForm.h"

#include "platform/opc/OpcXml.h"
#include "platform/opc/XmlNamespaces.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

/// The attributes of DrawingML elements that Strict spells as percentages: the value of a colour's changes and
/// components, gradient stops, rectangles of fills and crops, text scaling and spacing, miter limits, shadows'
/// and reflections' scales and fades, a picture's brightness, contrast and threshold.
bool isPercentage(std::string_view attribute)
{
    static constexpr std::string_view kNames[] = { "val"sv, "pos"sv, "lim"sv, "l"sv, "t"sv, "r"sv, "b"sv, "g"sv,
        "sat"sv, "lum"sv, "fontScale"sv, "lnSpcReduction"sv, "sx"sv, "sy"sv, "amt"sv, "bright"sv, "contrast"sv,
        "thresh"sv, "stA"sv, "stPos"sv, "endA"sv, "endPos"sv };
    for (const std::string_view name : kNames)
        if (attribute == name)
            return true;
    return false;
}

/// What an attribute's value spells: no percentage, a percentage ("-27.5%"), or a percent sign after what spells no
/// number ("abc%", "NaN%").
enum class Spelled
{
    NoPercentage,
    Percentage,
    NoNumber,
};

/// Reads `value` as a Strict percentage; a percentage comes to `*transitional`, `scale` to a percent: a whole
/// number within what an integer attribute holds, a number beyond it at its nearest end.
Spelled percent(std::string_view value, double scale, int* transitional)
{
    if (value.empty() || value.back() != '%')
        return Spelled::NoPercentage;
    bool ok = false;
    const double number = QString::fromLatin1(value.data(), qsizetype(value.size() - 1)).toDouble(&ok);
    // A number too large for a double ("1e400") reads as infinite, and not ok.
    if (std::isnan(number) || (!ok && !std::isinf(number)))
        return Spelled::NoNumber;
    *transitional = int(std::lround(
        std::clamp(number * scale, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()))));
    return Spelled::Percentage;
}

std::string_view prefixOf(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

} // namespace

QByteArray TransitionalForm::ofPart(const QByteArray& xml)
{
    if (!xml.contains("http://purl.oclc.org/ooxml/"))
        return xml;
    pugi::xml_document doc;
    if (!OpcXml::load(doc, xml, pugi::parse_default | pugi::parse_ws_pcdata_single))
        return xml;
    const auto convert = [](pugi::xml_node node) {
        if (node.type() != pugi::node_element)
            return;
        const std::string_view prefix = prefixOf(node.name());
        std::vector<pugi::xml_attribute> unspelled;
        for (pugi::xml_attribute attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (name == "xmlns"sv || name.substr(0, 6) == "xmlns:"sv) {
                const QByteArray uri = XmlNamespaces::transitionalUri(QString::fromUtf8(attribute.value())).toUtf8();
                if (std::strcmp(uri.constData(), attribute.value()) != 0)
                    attribute.set_value(uri.constData());
                continue;
            }
            const bool chart = prefix == "c"sv && name == "val"sv;
            if (!chart && !(prefix == "a"sv && isPercentage(name)))
                continue;
            int value = 0;
            const Spelled spelled = percent(attribute.value(), chart ? 1.0 : 1000.0, &value);
            if (spelled == Spelled::Percentage)
                attribute.set_value(value);
            else if (spelled == Spelled::NoNumber)
                unspelled.push_back(attribute);
        }
        // What spells no number has no transitional spelling: the reader takes the attribute's default.
        for (const pugi::xml_attribute& attribute : unspelled)
            node.remove_attribute(attribute);
    };
    convert(doc.document_element());
    OpcXml::walk(doc.document_element(), convert, [](const pugi::xml_node&) {});
    return OpcXml::partBytes(doc);
}
