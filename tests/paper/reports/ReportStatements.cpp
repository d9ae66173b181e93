/*
 * Registers the SQL text of the quiz export's and the reports' queries under paper/reports in the
 * statement catalogue. Each query is built with sample arguments only so its sql can be taken.
 */
#include "common/StatementCatalogue.h"
#include "paper/reports/ReportQueries.h"

// The statements of the quiz export and the two reports.
static const StatementCatalogue::Area kReports(QStringLiteral("paper/reports"), [] {
    // twoWayRecords is built from a list that holds an empty entry beside a paper number.
    const QStringList numbers { QString(), QStringLiteral("1MA001") };
    return std::vector<CatalogueStatement> {
        { QStringLiteral("quizQuestion"), ReportQueries::quizQuestion(QStringLiteral("1MA001")).sql },
        { QStringLiteral("twoWayRecords"), ReportQueries::twoWayRecords(numbers).sql },
        { QStringLiteral("highestBook"), ReportQueries::highestBook({ QStringLiteral("0301") }, QStringLiteral("MA")).sql },
        { QStringLiteral("itemAnalysisQuestion"), ReportQueries::itemAnalysisQuestion(QStringLiteral("1MA001")).sql },
    };
});
