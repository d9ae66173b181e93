#include "common/Database.h"
#include "common/StatementCatalogue.h"

// The statements of the shared helpers: the schema version read and the mobile-marking condition in the
// statement shapes that apply it (over QuesMaster with alias "A." or "QuesMaster.", over CodeQuesType "B.").
static const StatementCatalogue::Area kCommon(QStringLiteral("common"), [] {
    const QString mobileA = MobileMarkTypeFilter(QStringLiteral("CH"), QStringLiteral("A.")).text;
    const QString mobileB = MobileMarkTypeFilter(QStringLiteral("MA"), QStringLiteral("B.")).text;
    const QString mobileTable = MobileMarkTypeFilter(QStringLiteral("MA"), QStringLiteral("QuesMaster.")).text;
    return std::vector<CatalogueStatement> {
        { QStringLiteral("schemaVersion"), QStringLiteral("PRAGMA user_version") },
        { QStringLiteral("mobileFilterQuesMasterAlias"),
            QStringLiteral("SELECT A.QUES_NO FROM QuesMaster A WHERE A.SCHO_GRD = :grd AND A.SUBJ_CODE = :subj")
                + mobileA + QStringLiteral(" ORDER BY rnd() LIMIT :n") },
        { QStringLiteral("mobileFilterQuesMasterTable"),
            QStringLiteral("SELECT count(*) FROM QuesMaster WHERE SUBJ_CODE = :subj") + mobileTable },
        { QStringLiteral("mobileFilterCodeQuesType"),
            QStringLiteral("SELECT B.QUES_TYPE FROM CodeQuesType B WHERE B.SCHO_GRD = :grd AND B.SUBJ_CODE = :subj")
                + mobileB + QStringLiteral(" ORDER BY B.QUES_TYPE_SEQ") },
    };
});
