#pragma once

#include <pugixml.hpp>

class OpcPackage;

/// The switches of a chart's data labels (whether a label shows the legend key, the value, the category, the series,
/// the percentage, the bubble size) as the chart's writer meant them. Office 2007 writes only the switches its author
/// turned on and means the others off; other readers take a switch left out by the application the document's
/// properties name, and a paper, which names none, would show every label part the author left off.
namespace ChartLabelSwitches {

/// True when `package`'s application properties (docProps/app.xml) name Microsoft Office of version 12, Office 2007.
bool writtenByOffice2007(const OpcPackage& package);

/// Writes out, in every data labels element of `chartSpace` (a chart part's root) that is not deleted, each switch
/// left out as off and each written without a value as Office 2007 reads it, off; and the axes and the automatic title
/// that Office 2007 shows where their switches are left out as shown. True when something changed.
bool writeOutAsOffice2007(pugi::xml_node chartSpace);

} // namespace ChartLabelSwitches
