#pragma once

#include "SampleContent.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

/// What one profile of the bundled installation holds: the bank's rows (taken from the sources and
/// filtered or scaled) and the files laid out beside them.
struct BankPlan
{
    QString profile;
    QString level = QStringLiteral("1");
    QString levelDesc = QStringLiteral("國小");
    QString verEasy = QStringLiteral("NO");
    SampleContent content;
    /// QUES_NO of each question of content.questions: level, subject, seven-digit serial.
    std::vector<QString> numbers;
    /// For each question, the index of the question whose document it repeats with its own number
    /// (itself for every question of the sources; a source question for the copies of `large`).
    std::vector<int> documentSource;
    /// Lay out the reading-series folder that shows the reading-corner entry, and the browser trees.
    bool resourceFolders = true;

    /// The CLAS_GRD of a book, or "99" when the plan has no such book.
    QString bookGrade(const QString& subject, const QString& classTerm) const;
    int questionCount() const { return int(content.questions.size()); }
};

/// The profiles the generator knows: "sample" (shipped beside the executable), the small test variants
/// and "large" (benchmarks).
namespace BankProfiles {

QStringList names();

/// Builds the plan of a profile. `largeCount` is the number of questions of "large" (at least the
/// number in the sources). Returns nothing and sets *error for an unknown profile.
std::optional<BankPlan> make(const QString& profile, const SampleContent& sources, int largeCount, QString* error);

/// Whether a subject's lessons are shown as a chapter tree (and so need the names of CodeQuesRange).
bool usesChapterTree(const QString& subject);

} // namespace BankProfiles
