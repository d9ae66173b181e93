#pragma once

#include "common/RangeBlock.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace db {
class Connection;
}

/// A paper of the benchmarks, as the review page hands it on: the selection lines (type, number, lesson,
/// difficulty, answer count in two digits) and the type table (row 0 the empty titles, then one row per type in
/// paper order), of a computer composition at school level 1.
struct BenchPaper
{
    /// How the paper's types are scored, and whether a type's name also stands as its main-type code.
    struct Scoring
    {
        QString perQuestion;
        QString perAnswer;
        bool mainTypeCode = true;
    };

    /// Composition "2" of the subject at school level 1, with the subject's question-document folder.
    RangeBlock range;
    QString title;
    QStringList selection;
    std::vector<QStringList> typeTable;
    /// The lessons of the questions, each quoted once, in the order they first come.
    QStringList lessons;

    /// The first `count` questions of `subject` in type order (the types by their sequence, each by number),
    /// every type scored by `scoring`.
    static BenchPaper firstQuestions(db::Connection& bank, const QString& subject, int count, const Scoring& scoring);
    /// Up to `perType` questions (by number) of each of `types`, in that order, of `subject` in the class terms
    /// `classTerms`; each type scored as it says.
    static BenchPaper ofTypes(db::Connection& bank, const QString& subject, const QStringList& classTerms,
        const std::vector<std::pair<QString, Scoring>>& types, int perType);

    /// Gives a builder's request the paper: its range, title, selection and type table.
    template <typename Request> void fill(Request& request) const
    {
        request.range = range;
        request.PaperTitle = title;
        request.MemoQuestion = selection;
        request.PaperTypeTable = typeTable;
    }
};
