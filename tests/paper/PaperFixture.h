#pragma once

#include "range/SampleBank.h"

#include "paper/QuestionPaperBuilder.h"
#include "platform/db/Connection.h"
#include "platform/word/WordApplication.h"

#include <QStringList>

#include <memory>
#include <vector>

/// Question papers built on the sample installation: a selection of every type of a subject, a request for
/// it, and the builder run with recording services.
class PaperFixture : public SampleBankTest
{
protected:
    void SetUp() override;

    struct Selection
    {
        QStringList memo;
        std::vector<QStringList> table;
        QStringList order; ///< QUES_NO in paper order
    };
    /// `perType` questions of every type of the subject (in type order, each type's first questions by number)
    /// and the `extra` questions with them, each scored `score` (empty: no score).
    Selection selection(const QString& subject, int perType, const QString& score = QStringLiteral("2"),
        const QStringList& extra = {});

    QuestionPaperRequest request(const Selection& chosen, const QString& subject, const QString& kind,
        const QString& layout, const QString& size = QStringLiteral("A4"));
    QuestionPaperResult build(const QuestionPaperRequest& request);

    /// Copies the sample installation's mathematics question documents into the test's own question folder
    /// (mathDocuments()), where a test may damage or replace some.
    void copyMathDocuments();
    /// The test's own question folder of mathematics, as a request names it.
    QString mathDocuments() const;
    /// The document of question `quesNo` of `chosen` in the test's own question folder.
    /// The choice and true/false questions of `chosen`, in paper order: the questions the tests stand documents in for.
    static QStringList choiceAndTrueFalse(const Selection& chosen);
    QString documentOf(const Selection& chosen, const QString& quesNo) const;
    /// Puts the fixture (a path under tests/data), whose parts are named after question `from`, in place of
    /// question `quesNo`'s document in the test's own folder, its parts renamed after it.
    void standIn(const Selection& chosen, const QString& quesNo, const QString& fixture,
        const QString& from = QStringLiteral("1"));

    db::Connection m_db;
    std::unique_ptr<WordApplication> m_word;
    QuestionPaperServices m_services;
    QStringList m_files; ///< the run's output names
    int m_steps = 0;
};

/// Mathematics papers of the sample installation, five questions of each type, whose choice and true/false questions
/// a test stands corpus documents in for: the papers the print tests read.
class StandInPapers : public PaperFixture
{
protected:
    void SetUp() override;

    /// Puts the corpus documents `files` (names in tests/data/docx-corpus) in place of the choice and true/false
    /// questions, one each in paper order.
    void standInCorpus(const QStringList& files);
    /// The students' paper of the chosen questions in `layout`.
    QuestionPaperResult buildPaper(const char* layout);
    /// That paper copied to `folder` as layout<code>.docx, its completeness expected to be `complete`.
    QString paperCopy(const char* layout, const QString& folder, bool complete);

    Selection m_chosen;
    QStringList m_standing; ///< the choice and true/false questions, in paper order
};
