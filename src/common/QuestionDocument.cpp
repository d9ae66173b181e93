#include "common/QuestionDocument.h"

#include "common/QuestionParts.h"
#include "platform/opc/OpcPackage.h"
#include "platform/word/DocInserter.h"
#include "platform/word/charts/ChartPoints.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <QStringList>

#include <algorithm>
#include <map>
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

const QString kChartRelationship
    = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart");

/// The charts of `package`: the parts its content types call charts, in whatever case they write it, and those a
/// relationship of a chart names whatever their content type says (the package's default for XML, say), as
/// LibreOffice reads a chart by the relationship that names it.
QStringList chartParts(const OpcPackage& package)
{
    QStringList charts;
    const QStringList parts = package.partNames();
    for (const QString& part : parts)
        if (package.contentType(part).contains(QLatin1String("drawingml.chart+xml"), Qt::CaseInsensitive))
            charts << part;
    QStringList sources = parts;
    sources.prepend(QString());
    for (const QString& source : sources) {
        const OpcRelationships rels = package.relationships(source);
        for (const OpcRelationship& rel : rels.items())
            if (!rel.external && OpcRelationships::sameType(rel.type, kChartRelationship))
                if (const QString target = package.partName(OpcPackage::resolveTarget(source, rel.target));
                    !target.isEmpty() && !charts.contains(target))
                    charts << target;
    }
    return charts;
}

/// Where the charts of the main document stand: of each chart part a part of the question `parts` (question,
/// answer, explanation) draws, what a reason about it begins with ("答案中的"), from the first part that draws it.
std::map<QString, QString> chartPlaces(const DocModel& source, const QStringList& parts)
{
    const QString main = source.package().mainPartName();
    const OpcRelationships rels = source.package().relationships(main);
    const QString openings[] = { QStringLiteral("題目中的"), QStringLiteral("答案中的"), QStringLiteral("解析中的") };
    std::map<QString, QString> places;
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(openings)); ++i) {
        const std::shared_ptr<LiveRange> range = source.bookmark(parts[i]);
        if (!range)
            continue;
        for (int pos = range->start; pos < range->end && pos < source.size(); ++pos) {
            const Atom& atom = source.atom(pos);
            if (!atom.xml)
                continue;
            atom.xml->forEach([&](const XmlElement& e) {
                if (e.name != u"c:chart")
                    return;
                const OpcRelationship* rel = rels.find(e.attribute(u"r:id"));
                if (rel && !rel->external)
                    places.emplace(
                        source.package().partName(OpcPackage::resolveTarget(main, rel->target)), openings[i]);
            });
        }
    }
    return places;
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
    // refused by every output, the question's papers and the answer papers alike; the teacher hears which part
    // holds it.
    const ThemeColours theme(*source);
    const std::map<QString, QString> places = chartPlaces(*source, allParts);
    for (const QString& part : chartParts(source->package())) {
        QString fault = ChartPoints::fault(source->package().part(part), part);
        if (fault.isEmpty())
            fault = theme.chartFault(part);
        if (fault.isEmpty())
            continue;
        const auto place = places.find(part);
        return DocumentProblem { place == places.end() ? fault : place->second + fault };
    }
    return std::nullopt;
}

} // namespace QuestionDocument
