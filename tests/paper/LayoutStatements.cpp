/*
 * Registers, under the catalogue area paper/layout, the SQL text that LayoutQueries builds for
 * each of the page's statements, each built from fixed sample ranges and one question number so
 * that every named entry holds a single statement.
 */
#include "common/StatementCatalogue.h"
#include "paper/LayoutQueries.h"

// The layout page's statements: the subject row, the three analyses, and the replacement draw in both range
// forms, with and without shared-test keys.
static const StatementCatalogue::Area kLayout(QStringLiteral("paper/layout"), [] {
    RangeBlock lessons;
    lessons.SchoGrd = QStringLiteral("1");
    lessons.SubjCode = QStringLiteral("MA");
    lessons.LessonList = QStringLiteral("'110101','11#101'");
    // The topic form starts as a copy of the lesson range with its lesson list cleared, so the
    // range carries topic and class-term lists instead of lessons.
    RangeBlock topics = lessons;
    topics.LessonList.clear();
    topics.TopicList = QStringLiteral("'001'");
    topics.ClassTermList = QStringLiteral("'1101','11#1'");
    RangeBlock plainTopics = topics;
    // Dropping the '#' key from the class-term list gives the plain topic form of the third
    // replacement statement.
    plainTopics.ClassTermList = QStringLiteral("'1101'");
    const QStringList numbers { QStringLiteral("1MA001") };
    return std::vector<CatalogueStatement> {
        { QStringLiteral("subjectRow"), LayoutQueries::subjectRow(lessons).sql },
        { QStringLiteral("lessonAnalysis"), LayoutQueries::lessonAnalysis(numbers).sql },
        { QStringLiteral("difficultyAnalysis"), LayoutQueries::difficultyAnalysis(numbers).sql },
        { QStringLiteral("typeAnalysis"), LayoutQueries::typeAnalysis(numbers).sql },
        { QStringLiteral("replacementByLesson"),
            LayoutQueries::replacementQuestion(lessons, QStringLiteral("01"), QStringLiteral("1MA001"), numbers).sql },
        { QStringLiteral("replacementByTopic"),
            LayoutQueries::replacementQuestion(topics, QStringLiteral("01"), QStringLiteral("1MA001"), numbers).sql },
        { QStringLiteral("replacementByPlainTopic"),
            LayoutQueries::replacementQuestion(plainTopics, QStringLiteral("01"), QStringLiteral("1MA001"), numbers)
                .sql },
    };
});
