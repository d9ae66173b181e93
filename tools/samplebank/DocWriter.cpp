/*
 * Builds one Word document by typing at the selection of a document created in the constructor, so
 * each writing call appends at the insertion point and position() reports where the next character
 * will land. Text is split around "{f:a/b}" markers into typed runs and EQ fraction fields, and
 * pictures are scaled by percentage. Tables are either a real Word table, after which the
 * selection is moved past it, or a table written as raw WordprocessingML inside an inline VML text
 * box and inserted as one object atom. Bookmarks go straight into the document model at positions
 * the caller recorded. save() ends the writer's use: it closes the document and sets the pointer
 * to null.
 */
#include "DocWriter.h"

#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"
#include "platform/word/WordFields.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

#include <algorithm>

DocWriter::DocWriter()
    : m_word(WordApplication::Create())
{
    // m_document points into the application held by m_word, which is declared first and so
    // outlives it; save() sets it to null after closing.
    m_document = &m_word->Documents().Add();
}

DocWriter::~DocWriter() = default;

// The selection start, read after typing, is the insertion point; callers record it before and
// after writing to get bookmark spans.
int DocWriter::position() const { return m_document->Selection().Start(); }

void DocWriter::paragraph(const QString& marked)
{
    text(marked);
    endParagraph();
}

void DocWriter::text(const QString& marked)
{
    // Built once and shared by all calls. Only digits match, so "{f:x/y}" is typed as plain text.
    // For example, "1{f:3/4}2" types "1", adds the field for 3/4, then types "2".
    static const QRegularExpression fraction(QStringLiteral("\\{f:(\\d+)/(\\d+)\\}"));
    WordSelection& selection = m_document->Selection();
    int from = 0;
    for (auto it = fraction.globalMatch(marked); it.hasNext();) {
        const auto match = it.next();
        // This skips empty runs, which occur when a marker opens the text or two markers touch.
        if (match.capturedStart() > from)
            selection.TypeText(marked.mid(from, match.capturedStart() - from));
        fractionField(match.captured(1), match.captured(2));
        from = match.capturedEnd();
    }
    if (from < marked.size())
        selection.TypeText(marked.mid(from));
}

// U+000B is the character Word uses for a manual line break inside a paragraph.
void DocWriter::lineBreak() { m_document->Selection().TypeText(QString(QChar(0x0B))); }

// "\r" is Word's paragraph mark, so the next text starts a new paragraph.
void DocWriter::endParagraph() { m_document->Selection().TypeText(QStringLiteral("\r")); }

void DocWriter::fractionField(const QString& numerator, const QString& denominator)
{
    WordSelection& selection = m_document->Selection();
    // The field code comes from the matched digits: "{f:3/4}" gives EQ \f(3,4).
    selection.Fields().Add(selection.Range(), -1, QStringLiteral("EQ \\f(%1,%2)").arg(numerator, denominator), false);
}

void DocWriter::picture(const QString& imagePath, double maxHeight)
{
    WordInlineShape shape = m_document->Selection().InlineShapes().AddPicture(imagePath);
    // Scale is a percentage applied to both sides to keep the aspect. A 200-point-tall picture
    // with maxHeight 100 gets 50. With maxHeight 0 the picture keeps its natural size.
    if (maxHeight > 0 && shape.Height() > maxHeight) {
        const double scale = 100 * maxHeight / shape.Height();
        shape.ScaleWidth(scale);
        shape.ScaleHeight(scale);
    }
    endParagraph();
}

void DocWriter::inlinePicture(const QString& imagePath, double maxWidth)
{
    WordInlineShape shape = m_document->Selection().InlineShapes().AddPicture(imagePath);
    // There is no 0 case here, and no paragraph mark follows, so the picture stays in the current
    // paragraph. A 300-point-wide picture with maxWidth 150 is scaled to 50 percent.
    if (shape.Width() > maxWidth) {
        const double scale = 100 * maxWidth / shape.Width();
        shape.ScaleWidth(scale);
        shape.ScaleHeight(scale);
    }
}

void DocWriter::table(const QList<QStringList>& rows)
{
    WordSelection& selection = m_document->Selection();
    // The column count comes from the first row. With no rows, value(0) is empty and columns is 0.
    // Cells missing from a shorter row read as empty and are left blank, and cells past the first
    // row's length are dropped.
    const int columns = int(rows.value(0).size());
    selection.Tables().Add(selection.Range(), int(rows.size()), columns);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            // After Add the selection is in the first cell, and each later cell, in row-major
            // order, is reached by one cell move.
            if (r > 0 || c > 0)
                selection.MoveRight(wdCell, 1);
            if (!rows[r].value(c).isEmpty())
                selection.TypeText(rows[r].value(c));
        }
    }
    // Go on in the paragraph after the table.
    for (const TableLayout& layout : m_document->model().tables()) {
        // The selection is still in the last cell. The model's table spans are [start, end), and
        // the span holding the selection collapses it to that table's end.
        if (layout.start <= selection.Start() && selection.Start() < layout.end)
            selection.select(layout.end, layout.end);
    }
}

