#include "platform/word/charts/ChartText.h"

#include "platform/opc/OpcXml.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ChartText {

namespace {

/// Sizes of chart text, hundredths of a point: Word's default, and the least a narrowed chart is printed in.
constexpr int kDefaultSize = 1000;
constexpr int kLeastSize = 600;

int scaled(int size, double factor) { return std::min(size, std::max(kLeastSize, int(std::lround(size * factor)))); }

/// The chart space's own text properties (c:txPr), added where it has none, in their place: after its chart and the
/// chart's area properties.
pugi::xml_node ownTextProperties(pugi::xml_node space)
{
    if (pugi::xml_node given = space.child("c:txPr"))
        return given;
    pugi::xml_node after = space.child("c:spPr") ? space.child("c:spPr") : space.child("c:chart");
    pugi::xml_node txPr = after ? space.insert_child_after("c:txPr", after) : space.append_child("c:txPr");
    txPr.append_child("a:bodyPr");
    txPr.append_child("a:lstStyle");
    txPr.append_child("a:p").append_child("a:pPr").append_child("a:defRPr");
    return txPr;
}

} // namespace

bool scale(DocModel& model, const XmlElement& drawing, double factor)
{
    if (!(factor > 0 && factor < 1))
        return false;
    QString id;
    drawing.forEach([&](const XmlElement& e) {
        if (e.name == u"c:chart" && id.isEmpty())
            id = e.attribute(u"r:id");
    });
    const OpcRelationship* rel = id.isEmpty() ? nullptr : model.relationships().find(id);
    if (!rel || rel->external)
        return false;
    const QString part = OpcPackage::resolveTarget(model.mainPart(), rel->target);
    pugi::xml_document chart;
    if (!OpcXml::load(chart, model.package().part(part)))
        return false;
    pugi::xml_node space = chart.document_element();
    if (std::strcmp(space.name(), "c:chartSpace") != 0)
        return false;
    // The chart's own size first, which text without a size of its own takes.
    pugi::xml_node defaults = ownTextProperties(space).child("a:p").child("a:pPr").child("a:defRPr");
    if (defaults && !defaults.attribute("sz"))
        defaults.append_attribute("sz").set_value(scaled(kDefaultSize, factor));
    else if (defaults)
        defaults.attribute("sz").set_value(scaled(defaults.attribute("sz").as_int(kDefaultSize), factor));
    const auto walk = [&](const auto& self, pugi::xml_node node) -> void {
        for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling()) {
            const char* name = e.name();
            if (e != defaults && e.attribute("sz")
                && (std::strcmp(name, "a:defRPr") == 0 || std::strcmp(name, "a:rPr") == 0
                    || std::strcmp(name, "a:endParaRPr") == 0))
                e.attribute("sz").set_value(scaled(e.attribute("sz").as_int(kDefaultSize), factor));
            self(self, e);
        }
    };
    walk(walk, space);
    model.package().setPart(part, OpcXml::partBytes(chart));
    return true;
}

} // namespace ChartText
