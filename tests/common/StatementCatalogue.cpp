/*
 * Area's constructor appends its name and provider to the function-local static vector returned by
 * areas(), which is built on first use.
 */
#include "common/StatementCatalogue.h"

StatementCatalogue::Area::Area(const QString& name, Provider provider)
{
    areas().push_back({ name, std::move(provider) });
}

std::vector<StatementCatalogue::Entry>& StatementCatalogue::areas()
{
    static std::vector<Entry> entries;
    return entries;
}
