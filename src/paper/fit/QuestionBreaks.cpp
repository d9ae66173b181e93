#include "paper/fit/QuestionBreaks.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordEnums.h"
#include "platform/word/WordRange.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"

namespace QuestionBreaks {

namespace {

bool breaksFlow(const Atom& a) { return a.kind == AtomKind::Break && (a.ch == 0x0C || a.ch == 0x0E); }

/// Whether nothing that prints stands between the break at `pos` and the start or the end of its paragraph.
bool atParagraphEdge(const DocModel& model, int pos)
{
    return !model.printsSomething(model.paragraphStart(pos), pos)
        || !model.printsSomething(pos + 1, model.paragraphEnd(pos));
}

} // namespace

void setInFlow(WordRange part)
{
    WordDocument& document = part.document();
    DocModel& model = document.model();
    // Later positions first: each edit leaves the earlier positions in place.
    for (int pos = part.End() - 1; pos >= part.Start(); --pos) {
        if (!breaksFlow(model.atom(pos)))
            continue;
        if (!atParagraphEdge(model, pos)) {
            model.insert(pos, { Atom::lineBreak(0x0B, model.atom(pos).rp) });
            ++pos;
        }
        model.erase(pos, pos + 1);
        document.markDirty();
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
