#pragma once

#include <QString>

struct LayoutChoices;

/// What the output run decides from the teacher's choices before it builds anything.
namespace OutputRunRules {

/// No output box is ticked.
bool nothingTicked(const LayoutChoices& chosen);
/// The blank answer card is the only output ticked: nothing is asked and the paper is not recorded.
bool onlyBlankCard(const LayoutChoices& chosen);

/// Some ticked output prints the questions (a question paper, an answer paper, the answer sheet, the practice
/// paper) and so says at each question's place which it leaves out.
bool printsQuestions(const LayoutChoices& chosen);

/// The variants of the run: same-questions or partial-replacement variants 1 to n, or the one paper 0.
struct Variants
{
    int first = 0;
    int last = 0;
    QString style; ///< "1" same questions, "2" partial replacement, empty for none
};
Variants variants(const LayoutChoices& chosen);

/// The progress window's total: per variant, the selection's lines for every ticked output that steps per
/// question (the blank answer card steps none, the practice paper's two papers twice).
int progressTotal(const LayoutChoices& chosen, int lines, int variantCount);

} // namespace OutputRunRules
