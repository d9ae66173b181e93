/*
 * Builds the BankPlan of a named profile from the source content. make copies the sources, filters
 * subjects, books or questions and sets the level and edition fields for the profile; number then
 * gives every remaining question its QUES_NO and its own document, and for "large" scale appends
 * copies after them. number must run after all filtering, since it rebuilds numbers and
 * documentSource from scratch, and scale must run after number, since it continues each subject's
 * serials from the questions already numbered.
 */
#include "BankPlan.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Erases in place the rows that keep rejects, leaving the kept rows in their order; callers name
// Row explicitly because a lambda cannot be deduced as a std::function.
template <typename Row> void keepIf(std::vector<Row>& rows, const std::function<bool(const Row&)>& keep)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Row& row) { return !keep(row); }), rows.end());
}

/// Keeps only the rows of the given subjects.
void keepSubjects(SampleContent& content, const QStringList& subjects)
{
    // Every table is filtered by its own subject column, so the books, lessons, ranges, topics,
    // types and questions of a dropped subject all go with it.
    auto in = [&](const QString& code) { return subjects.contains(code); };
    keepIf<SampleContent::Subject>(content.subjects, [&](const auto& r) { return in(r.code); });
    keepIf<SampleContent::Book>(content.books, [&](const auto& r) { return in(r.subject); });
    keepIf<SampleContent::Lesson>(content.lessons, [&](const auto& r) { return in(r.subject); });
    keepIf<SampleContent::ExamRange>(content.examRanges, [&](const auto& r) { return in(r.subject); });
    keepIf<SampleContent::Topic>(content.topics, [&](const auto& r) { return in(r.subject); });
    keepIf<SampleContent::QuestionType>(content.types, [&](const auto& r) { return in(r.subject); });
    keepIf<SampleContent::Question>(content.questions, [&](const auto& r) { return in(r.subject); });
}

QString questionNumber(const QString& level, const QString& subject, int serial)
{
    // Pads the serial to seven digits with zeros: level "1", subject "MA" and serial 12 give
    // "1MA0000012".
    return level + subject + QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'));
}

/// Numbers the questions per subject in their order and lets each document be its own.
void number(BankPlan& plan)
{
    // Serials count per subject from 1 in question order: questions of subjects MA, EN, MA get
    // serials 1, 1 and 2.
    std::map<QString, int> serials;
    plan.numbers.clear();
    plan.documentSource.clear();
    for (int i = 0; i < plan.questionCount(); ++i) {
        const QString& subject = plan.content.questions[size_t(i)].subject;
        plan.numbers.push_back(questionNumber(plan.level, subject, ++serials[subject]));
        plan.documentSource.push_back(i);
    }
}

/// Repeats the source questions, in their order, until the plan holds `count` questions; the copies
/// share the documents of their sources (written again under their own numbers).
void scale(BankPlan& plan, int count)
{
    // Counting the questions per subject first lets each copy continue its subject's serials: with
    // sources MA, MA, EN and count 5, indexes 3 and 4 copy sources 0 and 1, get MA serials 3 and
    // 4, and have documentSource 0 and 1.
    const int sources = plan.questionCount();
    std::map<QString, int> serials;
    for (const auto& q : plan.content.questions)
        ++serials[q.subject];
    for (int i = sources; i < count; ++i) {
        const int source = i % sources;
        SampleContent::Question copy = plan.content.questions[size_t(source)];
        plan.numbers.push_back(questionNumber(plan.level, copy.subject, ++serials[copy.subject]));
        plan.documentSource.push_back(source);
        plan.content.questions.push_back(std::move(copy));
    }
}

} // namespace

QString BankPlan::bookGrade(const QString& subject, const QString& classTerm) const
{
    // The first book matching both subject and class term wins; the "99" fallback becomes the
    // CLAS_GRD of a question whose book the plan lacks.
    for (const auto& book : content.books) {
        if (book.subject == subject && book.classTerm == classTerm)
            return book.clasGrd;
    }
    return QStringLiteral("99");
}

namespace BankProfiles {

QStringList names()
{
    return { QStringLiteral("sample"), QStringLiteral("noinstall"), QStringLiteral("aconly"), QStringLiteral("english"),
        QStringLiteral("level2"), QStringLiteral("nosubject"), QStringLiteral("large") };
}

bool usesChapterTree(const QString& subject)
{
    static const QStringList kChapterSubjects = { QStringLiteral("SO"), QStringLiteral("MA"), QStringLiteral("NA"),
        QStringLiteral("AR"), QStringLiteral("AC"), QStringLiteral("PE"), QStringLiteral("LI") };
    return kChapterSubjects.contains(subject);
}

std::optional<BankPlan> make(const QString& profile, const SampleContent& sources, int largeCount, QString* error)
{
    BankPlan plan;
    plan.profile = profile;
    plan.content = sources;
    if (profile == QLatin1String("sample")) {
    } else if (profile == QLatin1String("noinstall")) {
        // The no-install edition reads "YES" in any case.
        plan.verEasy = QStringLiteral("yes");
    } else if (profile == QLatin1String("aconly")) {
        keepSubjects(plan.content, { QStringLiteral("AC") });
        plan.resourceFolders = false;
    } else if (profile == QLatin1String("english")) {
        // Without Chinese, English is the first subject of the subject tree.
        QStringList others;
        // The list is built from the sources' subjects, so every subject other than CH stays,
        // whatever the sources hold.
        for (const auto& s : sources.subjects) {
            if (s.code != QLatin1String("CH"))
                others << s.code;
        }
        keepSubjects(plan.content, others);
        plan.resourceFolders = false;
    } else if (profile == QLatin1String("level2")) {
        keepSubjects(plan.content, { QStringLiteral("CH"), QStringLiteral("EN"), QStringLiteral("MA") });
        plan.level = QStringLiteral("2");
        plan.levelDesc = QStringLiteral("國中");
        plan.resourceFolders = false;
    } else if (profile == QLatin1String("nosubject")) {
        // Mathematics keeps its questions but loses its books; every other subject keeps its books but
        // has no question: no subject has both.
        keepIf<SampleContent::Book>(plan.content.books, [](const auto& b) { return b.subject != QLatin1String("MA"); });
        // keepSubjects is not used here, so the lessons, topics, ranges and types of every subject
        // stay.
        keepIf<SampleContent::Question>(
            plan.content.questions, [](const auto& q) { return q.subject == QLatin1String("MA"); });
        plan.resourceFolders = false;
    } else if (profile == QLatin1String("large")) {
        plan.resourceFolders = false;
    } else {
        // An unknown profile returns before numbering; *error is set only when a pointer is given,
        // and lists the names from names().
        if (error)
            *error = QStringLiteral("不明的設定檔: ") + profile + QStringLiteral(" (可用: ")
                + names().join(QStringLiteral(", ")) + QLatin1Char(')');
        return std::nullopt;
    }
    number(plan);
    // Passing the larger of largeCount and the question count means scale never drops questions: a
    // smaller largeCount appends nothing.
    if (profile == QLatin1String("large"))
        scale(plan, std::max(largeCount, plan.questionCount()));
    return plan;
}

} // namespace BankProfiles
