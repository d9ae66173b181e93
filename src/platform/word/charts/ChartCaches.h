#pragma once

#include <pugixml.hpp>

/// The values a chart keeps of its data (the caches of its series' names, categories and values, and the lists it
/// writes out) as LibreOffice reads them: it refuses a whole document, saying the file cannot be loaded, where one of
/// them does not say how many points it holds, as a .NET library writes a series' name, or says fewer than its points'
/// indices need.
namespace ChartCaches {

/// Gives each cache and list of `chartSpace` (a chart part's root) that does not say how many points it holds, or
/// says it in other than a number or below its points' highest index, the count its points make (the highest index
/// and one). A count above what its points make stays. True when one was given.
bool countPoints(pugi::xml_node chartSpace);

} // namespace ChartCaches
