/*
 * Turns the teacher's output choices into the run's decisions: whether anything is to be made,
 * whether only the blank answer card is, whether questions are printed, which variants run and how
 * many steps the progress window counts. The ten single-step boxes are counted in one place, while
 * the practice paper and the blank card are weighed apart in each rule.
 */
#include "paper/OutputRunRules.h"

#include "paper/TFormQUES4.h"
#include "paper/TitleLine.h"

namespace OutputRunRules {

namespace {

/// Every output but the blank answer card.
int ticked(const LayoutChoices& c)
{
    int n = 0;
    for (const bool box : { c.questionPaper, c.questionAnswerPaper, c.cardPaper, c.cardAnswerPaper, c.briefAnswers,
             c.detailedAnswers, c.answerSheet, c.quizCsv, c.itemAnalysis, c.twoWaySpec })
        n += box ? 1 : 0;
    return n;
}

} // namespace

bool nothingTicked(const LayoutChoices& chosen)
{
    // The practice paper is kept out of ticked() because it counts two steps in progressTotal, so
    // every rule here names it separately.
    return ticked(chosen) == 0 && !chosen.practicePaper && !chosen.blankCard;
}

bool onlyBlankCard(const LayoutChoices& chosen)
{
    return ticked(chosen) == 0 && !chosen.practicePaper && chosen.blankCard;
}

bool printsQuestions(const LayoutChoices& c)
{
    return c.questionPaper || c.questionAnswerPaper || c.cardPaper || c.cardAnswerPaper || c.briefAnswers
        || c.detailedAnswers || c.answerSheet || c.practicePaper;
}

Variants variants(const LayoutChoices& chosen)
{
    // Same-question variants win when both counts are set: replacement variants are used only when
    // sameQuestionVariants is zero or less.
    if (chosen.sameQuestionVariants > 0)
        return { 1, chosen.sameQuestionVariants, TitleLine::kSameQuestions };
    if (chosen.replacementVariants > 0)
        return { 1, chosen.replacementVariants, TitleLine::kPartialReplacement };
    return {};
}

int progressTotal(const LayoutChoices& chosen, int lines, int variantCount)
{
    // For example, 2 variants, 30 lines, the question paper and the practice paper ticked: 2 * 30
    // * (1 + 2) = 180 steps.
    return variantCount * lines * (ticked(chosen) + (chosen.practicePaper ? 2 : 0));
}

} // namespace OutputRunRules
