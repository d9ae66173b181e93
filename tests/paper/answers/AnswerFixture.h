#pragma once

#include "paper/PaperFixture.h"

#include "paper/answers/AnswerPaperFrame.h"

#include <QStringList>

#include <vector>

/// The answer papers and the answer sheet built on the sample installation beside the question paper.
class AnswerFixture : public PaperFixture
{
protected:
    void SetUp() override;

    AnswerPaperRequest answerRequest(const Selection& chosen, const QString& subject, const QString& layout,
        const QString& size = QStringLiteral("A4"));
    /// Builds with builder B; `name` names the output file in the temporary folder.
    template <typename B>
    AnswerPaperResult buildAnswers(const AnswerPaperRequest& request, const QString& name = QStringLiteral("answers"))
    {
        m_outputName = context().tempDir() + QLatin1Char('/') + name + QString::number(++m_outputs)
            + QStringLiteral(".docx");
        return B(*m_word, request, m_answerServices).build();
    }

    /// The QUES_NO of the chosen questions of some types, in paper order.
    static QStringList ofTypes(const Selection& chosen, const QStringList& types);
    /// The lines of the chosen selection without some questions, and its order without them.
    static Selection without(const Selection& chosen, const QStringList& quesNos);
    /// A question's document in the sample installation, or in `folder` (a question-document folder).
    QString documentOf(const QString& quesNo, const QString& folder = {});
    /// A copy of a subject's question documents that a test may change; returns its folder.
    QString ownDocuments(const QString& subject);

    /// The cell texts of every table of a document, table by table, row by row.
    using Table = std::vector<QStringList>;
    static std::vector<Table> tables(WordDocument& document);

    AnswerPaperServices m_answerServices;
    QString m_outputName;
    int m_outputs = 0;
};
