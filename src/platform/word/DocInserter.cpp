#include "platform/word/DocInserter.h"

#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/opc/TransitionalForm.h"
#include "platform/opc/XmlNamespaces.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"
#include "platform/word/model/WordMeasures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace {

QString attr(const pugi::xml_node& node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

pugi::xml_node findByAttribute(
    const pugi::xml_node& root, const char* element, const char* attribute, const QString& value)
{
    const QByteArray v = value.toUtf8();
    for (pugi::xml_node n : root.children(element))
        if (v == n.attribute(attribute).value())
            return n;
    return {};
}

int maxAttribute(const pugi::xml_node& root, const char* element, const char* attribute)
{
    int largest = 0;
    for (pugi::xml_node n : root.children(element))
        largest = std::max(largest, n.attribute(attribute).as_int());
    return largest;
}

/// Elements that a teacher's comments leave in a story; none reaches another document.
bool isComment(const XmlElement& element)
{
    return element.name == QLatin1String("w:commentReference") || element.name == QLatin1String("w:commentRangeStart")
        || element.name == QLatin1String("w:commentRangeEnd") || element.name == QLatin1String("w:annotationRef");
}

/// The note numbering properties (position, format, first number, restart) of that kind that `props` holds
/// (settings' or a section's w:footnotePr or w:endnotePr), as section properties hold them.
XmlElement noteNumbering(const XmlElement* props, NoteKind kind)
{
    XmlElement numbering(kind == NoteKind::Footnote ? QStringLiteral("w:footnotePr") : QStringLiteral("w:endnotePr"));
    if (props)
        for (const XmlElement& c : props->children)
            if (c.name == QLatin1String("w:pos") || c.name == QLatin1String("w:numFmt")
                || c.name == QLatin1String("w:numStart") || c.name == QLatin1String("w:numRestart"))
                numbering.children.push_back(c);
    return numbering;
}

/// The note numbering properties of that kind that `model`'s settings give.
XmlElement settingsNoteNumbering(const DocModel& model, NoteKind kind)
{
    const char* const name = kind == NoteKind::Footnote ? "w:footnotePr" : "w:endnotePr";
    const OpcRelationship* rel = model.relationships().findByType(
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"));
    pugi::xml_document settings;
    if (!rel || rel->external
        || !OpcXml::load(settings, model.package().part(OpcPackage::resolveTarget(model.mainPart(), rel->target))))
        return noteNumbering(nullptr, kind);
    const pugi::xml_node props = settings.document_element().child(name);
    const XmlElement element = props ? XmlElement::fromNode(props) : XmlElement();
    return noteNumbering(props ? &element : nullptr, kind);
}

const char* const kNumberingRelationship
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
/// The data of a SmartArt diagram, which names the drawing that word processors print for it.
const char* const kDiagramDataRelationship
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData";

/// The name of a node without its prefix.
QByteArray localName(const pugi::xml_node& node)
{
    const QByteArray name = node.name();
    return name.mid(name.indexOf(':') + 1);
}

/// What became of an element mapped to the target.
enum class Fix
{
    Kept,
    LeftOut, ///< it does not go (a comment, a reference to a note the source lacks)
    Missing, ///< a part behind it is missing: the picture or object around it goes
};

/// One insertion: maps of what was already brought over.
class Transfer
{
public:
    Transfer(DocModel& source, DocModel& target, const QString& sourceName, QStringList& faults)
        : m_source(source)
        , m_target(target)
        , m_sourceName(sourceName)
        , m_faults(faults)
        , m_mainLinks { source.mainPart(), &source.relationships(), target.mainPart(), &target.relationships(), {} }
        , m_theme(source)
    {
    }

    PropsPtr runProps(const PropsPtr& rp);
    std::shared_ptr<const MarkInfo> mark(const std::shared_ptr<const MarkInfo>& mark);
    std::shared_ptr<const RowInfo> row(const std::shared_ptr<const RowInfo>& row);
    /// The element mapped to the target; null when it is a picture or object whose part is missing.
    PropsPtr xml(const PropsPtr& element);
    std::shared_ptr<FieldState> field(const std::shared_ptr<FieldState>& field);
    /// The namespaces of the source's main part, which the inserted atoms may use.
    void takeNamespaces();

private:
    /// The relationships of one part of the source and of the part of the target that its content goes into.
    struct Links
    {
        QString sourcePart;
        const OpcRelationships* sourceRels;
        QString targetPart;
        OpcRelationships* targetRels;
        std::map<QString, std::optional<QString>> ids; ///< nullopt: the relationship's part is missing
    };

    /// Word prints text hidden from a web page's view alone (w:webHidden), which LibreOffice reads as hidden text, and
    /// a style's w:webHidden "off" as text shown over what hides it: run properties and styles leave it out.
    void fixRunProps(XmlElement& rPr);
    void fixFonts(XmlElement& fonts);
    void fixParagraphProps(XmlElement& pPr);
    Fix fixXml(XmlElement& element);
    QString note(NoteKind kind, const QString& id);
    void carryNoteNumbering(NoteKind kind);
    void fixStyleNode(pugi::xml_node style);
    /// Whether `id` names a style of the source that is no table style: Word gives a table naming a paragraph or
    /// character style as its style nothing of it, LibreOffice that style's formatting, so such a table names none.
    bool namesNoTableStyle(const QString& id);
    QString style(const QString& id);
    /// How a style of the target matches one of the source: its type and its name in any case.
    static QString styleKey(const pugi::xml_node& style)
    {
        return attr(style, "w:type") + QLatin1Char('\n') + attr(style.child("w:name"), "w:val").toCaseFolded();
    }
    QString numbering(const QString& numId);
    void carryPictureBullets(pugi::xml_node abstractNum);
    QString pictureBullet(const QString& sourceId);
    Links& numberingLinks();
    std::optional<QString> relationship(const QString& id);
    void carryDiagramDrawing(const QString& dataPart);
    QString internalTarget(const OpcRelationship& rel, const QString& sourcePart) const;
    bool complete(const QString& sourcePart);
    QString copyPart(const QString& sourcePart);
    QByteArray themed(const QString& sourcePart, const QString& contentType) const;
    QString freePartName(const QString& sourcePart);
    QString themeFont(const QString& value);
    QString shapeId(const QString& sourceId);

    DocModel& m_source;
    DocModel& m_target;
    const QString& m_sourceName;
    QStringList& m_faults;
    std::map<const XmlElement*, PropsPtr> m_runProps;
    std::map<const MarkInfo*, std::shared_ptr<const MarkInfo>> m_marks;
    std::map<const RowInfo*, std::shared_ptr<const RowInfo>> m_rows;
    std::map<const TableInfo*, std::shared_ptr<const TableInfo>> m_tables;
    std::map<const XmlElement*, PropsPtr> m_xml;
    std::map<const FieldState*, std::shared_ptr<FieldState>> m_fields;
    std::map<QString, QString> m_styles;
    /// The source's styles by id, and the target's by type and name and by id; made when a style is first asked for.
    struct StyleIndex
    {
        QHash<QString, pugi::xml_node> source; ///< the first of each id
        QHash<QString, QString> target; ///< the id of the first of each type and name (styleKey())
        QSet<QString> targetIds;
    };
    std::optional<StyleIndex> m_styleIndex;
    StyleIndex& styleIndex();
    std::vector<pugi::xml_node> m_stylesToFix; ///< copies whose references are still the source's
    bool m_fixingStyles = false;
    std::map<QString, QString> m_numbering;
    /// Where the target's next list goes and under which ids; made when a list is first asked for.
    struct NumberingIndex
    {
        int nextAbstract = 0;
        int nextNum = 0;
        pugi::xml_node firstNum; ///< the target's first w:num: list definitions go before it
        pugi::xml_node cleanup; ///< the target's w:numIdMacAtCleanup: list instances go before it
    };
    std::optional<NumberingIndex> m_numberingIndex;
    /// The source's numbering, taken once an insertion asks for a list: taking it again would make the source index
    /// its lists again (DocModel::listIndex).
    pugi::xml_document* m_sourceNumbering = nullptr;
    pugi::xml_document& sourceNumbering();
    std::map<QString, QString> m_pictureBullets; ///< source id -> target id (empty: left out)
    int m_nextPictureBullet = -1; ///< -1 until the target's picture bullets were counted
    OpcRelationships m_sourceNumberingRels;
    OpcRelationships m_targetNumberingRels;
    std::optional<Links> m_numberingLinks; ///< made when a picture bullet comes
    Links m_mainLinks;
    Links* m_links = &m_mainLinks; ///< the part being carried: the main story, or a notes part
    bool m_inNote = false;
    int m_inTextBoxes = 0; ///< how many text boxes the element being carried lies in
    std::optional<Links> m_noteLinks[2]; ///< by NoteKind
    std::map<QString, QString> m_noteIds[2]; ///< source id -> target id (empty: left out), by NoteKind
    std::optional<QHash<QString, pugi::xml_node>> m_sourceNotes[2]; ///< the source's notes by id, by NoteKind
    int m_nextNoteId[2] = { 0, 0 }; ///< 0 until the target's notes were counted
    bool m_noteNumberingCarried[2] = { false, false };
    std::map<QString, QString> m_parts;
    std::set<QString> m_completeParts; ///< parts of the source found there with every part behind them (lower case)
    std::map<QString, int> m_nextPartNumbers; ///< by a part name without its number: the next number to try
    std::map<QString, QString> m_themeFonts;
    std::map<QString, QString> m_shapeIds;
    /// The source's theme: what comes over takes the colours it gives, as the target's theme (if any) is another.
    ThemeColours m_theme;
};

QString Transfer::shapeId(const QString& sourceId)
{
    auto it = m_shapeIds.find(sourceId);
    if (it == m_shapeIds.end())
        it = m_shapeIds.emplace(sourceId, sourceId.left(8) + QString::number(1024 + m_target.nextDrawingId())).first;
    return it->second;
}

QString Transfer::themeFont(const QString& value)
{
    auto it = m_themeFonts.find(value);
    if (it == m_themeFonts.end())
        it = m_themeFonts.emplace(value, m_source.themeFontName(value)).first;
    return it->second;
}

void Transfer::fixRunProps(XmlElement& rPr)
{
    Props::remove(rPr, u"w:webHidden");
    if (XmlElement* rStyle = rPr.child(u"w:rStyle"))
        rStyle->setAttribute(QStringLiteral("w:val"), style(rStyle->attribute(u"w:val")));
    if (XmlElement* fonts = rPr.child(u"w:rFonts"))
        fixFonts(*fonts);
}

void Transfer::fixFonts(XmlElement& fonts)
{
    const std::pair<const char*, const char*> fontSlots[] = { { "w:asciiTheme", "w:ascii" },
        { "w:hAnsiTheme", "w:hAnsi" }, { "w:eastAsiaTheme", "w:eastAsia" }, { "w:cstheme", "w:cs" } };
    for (const auto& [themeAttr, nameAttr] : fontSlots) {
        const QString theme = fonts.attribute(QString::fromLatin1(themeAttr));
        if (theme.isEmpty())
            continue;
        const QString name = themeFont(theme);
        if (!name.isEmpty())
            fonts.setAttribute(QLatin1String(nameAttr), name);
        fonts.removeAttribute(QString::fromLatin1(themeAttr));
    }
}

void Transfer::fixParagraphProps(XmlElement& pPr)
{
    if (XmlElement* pStyle = pPr.child(u"w:pStyle"))
        pStyle->setAttribute(QStringLiteral("w:val"), style(pStyle->attribute(u"w:val")));
    if (XmlElement* numPr = pPr.child(u"w:numPr"))
        if (XmlElement* numId = numPr->child(u"w:numId"))
            numId->setAttribute(QStringLiteral("w:val"), numbering(numId->attribute(u"w:val")));
    if (XmlElement* rPr = pPr.child(u"w:rPr"))
        fixRunProps(*rPr);
}

PropsPtr Transfer::runProps(const PropsPtr& rp)
{
    if (!rp || rp->children.empty())
        return DocModel::emptyRunProps();
    auto it = m_runProps.find(rp.get());
    if (it != m_runProps.end())
        return it->second;
    XmlElement copy = *rp;
    fixRunProps(copy);
    m_theme.resolve(copy);
    PropsPtr mapped = copy == *rp ? rp : std::make_shared<const XmlElement>(std::move(copy));
    m_runProps.emplace(rp.get(), mapped);
    return mapped;
}

std::shared_ptr<const MarkInfo> Transfer::mark(const std::shared_ptr<const MarkInfo>& mark)
{
    auto it = m_marks.find(mark.get());
    if (it != m_marks.end())
        return it->second;
    auto copy = std::make_shared<MarkInfo>(*mark);
    copy->sectPr.reset();
    fixParagraphProps(copy->pPr);
    m_theme.resolve(copy->pPr);
    m_theme.resolve(copy->tcPr);
    if (XmlElement* span = copy->tcPr.child(u"w:gridSpan"))
        span->setAttribute(QStringLiteral("w:val"), QString::number(WordMeasures::gridColumns(span, 1)));
    m_marks.emplace(mark.get(), copy);
    return copy;
}

std::shared_ptr<const RowInfo> Transfer::row(const std::shared_ptr<const RowInfo>& row)
{
    auto it = m_rows.find(row.get());
    if (it != m_rows.end())
        return it->second;
    auto copy = std::make_shared<RowInfo>(*row);
    m_theme.resolve(copy->trPr);
    // Columns a row leaves out are counted as a table can hold them: office software lays out every one it is told.
    for (const char16_t* name : { u"w:gridBefore", u"w:gridAfter" })
        if (XmlElement* count = copy->trPr.child(name))
            count->setAttribute(QStringLiteral("w:val"), QString::number(WordMeasures::gridColumns(count, 0)));
    if (copy->tblPrEx) {
        XmlElement exceptions = *copy->tblPrEx;
        if (m_theme.resolve(exceptions))
            copy->tblPrEx = std::make_shared<const XmlElement>(std::move(exceptions));
    }
    if (row->table) {
        auto t = m_tables.find(row->table.get());
        if (t == m_tables.end()) {
            auto table = std::make_shared<TableInfo>(*row->table);
            if (XmlElement* tblStyle = table->tblPr.child(u"w:tblStyle")) {
                if (namesNoTableStyle(tblStyle->attribute(u"w:val")))
                    Props::remove(table->tblPr, u"w:tblStyle");
                else
                    tblStyle->setAttribute(QStringLiteral("w:val"), style(tblStyle->attribute(u"w:val")));
            }
            m_theme.resolve(table->tblPr);
            t = m_tables.emplace(row->table.get(), table).first;
        }
        copy->table = t->second;
    }
    m_rows.emplace(row.get(), copy);
    return copy;
}

/// Pictures and objects: what goes as a whole when a part behind it is missing.
bool isPictureOrObject(const XmlElement& element)
{
    return element.name == QLatin1String("w:drawing") || element.name == QLatin1String("w:pict")
        || element.name == QLatin1String("w:object");
}

Fix Transfer::fixXml(XmlElement& element)
{
    // Comments stay behind, and w:webHidden (see fixRunProps); bookmarks inside notes would share their ids with the
    // main story's.
    if (isComment(element) || element.name == QLatin1String("w:webHidden")
        || (m_inNote
            && (element.name == QLatin1String("w:bookmarkStart") || element.name == QLatin1String("w:bookmarkEnd"))))
        return Fix::LeftOut;
    if (element.name == QLatin1String("w:footnoteReference") || element.name == QLatin1String("w:endnoteReference")) {
        if (m_inNote)
            return Fix::LeftOut; // notes hold no notes
        const NoteKind kind
            = element.name == QLatin1String("w:footnoteReference") ? NoteKind::Footnote : NoteKind::Endnote;
        // Nor do text boxes: Word puts no note in one, and other office software cannot open a document that does.
        if (m_inTextBoxes > 0) {
            const QString fault
                = (kind == NoteKind::Footnote ? QStringLiteral("%1 的文字方塊中有註腳 %2，該註腳未插入")
                                              : QStringLiteral("%1 的文字方塊中有尾註 %2，該尾註未插入"))
                      .arg(m_sourceName, element.attribute(u"w:id"));
            if (!m_faults.contains(fault))
                m_faults << fault;
            return Fix::LeftOut;
        }
        const QString id = note(kind, element.attribute(u"w:id"));
        if (id.isEmpty())
            return Fix::LeftOut;
        element.setAttribute(QStringLiteral("w:id"), id);
    }
    bool missing = false;
    for (auto& [name, value] : element.attributes) {
        if (!name.startsWith(QLatin1String("r:")) && name != QLatin1String("o:relid"))
            continue;
        if (const std::optional<QString> mapped = relationship(value))
            value = *mapped;
        else
            missing = true;
    }
    if (missing)
        return Fix::Missing;
    if (element.name == QLatin1String("wp:docPr"))
        element.setAttribute(QStringLiteral("id"), QString::number(m_target.nextDrawingId()));
    // A Strict question names its kind of graphic in Strict's spelling; the paper is transitional.
    if (element.name == QLatin1String("a:graphicData"))
        element.setAttribute(QStringLiteral("uri"), XmlNamespaces::transitionalUri(element.attribute(u"uri")));
    // VML shapes (OLE objects such as equations) get fresh ids too; the OLE object names its shape.
    if (element.name == QLatin1String("v:shape") && element.attribute(u"id").startsWith(QLatin1String("_x0000_")))
        element.setAttribute(QStringLiteral("id"), shapeId(element.attribute(u"id")));
    if (element.name == QLatin1String("o:OLEObject") && element.hasAttribute(u"ShapeID"))
        element.setAttribute(QStringLiteral("ShapeID"), shapeId(element.attribute(u"ShapeID")));
    if (element.name == QLatin1String("w:tblStyle") && namesNoTableStyle(element.attribute(u"w:val")))
        return Fix::LeftOut;
    // Paragraphs kept as XML (text boxes, nested tables, notes) name styles and numbering as run properties do.
    if (element.name == QLatin1String("w:pStyle") || element.name == QLatin1String("w:rStyle")
        || element.name == QLatin1String("w:tblStyle"))
        element.setAttribute(QStringLiteral("w:val"), style(element.attribute(u"w:val")));
    else if (element.name == QLatin1String("w:numId"))
        element.setAttribute(QStringLiteral("w:val"), numbering(element.attribute(u"w:val")));
    else if (element.name == QLatin1String("w:rFonts"))
        fixFonts(element);
    const bool textBox = element.name == QLatin1String("w:txbxContent");
    m_inTextBoxes += textBox ? 1 : 0;
    Fix result = Fix::Kept;
    for (auto it = element.children.begin(); it != element.children.end();) {
        const Fix fixed = it->isText() ? Fix::Kept : fixXml(*it);
        if (fixed == Fix::Kept) {
            ++it;
        } else if (fixed == Fix::LeftOut || isPictureOrObject(*it)) {
            it = element.children.erase(it);
        } else {
            result = Fix::Missing; // the loss reaches up to the picture or object around it
            break;
        }
    }
    m_inTextBoxes -= textBox ? 1 : 0;
    return result;
}

QString Transfer::note(NoteKind kind, const QString& id)
{
    const size_t k = size_t(kind);
    const auto known = m_noteIds[k].find(id);
    if (known != m_noteIds[k].end())
        return known->second;
    m_noteIds[k][id] = QString();
    const bool footnote = kind == NoteKind::Footnote;
    const char* const element = footnote ? "w:footnote" : "w:endnote";
    NotesPart* source = m_source.notes(kind);
    // Indexed when the first note is asked for: a document may hold thousands.
    if (source && !m_sourceNotes[k]) {
        m_sourceNotes[k].emplace();
        for (pugi::xml_node n : source->xml.document_element().children(element))
            if (const QString noteId = attr(n, "w:id"); !m_sourceNotes[k]->contains(noteId))
                m_sourceNotes[k]->insert(noteId, n);
    }
    const pugi::xml_node sourceNote = source ? m_sourceNotes[k]->value(id) : pugi::xml_node();
    const pugi::xml_attribute type = sourceNote.attribute("w:type");
    if (!sourceNote || (type && std::strcmp(type.value(), "normal") != 0)) {
        m_faults << (footnote ? QStringLiteral("%1 缺少註腳 %2，該註腳未插入")
                              : QStringLiteral("%1 缺少尾註 %2，該尾註未插入"))
                        .arg(m_sourceName, id);
        return {};
    }

    NotesPart& target = m_target.notesForWriting(kind);
    pugi::xml_node targetRoot = target.xml.document_element();
    if (m_nextNoteId[k] == 0)
        m_nextNoteId[k] = std::max(1, maxAttribute(targetRoot, element, "w:id") + 1);
    if (!m_noteLinks[k])
        m_noteLinks[k] = Links { source->name, &source->rels, target.name, &target.rels, {} };
    XmlElement copy = XmlElement::fromNode(sourceNote);
    Links* const outer = std::exchange(m_links, &*m_noteLinks[k]);
    m_inNote = true;
    const Fix fixed = fixXml(copy);
    m_inNote = false;
    m_links = outer;
    if (fixed != Fix::Kept)
        return {};
    m_theme.resolve(copy);
    const QString newId = QString::number(m_nextNoteId[k]++);
    copy.setAttribute(QStringLiteral("w:id"), newId);
    copy.appendTo(targetRoot);
    m_target.takeNamespaces(m_source.namespacesOf(source->xml));
    m_noteIds[k][id] = newId;
    if (!m_noteNumberingCarried[k]) {
        m_noteNumberingCarried[k] = true;
        carryNoteNumbering(kind);
    }
    return newId;
}

/// Notes are numbered as the source numbers them (format, first number, restart, position) when the target
/// numbers no notes of that kind its own way; the first source to bring notes decides for the whole target.
void Transfer::carryNoteNumbering(NoteKind kind)
{
    XmlElement numbering = settingsNoteNumbering(m_source, kind);
    if (numbering.children.empty()) {
        const Atom& last = m_source.atom(m_source.storyEnd());
        if (last.mark && last.mark->sectPr)
            numbering = noteNumbering(last.mark->sectPr->child(numbering.name), kind);
    }
    if (numbering.children.empty() || !settingsNoteNumbering(m_target, kind).children.empty())
        return;
    std::vector<int> sections;
    for (int p = 0; p < m_target.size(); ++p) {
        const Atom& a = m_target.atom(p);
        if (!a.isMark() || !a.mark->sectPr)
            continue;
        if (!noteNumbering(a.mark->sectPr->child(numbering.name), kind).children.empty())
            return;
        sections.push_back(p);
    }
    for (const int p : sections) {
        auto mark = std::make_shared<MarkInfo>(*m_target.atom(p).mark);
        XmlElement sectPr = *mark->sectPr;
        Props::set(sectPr, numbering);
        mark->sectPr = std::make_shared<const XmlElement>(std::move(sectPr));
        m_target.setMark(p, std::move(mark));
    }
}

PropsPtr Transfer::xml(const PropsPtr& element)
{
    auto it = m_xml.find(element.get());
    if (it != m_xml.end())
        return it->second;
    XmlElement copy = *element;
    const bool kept = fixXml(copy) == Fix::Kept;
    if (kept)
        m_theme.resolve(copy);
    PropsPtr mapped = kept ? std::make_shared<const XmlElement>(std::move(copy)) : nullptr;
    m_xml.emplace(element.get(), mapped);
    return mapped;
}

std::shared_ptr<FieldState> Transfer::field(const std::shared_ptr<FieldState>& field)
{
    auto it = m_fields.find(field.get());
    if (it == m_fields.end()) {
        auto copy = std::make_shared<FieldState>(*field);
        copy->closedOnReading = false; // the insertion closes it within what it inserts
        it = m_fields.emplace(field.get(), copy).first;
    }
    return it->second;
}

Transfer::StyleIndex& Transfer::styleIndex()
{
    // Indexed once an insertion asks for a style: a document may hold thousands.
    if (!m_styleIndex) {
        m_styleIndex.emplace();
        for (pugi::xml_node s : m_source.styles().document_element().children("w:style"))
            if (const QString sourceId = attr(s, "w:styleId"); !m_styleIndex->source.contains(sourceId))
                m_styleIndex->source.insert(sourceId, s);
        for (pugi::xml_node s : m_target.styles().document_element().children("w:style")) {
            if (const QString key = styleKey(s); !m_styleIndex->target.contains(key))
                m_styleIndex->target.insert(key, attr(s, "w:styleId"));
            m_styleIndex->targetIds.insert(attr(s, "w:styleId"));
        }
    }
    return *m_styleIndex;
}

QString Transfer::style(const QString& id)
{
    if (id.isEmpty())
        return id;
    auto known = m_styles.find(id);
    if (known != m_styles.end())
        return known->second;
    StyleIndex& index = styleIndex();
    const pugi::xml_node sourceStyle = index.source.value(id);
    if (!sourceStyle) {
        m_styles[id] = id;
        return id;
    }
    if (const auto same = index.target.constFind(styleKey(sourceStyle)); same != index.target.cend()) {
        m_styles[id] = *same;
        return *same;
    }
    QString newId = id;
    for (int n = 1; index.targetIds.contains(newId); ++n)
        newId = id + QString::number(n);
    m_styles[id] = newId; // before the copy's references, which may lead back here
    pugi::xml_node copy = m_target.styles().document_element().append_copy(sourceStyle);
    m_target.takeNamespaces(m_source.namespacesOf(m_source.styles()));
    copy.attribute("w:styleId").set_value(newId.toUtf8().constData());
    copy.remove_attribute("w:default");
    index.target.insert(styleKey(copy), newId);
    index.targetIds.insert(newId);
    // The styles a copy names are brought over in turn, not within each other: a chain of styles based on each other
    // is as long as the document makes it.
    m_stylesToFix.push_back(copy);
    if (!m_fixingStyles) {
        m_fixingStyles = true;
        while (!m_stylesToFix.empty()) {
            const pugi::xml_node next = m_stylesToFix.back();
            m_stylesToFix.pop_back();
            fixStyleNode(next);
        }
        m_fixingStyles = false;
    }
    return newId;
}

bool Transfer::namesNoTableStyle(const QString& id)
{
    const pugi::xml_node named = id.isEmpty() ? pugi::xml_node() : styleIndex().source.value(id);
    return named && attr(named, "w:type") != u"table";
}

void Transfer::fixStyleNode(pugi::xml_node style)
{
    style.child("w:rPr").remove_child("w:webHidden");
    for (pugi::xml_node part : style.children("w:tblStylePr"))
        part.child("w:rPr").remove_child("w:webHidden");
    for (const char* ref : { "w:basedOn", "w:next", "w:link" })
        if (pugi::xml_node n = style.child(ref))
            n.attribute("w:val").set_value(this->style(attr(n, "w:val")).toUtf8().constData());
    if (pugi::xml_node numId = style.child("w:pPr").child("w:numPr").child("w:numId"))
        numId.attribute("w:val").set_value(numbering(attr(numId, "w:val")).toUtf8().constData());
    if (pugi::xml_node fonts = style.child("w:rPr").child("w:rFonts")) {
        const std::pair<const char*, const char*> fontSlots[] = { { "w:asciiTheme", "w:ascii" },
            { "w:hAnsiTheme", "w:hAnsi" }, { "w:eastAsiaTheme", "w:eastAsia" }, { "w:cstheme", "w:cs" } };
        for (const auto& [themeAttr, nameAttr] : fontSlots) {
            const QString theme = attr(fonts, themeAttr);
            if (theme.isEmpty())
                continue;
            const QString name = themeFont(theme);
            if (!name.isEmpty()) {
                pugi::xml_attribute a = fonts.attribute(nameAttr);
                if (!a)
                    a = fonts.append_attribute(nameAttr);
                a.set_value(name.toUtf8().constData());
            }
            fonts.remove_attribute(themeAttr);
        }
    }
    XmlElement resolved = XmlElement::fromNode(style);
    if (m_theme.resolve(resolved)) {
        pugi::xml_node styles = style.parent();
        resolved.appendTo(styles);
        styles.insert_move_before(styles.last_child(), style);
        styles.remove_child(style);
    }
}

QString Transfer::numbering(const QString& numId)
{
    if (numId.isEmpty() || numId == QLatin1String("0"))
        return numId;
    auto known = m_numbering.find(numId);
    if (known != m_numbering.end())
        return known->second;
    if (!m_source.hasNumbering()) {
        m_numbering[numId] = QStringLiteral("0");
        return QStringLiteral("0");
    }
    // The source's lists by id: a document may hold thousands.
    const pugi::xml_document& sourceLists = sourceNumbering();
    const DocModel::ListIndex& lists = m_source.listIndex();
    const pugi::xml_node num = lists.nums.value(numId);
    const pugi::xml_node abstractNum
        = num ? lists.abstractNums.value(attr(num.child("w:abstractNumId"), "w:val")) : pugi::xml_node();
    if (!abstractNum) {
        m_numbering[numId] = QStringLiteral("0");
        return QStringLiteral("0");
    }
    pugi::xml_node targetRoot = m_target.numbering().document_element();
    if (!m_numberingIndex) {
        m_numberingIndex.emplace();
        m_numberingIndex->nextAbstract = maxAttribute(targetRoot, "w:abstractNum", "w:abstractNumId") + 1;
        m_numberingIndex->nextNum = maxAttribute(targetRoot, "w:num", "w:numId") + 1;
        m_numberingIndex->firstNum = targetRoot.child("w:num");
        m_numberingIndex->cleanup = targetRoot.child("w:numIdMacAtCleanup");
    }
    NumberingIndex& index = *m_numberingIndex;
    const int newAbstract = index.nextAbstract++;
    const int newNum = index.nextNum++;

    // Every w:abstractNum precedes every w:num.
    pugi::xml_node absCopy = index.firstNum ? targetRoot.insert_copy_before(abstractNum, index.firstNum)
                                            : targetRoot.append_copy(abstractNum);
    absCopy.attribute("w:abstractNumId").set_value(newAbstract);
    absCopy.remove_child("w:nsid");
    carryPictureBullets(absCopy);
    pugi::xml_node numCopy
        = index.cleanup ? targetRoot.insert_copy_before(num, index.cleanup) : targetRoot.append_copy(num);
    if (!index.firstNum)
        index.firstNum = numCopy;
    m_target.takeNamespaces(m_source.namespacesOf(sourceLists));
    numCopy.attribute("w:numId").set_value(newNum);
    numCopy.child("w:abstractNumId").attribute("w:val").set_value(newAbstract);

    const QString mapped = QString::number(newNum);
    m_numbering[numId] = mapped;
    return mapped;
}

pugi::xml_document& Transfer::sourceNumbering()
{
    if (!m_sourceNumbering)
        m_sourceNumbering = &m_source.numbering();
    return *m_sourceNumbering;
}

/// A list level drawn with a picture names its picture bullet by id: the bullet comes with its picture, under a fresh
/// id of the target's numbering. A level whose bullet the source lacks (its picture was linked or missing) shows its
/// text bullet.
void Transfer::carryPictureBullets(pugi::xml_node abstractNum)
{
    for (pugi::xml_node level : abstractNum.children("w:lvl")) {
        pugi::xml_node bulletId = level.child("w:lvlPicBulletId");
        if (!bulletId)
            continue;
        const QString id = pictureBullet(attr(bulletId, "w:val"));
        if (id.isEmpty())
            level.remove_child(bulletId);
        else
            bulletId.attribute("w:val").set_value(id.toUtf8().constData());
    }
}

QString Transfer::pictureBullet(const QString& sourceId)
{
    const auto known = m_pictureBullets.find(sourceId);
    if (known != m_pictureBullets.end())
        return known->second;
    m_pictureBullets[sourceId] = QString();
    const pugi::xml_node sourceRoot = sourceNumbering().document_element();
    const pugi::xml_node bullet = findByAttribute(sourceRoot, "w:numPicBullet", "w:numPicBulletId", sourceId);
    if (!bullet)
        return {};
    XmlElement copy = XmlElement::fromNode(bullet);
    Links* const outer = std::exchange(m_links, &numberingLinks());
    const Fix fixed = fixXml(copy);
    m_links = outer;
    m_target.package().setRelationships(m_numberingLinks->targetPart, m_targetNumberingRels);
    const bool pictured
        = std::any_of(copy.children.begin(), copy.children.end(), [](const XmlElement& c) { return !c.isText(); });
    if (fixed != Fix::Kept || !pictured)
        return {};

    pugi::xml_node targetRoot = m_target.numbering().document_element();
    if (m_nextPictureBullet < 0)
        m_nextPictureBullet = maxAttribute(targetRoot, "w:numPicBullet", "w:numPicBulletId") + 1;
    const QString id = QString::number(m_nextPictureBullet++);
    copy.setAttribute(QStringLiteral("w:numPicBulletId"), id);
    // Picture bullets precede the list definitions.
    copy.appendTo(targetRoot);
    const pugi::xml_node placed = targetRoot.last_child();
    pugi::xml_node after = targetRoot.first_child();
    while (after != placed && std::strcmp(after.name(), "w:numPicBullet") == 0)
        after = after.next_sibling();
    if (after != placed)
        targetRoot.insert_move_before(placed, after);
    m_target.takeNamespaces(m_source.namespacesOf(sourceNumbering()));
    m_pictureBullets[sourceId] = id;
    return id;
}

/// The relationships of the source's numbering part and of the target's, for the pictures of picture bullets.
Transfer::Links& Transfer::numberingLinks()
{
    if (!m_numberingLinks) {
        const auto partOf = [](const DocModel& model) {
            const OpcRelationship* rel = model.relationships().findByType(QLatin1String(kNumberingRelationship));
            return rel ? OpcPackage::resolveTarget(model.mainPart(), rel->target) : QString();
        };
        m_target.numbering(); // made with its relationship when the target has none
        const QString sourcePart = partOf(m_source);
        const QString targetPart = partOf(m_target);
        m_sourceNumberingRels = m_source.package().relationships(sourcePart);
        m_targetNumberingRels = m_target.package().relationships(targetPart);
        m_numberingLinks = Links { sourcePart, &m_sourceNumberingRels, targetPart, &m_targetNumberingRels, {} };
    }
    return *m_numberingLinks;
}

QString Transfer::internalTarget(const OpcRelationship& rel, const QString& sourcePart) const
{
    const QString part = OpcPackage::resolveTarget(sourcePart, rel.target);
    if (part.isEmpty())
        throw WordError(WordError::Reason::BadFormat,
            QStringLiteral("檔案已損毀，無法插入（關聯目標不合法: %1）:%2").arg(rel.target, m_sourceName));
    return part;
}

/// True when `sourcePart` and every part behind its relationships are there. Walked without recursion, and each
/// part found complete once is known so for the rest of the insertion, so a chain of parts costs what it holds.
bool Transfer::complete(const QString& sourcePart)
{
    std::set<QString> seen;
    std::vector<QString> waiting { sourcePart };
    while (!waiting.empty()) {
        const QString part = waiting.back();
        waiting.pop_back();
        const QString key = part.toLower();
        if (m_completeParts.count(key) || !seen.insert(key).second)
            continue;
        if (!m_source.package().hasPart(part))
            return false;
        const OpcRelationships rels = m_source.package().relationships(part);
        for (const OpcRelationship& rel : rels.items())
            if (!rel.external)
                waiting.push_back(internalTarget(rel, part));
    }
    // Every part behind a part seen was seen.
    m_completeParts.insert(seen.begin(), seen.end());
    return true;
}

std::optional<QString> Transfer::relationship(const QString& id)
{
    auto known = m_links->ids.find(id);
    if (known != m_links->ids.end())
        return known->second;
    const OpcRelationship* rel = m_links->sourceRels->find(id);
    std::optional<QString> newId;
    QString part;
    if (rel && rel->external) {
        newId = m_links->targetRels->add(OpcRelationships::transitionalType(rel->type), rel->target, true);
    } else if (rel) {
        const QString sourcePart = internalTarget(*rel, m_links->sourcePart);
        if (complete(sourcePart)) {
            part = copyPart(sourcePart);
            newId = m_links->targetRels->add(
                OpcRelationships::transitionalType(rel->type), OpcPackage::relativeTarget(m_links->targetPart, part));
        } else {
            m_faults << QStringLiteral("%1 缺少 %2，該圖片或物件未插入").arg(m_sourceName, sourcePart);
        }
    } else {
        m_faults << QStringLiteral("%1 缺少關聯 %2，該圖片或物件未插入").arg(m_sourceName, id);
    }
    m_links->ids[id] = newId;
    if (!part.isEmpty() && OpcRelationships::sameType(rel->type, QLatin1String(kDiagramDataRelationship)))
        carryDiagramDrawing(part);
    return newId;
}

/// A SmartArt diagram's data names, by dsp:dataModelExt, the drawing that word processors print for it (the diagram as
/// last laid out): a relationship of the part that holds the diagram, which comes along as the diagram's own do, and
/// which the copied data names by its new id. Without that drawing, the data names none.
void Transfer::carryDiagramDrawing(const QString& dataPart)
{
    pugi::xml_document data;
    if (!OpcXml::load(data, m_target.package().part(dataPart)))
        return;
    bool changed = false;
    for (pugi::xml_node extensions : data.document_element().children()) {
        if (localName(extensions) != "extLst")
            continue;
        for (pugi::xml_node extension = extensions.first_child(); extension;) {
            const pugi::xml_node next = extension.next_sibling();
            for (pugi::xml_node drawing : extension.children()) {
                if (localName(drawing) != "dataModelExt" || !drawing.attribute("relId"))
                    continue;
                const QString id = attr(drawing, "relId");
                const std::optional<QString> mapped
                    = m_links->sourceRels->find(id) ? relationship(id) : std::optional<QString>();
                if (!mapped) {
                    extensions.remove_child(extension);
                } else if (*mapped != id) {
                    drawing.attribute("relId").set_value(mapped->toUtf8().constData());
                } else {
                    continue;
                }
                changed = true;
                break;
            }
            extension = next;
        }
    }
    if (changed)
        m_target.package().setPart(dataPart, OpcXml::partBytes(data));
}

/// A name for the copy of `sourcePart` that the target does not hold: its own, else its name with the next number
/// free in place of its number ("media/image3.png" for "media/image1.png" when the target holds 1 and 2).
QString Transfer::freePartName(const QString& sourcePart)
{
    const OpcPackage& target = m_target.package();
    if (!target.hasPart(sourcePart))
        return sourcePart;
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = sourcePart.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > slash ? sourcePart.mid(dot) : QString();
    QString base = sourcePart.left(dot > slash ? dot : sourcePart.size());
    while (base.size() > slash + 1 && base.back().isDigit())
        base.chop(1);
    // The numbers tried stay tried for the rest of the insertion: copies of many parts of one name do not try
    // each other's numbers again.
    int& n = m_nextPartNumbers.try_emplace(base + ext, 1).first->second;
    QString name;
    do
        name = base + QString::number(n++) + ext;
    while (target.hasPart(name));
    return name;
}

/// Copies `sourcePart` and every part behind its relationships that is not copied yet, each under a name of its own
/// (freePartName) with its content type, and their relationships to the copies; returns the name of the copy of
/// `sourcePart`. Without recursion, so a chain of parts may be as long as a package holds.
QString Transfer::copyPart(const QString& sourcePart)
{
    if (const auto known = m_parts.find(sourcePart); known != m_parts.end())
        return known->second;
    OpcPackage& target = m_target.package();
    const OpcPackage& source = m_source.package();
    std::vector<QString> copied; // the parts copied now, whose relationships follow once every copy has its name
    std::vector<QString> waiting { sourcePart };
    while (!waiting.empty()) {
        const QString part = waiting.back();
        waiting.pop_back();
        if (m_parts.count(part))
            continue;
        const QString name = freePartName(part);
        m_parts[part] = name;
        copied.push_back(part);

        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot > name.lastIndexOf(QLatin1Char('/')) ? name.mid(dot + 1).toLower() : QString();
        const QString type = source.contentType(part);
        QString overrideType;
        if (!ext.isEmpty() && !target.hasDefaultContentType(ext) && !type.isEmpty())
            target.setDefaultContentType(ext, type);
        else if (target.contentType(name) != type)
            overrideType = type;
        // A Strict question's XML parts come in transitional, as the paper is; pictures and objects as they are.
        const QByteArray bytes = themed(part, type);
        target.setPart(
            name, type.endsWith(QLatin1String("xml")) ? TransitionalForm::ofPart(bytes) : bytes, overrideType);
        const OpcRelationships rels = source.relationships(part);
        for (const OpcRelationship& rel : rels.items())
            if (!rel.external)
                waiting.push_back(internalTarget(rel, part));
    }
    // The copied parts keep their relationship ids (their XML refers to them); targets follow the copies.
    for (const QString& part : copied) {
        const OpcRelationships rels = source.relationships(part);
        if (rels.isEmpty())
            continue;
        const QString name = m_parts[part];
        OpcRelationships relinked;
        for (const OpcRelationship& rel : rels.items()) {
            OpcRelationship r = rel;
            r.type = OpcRelationships::transitionalType(rel.type);
            if (!rel.external)
                r.target = OpcPackage::relativeTarget(name, m_parts[internalTarget(rel, part)]);
            relinked.append(r);
        }
        target.setRelationships(name, relinked);
    }
    return m_parts[sourcePart];
}

/// The source's part `sourcePart`, when drawn with DrawingML (a chart, its colours and style, a diagram), in the
/// colours and fonts the source's theme gives, a chart with the colours its style gives what it leaves to them;
/// other parts as they are.
QByteArray Transfer::themed(const QString& sourcePart, const QString& contentType) const
{
    const QByteArray bytes = m_source.package().part(sourcePart);
    // Content types are read in any case, as every reader of the paper reads them.
    if (!contentType.contains(QLatin1String("drawingml"), Qt::CaseInsensitive)
        && !contentType.contains(QLatin1String("chartcolorstyle"), Qt::CaseInsensitive)
        && !contentType.contains(QLatin1String("chartstyle"), Qt::CaseInsensitive))
        return bytes;
    const QByteArray resolved = contentType.contains(QLatin1String("drawingml.chart+xml"), Qt::CaseInsensitive)
        ? m_theme.resolveChart(sourcePart)
        : m_theme.resolvePart(bytes);
    return resolved.isEmpty() ? bytes : resolved;
}

void Transfer::takeNamespaces() { m_target.takeNamespaces(m_source.namespacesOf(m_source.documentSkeleton())); }

/// Closes the fields that the inserted `atoms` leave open (fields that reading closed beyond the span), before
/// their last paragraph mark, so nothing after the insertion becomes part of them. `placed` follows.
void closeFieldsLeftOpen(std::vector<Atom>& atoms, std::vector<int>& placed)
{
    std::vector<const Atom*> open;
    for (const Atom& a : atoms) {
        if (a.kind == AtomKind::FieldBegin)
            open.push_back(&a);
        else if (a.kind == AtomKind::FieldEnd && !open.empty() && open.back()->field == a.field)
            open.pop_back();
    }
    if (open.empty())
        return;
    std::vector<Atom> ends;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        Atom end = **it;
        end.kind = AtomKind::FieldEnd;
        end.ch = 0x15;
        ends.push_back(std::move(end));
    }
    // Before a last paragraph mark; after a last table row, whose cells hold only what opened in them.
    const int at = int(atoms.size()) - (atoms.back().kind == AtomKind::ParagraphEnd ? 1 : 0);
    atoms.insert(atoms.begin() + at, std::make_move_iterator(ends.begin()), std::make_move_iterator(ends.end()));
    for (int& p : placed)
        if (p >= at)
            p += int(ends.size());
}

/// The positions of [from, to) of `source` that go so that a field showing the text or page of a bookmark left
/// behind (REF, PAGEREF, NOTEREF) gives way to the result it shows: where the paper prints it, such a field would
/// show an error in place of its text. So does a table of contents or an index, which the paper would build anew
/// from all its questions (and LibreOffice lays out as a section of its own, losing the questions after it in
/// vertical columns). A field without a result goes whole.
std::vector<char> referencesLeftBehind(const DocModel& source, int from, int to)
{
    std::vector<char> going(size_t(to - from), 0);
    for (int p = from; p < to; ++p) {
        if (source.atom(p).kind != AtomKind::FieldBegin)
            continue;
        const int separator = source.fieldSeparator(p);
        const int end = source.fieldEnd(p);
        const int codeEnd = separator >= 0 ? separator : end;
        if (codeEnd >= to)
            continue; // a field the document leaves open: the insertion closes it
        // The keyword and the bookmark's name open the code: reading all of it, with every field nested in it,
        // would cost each field what the later ones hold.
        constexpr int codeReach = 512;
        const QString code = source.text(p + 1, std::min(codeEnd, p + 1 + codeReach), true).text;
        if (!WordFields::buildsFromItsDocument(code)) {
            const QString name = WordFields::referencedBookmark(code);
            if (name.isEmpty())
                continue;
            const std::shared_ptr<LiveRange> bookmark = source.bookmark(name);
            if (bookmark && bookmark->start >= from && bookmark->end <= to)
                continue;
        }
        for (int q = p; q <= codeEnd; ++q)
            going[size_t(q - from)] = 1;
        if (end < to && source.atom(end).kind == AtomKind::FieldEnd)
            going[size_t(end - from)] = 1;
    }
    return going;
}

} // namespace

