/*
 * Builds, during static initialisation, a statement catalogue area named records. It pairs a name
 * with each statement RecordSql returns for saving work, reading it back, listing works and
 * managing papers, and adds one delete statement for each work table. The list is built once, by
 * the lambda passed to the area.
 */
#include "common/StatementCatalogue.h"
#include "records/RecordStatements.h"

// The statements of saved work and paper management.
static const StatementCatalogue::Area kRecords(QStringLiteral("records"), [] {
    // Each entry pairs a catalogue name with the statement text returned by the RecordSql function
    // of the same name.
    std::vector<CatalogueStatement> statements = {
        { QStringLiteral("insertMaster"), RecordSql::insertMaster() },
        { QStringLiteral("completeMaster"), RecordSql::completeMaster() },
        { QStringLiteral("insertLesson"), RecordSql::insertLesson() },
        { QStringLiteral("insertVariable"), RecordSql::insertVariable() },
        { QStringLiteral("insertTypeGridRow"), RecordSql::insertTypeGridRow() },
        { QStringLiteral("insertListRow"), RecordSql::insertListRow() },
        { QStringLiteral("insertWeightRow"), RecordSql::insertWeightRow() },
        { QStringLiteral("insertPaperTypeRow"), RecordSql::insertPaperTypeRow() },
        { QStringLiteral("insertFilterRow"), RecordSql::insertFilterRow() },
        { QStringLiteral("readMaster"), RecordSql::readMaster() },
        { QStringLiteral("readLessons"), RecordSql::readLessons() },
        { QStringLiteral("readVariables"), RecordSql::readVariables() },
        { QStringLiteral("readList"), RecordSql::readList() },
        { QStringLiteral("readFilters"), RecordSql::readFilters() },
        { QStringLiteral("readPaperTypeRows"), RecordSql::readPaperTypeRows() },
        { QStringLiteral("readTypeGrid"), RecordSql::readTypeGrid() },
        { QStringLiteral("readWeights"), RecordSql::readWeights() },
        { QStringLiteral("readQuestion"), RecordSql::readQuestion() },
        { QStringLiteral("listWorks"), RecordSql::listWorks() },
        { QStringLiteral("paperManagementLevel"), RecordSql::paperManagementLevel() },
        { QStringLiteral("volumes"), RecordSql::volumes() },
        { QStringLiteral("papers"), RecordSql::papers() },
        { QStringLiteral("deletePaper"), RecordSql::deletePaper() },
    };
    // One delete entry is added for each table workTables returns, named "delete " followed by the
    // table name; an empty table list adds none.
    for (const QString& table : RecordSql::workTables())
        statements.push_back({ QStringLiteral("delete ") + table, RecordSql::deleteWorkRows(table) });
    return statements;
});
