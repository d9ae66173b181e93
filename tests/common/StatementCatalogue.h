#pragma once

#include <QString>

#include <functional>
#include <vector>

/// One statement of the program as it is sent to the database, named for the failure message.
struct CatalogueStatement
{
    QString name;
    QString sql;
};

/// Every statement the program sends, gathered by area, so that one test can prepare each of them against the
/// schema. An area adds its statements with a source file in test_sql_catalogue (tests/<area>/CMakeLists.txt:
/// `target_sources(test_sql_catalogue PRIVATE RangeStatements.cpp)` and
/// `target_link_libraries(test_sql_catalogue PRIVATE quellon_pages)`) that holds one registration:
///
///     static const StatementCatalogue::Area kRange(QStringLiteral("range"), [] {
///         return std::vector<CatalogueStatement>{
///             {QStringLiteral("availableCount"), RangeQueries::availableCount(sampleRange).sql},
///         };
///     });
///
/// Build the statements with every variant their builder has (with and without the "#" alternative, in
/// composition mode "8" and outside it); the test runs them after QApplication exists.
class StatementCatalogue
{
public:
    using Provider = std::function<std::vector<CatalogueStatement>()>;

    /// Registers an area's statements at static initialisation.
    struct Area
    {
        Area(const QString& name, Provider provider);
    };

    struct Entry
    {
        QString area;
        Provider provider;
    };
    static std::vector<Entry>& areas();
};
