/*
 * Builds Word-style list numbering: a lazily made set of galleries holds templates, each template
 * holds nine levels, and applying a template writes numbering definitions and points paragraph
 * marks at them. WordListLevel keeps one level's settings and turns them into a w:lvl through
 * toXml. WordListFormat::ApplyListTemplate reads the numbering part through NumberingIndex, finds
 * or adds a w:abstractNum and a w:num, then gives each touched paragraph mark a w:numPr. The
 * numbering part and the story's marks are both changed, and the document is then marked dirty.
 */
#include "platform/word/format/WordLists.h"

#include "platform/word/WordApplication.h"
#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/model/DocModel.h"

#include <map>

namespace {

XmlElement valElement(const char* name, const QString& value)
{
    return Props::valElement(QString::fromLatin1(name), value);
}

// Empty when the properties hold no w:numPr or it has no w:numId, so callers can compare the
// result with another list's id directly.
QString numIdOf(const XmlElement& pPr)
{
    const XmlElement* numPr = Props::get(pPr, u"w:numPr");
    const XmlElement* numId = numPr ? numPr->child(u"w:numId") : nullptr;
    return numId ? numId->attribute(u"w:val") : QString();
}

/// The numbering part's lists: which template each w:num was made from (its abstract definition's w:tmpl).
struct NumberingIndex
{
    // Keyed by w:numId; a w:num whose abstract definition is missing or has no w:tmpl maps to an
    // empty string, because operator[] inserts one.
    std::map<QString, QString> templateOfNum;
    // Starting at -1 makes the first added w:abstractNum id 0; maxNumId starts at 0 so the first
    // added w:num id is 1.
    int maxAbstractId = -1;
    int maxNumId = 0;

    explicit NumberingIndex(const pugi::xml_node& root)
    {
        std::map<QString, QString> templateOfAbstract;
        for (pugi::xml_node a : root.children("w:abstractNum")) {
            const int id = a.attribute("w:abstractNumId").as_int();
            maxAbstractId = std::max(maxAbstractId, id);
            templateOfAbstract[QString::number(id)] = QString::fromUtf8(a.child("w:tmpl").attribute("w:val").value());
        }
        for (pugi::xml_node n : root.children("w:num")) {
            const int id = n.attribute("w:numId").as_int();
            maxNumId = std::max(maxNumId, id);
            const QString abstractId = QString::fromUtf8(n.child("w:abstractNumId").attribute("w:val").value());
            templateOfNum[QString::number(id)] = templateOfAbstract[abstractId];
        }
    }
};

} // namespace

// ---------------------------------------------------------------- levels

WordListLevel::WordListLevel(int level)
    : m_level(level)
    , m_numberFormat(QStringLiteral("%%1.").arg(level + 1))
    , m_numberPosition(18.0 * level)
    , m_textPosition(18.0 * (level + 1))
{
}

void WordListLevel::NumberStyle(int value)
{
    // The accepted values are exactly the keys of the formats map in toXml, so formats.at there
    // cannot throw for a value set here.
    if (value < 0 || value > 23 || (value > 5 && value != 14 && value != 22 && value != 23))
        throw WordError::badValue("NumberStyle", value);
    m_numberStyle = value;
}

void WordListLevel::TrailingCharacter(int value)
{
    if (value < 0 || value > 2)
        throw WordError::badValue("TrailingCharacter", value);
    m_trailingCharacter = value;
}

void WordListLevel::Alignment(int value)
{
    if (value < 0 || value > 2)
        throw WordError::badValue("Alignment", value);
    m_alignment = value;
}

WordFont WordListLevel::Font()
{
    // The WordFont keeps this pointer, so it must not outlive the level; its read function hands
    // back a copy of the run properties.
    WordListLevel* self = this;
    return WordFont(
        [self](const WordFont::Edit& edit) { edit(self->m_runProps); }, [self] { return self->m_runProps; });
}

