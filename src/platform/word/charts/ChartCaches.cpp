#include "platform/word/charts/ChartCaches.h"

#include "platform/opc/OpcXml.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace ChartCaches {

namespace {

/// The elements that hold points and their count: (ptCount?, pt*) for a series' name or categories, (formatCode?,
/// ptCount?, pt*) for its values, (ptCount?, lvl*) for categories of several levels.
constexpr const char* kCaches[] = { "c:strCache", "c:numCache", "c:strLit", "c:numLit", "c:multiLvlStrCache" };

bool isCache(const char* name)
{
    return std::any_of(
        std::begin(kCaches), std::end(kCaches), [&](const char* c) { return std::strcmp(c, name) == 0; });
}

/// How many points the points under `cache` make: the highest index and one, 0 without any.
unsigned long long pointCount(pugi::xml_node cache)
{
    unsigned long long count = 0;
    OpcXml::walk(
        cache,
        [&](const pugi::xml_node& node) {
            if (std::strcmp(node.name(), "c:pt") == 0)
                count = std::max(count, node.attribute("idx").as_ullong() + 1);
        },
        [](const pugi::xml_node&) {});
    return count;
}

/// The count `count` (a c:ptCount) says, when it is a number.
std::optional<unsigned long long> said(pugi::xml_node count)
{
    const char* value = count.attribute("val").value();
    if (!*value || std::strlen(value) > 18
        || !std::all_of(value, value + std::strlen(value), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(value);
}

} // namespace

bool countPoints(pugi::xml_node chartSpace)
{
    std::vector<pugi::xml_node> caches;
    OpcXml::walk(
        chartSpace,
        [&](const pugi::xml_node& node) {
            if (isCache(node.name()))
                caches.push_back(node);
        },
        [](const pugi::xml_node&) {});
    bool changed = false;
    for (pugi::xml_node cache : caches) {
        const unsigned long long points = pointCount(cache);
        pugi::xml_node count = cache.child("c:ptCount");
        const std::optional<unsigned long long> given = count ? said(count) : std::nullopt;
        if (given && *given >= points)
            continue;
        // The count follows a format code of the values' own and comes before the points.
        const pugi::xml_node format = cache.child("c:formatCode");
        if (!count)
            count = format ? cache.insert_child_after("c:ptCount", format) : cache.prepend_child("c:ptCount");
        count.remove_attributes();
        count.append_attribute("val") = std::to_string(points).c_str();
        changed = true;
    }
    return changed;
}

} // namespace ChartCaches
