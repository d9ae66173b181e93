#include "platform/preview/ContentBuilder.h"

#include "platform/opc/OpcXml.h"
#include "platform/preview/EqField.h"
#include "platform/preview/MathNode.h"
#include "platform/preview/OmmlReader.h"
#include "platform/preview/PresetShapes.h"
#include "platform/preview/PreviewCharts.h"
#include "platform/preview/PreviewGeometry.h"
#include "platform/preview/PreviewNumbering.h"
#include "platform/preview/PreviewShapes.h"
#include "platform/preview/PreviewStyles.h"
#include "platform/preview/PreviewSymbols.h"
#include "platform/preview/VmlShapes.h"
#include "platform/word/drawing/ThemeColours.h"
#include "platform/word/drawing/WordPlacement.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QBuffer>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace {

/// The resolution of drawn charts and shapes: twice the screen's 96 to the inch, sharp at twice the size; less for
/// one so large that its picture would pass kMaxDrawnPixels across.
constexpr double kPixelsPerPoint = 8.0 / 3;
constexpr double kMaxDrawnPixels = 4096;

double drawnResolution(const QSizeF& size)
{
    return std::min(kPixelsPerPoint, kMaxDrawnPixels / std::max({ size.width(), size.height(), 1.0 }));
}

const XmlElement* child(const XmlElement* parent, QStringView name) { return parent ? parent->child(name) : nullptr; }

QString val(const XmlElement* element, QStringView attribute = u"w:val")
{
    return element ? element->attribute(attribute) : QString();
}

/// A twips attribute as points; `fallback` when absent or not a number.
double twips(const XmlElement* element, QStringView attribute, double fallback = 0)
{
    bool ok = false;
    const double value = val(element, attribute).toDouble(&ok);
    return ok ? value / kTwipsPerPoint : fallback;
}

/// A toggle property (w:b, w:i, ...): on when present without w:val or with a true value.
bool toggle(const XmlElement& props, QStringView name)
{
    const XmlElement* element = props.child(name);
    if (!element)
        return false;
    const QString value = element->attribute(u"w:val");
    return value.isEmpty() || (value != QLatin1String("0") && value != QLatin1String("false")
                                  && value != QLatin1String("off"));
}

QColor hexColor(const QString& value)
{
    if (value.size() != 6 || value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return {};
    const QColor color(QLatin1Char('#') + value);
    return color.isValid() ? color : QColor();
}

QColor highlightColor(const QString& name)
{
    static const QHash<QString, QColor> colors = {
        { QStringLiteral("yellow"), QColor(255, 255, 0) },
        { QStringLiteral("green"), QColor(0, 255, 0) },
        { QStringLiteral("cyan"), QColor(0, 255, 255) },
        { QStringLiteral("magenta"), QColor(255, 0, 255) },
        { QStringLiteral("blue"), QColor(0, 0, 255) },
        { QStringLiteral("red"), QColor(255, 0, 0) },
        { QStringLiteral("darkBlue"), QColor(0, 0, 128) },
        { QStringLiteral("darkCyan"), QColor(0, 128, 128) },
        { QStringLiteral("darkGreen"), QColor(0, 128, 0) },
        { QStringLiteral("darkMagenta"), QColor(128, 0, 128) },
        { QStringLiteral("darkRed"), QColor(128, 0, 0) },
        { QStringLiteral("darkYellow"), QColor(128, 128, 0) },
        { QStringLiteral("darkGray"), QColor(128, 128, 128) },
        { QStringLiteral("lightGray"), QColor(192, 192, 192) },
        { QStringLiteral("black"), QColor(0, 0, 0) },
        { QStringLiteral("white"), QColor(255, 255, 255) },
    };
    return colors.value(name);
}

int underlineKind(const QString& value)
{
    if (value.isEmpty() || value == QLatin1String("none"))
        return 0;
    if (value == QLatin1String("double"))
        return 2;
    if (value.startsWith(QLatin1String("dotted")))
        return 3;
    if (value.startsWith(QLatin1String("dash")))
        return 4;
    if (value.startsWith(QLatin1String("wav")))
        return 5;
    if (value.startsWith(QLatin1String("thick")))
        return 6;
    return 1;
}

PreviewBorder border(const XmlElement* element)
{
    PreviewBorder b;
    if (!element)
        return b;
    const QString style = val(element);
    if (style.isEmpty() || style == QLatin1String("nil") || style == QLatin1String("none"))
        return b;
    b.style = style == QLatin1String("double") ? 2
        : style.startsWith(QLatin1String("dot"))  ? 3
        : style.startsWith(QLatin1String("dash")) ? 4
                                                  : 1;
    bool ok = false;
    const double eighths = val(element, u"w:sz").toDouble(&ok);
    b.width = ok && eighths > 0 ? eighths / 8 : 0.5;
    b.color = hexColor(val(element, u"w:color"));
    return b;
}

/// A side of a border set, by its name or its logical name (w:left or w:start).
const XmlElement* side(const XmlElement* borders, QStringView name, QStringView logical = {})
{
    const XmlElement* found = child(borders, name);
    return found || logical.isEmpty() ? found : child(borders, logical);
}

bool verticalDirection(const QString& value)
{
    return value == QLatin1String("tbRl") || value == QLatin1String("tbRlV") || value == QLatin1String("eaVert");
}

/// A length of a VML style ("width:54pt;height:3.5in"), its names and units in any case as CSS reads them.
double vmlLength(const QString& style, const QString& property)
{
    static const QRegularExpression pattern(QStringLiteral("([a-z-]+)\\s*:\\s*([0-9.]+)\\s*(pt|in|cm|mm|px)?"));
    for (auto it = pattern.globalMatch(style.toLower()); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) != property)
            continue;
        const double value = m.captured(2).toDouble();
        const QString unit = m.captured(3);
        if (unit == QLatin1String("in"))
            return value * 72;
        if (unit == QLatin1String("cm"))
            return value * 72 / 2.54;
        if (unit == QLatin1String("mm"))
            return value * 72 / 25.4;
        if (unit == QLatin1String("px"))
            return value * 0.75;
        return value;
    }
    return 0;
}

/// Walks the model once and builds the content.
class Builder
{
public:
    /// `depth` counts the text boxes and notes around the model's story; `noteMark` is the number a note's
    /// own reference mark (w:footnoteRef, w:endnoteRef) shows when the story is a note.
    explicit Builder(DocModel& model, PreviewNotes notes, int depth = 0, const QString& noteMark = {})
        : m_model(model)
        , m_notesPlacement(notes)
        , m_depth(depth)
        , m_noteMark(noteMark)
        , m_styles(model)
        , m_numbering(model)
        , m_tables(model.tables())
    {
        readDefaultTab();
        // The question's parts (its bookmarks "Q", "A" and "R" and its number) each number their notes from 1 where
        // the papers print them in the text.
        static const QRegularExpression part(QStringLiteral("^[QAR][0-9]"), QRegularExpression::CaseInsensitiveOption);
        if (depth == 0 && notes == PreviewNotes::InText) {
            for (const Bookmark& bookmark : m_model.bookmarks()) {
                if (part.match(bookmark.name).hasMatch())
                    m_partStarts.push_back(bookmark.range->start);
            }
            std::sort(m_partStarts.begin(), m_partStarts.end());
        }
    }