XmlElement WordListLevel::toXml() const
{
    // Keyed by NumberStyle, which the setter limits to these keys.
    static const std::map<int, const char*> formats
        = { { 0, "decimal" }, { 1, "upperRoman" }, { 2, "lowerRoman" }, { 3, "upperLetter" }, { 4, "lowerLetter" },
              { 5, "ordinal" }, { 14, "decimalFullWidth" }, { 22, "decimalZero" }, { 23, "bullet" } };
    static const char* const alignments[] = { "left", "center", "right" };

    XmlElement lvl(QStringLiteral("w:lvl"));
    lvl.setAttribute(QStringLiteral("w:ilvl"), QString::number(m_level));
    lvl.children.push_back(valElement("w:start", QString::number(m_startAt)));
    lvl.children.push_back(valElement("w:numFmt", QString::fromLatin1(formats.at(m_numberStyle))));
    // Written only when the level should not restart after a higher level; level 0 has no higher
    // level, so it never gets this element.
    if (m_level > 0 && m_resetOnHigher == 0)
        lvl.children.push_back(valElement("w:lvlRestart", QStringLiteral("0")));
    if (!m_linkedStyle.isEmpty())
        lvl.children.push_back(valElement("w:pStyle", m_linkedStyle));
    if (m_trailingCharacter != 0)
        lvl.children.push_back(
            valElement("w:suff", m_trailingCharacter == 1 ? QStringLiteral("space") : QStringLiteral("nothing")));
    lvl.children.push_back(valElement("w:lvlText", m_numberFormat));
    lvl.children.push_back(valElement("w:lvlJc", QString::fromLatin1(alignments[m_alignment])));

    XmlElement pPr(QStringLiteral("w:pPr"));
    // The num tab is written only while the trailing character is 0, which leaves w:suff out, and
    // the tab position is below the threshold.
    if (m_tabPosition < 9999999 && m_trailingCharacter == 0) {
        XmlElement tab(QStringLiteral("w:tab"));
        tab.setAttribute(QStringLiteral("w:val"), QStringLiteral("num"));
        tab.setAttribute(QStringLiteral("w:pos"), QString::number(WordUnits::pointsToTwips(m_tabPosition)));
        XmlElement tabs(QStringLiteral("w:tabs"));
        tabs.children.push_back(tab);
        pPr.children.push_back(tabs);
    }
    // The text starts at TextPosition; the number's line starts at NumberPosition.
    const int text = WordUnits::pointsToTwips(m_textPosition);
    const int number = WordUnits::pointsToTwips(m_numberPosition);
    XmlElement ind(QStringLiteral("w:ind"));
    ind.setAttribute(QStringLiteral("w:left"), QString::number(text));
    // For example level 1 keeps NumberPosition 18 and TextPosition 36, giving w:left 720 and
    // w:hanging 360; a number right of the text turns into w:firstLine instead.
    if (text >= number)
        ind.setAttribute(QStringLiteral("w:hanging"), QString::number(text - number));
    else
        ind.setAttribute(QStringLiteral("w:firstLine"), QString::number(number - text));
    pPr.children.push_back(ind);
    lvl.children.push_back(pPr);
    // An empty w:rPr is left out, so a level whose font was never touched compares equal to the
    // same level written without one.
    if (!m_runProps.children.empty())
        lvl.children.push_back(m_runProps);
    return lvl;
}

// ---------------------------------------------------------------- templates and galleries

WordListTemplate::WordListTemplate(int gallery, int index)
    : m_gallery(gallery)
    , m_index(index)
{
    // Level i starts with the number format "%N." where N is i+1, a number position of 18·i points
    // and a text position of 18 points further in.
    for (int i = 0; i < 9; ++i)
        m_levels[size_t(i)] = std::make_unique<WordListLevel>(i);
}

WordListLevel& WordListTemplate::ListLevels(int index)
{
    if (index < 1 || index > 9)
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("清單階層不存在: %1").arg(index));
    return *m_levels[size_t(index - 1)];
}