int DocInserter::insert(int pos, DocModel& source, int from, int to)
{
    from = std::clamp(from, 0, source.size());
    to = std::clamp(to, from, source.size());

    // Whole rows when the span cuts a table, whole fields when it cuts a field; but a field the document
    // left open ends where the span does, not where reading closed it.
    const std::vector<TableLayout> tables = source.tables();
    for (std::pair<int, int> before; before != std::pair { from, to };) {
        before = { from, to };
        for (const TableLayout& table : tables) {
            for (const TableLayout::Row& row : table.rows) {
                if (from > row.start && from <= row.rowEnd)
                    from = row.start;
                if (to > row.start && to <= row.rowEnd)
                    to = row.rowEnd + 1;
            }
        }
        std::tie(from, to) = source.wholeFields(from, to, true);
    }
    if (source.repairedIn(from, to))
        m_faults << QStringLiteral("%1 的功能變數不完整，已自動修補").arg(m_sourceName);
    for (const QString& what : source.lossesIn(from, to))
        m_faults << QStringLiteral("%1 %2，該圖片或物件未插入").arg(m_sourceName, what);

    // Paragraphs arriving inside a table cell belong to that cell.
    const bool intoCell = m_target.inTable(pos) && m_target.atom(pos).kind != AtomKind::RowEnd;
    std::map<const MarkInfo*, std::shared_ptr<const MarkInfo>> cellMarks;

    Transfer transfer(source, m_target, m_sourceName, m_faults);
    std::vector<Atom> atoms;
    atoms.reserve(size_t(to - from));
    // Where each source position lands among the inserted atoms (left-out pictures shift what follows).
    std::vector<int> placed(size_t(to - from) + 1, 0);
    const std::vector<char> unlinked = referencesLeftBehind(source, from, to);
    for (int p = from; p < to; ++p) {
        placed[size_t(p - from)] = int(atoms.size());
        if (unlinked[size_t(p - from)])
            continue;
        Atom a = source.atom(p);
        if (a.xml && !(a.xml = transfer.xml(a.xml)))
            continue;
        a.rp = transfer.runProps(a.rp);
        if (a.mark)
            a.mark = transfer.mark(a.mark);
        if (intoCell && a.kind == AtomKind::ParagraphEnd && !a.mark->inCell) {
            auto& inCell = cellMarks[a.mark.get()];
            if (!inCell) {
                auto copy = std::make_shared<MarkInfo>(*a.mark);
                copy->inCell = true;
                inCell = copy;
            }
            a.mark = inCell;
        }
        if (a.row)
            a.row = transfer.row(a.row);
        if (a.field)
            a.field = transfer.field(a.field);
        atoms.push_back(std::move(a));
    }
    placed.back() = int(atoms.size());
    closeFieldsLeftOpen(atoms, placed);
    transfer.takeNamespaces();

    int inserted = 0;
    if (from < to && source.inTable(from) && pos != m_target.paragraphStart(pos)) {
        m_target.insert(pos, { m_target.splitMarkFor(pos) });
        ++pos;
        ++inserted;
    }
    const int count = int(atoms.size());
    m_target.insert(pos, std::move(atoms));
    inserted += count;

    for (const Bookmark& b : source.m_bookmarks)
        if (b.range->start >= from && b.range->end <= to)
            m_target.addBookmark(
                b.name, pos + placed[size_t(b.range->start - from)], pos + placed[size_t(b.range->end - from)]);
    return inserted;
}

