#include "paper/fit/QuestionBreaks.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

#include <algorithm>
#include <vector>

namespace QuestionBreaks {

namespace {

bool breaksFlow(const Atom& a) { return a.kind == AtomKind::Break && (a.ch == 0x0C || a.ch == 0x0E); }

/// Erases the positions `going` (ascending) from `model`, later ones first, those that follow each other at once.
void eraseAll(DocModel& model, const std::vector<int>& going)
{
    for (size_t i = going.size(); i-- > 0;) {
        size_t first = i;
        while (first > 0 && going[first - 1] + 1 == going[first])
            --first;
        model.erase(going[first], going[i] + 1);
        i = first;
    }
}

/// Sets the breaks of the paragraph [start, mark] in the flow of the paper: those before its first printed thing or
/// after its last go, and each run of breaks with nothing printed between them becomes one line break, however many
/// pages or columns it broke to (thousands of them, line breaks all, would make a paper of thousands of empty
/// pages). A paragraph of nothing but breaks goes whole where it lies inside the part [from, to) and outside a
/// table: it stood only to start a page. Returns whether it changed anything.
bool setParagraphInFlow(DocModel& model, int start, int mark, int from, int to)
{
    const int first = std::max(start, from);
    const int last = std::min(mark, to);
    std::vector<int> breaks;
    bool breaksAlone = true;
    for (int pos = first; pos < last; ++pos) {
        if (breaksFlow(model.atom(pos)))
            breaks.push_back(pos);
        else
            breaksAlone = false;
    }
    if (breaks.empty())
        return false;
    const Atom& ending = model.atom(mark);
    if (breaksAlone && start >= from && mark < to && ending.kind == AtomKind::ParagraphEnd && !ending.mark->inCell
        && !ending.mark->sectPr) {
        model.erase(start, mark + 1);
        return true;
    }
    const std::vector<int> printed = model.printedPositions(first, last);
    std::vector<int> going;
    std::vector<int> becomingLines;
    for (size_t i = 0; i < breaks.size(); ++i) {
        const int pos = breaks[i];
        const auto after = std::lower_bound(printed.begin(), printed.end(), pos);
        if (after == printed.begin() || after == printed.end())
            going.push_back(pos);
        else if (i > 0 && std::lower_bound(printed.begin(), printed.end(), breaks[i - 1]) == after)
            going.push_back(pos); // a run's later break: the run's first stands for it
        else
            becomingLines.push_back(pos);
    }
    // Each line break in its break's place: the positions after it stay where they were.
    for (const int pos : becomingLines) {
        model.insert(pos, { Atom::lineBreak(0x0B, model.atom(pos).rp) });
        model.erase(pos + 1, pos + 2);
    }
    eraseAll(model, going);
    return true;
}

} // namespace

void setInFlow(WordRange part)
{
    WordDocument& document = part.document();
    DocModel& model = document.model();
    // Later paragraphs first: each edit leaves the earlier positions in place.
    const std::vector<int> marks = model.paragraphMarks(part.Start(), part.End());
    const int from = part.Start();
    int to = part.End();
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        const int size = model.size();
        if (setParagraphInFlow(model, model.paragraphStart(*mark), *mark, from, to)) {
            to -= size - model.size();
            document.markDirty();
        }
    }
    const bool twoVerticalColumns
        = part.Orientation() == wdTextOrientationVerticalFarEast && part.PageSetup().TextColumns().Count() > 1;
    for (const int mark : model.paragraphMarks(part.Start(), part.End())) {
        WordParagraphFormat format = document.Range(mark, mark).ParagraphFormat();
        if (format.PageBreakBefore())
            format.PageBreakBefore(false);
        if (twoVerticalColumns && format.KeepWithNext())
            format.KeepWithNext(false);
        if (twoVerticalColumns && format.KeepTogether())
            format.KeepTogether(false);
    }
}

} // namespace QuestionBreaks