QString WordListTemplate::code() const
{
    // The gallery and index are padded to two digits each, so gallery 1, template 3 adds "0103";
    // ApplyListTemplate stores this as w:tmpl and matches lists by it.
    return QStringLiteral("5154%1%2").arg(m_gallery, 2, 10, QLatin1Char('0')).arg(m_index, 2, 10, QLatin1Char('0'));
}

WordListGallery::WordListGallery(int gallery)
{
    for (int i = 0; i < 7; ++i)
        m_templates[size_t(i)] = std::make_unique<WordListTemplate>(gallery, i + 1);
}

WordListTemplate& WordListGallery::ListTemplates(int index)
{
    if (index < 1 || index > 7)
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("清單範本不存在: %1").arg(index));
    return *m_templates[size_t(index - 1)];
}

WordListGalleries::WordListGalleries()
{
    for (int i = 0; i < 3; ++i)
        m_galleries[size_t(i)] = std::make_unique<WordListGallery>(i + 1);
}

WordListGallery& WordListGalleries::item(int index)
{
    if (index < 1 || index > 3)
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("清單庫不存在: %1").arg(index));
    return *m_galleries[size_t(index - 1)];
}

WordListGallery& WordApplication::ListGalleries(int index)
{
    // Made on first use and kept on the application, so settings changed on a template's levels
    // stay in effect for later calls.
    if (!m_listGalleries)
        m_listGalleries = std::make_shared<WordListGalleries>();
    return m_listGalleries->item(index);
}

// ---------------------------------------------------------------- list format

WordListFormat::WordListFormat(WordDocument& document, std::shared_ptr<LiveRange> span)
    : m_document(&document)
    , m_span(std::move(span))
{
}

WordListFormat WordRange::ListFormat() { return WordListFormat(*m_document, m_range); }

