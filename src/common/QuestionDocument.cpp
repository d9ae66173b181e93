#include "common/QuestionDocument.h"

#include "common/QuestionParts.h"
#include "platform/word/DocInserter.h"
#include "platform/word/charts/ChartPoints.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace QuestionDocument {
namespace {

/// True when the atom is text hidden by its run's own format (w:vanish): no paper prints it.
bool hiddenText(const Atom& atom)
{
    if (atom.kind != AtomKind::Char || !atom.rp)
        return false;
    const XmlElement* vanish = Props::get(*atom.rp, u"w:vanish");
    if (!vanish)
        return false;
    const QString value = vanish->attribute(u"w:val", QStringLiteral("true"));
    return value != u"0" && value != u"false" && value != u"off";
}

/// True when [from, to) prints something besides `label`: the answer paper leaves the label that begins an answer
/// ("《答案》") out, so an answer of the label alone prints nothing there. The label is read as it prints, hidden text
/// aside, however its runs split it; hidden text prints nothing either.
bool printsBesideLabel(const DocModel& source, int from, int to, const QString& label)
{
    const StoryText shown = source.text(from, to, false);
    QString printed;
    std::vector<int> positions; // of printed's characters
    std::vector<int> left; // positions that print nothing: hidden text and each label
    for (qsizetype i = 0; i < shown.text.size(); ++i) {
        const int pos = shown.positions[size_t(i)];
        if (hiddenText(source.atom(pos))) {
            left.push_back(pos);
            continue;
        }
        printed += shown.text[i];
        positions.push_back(pos);
    }
    for (qsizetype at = printed.indexOf(label); at >= 0; at = printed.indexOf(label, at + label.size()))
        for (qsizetype k = at; k < at + label.size(); ++k)
            left.push_back(positions[size_t(k)]);
    std::sort(left.begin(), left.end());
    int start = from;
    for (const int pos : left) {
        if (source.printsSomething(start, pos))
            return true;
        start = std::max(start, pos + 1);
    }
    return source.printsSomething(start, to);
}

} // namespace

QString DocumentProblem::message(const QString& shownPath) const
{
    return (incomplete ? QStringLiteral("題目檔案不完整:") : QStringLiteral("題目檔案無法讀取:")) + shownPath
        + QLatin1Char('\n') + reason;
}

std::optional<DocumentProblem> documentProblem(const QString& path, const QString& quesNo)
{
    QString error;
    const std::shared_ptr<DocModel> source = DocInserter::cachedSource(path, &error);
    if (!source)
        return DocumentProblem { error };
    const QStringList allParts = QuestionParts::names(quesNo);
    // The question and its answer must be there; an explanation may not be.
    const QStringList parts = allParts.first(2);
    // A part never ended has no range that stands for it.
    for (const QString& name : allParts) {
        if (source->bookmarkFaultOnReading(name) == BookmarkFault::NotEnded)
            return DocumentProblem { QStringLiteral("書籤 %1 沒有結束").arg(name), true };
    }
    for (const QString& name : parts) {
        if (!source->bookmark(name))
            return DocumentProblem { QStringLiteral("缺少書籤 ") + name };
    }
    std::vector<std::pair<QString, ParagraphRange>> ranges;
    for (const QString& name : allParts) {
        const QString fault = DocInserter::rangeFault(*source, name);
        if (!fault.isEmpty())
            return DocumentProblem { fault, true };
        const std::shared_ptr<LiveRange> range = source->bookmark(name);
        if (!range)
            continue;
        ranges.emplace_back(name, source->paragraphRange(range->start, range->end));
        if (name == allParts.last())
            continue;
        // The question prints on every paper and the answer on every answer paper: one that prints nothing
        // leaves its number to the next question's text or heading, and every later answer one place off.
        const ParagraphRange& printed = ranges.back().second;
        const bool prints = name == parts.last()
            ? printsBesideLabel(*source, printed.from, printed.to, QStringLiteral("《答案》"))
            : source->printsSomething(printed.from, printed.to);
        if (!prints)
            return DocumentProblem { QStringLiteral("書籤 %1 沒有內容").arg(name), true };
    }
    // Each part is inserted as its whole paragraphs: a part that shares one with another part would print it
    // where it does not belong (the answer on the students' paper).
    for (size_t i = 0; i < ranges.size(); ++i) {
        for (size_t j = i + 1; j < ranges.size(); ++j) {
            const ParagraphRange& a = ranges[i].second;
            const ParagraphRange& b = ranges[j].second;
            if (std::max(a.from, b.from) < std::min(a.to, b.to))
                return DocumentProblem { QStringLiteral("書籤 %1 與書籤 %2 重疊").arg(ranges[i].first, ranges[j].first),
                    true };
        }
    }
    // A chart of more points than a paper prints, or whose style would grow it past what a chart may take, is
    // refused by every output that inserts it.
    const ThemeColours theme(*source);
    for (const QString& part : source->package().partNames()) {
        if (!source->package().contentType(part).contains(QLatin1String("drawingml.chart+xml")))
            continue;
        if (const QString fault = ChartPoints::fault(source->package().part(part), part); !fault.isEmpty())
            return DocumentProblem { fault };
        if (const QString fault = theme.chartFault(part); !fault.isEmpty())
            return DocumentProblem { fault };
    }
    return std::nullopt;
}

} // namespace QuestionDocument
