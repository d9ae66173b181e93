#pragma once

#include "common/RangeBlock.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
}

/// The question banks the benchmarks work on, written by the sample-bank generator.
namespace BenchBanks {

/// True when the installation folder `root` holds a question bank (database/Examine.db); otherwise false, with
/// `error` said.
bool holdsBank(const QString& root, QString* error);

/// The installation a benchmark works on: `given` when it names one that holds a question bank; otherwise an
/// installation of `profile` ("sample", or "large" of `questions` questions, with their documents) written into
/// `folder`. Nothing when `given` holds no bank or the installation could not be written, with `error` said.
std::optional<QString> installation(
    const QString& given, const QString& profile, int questions, const QString& folder, QString* error);

/// A written question bank of the "large" profile: its questions and how long writing it took.
struct LargeBank
{
    int questions = 0;
    double writeMs = 0;
};

/// Writes the question bank of the "large" profile of `questions` questions, without documents, as
/// database/Examine.db below `root`. Nothing when it could not be written, with `error` said.
std::optional<LargeBank> writeLargeBank(int questions, const QString& root, QString* error);

/// A computer composition ("2") over every lesson of a subject: its lesson list holds each lesson (class term and
/// lesson number) of the subject, quoted.
RangeBlock wholeSubject(db::Connection& bank, const QString& grade, const QString& subject);
/// The class terms of a subject, each quoted, joined by commas.
QString classTermList(db::Connection& bank, const QString& grade, const QString& subject);

} // namespace BenchBanks
