#include "browsers/PracticeLookup.h"
#include "common/StatementCatalogue.h"

// The strengthening-practice lookup: a bank paper's questions and one question of a produced paper.
static const StatementCatalogue::Area kBrowsers(QStringLiteral("browsers"), [] {
    return std::vector<CatalogueStatement> {
        { QStringLiteral("practiceBankPaper"), PracticeLookup::bankPaperSql() },
        { QStringLiteral("practiceQuestion"), PracticeLookup::questionSql() },
    };
});