void WordListFormat::ApplyListTemplate(
    const WordListTemplate& listTemplate, bool continuePreviousList, int applyTo, int defaultListBehavior)
{
    Q_UNUSED(defaultListBehavior);
    // Only 0 and 1 are accepted; past this check both take the same path.
    if (applyTo != 0 && applyTo != 1)
        throw WordError::badValue("ApplyTo", applyTo);
    DocModel& model = m_document->model();
    const std::vector<int> touched = model.paragraphMarks(m_span->start, m_span->end);
    if (touched.empty())
        return;
    pugi::xml_node root = model.numbering().child("w:numbering");
    const NumberingIndex index(root);
    const QString code = listTemplate.code();

    QString numId;
    if (continuePreviousList) {
        // Walks back from the atom just before the first touched paragraph, stopping at the
        // nearest earlier mark whose list was made from the same template code.
        for (int p = model.paragraphStart(touched.front()) - 1; p >= 0 && numId.isEmpty(); --p) {
            const Atom& a = model.atom(p);
            if (!a.isMark())
                continue;
            const QString id = numIdOf(a.mark->pPr);
            const auto it = index.templateOfNum.find(id);
            if (it != index.templateOfNum.end() && it->second == code)
                numId = id;
        }
    }
    // Read before any mark is reassigned; after that the first paragraph would already hold the
    // new id.
    const QString previous = numIdOf(model.atom(touched.front()).mark->pPr);
    const bool fresh = numId.isEmpty();
    if (fresh) {
        std::vector<XmlElement> levels;
        for (int i = 0; i < 9; ++i)
            levels.push_back(listTemplate.level(i).toXml());
        QString abstractId;
        // An existing definition is reused only when its template code and all nine generated
        // levels match exactly; any difference adds a new one.
        for (pugi::xml_node a : root.children("w:abstractNum")) {
            if (QString::fromUtf8(a.child("w:tmpl").attribute("w:val").value()) != code)
                continue;
            std::vector<XmlElement> existing;
            for (pugi::xml_node l : a.children("w:lvl"))
                existing.push_back(XmlElement::fromNode(l));
            if (existing == levels) {
                abstractId = QString::fromUtf8(a.attribute("w:abstractNumId").value());
                break;
            }
        }
        if (abstractId.isEmpty()) {
            // The nsid is derived from the new id, so each added definition gets its own.
            const int id = index.maxAbstractId + 1;
            abstractId = QString::number(id);
            XmlElement definition(QStringLiteral("w:abstractNum"));
            definition.setAttribute(QStringLiteral("w:abstractNumId"), abstractId);
            definition.children.push_back(
                valElement("w:nsid", QStringLiteral("%1").arg(0x51540000 + id, 8, 16, QLatin1Char('0')).toUpper()));
            definition.children.push_back(valElement("w:multiLevelType", QStringLiteral("hybridMultilevel")));
            definition.children.push_back(valElement("w:tmpl", code));
            for (XmlElement& l : levels)
                definition.children.push_back(std::move(l));
            // Every w:abstractNum comes before the first w:num.
            definition.appendTo(root);
            // appendTo puts the definition last; moving it before the first w:num keeps every
            // w:abstractNum ahead of the w:num elements.
            pugi::xml_node added = root.last_child();
            if (pugi::xml_node firstNum = root.child("w:num"))
                root.insert_move_before(added, firstNum);
        }
        // Each fresh application makes its own w:num with a start override on level 0, so the list
        // counts again from StartAt instead of going on from another w:num of the same definition.
        numId = QString::number(index.maxNumId + 1);
        XmlElement override(QStringLiteral("w:lvlOverride"));
        override.setAttribute(QStringLiteral("w:ilvl"), QStringLiteral("0"));
        override.children.push_back(valElement("w:startOverride", QString::number(listTemplate.level(0).StartAt())));
        XmlElement num(QStringLiteral("w:num"));
        num.setAttribute(QStringLiteral("w:numId"), numId);
        num.children.push_back(valElement("w:abstractNumId", abstractId));
        num.children.push_back(override);
        num.appendTo(root);
    }

    const auto assign = [&](int markPos) {
        // The mark is copied and replaced through setMark rather than edited in place; every
        // paragraph is put on level 0.
        auto mark = std::make_shared<MarkInfo>(*model.atom(markPos).mark);
        XmlElement numPr(QStringLiteral("w:numPr"));
        numPr.children.push_back(valElement("w:ilvl", QStringLiteral("0")));
        numPr.children.push_back(valElement("w:numId", numId));
        Props::set(mark->pPr, std::move(numPr));
        // The list's positions apply, as when Word applies a list template.
        Props::remove(mark->pPr, u"w:ind");
        model.setMark(markPos, std::move(mark));
    };
    for (int p : touched)
        assign(p);
    // Only for a new list: later paragraphs that shared the first touched paragraph's old list
    // follow it, while a continued list leaves them alone.
    if (fresh && !previous.isEmpty() && previous != numId) {
        // The rest of the list the paragraphs belonged to moves to the new list.
        for (int p = touched.back() + 1; p < model.size(); ++p) {
            const Atom& a = model.atom(p);
            if (a.isMark() && numIdOf(a.mark->pPr) == previous)
                assign(p);
        }
    }
    m_document->markDirty();
}

void WordListFormat::RemoveNumbers(int numberType)
{
    Q_UNUSED(numberType);
    DocModel& model = m_document->model();
    for (int p : model.paragraphMarks(m_span->start, m_span->end)) {
        // Only the paragraph's own w:numPr is removed; marks without one are skipped so they are
        // not replaced.
        if (!Props::get(model.atom(p).mark->pPr, u"w:numPr"))
            continue;
        auto mark = std::make_shared<MarkInfo>(*model.atom(p).mark);
        Props::remove(mark->pPr, u"w:numPr");
        model.setMark(p, std::move(mark));
    }
    m_document->markDirty();
}