    PreviewContent build(int from, int to)
    {
        PreviewContent content;
        PreviewSection section;
        int p = from;
        // A span that starts inside a table takes the whole table.
        if (const TableLayout* table = tableAt(p))
            p = table->start;
        while (p < to) {
            startPart(p);
            if (const TableLayout* table = tableAt(p)) {
                section.blocks.push_back({ buildTable(*table) });
                placeNotes(section.blocks);
                p = table->end;
                continue;
            }
            const Atom& first = m_model.atom(p);
            if (first.kind == AtomKind::Block) {
                section.blocks.push_back({ blockParagraph(first) });
                ++p;
                continue;
            }
            const int mark = m_model.paragraphEnd(p);
            addParagraph(section.blocks, p, std::min(mark, to), mark);
            placeNotes(section.blocks);
            p = mark + 1;
            const Atom& end = m_model.atom(mark);
            if (end.kind == AtomKind::ParagraphEnd && (end.mark->sectPr || mark == m_model.storyEnd())) {
                applySection(section, end.mark->sectPr);
                content.sections.push_back(std::move(section));
                section = PreviewSection();
            }
        }
        if (!section.blocks.empty()) {
            // The span ends inside a section: it takes the properties of that section.
            const std::vector<int> marks = m_model.sectionMarks(std::max(from, to - 1), std::max(from, to - 1));
            applySection(section, marks.empty() ? PropsPtr() : m_model.atom(marks.front()).mark->sectPr);
            content.sections.push_back(std::move(section));
        }
        addNotes(content);
        return content;
    }

private:
    /// A note referred to: where its text is, and the mark it shows.
    struct Note
    {
        bool endnote = false;
        QString id;
        QString mark;
        bool placed = false; ///< shown after the paragraph or table that refers to it
    };

    const TableLayout* tableAt(int p) const
    {
        for (const TableLayout& table : m_tables) {
            if (table.start <= p && p < table.end)
                return &table;
        }
        return nullptr;
    }

