/*
 * Opens a saved document through WordApplication, splits its model into paragraphs carrying the
 * list numbers they would show, and answers test queries about bookmarks, fields, colours, fonts
 * and pictures. The constructor does the paragraph work once. It gives each w:num its own counter
 * from the numbering part, then walks the atoms, cutting a paragraph at each mark atom and
 * recording that mark's position in m_paragraphEnds. paragraphOf relies on those ends being
 * ascending. The other queries read the DocModel afresh on each call, treating a bookmark's range
 * as the atom span [start, end).
 */
#include "PaperReader.h"

#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"

#include <map>

#include <pugixml.hpp>

namespace {

// Reads w:val as UTF-8. A null node or missing attribute gives an empty string, so toInt on it
// yields 0.
QString val(const pugi::xml_node& node) { return QString::fromUtf8(node.attribute("w:val").value()); }

} // namespace

PaperReader::PaperReader(const QString& path)
{
    m_doc = &m_app.Documents().Open(path);
    DocModel& model = m_doc->model();

    // Word's count: every w:num counts on its own from its start override (or its level's start).
    pugi::xml_node root = model.numbering().child("w:numbering");
    // Abstract definitions keyed by w:abstractNumId, so each w:num can find its own. A repeated id
    // replaces the earlier definition.
    std::map<QString, pugi::xml_node> abstracts;
    for (pugi::xml_node a : root.children("w:abstractNum"))
        abstracts[QString::fromUtf8(a.attribute("w:abstractNumId").value())] = a;
    // One running counter per w:num. next is the number the next numbered paragraph gets, and
    // format is the level's w:lvlText pattern, where %1 stands for the number.
    struct List
    {
        int next = 1;
        QString format;
    };
    std::map<QString, List> lists;
    for (pugi::xml_node n : root.children("w:num")) {
        // Only the first w:lvl of the abstract is read, so nested levels share its format and
        // counter. An unknown abstract id inserts an empty node through operator[]. Its children
        // are then null, which gives an empty format and a start of 1.
        const pugi::xml_node level = abstracts[val(n.child("w:abstractNumId"))].child("w:lvl");
        List list;
        list.format = val(level.child("w:lvlText"));
        // Example: w:start 3 with no override gives next 3. A w:startOverride of 5 on the w:num
        // then makes it 5.
        list.next = level.child("w:start") ? val(level.child("w:start")).toInt() : 1;
        if (pugi::xml_node start = n.child("w:lvlOverride").child("w:startOverride"))
            list.next = val(start).toInt();
        lists[QString::fromUtf8(n.attribute("w:numId").value())] = list;
    }

    int start = 0;
    // Each mark atom ends a paragraph spanning [start, p). Its text leaves out the mark itself and
    // renders fields as their results.
    for (int p = 0; p < model.size(); ++p) {
        const Atom& a = model.atom(p);
        if (!a.isMark())
            continue;
        Paragraph paragraph;
        paragraph.text = model.text(start, p, false).text;
        if (const XmlElement* numPr = Props::get(a.mark->pPr, u"w:numPr")) {
            // A numId missing from the numbering part creates a default List (next 1, empty
            // format), so that paragraph's number comes out empty.
            List& list = lists[numPr->child(u"w:numId")->attribute(u"w:val")];
            // Example: format "%1." with next 3 gives "3." and moves the counter to 4. Numbers
            // therefore follow document order within each w:num, across any unnumbered paragraphs
            // between.
            paragraph.number = QString(list.format).replace(QStringLiteral("%1"), QString::number(list.next++));
        }
        m_paragraphs.push_back(paragraph);
        // Ends are pushed in ascending order, which paragraphOf's first-match search needs.
        m_paragraphEnds.push_back(p);
        start = p + 1;
    }
}

// Finds the first paragraph whose mark lies at or after the bookmark's start, which is the
// paragraph containing it. Example: ends {4, 9} and start 6 give 1. Returns -1 for an unknown
// bookmark or a start past the last mark.
int PaperReader::paragraphOf(const QString& bookmark) const
{
    const auto range = m_doc->model().bookmark(bookmark);
    if (!range)
        return -1;
    for (size_t i = 0; i < m_paragraphEnds.size(); ++i)
        if (range->start <= m_paragraphEnds[i])
            return int(i);
    return -1;
}

