#include "platform/word/charts/ChartLabelSwitches.h"

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace ChartLabelSwitches {

namespace {

/// The switches in the order the schema gives them.
const char* const kSwitches[] = { "c:showLegendKey", "c:showVal", "c:showCatName", "c:showSerName", "c:showPercent",
    "c:showBubbleSize" };

/// The axes of a chart.
const char* const kAxes[] = { "c:catAx", "c:valAx", "c:dateAx", "c:serAx" };

/// What follows the switches in data labels and in a data label.
const char* const kAfterSwitches[] = { "c:separator", "c:showLeaderLines", "c:leaderLines", "c:extLst" };

bool isOneOf(const char* name, const auto& names)
{
    for (const char* n : names)
        if (std::strcmp(name, n) == 0)
            return true;
    return false;
}

/// Writes out the switches of one c:dLbls or c:dLbl; true when something changed.
bool writeOut(pugi::xml_node labels)
{
    if (labels.child("c:delete"))
        return false;
    bool changed = false;
    pugi::xml_node after;
    for (pugi::xml_node c = labels.first_child(); c && !after; c = c.next_sibling())
        if (isOneOf(c.name(), kAfterSwitches))
            after = c;
    for (const char* name : kSwitches) {
        pugi::xml_node given = labels.child(name);
        if (!given) {
            // In the schema's order: each before what follows the switches, after the switches written before it.
            given = after ? labels.insert_child_before(name, after) : labels.append_child(name);
            changed = true;
        } else if (after) {
            labels.insert_move_before(given, after);
        } else {
            labels.append_move(given);
        }
        if (!given.attribute("val")) {
            given.append_attribute("val") = "0";
            changed = true;
        }
    }
    return changed;
}

} // namespace

bool writtenByOffice2007(const OpcPackage& package)
{
    // The list is held while the relationship found in it is read.
    const OpcRelationships rels = package.relationships(QString());
    const OpcRelationship* rel = rels.findByType(
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"));
    if (!rel || rel->external)
        return false;
    pugi::xml_document app;
    if (!OpcXml::load(app, package.part(OpcPackage::resolveTarget(QString(), rel->target))))
        return false;
    const pugi::xml_node properties = app.document_element();
    const std::string_view application = properties.child_value("Application");
    const std::string_view version = properties.child_value("AppVersion");
    return application.starts_with("Microsoft") && version.starts_with("12.");
}

bool writeOutAsOffice2007(pugi::xml_node chartSpace)
{
    struct Walker : pugi::xml_tree_walker
    {
        std::vector<pugi::xml_node> labels;
        std::vector<pugi::xml_node> axes;
        bool for_each(pugi::xml_node& node) override
        {
            if (std::strcmp(node.name(), "c:dLbls") == 0 || std::strcmp(node.name(), "c:dLbl") == 0)
                labels.push_back(node);
            else if (isOneOf(node.name(), kAxes))
                axes.push_back(node);
            return true;
        }
    } walker;
    chartSpace.traverse(walker);
    bool changed = false;
    for (pugi::xml_node labels : walker.labels)
        changed = writeOut(labels) || changed;
    // Office 2007 takes an axis without c:delete as shown and a chart without c:autoTitleDeleted as keeping its
    // automatic title (a pie's series name); other readers take them so only in a document of Office 2007.
    for (pugi::xml_node axis : walker.axes)
        if (!axis.child("c:delete") && axis.child("c:scaling")) {
            axis.insert_child_after("c:delete", axis.child("c:scaling")).append_attribute("val") = "0";
            changed = true;
        }
    if (pugi::xml_node chart = chartSpace.child("c:chart"); chart && !chart.child("c:autoTitleDeleted")) {
        pugi::xml_node title = chart.child("c:title");
        (title ? chart.insert_child_after("c:autoTitleDeleted", title) : chart.prepend_child("c:autoTitleDeleted"))
            .append_attribute("val")
            = "0";
        changed = true;
    }
    return changed;
}

} // namespace ChartLabelSwitches
