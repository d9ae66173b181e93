#pragma once

#include "paper/answers/AnswerCardStage.h"

#include <QSet>
#include <QString>

class WordSelection;

/// What the answer-card stage takes from the layout page besides the paper itself.
struct AnswerCardContext
{
    QString subjCode;
    QString schoGrd;
    bool noInstallEdition = false; ///< no remedial-analysis list in the no-install edition
    /// The card pictures already reported missing or unreadable in this output run, so each is said once.
    QSet<QString>* reportedPictures = nullptr;
    /// The paper identities given out before; the paper's own is added. Null: only the lists already written
    /// keep an identity from being given again.
    QSet<QString>* issuedIdentities = nullptr;
};

/// The first page of a mobile-marking paper (kinds "3" and "4"): the answer card, blank on the question paper
/// and with the correct answers filled on the paper with answers, which also gets the QR code of its scoring
/// and writes the remedial-analysis list. It runs on the paper's document before the paper is saved. Whatever
/// goes wrong here is said to the teacher and leaves the paper to be saved without that part.
class AnswerCardOutput
{
public:
    AnswerCardOutput(AnswerCardStage& stage, const AnswerCardContext& context);

    /// The card, then for kind "4" the QR code and the remedial-analysis list.
    void run();

    /// The paper's identity in the QR code and the list's name; empty before a kind "4" paper made it. Each paper
    /// gets its own: when the time to the second gives one already issued or naming a list already written, the
    /// next free second gives it.
    QString paperId() const { return m_paperId; }

private:
    void InsertAnswerCard();
    void InsertScoreQrCode();
    void SaveRemedialAnalysisList();
    /// Writes the card with the correct answers into the temporary folder; its path, or empty when a card
    /// picture could not be read or the card not written (each said once).
    QString BuildAnswerCardImage(bool seventy);
    void reportPicture(const QString& path, const QString& text);
    /// A paper with a score range begins with its table, and the start of the story lies in its first cell:
    /// there a paragraph of its own is put before the table for what goes at the start of the paper (the card
    /// and the QR code, which a cell would shrink and split).
    static void standAlone(WordSelection& sel);

    AnswerCardStage& m_stage;
    const AnswerCardContext& m_context;
    bool m_withAnswers = false;
    bool m_vertical = false;
    /// A vertical paper's card opened a line of its own at the start of the paper, which the QR code's page break
    /// follows.
    bool m_cardLine = false;
    QString m_paperId;
};