namespace {

QString faultText(ParagraphRange::Fault fault, const QString& name)
{
    switch (fault) {
    case ParagraphRange::Fault::None:
        break;
    case ParagraphRange::Fault::FieldCut:
        return QStringLiteral("書籤 %1 在功能變數中間開始或結束").arg(name);
    case ParagraphRange::Fault::TextLeftOut:
        return QStringLiteral("書籤 %1 在段落中間結束").arg(name);
    }
    return {};
}

} // namespace

QString DocInserter::rangeFault(const DocModel& source, const QString& name)
{
    const std::shared_ptr<LiveRange> bookmark = source.bookmark(name);
    return bookmark ? faultText(source.paragraphRange(bookmark->start, bookmark->end).fault, name) : QString();
}

std::pair<int, int> DocInserter::bookmarkSpan(const DocModel& source, const QString& name, const QString& sourceName)
{
    const std::shared_ptr<LiveRange> bookmark = source.bookmark(name);
    if (!bookmark)
        throw WordError(WordError::Reason::BookmarkMissing, QStringLiteral("書籤不存在:") + name);
    const ParagraphRange range = source.paragraphRange(bookmark->start, bookmark->end);
    if (range.fault != ParagraphRange::Fault::None)
        throw WordError(WordError::Reason::BadFormat,
            QStringLiteral("書籤範圍不完整，無法插入（%1）:%2").arg(faultText(range.fault, name), sourceName));
    return { range.from, range.to };
}