namespace {

/// The width of `text` in half-width units: CJK and other wide characters count two.
int halfWidths(const QString& text)
{
    // For example, "12一" counts 1 + 1 + 2 = 4 units.
    int units = 0;
    for (const QChar c : text)
        units += c.unicode() < 0x1100 ? 1 : 2;
    return units;
}

// This escapes &, <, > and quotes, so cell text stays well-formed inside <w:t>.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

} // namespace

int DocWriter::tableBox(const QList<QStringList>& rows, int pointSize)
{
    // Cells as Word pads them (0.19 cm a side), columns one full-width character wider than their text.
    const int cellPadding = 2 * 108;
    // Widths are in twips (20 per point), and a half-width character is half the point size. At 12
    // points halfWidth is 120, so a cell holding "一" (2 units) needs (2 + 2) × 120 + 216 = 696
    // twips.
    const int halfWidth = pointSize * 10;
    // Columns come from the first row, and each column takes the widest cell in any row.
    std::vector<int> widths(size_t(rows.value(0).size()), 0);
    for (const QStringList& row : rows)
        for (size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], (halfWidths(row.value(int(c))) + 2) * halfWidth + cellPadding);
    // The sum is written both as the table's width in twips and, divided by 20, as the box's width
    // in points.
    int width = 0;
    for (int w : widths)
        width += w;

    QString border;
    // All six borders are single lines. OOXML reads w:sz on borders in eighths of a point.
    for (const char* side : { "top", "left", "bottom", "right", "insideH", "insideV" })
        border += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>").arg(QLatin1String(side));
    QString grid;
    for (int w : widths)
        grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(w);
    QString body;
    // Each cell repeats its column width in dxa (twips) and centres its text. OOXML reads w:sz in
    // half-points, hence pointSize × 2.
    for (const QStringList& row : rows) {
        body += QStringLiteral("<w:tr>");
        for (size_t c = 0; c < widths.size(); ++c)
            body += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
                                   "w:val=\"center\"/></w:pPr><w:r><w:rPr><w:rFonts w:eastAsia=\"新細明體\"/><w:sz "
                                   "w:val=\"%2\"/><w:szCs w:val=\"%2\"/></w:rPr><w:t>%3</w:t></w:r></w:p></w:tc>")
                        .arg(widths[c])
                        .arg(pointSize * 2)
                        .arg(escaped(row.value(int(c))));
        body += QStringLiteral("</w:tr>");
    }
    // A VML text box without a position stands inline, as a character of the paragraph, and grows to fit
    // its table.
    const double height = rows.size() * pointSize * 1.5;
    // The three-argument arg() fills %5 to %7 in one pass, so a "%n" inside cell text is not
    // substituted again. Shape ids are offset by 1024 from the model's next drawing id.
    const QString xml = QStringLiteral(
        "<w:pict><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
        "o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"_x0000_s%1\" type=\"#_x0000_t202\" "
        "style=\"width:%2pt;height:%3pt\" stroked=\"f\" filled=\"f\"><v:textbox inset=\"0,0,0,0\" "
        "style=\"mso-fit-shape-to-text:t\"><w:txbxContent><w:tbl><w:tblPr><w:tblW w:w=\"%4\" w:type=\"dxa\"/>"
        "<w:tblBorders>%5</w:tblBorders><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>%6</w:tblGrid>%7</w:tbl>"
        "<w:p/></w:txbxContent></v:textbox></v:shape></w:pict>")
                            .arg(1024 + m_document->model().nextDrawingId())
                            .arg(width / 20.0)
                            .arg(height)
                            .arg(width)
                            .arg(border, grid, body);
    // pugixml does not resolve namespaces, so the undeclared w:, v: and o: prefixes parse as plain
    // element names.
    pugi::xml_document parsed;
    const QByteArray bytes = xml.toUtf8();
    parsed.load_buffer(bytes.constData(), size_t(bytes.size()));
    WordSelection& selection = m_document->Selection();
    // The <w:pict> element becomes one object atom in the current typing format, so the whole box
    // counts as a single character of the paragraph.
    selection.insertAtoms({ Atom::object(XmlElement::fromNode(parsed.first_child()), selection.typingFormat()) });
    return width;
}

// Positions go to the model as given and do not move the selection. A caller that wants to exclude
// a paragraph's mark passes an end one less than position().
void DocWriter::bookmark(const QString& name, int start, int end) { m_document->model().addBookmark(name, start, end); }

bool DocWriter::save(const QString& path, QString* error)
{
    // The folder is made first so SaveAs can write into a new path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // If SaveAs or Close throws, m_document is kept and the document stays open. error must be
    // non-null.
    try {
        m_document->SaveAs(path);
        m_document->Close();
        m_document = nullptr;
    } catch (const WordError& e) {
        *error = path + QStringLiteral(": ") + e.message();
        return false;
    }
    return true;
}

void DocWriter::font(const QString& name, int size)
{
    // Content() covers only what is already typed, so callers set the font after writing
    // everything.
    WordRange content = m_document->Content();
    content.Font().Name(name);
    content.Font().Size(size);
}