    void readDefaultTab()
    {
        const OpcRelationship* rel = m_model.relationships().findByType(
            QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings"));
        if (!rel)
            return;
        const QByteArray xml = m_model.package().part(OpcPackage::resolveTarget(m_model.mainPart(), rel->target));
        pugi::xml_document settings;
        if (!OpcXml::load(settings, xml))
            return;
        const double tab = settings.document_element().child("w:defaultTabStop").attribute("w:val").as_double(0);
        if (tab > 0)
            m_defaultTab = tab / kTwipsPerPoint;
    }

    void applySection(PreviewSection& section, const PropsPtr& sectPr) const
    {
        section.defaultTab = m_defaultTab;
        if (!sectPr)
            return;
        const XmlElement* size = sectPr->child(u"w:pgSz");
        const XmlElement* margins = sectPr->child(u"w:pgMar");
        const double width = twips(size, u"w:w", 595.3);
        const double height = twips(size, u"w:h", 841.9);
        section.textWidth = std::max(36.0, width - twips(margins, u"w:left", 90) - twips(margins, u"w:right", 90));
        section.textHeight = std::max(36.0, height - twips(margins, u"w:top", 72) - twips(margins, u"w:bottom", 72));
        section.vertical = verticalDirection(val(sectPr->child(u"w:textDirection")));
    }

    // ----- runs

    static PropsPtr runProps(const Atom& atom) { return atom.rp ? atom.rp : DocModel::emptyRunProps(); }

    RunStyle runStyle(const XmlElement& pPr, const PropsPtr& rp, bool* hidden)
    {
        const auto key = std::make_pair(&pPr, rp.get());
        auto it = m_runStyles.find(key);
        if (it == m_runStyles.end()) {
            const XmlElement props = m_styles.runProps(pPr, *rp);
            it = m_runStyles.emplace(key, std::make_pair(toRunStyle(props), toggle(props, u"w:vanish"))).first;
        }
        if (hidden)
            *hidden = it->second.second;
        return it->second.first;
    }

    RunStyle toRunStyle(const XmlElement& props)
    {
        RunStyle style;
        if (const XmlElement* fonts = props.child(u"w:rFonts")) {
            const auto font = [&](QStringView slot, QStringView themeSlot) {
                const QString theme = fonts->attribute(themeSlot);
                const QString themed = theme.isEmpty() ? QString() : m_styles.themeFont(theme);
                return themed.isEmpty() ? fonts->attribute(slot) : themed;
            };
            const QString latin = font(u"w:ascii", u"w:asciiTheme");
            const QString eastAsia = font(u"w:eastAsia", u"w:eastAsiaTheme");
            if (!latin.isEmpty())
                style.latinFamily = latin;
            if (!eastAsia.isEmpty())
                style.eastAsiaFamily = eastAsia;
        }
        bool ok = false;
        const double halfPoints = val(props.child(u"w:sz")).toDouble(&ok);
        if (ok && halfPoints > 0)
            style.pointSize = halfPoints / 2;
        style.bold = toggle(props, u"w:b");
        style.italic = toggle(props, u"w:i");
        style.strike = toggle(props, u"w:strike") || toggle(props, u"w:dstrike");
        style.underline = underlineKind(val(props.child(u"w:u")));
        style.color = hexColor(val(props.child(u"w:color")));
        style.background = highlightColor(val(props.child(u"w:highlight")));
        if (!style.background.isValid())
            style.background = hexColor(val(props.child(u"w:shd"), u"w:fill"));
        const QString align = val(props.child(u"w:vertAlign"));
        style.verticalAlign = align == QLatin1String("superscript") ? 1 : align == QLatin1String("subscript") ? 2 : 0;
        return style;
    }

    // ----- paragraphs

    /// The paragraph of the positions [from, to) whose mark (or cell end) stands at `mark`, and after it the floating
    /// objects that stood beside its text, each in a paragraph of its own, as the papers set them in line.
    void addParagraph(std::vector<PreviewBlock>& blocks, int from, int to, int mark)
    {
        std::vector<PreviewParagraph> apart;
        blocks.push_back({ buildParagraph(from, to, mark, &apart) });
        for (PreviewParagraph& paragraph : apart)
            blocks.push_back({ std::move(paragraph) });
    }

    /// Whether the object at `pos` goes into a paragraph of its own after its paragraph: it floats, it can stand in
    /// line, text stands beside it, and its paragraph ends neither a cell, a section nor the story.
    bool standsApart(int pos) const
    {
        const Atom& atom = m_model.atom(pos);
        if (m_depth > 0 || atom.kind != AtomKind::Object || !atom.xml || !WordPlacement::isFloating(*atom.xml))
            return false;
        const bool besideText = (pos > m_model.paragraphStart(pos) && m_model.atom(pos - 1).kind != AtomKind::Break)
            || !m_model.atom(pos + 1).endsParagraph();
        const int mark = m_model.paragraphEnd(pos);
        const Atom& end = m_model.atom(mark);
        return besideText && end.kind == AtomKind::ParagraphEnd && !end.mark->sectPr && mark < m_model.storyEnd()
            && WordPlacement::inLine(*atom.xml);
    }

    /// The paragraph of the positions [from, to) whose mark (or cell end) stands at `mark`; the objects that stand
    /// apart go into `apart`, each a paragraph of its own with the paragraph's format, no number, and its text's
    /// indent.
    PreviewParagraph buildParagraph(int from, int to, int mark, std::vector<PreviewParagraph>* apart = nullptr)
    {
        const Atom& end = m_model.atom(mark);
        static const XmlElement noProps(QStringLiteral("w:pPr"));
        const XmlElement& pPr = end.mark ? end.mark->pPr : noProps;
        PreviewParagraph paragraph = paragraphFormat(pPr);
        paragraph.markStyle = runStyle(pPr, end.rp ? end.rp : DocModel::emptyRunProps(), nullptr);
        addListLabel(paragraph, pPr);
        // A hanging indent is a tab stop of its own: after a number (or a note's mark) and a tab, the text of the
        // first line starts where the other lines do (the layout measures tab stops from the first line's start).
        if (paragraph.firstLineIndent < 0)
            addTabStop(paragraph, -paragraph.firstLineIndent);
        // The shapes drawn over one another are one figure, as the papers gather them: it stands where its first
        // shape does, the others in it.
        const double fontSize = runStyle(pPr, runProps(m_model.atom(m_model.paragraphStart(mark))), nullptr).pointSize;
        const std::vector<WordPlacement::Figure> figures = WordPlacement::figures(m_model, from, to, mark, fontSize);
        std::map<int, const WordPlacement::Figure*> figureAt;
        for (const WordPlacement::Figure& figure : figures)
            for (const WordPlacement::Figure::Shape& shape : figure.shapes)
                figureAt[shape.pos] = figure.at == shape.pos ? &figure : nullptr;
        for (int p = from; p < to; ++p) {
            const auto member = figureAt.find(p);
            if (member != figureAt.end() && !member->second)
                continue;
            const WordPlacement::Figure* figure = member != figureAt.end() ? member->second : nullptr;
            const auto add = [&](PreviewParagraph& into) {
                if (figure)
                    addFigure(into, pPr, *figure);
                else
                    addAtom(into, pPr, m_model.atom(p));
            };
            if (!apart || !standsApart(p)) {
                add(paragraph);
                continue;
            }
            PreviewParagraph own = paragraphFormat(pPr);
            own.markStyle = paragraph.markStyle;
            own.leftIndent = paragraph.leftIndent;
            own.firstLineIndent = std::max(0.0, paragraph.firstLineIndent);
            add(own);
            if (!own.inlines.empty())
                apart->push_back(std::move(own));
        }
        return paragraph;
    }

    /// A figure as one group in line: each of its shapes at its place in the figure's frame, keeping its size.
    void addFigure(PreviewParagraph& paragraph, const XmlElement& pPr, const WordPlacement::Figure& figure)
    {
        if (suppressed())
            return;
        bool hidden = false;
        PreviewInline group;
        group.kind = PreviewInline::Kind::Group;
        group.style = runStyle(pPr, runProps(m_model.atom(figure.at)), &hidden);
        group.size = figure.size;
        if (hidden)
            return;
        for (const WordPlacement::Figure::Shape& shape : figure.shapes) {
            const Atom& atom = m_model.atom(shape.pos);
            PreviewParagraph drawn;
            addDrawing(drawn, *atom.xml, runStyle(pPr, runProps(atom), nullptr), false);
            for (PreviewInline& piece : drawn.inlines) {
                // A group of the figure gives its members to the figure.
                std::vector<PreviewInline> pieces;
                if (piece.kind == PreviewInline::Kind::Group)
                    pieces = std::move(piece.members);
                else
                    pieces.push_back(std::move(piece));
                for (PreviewInline& member : pieces) {
                    member.offset += shape.rect.topLeft();
                    group.members.push_back(std::move(member));
                }
            }
        }
        paragraph.inlines.push_back(std::move(group));
    }

    PreviewParagraph paragraphFormat(const XmlElement& pPr)
    {
        const auto cached = m_paragraphFormats.find(&pPr);
        if (cached != m_paragraphFormats.end())
            return cached->second;
        const XmlElement props = m_styles.paragraphProps(pPr);
        const RunStyle mark = runStyle(pPr, DocModel::emptyRunProps(), nullptr);
        PreviewParagraph paragraph;
        const QString jc = val(props.child(u"w:jc"));
        paragraph.alignment = jc == QLatin1String("center")                             ? 1
            : jc == QLatin1String("right") || jc == QLatin1String("end")                ? 2
            : jc == QLatin1String("both") || jc == QLatin1String("distribute")          ? 3
                                                                                        : 0;
        const XmlElement* ind = props.child(u"w:ind");
        const auto chars = [&](QStringView attribute) {
            bool ok = false;
            const double hundredths = val(ind, attribute).toDouble(&ok);
            return ok ? hundredths / 100 * mark.pointSize : 0.0;
        };
        paragraph.leftIndent = twips(ind, u"w:left", twips(ind, u"w:start")) + chars(u"w:leftChars");
        paragraph.rightIndent = twips(ind, u"w:right", twips(ind, u"w:end")) + chars(u"w:rightChars");
        paragraph.firstLineIndent = twips(ind, u"w:firstLine") + chars(u"w:firstLineChars")
            - twips(ind, u"w:hanging") - chars(u"w:hangingChars");
        const XmlElement* spacing = props.child(u"w:spacing");
        const auto lines = [&](QStringView attribute) {
            bool ok = false;
            const double hundredths = val(spacing, attribute).toDouble(&ok);
            return ok ? hundredths / 100 * mark.pointSize * 1.2 : -1.0;
        };
        const double beforeLines = lines(u"w:beforeLines");
        const double afterLines = lines(u"w:afterLines");
        paragraph.spaceBefore = beforeLines >= 0 ? beforeLines : twips(spacing, u"w:before");
        paragraph.spaceAfter = afterLines >= 0 ? afterLines : twips(spacing, u"w:after");
        bool ok = false;
        const double line = val(spacing, u"w:line").toDouble(&ok);
        const QString rule = val(spacing, u"w:lineRule");
        if (ok && line > 0) {
            if (rule == QLatin1String("exact")) {
                paragraph.lineRule = 1;
                paragraph.lineSpacing = line / kTwipsPerPoint;
            } else if (rule == QLatin1String("atLeast")) {
                paragraph.lineRule = 2;
                paragraph.lineSpacing = line / kTwipsPerPoint;
            } else {
                paragraph.lineSpacing = line / 240;
            }
        }
        if (const XmlElement* tabs = props.child(u"w:tabs")) {
            for (const XmlElement& tab : tabs->children) {
                const QString kind = tab.attribute(u"w:val");
                if (tab.name != QLatin1String("w:tab") || kind == QLatin1String("clear"))
                    continue;
                const int type = kind == QLatin1String("center") ? 1
                    : kind == QLatin1String("right") || kind == QLatin1String("end") ? 2
                    : kind == QLatin1String("decimal")                                ? 3
                                                                                      : 0;
                paragraph.tabs.push_back({ twips(&tab, u"w:pos"), type });
            }
            std::sort(paragraph.tabs.begin(), paragraph.tabs.end(),
                [](const PreviewTabStop& a, const PreviewTabStop& b) { return a.position < b.position; });
        }
        m_paragraphFormats.emplace(&pPr, paragraph);
        return paragraph;
    }

    /// The number or bullet of a paragraph of a list, and the indents of its level where the paragraph sets
    /// none of its own.
    void addListLabel(PreviewParagraph& paragraph, const XmlElement& pPr)
    {
        auto cached = m_listLevels.find(&pPr);
        if (cached == m_listLevels.end()) {
            const XmlElement props = m_styles.paragraphProps(pPr);
            const XmlElement* numPr = props.child(u"w:numPr");
            const QString numId = val(child(numPr, u"w:numId"));
            cached = m_listLevels.emplace(&pPr, std::make_pair(numId, val(child(numPr, u"w:ilvl")).toInt())).first;
        }
        const auto& [numId, level] = cached->second;
        if (numId.isEmpty())
            return;
        const std::optional<PreviewNumbering::Label> label = m_numbering.next(numId, level);
        if (!label)
            return;
        if (!pPr.child(u"w:ind")) {
            if (label->left)
                paragraph.leftIndent = *label->left;
            if (label->firstLine)
                paragraph.firstLineIndent = *label->firstLine;
        }
        RunStyle style = paragraph.markStyle;
        QString text = label->text;
        if (PreviewSymbols::isSymbolFont(label->font)) {
            text = symbolText(label->font, text);
            style.latinFamily = RunStyle().latinFamily;
        }
        addText(paragraph, text, style);
        if (label->suffix == 1)
            addText(paragraph, QStringLiteral(" "), style);
        else if (label->suffix == 0)
            paragraph.inlines.push_back(PreviewInline::mark(PreviewInline::Kind::Tab, style));
    }

    static void addTabStop(PreviewParagraph& paragraph, double position)
    {
        const auto at = std::lower_bound(paragraph.tabs.begin(), paragraph.tabs.end(), position,
            [](const PreviewTabStop& stop, double p) { return stop.position < p; });
        if (at == paragraph.tabs.end() || at->position != position)
            paragraph.tabs.insert(at, { position, 0 });
    }

    /// Whether the run's font draws symbols by code (asked once per font in a row of characters).
    bool isSymbolFont(const QString& family)
    {
        if (family != m_fontAsked) {
            m_fontAsked = family;
            m_fontIsSymbol = PreviewSymbols::isSymbolFont(family);
        }
        return m_fontIsSymbol;
    }

    /// Text of a symbol font as the characters it shows.
    static QString symbolText(const QString& font, const QString& codes)
    {
        QString text;
        for (const QChar c : codes)
            text += PreviewSymbols::character(font, c.unicode());
        return text;
    }

    void addText(PreviewParagraph& paragraph, const QString& text, const RunStyle& style)
    {
        if (text.isEmpty())
            return;
        if (!paragraph.inlines.empty()) {
            PreviewInline& last = paragraph.inlines.back();
            if (last.kind == PreviewInline::Kind::Text && last.style == style) {
                last.text += text;
                return;
            }
        }
        PreviewInline piece;
        piece.text = text;
        piece.style = style;
        paragraph.inlines.push_back(std::move(piece));
    }

    void addPieces(PreviewParagraph& paragraph, const std::vector<EqField::Piece>& pieces, const RunStyle& style)
    {
        for (const EqField::Piece& piece : pieces) {
            if (!piece.fraction) {
                addText(paragraph, piece.text, style);
                continue;
            }
            PreviewInline fraction;
            fraction.kind = PreviewInline::Kind::Fraction;
            fraction.style = style;
            fraction.numerator = piece.numerator;
            fraction.denominator = piece.denominator;
            paragraph.inlines.push_back(std::move(fraction));
        }
    }

    /// True while the atoms belong to a field code, or to the result of a field that shows something else.
    bool suppressed() const
    {
        return std::any_of(m_fields.begin(), m_fields.end(),
            [](const OpenField& field) { return field.inCode || field.replacesResult; });
    }

    void addAtom(PreviewParagraph& paragraph, const XmlElement& pPr, const Atom& atom)
    {
        switch (atom.kind) {
        case AtomKind::FieldBegin:
            if (!m_fields.empty() && m_fields.back().inCode)
                m_fields.back().code += QLatin1Char(' ');
            m_fields.push_back({});
            return;
        case AtomKind::FieldSeparator:
            if (!m_fields.empty() && m_fields.back().inCode) {
                OpenField& field = m_fields.back();
                field.inCode = false;
                const std::vector<EqField::Piece> pieces = EqField::pieces(field.code);
                if (!pieces.empty()) {
                    field.replacesResult = true;
                    if (!suppressedOutside())
                        addPieces(paragraph, pieces, runStyle(pPr, atom.rp, nullptr));
                }
            }
            return;
        case AtomKind::FieldEnd:
            if (!m_fields.empty()) {
                const OpenField field = m_fields.back();
                m_fields.pop_back();
                // An EQ field written without a result draws from its code.
                if (field.inCode && !suppressed())
                    addPieces(paragraph, EqField::pieces(field.code), runStyle(pPr, atom.rp, nullptr));
            }
            return;
        default:
            break;
        }
        if (!m_fields.empty() && m_fields.back().inCode) {
            if (atom.kind == AtomKind::Char)
                m_fields.back().code += QChar(atom.ch);
            return;
        }
        if (suppressed())
            return;
        bool hidden = false;
        const RunStyle style = runStyle(pPr, runProps(atom), &hidden);
        if (hidden)
            return;
        switch (atom.kind) {
        case AtomKind::Char:
            if (isSymbolFont(style.latinFamily) && !QChar::isSurrogate(atom.ch)) {
                RunStyle shown = style;
                shown.latinFamily = RunStyle().latinFamily;
                addText(paragraph, PreviewSymbols::character(style.latinFamily, atom.ch), shown);
            } else {
                addText(paragraph, QString(QChar(atom.ch)), style);
            }
            break;
        case AtomKind::Tab:
            paragraph.inlines.push_back(PreviewInline::mark(PreviewInline::Kind::Tab, style));
            break;
        case AtomKind::Break:
            paragraph.inlines.push_back(PreviewInline::mark(PreviewInline::Kind::LineBreak, style));
            break;
        case AtomKind::Object:
            addObject(paragraph, *atom.xml, style);
            break;
        case AtomKind::ParagraphObject:
            addMath(paragraph, *atom.xml, style);
            break;
        default:
            break;
        }
    }

    /// Suppression by the fields around the innermost one.
    bool suppressedOutside() const
    {
        return std::any_of(m_fields.begin(), m_fields.end() - 1,
            [](const OpenField& field) { return field.inCode || field.replacesResult; });
    }

    // ----- objects

    void addObject(PreviewParagraph& paragraph, const XmlElement& xml, const RunStyle& style)
    {
        if (xml.name == QLatin1String("w:sym")) {
            bool ok = false;
            const uint code = xml.attribute(u"w:char").toUInt(&ok, 16);
            if (!ok)
                return;
            const QString font = xml.attribute(u"w:font");
            RunStyle symbol = style;
            if (PreviewSymbols::isSymbolFont(font) || (code >= 0xF000 && code <= 0xF0FF) || code > 0xFFFF) {
                // A font whose codes are pictures: what the code shows, an empty box for one not known.
                symbol.latinFamily = RunStyle().latinFamily;
                addText(paragraph, PreviewSymbols::character(font, code), symbol);
                return;
            }
            if (!font.isEmpty())
                symbol.latinFamily = font;
            addText(paragraph, QString(QChar(char16_t(code))), symbol);
            return;
        }
        if (xml.name == QLatin1String("w:ruby")) {
            addRuby(paragraph, xml, style);
            return;
        }
        if (xml.name == QLatin1String("w:footnoteReference") || xml.name == QLatin1String("w:endnoteReference")) {
            addNoteReference(paragraph, xml, style);
            return;
        }
        if (xml.name == QLatin1String("w:footnoteRef") || xml.name == QLatin1String("w:endnoteRef")) {
            RunStyle mark = style;
            mark.verticalAlign = 1;
            addText(paragraph, m_noteMark, mark);
            return;
        }
        // A floating object stands in line, as the papers set it: a text box grows with its text.
        addDrawing(paragraph, xml, style, WordPlacement::isFloating(xml));
    }

    /// A drawing, a picture or a VML object; text boxes of a `floating` one grow with their text.
    void addDrawing(PreviewParagraph& paragraph, const XmlElement& xml, const RunStyle& style, bool floating)
    {
        const XmlElement& shown = PreviewShapes::shown(xml);
        QSizeF size;
        QString relId;
        QString chartId;
        shown.forEach([&](const XmlElement& e) {
            if (e.name == QLatin1String("c:chart") && chartId.isEmpty()) {
                chartId = e.attribute(u"r:id");
            } else if (e.name == QLatin1String("wp:extent") && size.isEmpty()) {
                size = QSizeF(e.attribute(u"cx").toDouble() / kEmuPerPoint, e.attribute(u"cy").toDouble() / kEmuPerPoint);
            } else if (e.name == QLatin1String("a:blip") && relId.isEmpty()) {
                relId = e.attribute(u"r:embed");
            } else if (e.name.startsWith(QLatin1String("v:")) && e.name != QLatin1String("v:shapetype")
                && e.hasAttribute(u"style") && size.isEmpty()) {
                const QString css = e.attribute(u"style");
                size = QSizeF(vmlLength(css, QStringLiteral("width")), vmlLength(css, QStringLiteral("height")));
            } else if (e.name == QLatin1String("v:imagedata") && relId.isEmpty()) {
                relId = e.attribute(u"r:id");
            }
        });
        if (const XmlElement* group = PreviewShapes::group(shown)) {
            PreviewInline drawing;
            drawing.kind = PreviewInline::Kind::Group;
            drawing.style = style;
            drawing.size = size;
            for (const PreviewShapes::Member& member : PreviewShapes::members(*group, size)) {
                std::optional<PreviewInline> piece
                    = shapePiece(*member.shape, shown, member.rect.size(), style, floating);
                if (!piece)
                    continue;
                piece->offset += member.rect.topLeft();
                drawing.members.push_back(std::move(*piece));
            }
            paragraph.inlines.push_back(std::move(drawing));
            return;
        }
        if (const XmlElement* box = PreviewShapes::textBox(shown)) {
            if (std::optional<PreviewInline> piece = shapePiece(*box, shown, size, style, floating))
                paragraph.inlines.push_back(std::move(*piece));
            return;
        }
        if (!chartId.isEmpty()) {
            paragraph.inlines.push_back(chartPiece(chartId, size, style));
            return;
        }
        if (const XmlElement* shape = PreviewShapes::drawnShape(shown)) {
            // A VML line or curve at the top gives its place by its points, not its style's box.
            const QSizeF shapeSize
                = size.isEmpty() && VmlShapes::isShape(*shape) ? VmlShapes::frame(*shape, 0.75).size() : size;
            if (std::optional<PreviewInline> piece = shapePiece(*shape, shown, shapeSize, style, floating))
                paragraph.inlines.push_back(std::move(*piece));
            return;
        }
        if (relId.isEmpty() && size.isEmpty())
            return;
        paragraph.inlines.push_back(picturePiece(relId, size, style));
    }

    /// A text box, a picture or a drawn shape of `size` drawn by `shape` (wps:wsp, pic:pic, a VML shape of the object
    /// `root`); nullopt for a shape that draws none of them.
    std::optional<PreviewInline> shapePiece(
        const XmlElement& shape, const XmlElement& root, const QSizeF& size, const RunStyle& style, bool floating)
    {
        const XmlElement* content = nullptr;
        QString relId;
        bool fitToText = floating;
        shape.forEach([&](const XmlElement& e) {
            if (e.name == QLatin1String("w:txbxContent") && !content)
                content = &e;
            else if (e.name == QLatin1String("a:spAutoFit"))
                fitToText = true;
            else if (e.name == QLatin1String("v:textbox") && e.attribute(u"style").contains(QLatin1String("mso-fit-shape-to-text:t")))
                fitToText = true;
            else if (e.name == QLatin1String("a:blip") && relId.isEmpty())
                relId = e.attribute(u"r:embed");
            else if (e.name == QLatin1String("v:imagedata") && relId.isEmpty())
                relId = e.attribute(u"r:id");
        });
        if (!content && relId.isEmpty())
            return VmlShapes::isShape(shape) ? vmlPiece(shape, root, size, style) : drawingPiece(shape, size, style);
        if (!content)
            return picturePiece(relId, size, style);
        PreviewInline box;
        box.kind = PreviewInline::Kind::TextBox;
        box.style = style;
        box.size = size;
        box.boxInset = PreviewShapes::inset(shape);
        box.boxBorder = PreviewShapes::border(shape);
        box.boxAnchor = PreviewShapes::anchor(shape);
        // A preset shape holding the text draws its fill and line behind it, inside its frame, as a box's line is.
        if (const std::optional<XmlElement> coloured = presetShape(shape)) {
            const double reach = PresetShapes::reach(*coloured);
            box.picture = drawnPicture(*coloured, size, QRectF(QPointF(reach, reach), size - QSizeF(2 * reach, 2 * reach)));
            if (!box.picture.isNull())
                box.boxBorder = PreviewBorder();
        }
        box.fitToText = fitToText;
        // Its text takes the colour the shape's style gives it where it gives none of its own.
        std::optional<XmlElement> coloured;
        if (shape.child(u"wps:style")) {
            coloured = *content;
            if (!m_theme.colourText(*coloured, shape))
                coloured.reset();
        }
        box.box = std::make_shared<const std::vector<PreviewBlock>>(textBoxBlocks(coloured ? *coloured : *content));
        return box;
    }

    /// A DrawingML preset shape (wps:wsp) of `size`, coloured from the theme, drawn as a picture; nullopt for one
    /// with neither fill nor line. Its picture reaches past its frame on every side (its offset), so that its line's
    /// width and arrow heads show (a level line has no height of its own).
    std::optional<PreviewInline> drawingPiece(const XmlElement& shape, const QSizeF& size, const RunStyle& style)
    {
        const std::optional<XmlElement> coloured = presetShape(shape);
        if (!coloured)
            return std::nullopt;
        const double reach = PresetShapes::reach(*coloured);
        PreviewInline drawing;
        drawing.kind = PreviewInline::Kind::Picture;
        drawing.style = style;
        drawing.size = size + QSizeF(2 * reach, 2 * reach);
        drawing.offset = QPointF(-reach, -reach);
        drawing.picture = drawnPicture(*coloured, drawing.size, QRectF(QPointF(reach, reach), size));
        if (drawing.picture.isNull())
            return std::nullopt;
        return drawing;
    }

    /// A VML shape of the object `root` (a line, a curve, an arc, a shape of a path) of `size`, drawn as a picture that
    /// reaches past its frame as far as its line does; nullopt for one that draws nothing.
    std::optional<PreviewInline> vmlPiece(
        const XmlElement& shape, const XmlElement& root, const QSizeF& size, const RunStyle& style)
    {
        if (!VmlShapes::draws(shape, root))
            return std::nullopt;
        const double reach = VmlShapes::reach(shape, root);
        PreviewInline drawing;
        drawing.kind = PreviewInline::Kind::Picture;
        drawing.style = style;
        drawing.size = size + QSizeF(2 * reach, 2 * reach);
        drawing.offset = QPointF(-reach, -reach);
        const double resolution = drawnResolution(drawing.size);
        drawing.picture = QImage((drawing.size * resolution).toSize(), QImage::Format_ARGB32_Premultiplied);
        if (drawing.picture.isNull())
            return std::nullopt;
        drawing.picture.fill(Qt::transparent);
        QPainter painter(&drawing.picture);
        painter.scale(resolution, resolution);
        VmlShapes::paint(painter, shape, root, QRectF(QPointF(reach, reach), size));
        return drawing;
    }

    /// A DrawingML shape (wps:wsp) coloured from the theme, when it is a preset shape that draws.
    std::optional<XmlElement> presetShape(const XmlElement& shape)
    {
        if (shape.name != QLatin1String("wps:wsp"))
            return std::nullopt;
        XmlElement coloured = shape;
        m_theme.resolve(coloured);
        if (!PresetShapes::draws(coloured))
            return std::nullopt;
        return coloured;
    }

    /// A transparent picture `size` large with `coloured` drawn filling `frame`; null when too large to hold.
    static QImage drawnPicture(const XmlElement& coloured, const QSizeF& size, const QRectF& frame)
    {
        const double resolution = drawnResolution(size);
        QImage picture((size * resolution).toSize(), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return picture;
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(resolution, resolution);
        PresetShapes::paint(painter, coloured, frame);
        return picture;
    }

    /// A chart drawn from its part's cached values; an empty framed box, as for a picture no reader knows, when its
    /// part holds no chart with values.
    PreviewInline chartPiece(const QString& relId, const QSizeF& size, const RunStyle& style)
    {
        PreviewInline chart;
        chart.kind = PreviewInline::Kind::Picture;
        chart.style = style;
        chart.size = size;
        const OpcRelationship* rel = m_model.relationships().find(relId);
        if (rel && !rel->external) {
            chart.picture = PreviewCharts::render(
                m_model, OpcPackage::resolveTarget(m_model.mainPart(), rel->target), size, drawnResolution(size));
        }
        return chart;
    }

    PreviewInline picturePiece(const QString& relId, QSizeF size, const RunStyle& style)
    {
        PreviewInline picture;
        picture.kind = PreviewInline::Kind::Picture;
        picture.style = style;
        picture.picture = image(relId, size);
        if (size.isEmpty() && !picture.picture.isNull())
            size = QSizeF(picture.picture.size()) * 0.75;
        picture.size = size;
        return picture;
    }

    /// Ruby (w:ruby, kept as XML): the base text with its guide, each in its own run format.
    void addRuby(PreviewParagraph& paragraph, const XmlElement& xml, const RunStyle& style)
    {
        const XmlElement* guide = xml.child(u"w:rt");
        const XmlElement* base = xml.child(u"w:rubyBase");
        PreviewInline ruby;
        ruby.kind = PreviewInline::Kind::Ruby;
        ruby.style = style;
        ruby.guideStyle = style;
        bool ok = false;
        const double guideHalfPoints = val(child(xml.child(u"w:rubyPr"), u"w:hps")).toDouble(&ok);
        ruby.guideStyle.pointSize = ok && guideHalfPoints > 0 ? guideHalfPoints / 2 : style.pointSize / 2;
        ruby.text = storyText(base, &ruby.style);
        RunStyle guideRun = ruby.guideStyle;
        ruby.guide = storyText(guide, &guideRun);
        ruby.guideStyle.color = guideRun.color;
        if (ruby.text.isEmpty() && ruby.guide.isEmpty())
            return;
        paragraph.inlines.push_back(std::move(ruby));
    }

    /// The text of the runs of a ruby part (field codes left out, results kept); *style takes the format of its
    /// first run.
    QString storyText(const XmlElement* part, RunStyle* style)
    {
        if (!part)
            return {};
        QString text;
        bool first = true;
        std::vector<bool> inCode; ///< per open field: whether its code is being read
        part->forEach([&](const XmlElement& e) {
            if (e.name == QLatin1String("w:fldChar")) {
                const QString type = e.attribute(u"w:fldCharType");
                if (type == QLatin1String("begin")) {
                    inCode.push_back(true);
                } else if (type == QLatin1String("separate") && !inCode.empty()) {
                    inCode.back() = false;
                } else if (type == QLatin1String("end") && !inCode.empty()) {
                    inCode.pop_back();
                }
                return;
            }
            if (e.name != QLatin1String("w:r"))
                return;
            if (std::find(inCode.begin(), inCode.end(), true) != inCode.end())
                return;
            QString runText;
            for (const XmlElement& c : e.children) {
                if (c.name == QLatin1String("w:t"))
                    runText += c.innerText();
                else if (c.name == QLatin1String("w:tab"))
                    runText += QLatin1Char(' ');
            }
            if (runText.isEmpty())
                return;
            if (first && style) {
                if (const XmlElement* rPr = e.child(u"w:rPr")) {
                    const double size = style->pointSize;
                    const XmlElement props = m_styles.runProps(m_noProps, *rPr);
                    *style = toRunStyle(props);
                    if (!props.child(u"w:sz"))
                        style->pointSize = size;
                }
            }
            first = false;
            text += runText;
        });
        return text;
    }

    /// The mark of a footnote or endnote: its number, raised (a custom mark follows in the text as written). A note
    /// goes below the content, or, a footnote the papers print in the text, after its paragraph or table; these number
    /// from 1 in each part of the question, as the papers do. A footnote's text is shown once: a later reference to
    /// one printed in the text shows the mark it was first shown with; at the foot, it takes the next number, as
    /// LibreOffice prints it.
    void addNoteReference(PreviewParagraph& paragraph, const XmlElement& xml, const RunStyle& style)
    {
        const bool endnote = xml.name == QLatin1String("w:endnoteReference");
        const QString follows = xml.attribute(u"w:customMarkFollows");
        const bool customMark = follows == u"1" || follows == u"true" || follows == u"on";
        const bool inText = !endnote && m_notesPlacement == PreviewNotes::InText;
        const QString id = xml.attribute(u"w:id");
        const auto met = endnote ? m_footnoteMarks.cend() : m_footnoteMarks.constFind(id);
        const bool repeated = met != m_footnoteMarks.cend();
        QString mark;
        if (repeated && inText) {
            mark = *met;
        } else if (!customMark) {
            int& count = endnote ? m_endnoteCount : m_footnoteCount;
            mark = inText ? QString::number(++count) : PreviewNumbering::format(++count, noteFormat(endnote));
        }
        if (!customMark) {
            RunStyle raised = style;
            raised.verticalAlign = 1;
            addText(paragraph, mark, raised);
        }
        if (repeated)
            return;
        if (!endnote)
            m_footnoteMarks.insert(id, mark);
        m_notes.push_back({ endnote, id, mark });
    }

    /// Footnotes number afresh from a part of the question on (where the papers print them in the text).
    void startPart(int p)
    {
        while (m_nextPart < m_partStarts.size() && m_partStarts[m_nextPart] <= p) {
            m_footnoteCount = 0;
            ++m_nextPart;
        }
    }

    /// The part of the document holding its footnotes or endnotes, read once; null without one.
    const pugi::xml_document* notesPart(bool endnote)
    {
        std::unique_ptr<pugi::xml_document>& part = m_noteParts[endnote ? 1 : 0];
        if (part)
            return part->document_element() ? part.get() : nullptr;
        part = std::make_unique<pugi::xml_document>();
        const OpcRelationship* rel = m_model.relationships().findByType(endnote
                ? QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes")
                : QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes"));
        if (!rel || rel->external)
            return nullptr;
        const QByteArray xml = m_model.package().part(OpcPackage::resolveTarget(m_model.mainPart(), rel->target));
        if (xml.isEmpty() || !part->load_buffer(xml.constData(), size_t(xml.size())))
            part->reset();
        return part->document_element() ? part.get() : nullptr;
    }

    /// The note a reference names (its w:footnote or w:endnote); nullopt where the document lacks it.
    std::optional<XmlElement> noteXml(const Note& note)
    {
        const pugi::xml_document* part = notesPart(note.endnote);
        if (!part)
            return std::nullopt;
        const pugi::xml_node found = part->document_element().find_child_by_attribute(
            note.endnote ? "w:endnote" : "w:footnote", "w:id", note.id.toUtf8().constData());
        if (!found)
            return std::nullopt;
        return XmlElement::fromNode(found);
    }

    /// Whether the content of a note's paragraph (or of what wraps runs in it) is what the papers print in the text:
    /// runs of text, tabs, breaks, symbols and its own mark, and equations.
    static bool textOnly(const XmlElement& parent)
    {
        static const QStringList skipped = { QStringLiteral("w:pPr"), QStringLiteral("w:proofErr"),
            QStringLiteral("w:bookmarkStart"), QStringLiteral("w:bookmarkEnd"), QStringLiteral("w:permStart"),
            QStringLiteral("w:permEnd"), QStringLiteral("m:oMath"), QStringLiteral("m:oMathPara") };
        static const QStringList wrappers = { QStringLiteral("w:hyperlink"), QStringLiteral("w:smartTag"),
            QStringLiteral("w:ins"), QStringLiteral("w:fldSimple"), QStringLiteral("w:customXml"),
            QStringLiteral("w:dir"), QStringLiteral("w:bdo") };
        static const QStringList inRuns
            = { QStringLiteral("w:rPr"), QStringLiteral("w:t"), QStringLiteral("w:tab"), QStringLiteral("w:br"),
                  QStringLiteral("w:cr"), QStringLiteral("w:noBreakHyphen"), QStringLiteral("w:footnoteRef"),
                  QStringLiteral("w:sym"), QStringLiteral("w:lastRenderedPageBreak"), QStringLiteral("w:softHyphen") };
        for (const XmlElement& c : parent.children) {
            if (c.isText() || skipped.contains(c.name))
                continue;
            if (wrappers.contains(c.name)) {
                if (!textOnly(c))
                    return false;
            } else if (c.name == u"w:sdt") {
                const XmlElement* content = c.child(u"w:sdtContent");
                if (content && !textOnly(*content))
                    return false;
            } else if (c.name == u"w:r") {
                for (const XmlElement& piece : c.children) {
                    if (!piece.isText() && !inRuns.contains(piece.name))
                        return false;
                }
            } else {
                return false;
            }
        }
        return true;
    }

    /// Whether the papers that print notes in the text print this footnote there: paragraphs of text only (one that
    /// holds a picture, a table or a field stays a footnote).
    static bool printsInText(const XmlElement& note)
    {
        bool paragraphs = false;
        for (const XmlElement& block : note.children) {
            if (block.isText())
                continue;
            if (block.name != u"w:p" || !textOnly(block))
                return false;
            paragraphs = true;
        }
        return paragraphs;
    }

    /// The footnotes referred to so far, after what referred to them, where the papers print them in the text.
    void placeNotes(std::vector<PreviewBlock>& blocks)
    {
        if (m_depth > 0 || m_notesPlacement != PreviewNotes::InText)
            return;
        for (Note& note : m_notes) {
            if (note.endnote || note.placed)
                continue;
            const std::optional<XmlElement> xml = noteXml(note);
            if (!xml || !printsInText(*xml))
                continue;
            for (PreviewBlock& block : storyBlocks(*xml, note.mark))
                blocks.push_back(std::move(block));
            note.placed = true;
        }
    }

    /// The number format of the document's footnotes or endnotes (decimal, lower Roman by default).
    QString noteFormat(bool endnote)
    {
        QString& format = endnote ? m_endnoteFormat : m_footnoteFormat;
        if (!format.isEmpty())
            return format;
        format = endnote ? QStringLiteral("lowerRoman") : QStringLiteral("decimal");
        const Atom& last = m_model.atom(m_model.storyEnd());
        if (last.kind == AtomKind::ParagraphEnd && last.mark && last.mark->sectPr) {
            const XmlElement* props = last.mark->sectPr->child(endnote ? u"w:endnotePr" : u"w:footnotePr");
            const QString given = val(child(props, u"w:numFmt"));
            if (!given.isEmpty())
                format = given;
        }
        return format;
    }

    /// The notes whose marks the content shows and that no paragraph took, below it: footnotes, then endnotes, each
    /// with its number.
    void addNotes(PreviewContent& content)
    {
        if (m_notes.empty() || content.sections.empty())
            return;
        std::vector<PreviewBlock>& blocks = content.sections.back().blocks;
        for (const bool endnote : { false, true }) {
            for (const Note& note : m_notes) {
                if (note.endnote != endnote || note.placed)
                    continue;
                if (const std::optional<XmlElement> xml = noteXml(note)) {
                    for (PreviewBlock& block : storyBlocks(*xml, note.mark))
                        blocks.push_back(std::move(block));
                }
            }
        }
    }

    /// The blocks of a text box: its content read as the story of a document of the same package, so that its
    /// styles and pictures resolve as the document's own.
    std::vector<PreviewBlock> textBoxBlocks(const XmlElement& content) { return storyBlocks(content, {}); }

    /// The blocks of a story of the document (a text box's content, a note) read as a document of the same
    /// package; `noteMark` is what a note's own mark shows.
    std::vector<PreviewBlock> storyBlocks(const XmlElement& content, const QString& noteMark)
    {
        if (m_depth >= 3)
            return {};
        pugi::xml_document xml;
        pugi::xml_node root = xml.append_child("w:document");
        for (const pugi::xml_attribute attribute : m_model.documentSkeleton().document_element().attributes())
            root.append_attribute(attribute.name()).set_value(attribute.value());
        pugi::xml_node body = root.append_child("w:body");
        for (const XmlElement& child : content.children) {
            if (!child.isText())
                child.appendTo(body);
        }
        struct Writer : pugi::xml_writer
        {
            QByteArray bytes;
            void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
        } writer;
        xml.save(writer, "", pugi::format_raw);
        auto package = std::make_unique<OpcPackage>(m_model.package());
        package->setPart(m_model.mainPart(), writer.bytes);
        const std::unique_ptr<DocModel> story = DocxReader::fromPackage(std::move(package), QStringLiteral("text box"));
        if (!story)
            return {};
        std::vector<PreviewBlock> blocks;
        for (PreviewSection& section :
            Builder(*story, m_notesPlacement, m_depth + 1, noteMark).build(0, story->size()).sections) {
            for (PreviewBlock& block : section.blocks)
                blocks.push_back(std::move(block));
        }
        return blocks;
    }

    /// The picture a relationship names, no larger than twice its shown size; null when it cannot be read.
    QImage image(const QString& relId, const QSizeF& shown)
    {
        const OpcRelationship* rel = m_model.relationships().find(relId);
        if (!rel || rel->external)
            return {};
        QByteArray bytes = m_model.package().part(OpcPackage::resolveTarget(m_model.mainPart(), rel->target));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize full = reader.size();
        const QSize limit = (shown * 2 * 4 / 3).toSize();
        if (full.isValid() && !limit.isEmpty() && (full.width() > limit.width() || full.height() > limit.height()))
            reader.setScaledSize(full.scaled(limit, Qt::KeepAspectRatio));
        return reader.read();
    }

    /// The equations a paragraph's XML holds: an equation in line, or a display equation (m:oMathPara) on lines of
    /// its own; in what wraps them (an inserted change), those inside, and nothing of a deleted one.
    void addMath(PreviewParagraph& paragraph, const XmlElement& xml, const RunStyle& style)
    {
        if (xml.name == QLatin1String("m:oMath")) {
            PreviewInline equation;
            equation.kind = PreviewInline::Kind::Math;
            equation.style = style;
            equation.math = std::make_shared<const MathNode>(OmmlReader::equation(xml));
            paragraph.inlines.push_back(std::move(equation));
            return;
        }
        if (xml.name == QLatin1String("m:oMathPara")) {
            OmmlReader::Display display = OmmlReader::display(xml);
            for (MathNode& line : display.equations) {
                PreviewInline equation;
                equation.kind = PreviewInline::Kind::Math;
                equation.style = style;
                equation.math = std::make_shared<const MathNode>(std::move(line));
                equation.displayAlignment = display.alignment;
                paragraph.inlines.push_back(std::move(equation));
            }
            return;
        }
        if (xml.name == QLatin1String("w:del") || xml.name == QLatin1String("w:moveFrom"))
            return;
        for (const XmlElement& c : xml.children) {
            if (!c.isText())
                addMath(paragraph, c, style);
        }
    }

    /// A body-level element the model keeps as XML (a nested table): its text, one paragraph per w:p.
    PreviewParagraph blockParagraph(const Atom& atom)
    {
        PreviewParagraph paragraph = paragraphFormat(m_noProps);
        paragraph.markStyle = runStyle(m_noProps, DocModel::emptyRunProps(), nullptr);
        bool first = true;
        atom.xml->forEach([&](const XmlElement& e) {
            if (e.name != QLatin1String("w:p"))
                return;
            if (!first)
                paragraph.inlines.push_back(PreviewInline::mark(PreviewInline::Kind::LineBreak, paragraph.markStyle));
            first = false;
            addText(paragraph, e.innerText(), paragraph.markStyle);
        });
        return paragraph;
    }

    // ----- tables

    PreviewTable buildTable(const TableLayout& layout)
    {
        PreviewTable table;
        if (layout.rows.empty())
            return table;
        const RowInfo& firstRow = *m_model.atom(layout.rows.front().rowEnd).row;
        static const TableInfo noTable;
        const TableInfo& info = firstRow.table ? *firstRow.table : noTable;
        for (const XmlElement& col : info.tblGrid.children) {
            if (col.name == QLatin1String("w:gridCol"))
                table.columnWidths.push_back(twips(&col, u"w:w", 72));
        }
        const XmlElement props = m_styles.tableProps(info.tblPr);
        const XmlElement* margins = props.child(u"w:tblCellMar");
        table.cellMarginLeft = twips(side(margins, u"w:left", u"w:start"), u"w:w", 5.4);
        table.cellMarginRight = twips(side(margins, u"w:right", u"w:end"), u"w:w", 5.4);
        table.leftIndent = twips(props.child(u"w:tblInd"), u"w:w");
        const QString jc = val(props.child(u"w:jc"));
        table.alignment = jc == QLatin1String("center") ? 1 : jc == QLatin1String("right") || jc == QLatin1String("end") ? 2 : 0;
        const XmlElement* borders = props.child(u"w:tblBorders");

        // Cells by grid position; a vertically continued cell lengthens the one above it.
        struct Placed
        {
            int row;
            size_t index;
        };
        std::map<int, Placed> openMerges; ///< grid column -> the cell a continuation extends
        std::vector<std::vector<std::pair<bool, bool>>> ownBottomRight; ///< per cell: sets its bottom, its right
        int gridColumns = int(table.columnWidths.size());
        for (size_t r = 0; r < layout.rows.size(); ++r) {
            const TableLayout::Row& rowLayout = layout.rows[r];
            const RowInfo& rowInfo = *m_model.atom(rowLayout.rowEnd).row;
            PreviewRow row;
            std::vector<std::pair<bool, bool>> own;
            const XmlElement* height = rowInfo.trPr.child(u"w:trHeight");
            row.height = twips(height, u"w:val");
            row.exactHeight = val(height, u"w:hRule") == QLatin1String("exact");
            int column = int(val(rowInfo.trPr.child(u"w:gridBefore")).toInt());
            int start = rowLayout.start;
            for (const int end : rowLayout.cellEnds) {
                const MarkInfo& mark = *m_model.atom(end).mark;
                const XmlElement& tcPr = mark.tcPr;
                const int span = std::max(1, val(tcPr.child(u"w:gridSpan")).toInt());
                const XmlElement* merge = tcPr.child(u"w:vMerge");
                if (merge && val(merge) != QLatin1String("restart")) {
                    const auto open = openMerges.find(column);
                    if (open != openMerges.end())
                        ++table.rows[size_t(open->second.row)].cells[open->second.index].rowSpan;
                    column += span;
                    start = end + 1;
                    continue;
                }
                PreviewCell cell;
                cell.column = column;
                cell.colSpan = span;
                cell.vertical = verticalDirection(val(tcPr.child(u"w:textDirection")));
                cell.shading = hexColor(val(tcPr.child(u"w:shd"), u"w:fill"));
                const QString align = val(tcPr.child(u"w:vAlign"));
                cell.verticalAlign = align == QLatin1String("center") ? 1 : align == QLatin1String("bottom") ? 2 : 0;
                cell.blocks = buildCellBlocks(start, end);
                const XmlElement* cellBorders = tcPr.child(u"w:tcBorders");
                cell.top = border(side(cellBorders, u"w:top"));
                cell.left = border(side(cellBorders, u"w:left", u"w:start"));
                cell.bottom = border(side(cellBorders, u"w:bottom"));
                cell.right = border(side(cellBorders, u"w:right", u"w:end"));
                // Sides the cell does not set come from the table: outer edges or the inside lines.
                if (!side(cellBorders, u"w:top"))
                    cell.top = border(side(borders, r == 0 ? u"w:top" : u"w:insideH"));
                if (!side(cellBorders, u"w:left", u"w:start"))
                    cell.left = border(column == 0 ? side(borders, u"w:left", u"w:start") : side(borders, u"w:insideV"));
                if (!side(cellBorders, u"w:bottom"))
                    cell.bottom = border(side(borders, u"w:insideH"));
                if (!side(cellBorders, u"w:right", u"w:end"))
                    cell.right = border(side(borders, u"w:insideV"));
                own.emplace_back(side(cellBorders, u"w:bottom") != nullptr, side(cellBorders, u"w:right", u"w:end") != nullptr);
                if (merge)
                    openMerges[column] = { int(r), row.cells.size() };
                else
                    openMerges.erase(column);
                column += span;
                row.cells.push_back(std::move(cell));
                start = end + 1;
            }
            gridColumns = std::max(gridColumns, column);
            table.rows.push_back(std::move(row));
            ownBottomRight.push_back(std::move(own));
        }
        // The outer bottom and right edges, where the cells do not set their own.
        const PreviewBorder bottom = border(side(borders, u"w:bottom"));
        const PreviewBorder right = border(side(borders, u"w:right", u"w:end"));
        const int lastRow = int(table.rows.size()) - 1;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            for (size_t c = 0; c < table.rows[r].cells.size(); ++c) {
                PreviewCell& cell = table.rows[r].cells[c];
                if (int(r) + cell.rowSpan - 1 >= lastRow && !ownBottomRight[r][c].first)
                    cell.bottom = bottom;
                if (cell.column + cell.colSpan >= gridColumns && !ownBottomRight[r][c].second)
                    cell.right = right;
            }
        }
        while (int(table.columnWidths.size()) < gridColumns)
            table.columnWidths.push_back(72);
        return table;
    }

    std::vector<PreviewBlock> buildCellBlocks(int from, int cellEnd)
    {
        std::vector<PreviewBlock> blocks;
        for (int p = from; p <= cellEnd;) {
            const Atom& first = m_model.atom(p);
            if (first.kind == AtomKind::Block) {
                blocks.push_back({ blockParagraph(first) });
                ++p;
                continue;
            }
            const int mark = m_model.paragraphEnd(p);
            addParagraph(blocks, p, mark, mark);
            p = mark + 1;
        }
        return blocks;
    }

    struct OpenField
    {
        bool inCode = true;
        bool replacesResult = false;
        QString code;
    };

    DocModel& m_model;
    PreviewNotes m_notesPlacement;
    int m_depth = 0;
    QString m_noteMark;
    PreviewStyles m_styles;
    ThemeColours m_theme { m_model };
    PreviewNumbering m_numbering;
    std::map<const XmlElement*, std::pair<QString, int>> m_listLevels;
    std::vector<Note> m_notes;
    QHash<QString, QString> m_footnoteMarks; ///< of each footnote met, the mark it was first shown with
    std::unique_ptr<pugi::xml_document> m_noteParts[2];
    std::vector<int> m_partStarts;
    size_t m_nextPart = 0;
    int m_footnoteCount = 0;
    int m_endnoteCount = 0;
    QString m_footnoteFormat;
    QString m_endnoteFormat;
    QString m_fontAsked;
    bool m_fontIsSymbol = false;
    std::vector<TableLayout> m_tables;
    double m_defaultTab = 24;
    std::vector<OpenField> m_fields;
    std::map<std::pair<const XmlElement*, const XmlElement*>, std::pair<RunStyle, bool>> m_runStyles;
    std::map<const XmlElement*, PreviewParagraph> m_paragraphFormats;
    const XmlElement m_noProps { QStringLiteral("w:pPr") };
};

} // namespace

namespace PreviewBuilder {

PreviewContent build(DocModel& model, int from, int to, PreviewNotes notes)
{
    if (to < 0 || to > model.size())
        to = model.size();
    from = std::clamp(from, 0, to);
    return Builder(model, notes).build(from, to);
}

} // namespace PreviewBuilder