QString PaperReader::text() const
{
    const DocModel& model = m_doc->model();
    return model.text(0, model.size(), false).text;
}

QString PaperReader::codes() const
{
    const DocModel& model = m_doc->model();
    return model.text(0, model.size(), true).text;
}

bool PaperReader::hasBookmark(const QString& name) const { return m_doc->model().bookmark(name) != nullptr; }

// A missing bookmark also gives an empty string, so only hasBookmark tells it apart from an empty
// bookmark.
QString PaperReader::bookmarkText(const QString& name) const
{
    const auto range = m_doc->model().bookmark(name);
    return range ? m_doc->model().text(range->start, range->end, false).text : QString();
}

// Adds one entry per non-space character atom in the bookmark. A run without w:color adds an empty
// string, so partly coloured text yields an empty entry beside the colour values.
QSet<QString> PaperReader::colours(const QString& bookmark) const
{
    QSet<QString> found;
    const DocModel& model = m_doc->model();
    if (const auto range = model.bookmark(bookmark)) {
        for (int p = range->start; p < range->end; ++p) {
            const Atom& a = model.atom(p);
            if (a.kind != AtomKind::Char || QChar(a.ch).isSpace())
                continue;
            const XmlElement* color = Props::get(*a.rp, u"w:color");
            found.insert(color ? color->attribute(u"w:val") : QString());
        }
    }
    return found;
}

// Same walk as colours, but reads only the w:eastAsia name of w:rFonts. Spaces are skipped, so
// their font never counts.
QSet<QString> PaperReader::fonts(const QString& bookmark) const
{
    QSet<QString> found;
    const DocModel& model = m_doc->model();
    if (const auto range = model.bookmark(bookmark)) {
        for (int p = range->start; p < range->end; ++p) {
            const Atom& a = model.atom(p);
            if (a.kind != AtomKind::Char || QChar(a.ch).isSpace())
                continue;
            const XmlElement* fonts = Props::get(*a.rp, u"w:rFonts");
            found.insert(fonts ? fonts->attribute(u"w:eastAsia") : QString());
        }
    }
    return found;
}

// For each field begin, the code is the text between the begin atom and its separator, or its end
// when there is no separator. It is rendered with codes, so nested fields show their codes, and
// trimmed of surrounding spaces.
QStringList PaperReader::fieldCodes() const
{
    QStringList found;
    const DocModel& model = m_doc->model();
    for (int p = 0; p < model.size(); ++p) {
        if (model.atom(p).kind != AtomKind::FieldBegin)
            continue;
        const int end = model.fieldSeparator(p) >= 0 ? model.fieldSeparator(p) : model.fieldEnd(p);
        found << model.text(p + 1, end, true).text.trimmed();
    }
    return found;
}

namespace {

// An empty name means the whole story. An unknown bookmark yields {0, 0}, so counts over it are 0
// rather than covering the whole document.
std::pair<int, int> span(const DocModel& model, const QString& bookmark)
{
    if (bookmark.isEmpty())
        return { 0, model.size() };
    const auto range = model.bookmark(bookmark);
    return range ? std::make_pair(range->start, range->end) : std::make_pair(0, 0);
}

} // namespace

// Only object atoms whose XML element is w:drawing count. Other embedded objects are not counted.
int PaperReader::pictureCount(const QString& bookmark) const
{
    const DocModel& model = m_doc->model();
    const auto [from, to] = span(model, bookmark);
    int count = 0;
    for (int p = from; p < to; ++p) {
        const Atom& a = model.atom(p);
        if (a.kind == AtomKind::Object && a.xml && a.xml->name == u"w:drawing")
            ++count;
    }
    return count;
}

// Extracts codes the same way as fieldCodes. A field counts when its trimmed code starts with "eq"
// in any case, which also matches any longer keyword starting with those letters.
int PaperReader::eqFieldCount(const QString& bookmark) const
{
    const DocModel& model = m_doc->model();
    const auto [from, to] = span(model, bookmark);
    int count = 0;
    for (int p = from; p < to; ++p) {
        if (model.atom(p).kind != AtomKind::FieldBegin)
            continue;
        const int end = model.fieldSeparator(p) >= 0 ? model.fieldSeparator(p) : model.fieldEnd(p);
        if (model.text(p + 1, end, true).text.trimmed().startsWith(QLatin1String("eq"), Qt::CaseInsensitive))
            ++count;
    }
    return count;
}