namespace {
quint64 g_sourcesRead = 0;
} // namespace

quint64 DocInserter::sourcesRead() { return g_sourcesRead; }

std::shared_ptr<DocModel> DocInserter::cachedSource(const QString& path, QString* error)
{
    struct Entry
    {
        QDateTime modified;
        qint64 size;
        std::shared_ptr<DocModel> model;
        qint64 bytes;
        quint64 lastUse;
    };
    static std::map<QString, Entry> cache;
    static qint64 held = 0;
    static quint64 clock = 0;

    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    auto it = cache.find(key);
    if (it != cache.end() && it->second.modified == info.lastModified() && it->second.size == info.size()) {
        it->second.lastUse = ++clock;
        return it->second.model;
    }
    if (it != cache.end()) {
        held -= it->second.bytes;
        cache.erase(it);
    }

    ++g_sourcesRead;
    std::shared_ptr<DocModel> model = DocxReader::read(path, error, DocxLimits::forInsertion());
    if (!model)
        return nullptr;
    // The same small documents come again and again; keep those used last, up to a number of bytes.
    const qint64 bytes = model->memoryBytes();
    if (bytes > kCacheBytes)
        return model;
    while (held + bytes > kCacheBytes) {
        const auto oldest = std::min_element(cache.begin(), cache.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        held -= oldest->second.bytes;
        cache.erase(oldest);
    }
    cache[key] = Entry { info.lastModified(), info.size(), model, bytes, ++clock };
    held += bytes;
    return model;
}
