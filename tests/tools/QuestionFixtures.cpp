/*
 * Builds WordprocessingML, OMML, DrawingML and VML fragments as plain strings through QString
 * substitution. Equation helpers nest through element and structure, so each structure gets a
 * properties child ending with ctrl(). Drawing helpers combine shapes into a canvas that
 * drawingRun wraps, with or without a VML fallback of the same picture. The footnote helpers share
 * ids and style names. Text arguments pass through u8 and are inserted unescaped, so they must
 * already be valid XML.
 */
#include "QuestionFixtures.h"

namespace QuestionFixtures {

// Decodes the literal as UTF-8, so callers' non-ASCII text, such as Chinese words or ∑, arrives
// intact.
QString u8(const char* text) { return QString::fromUtf8(text); }

namespace {

// Shared by every math run, so each run names Cambria Math for both ASCII and high-ANSI text.
const QString kMathRunProps
    = QStringLiteral("<w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/></w:rPr>");

} // namespace

QString ctrl()
{
    // Unlike a run's properties, the control properties also carry w:i.
    return QStringLiteral("<m:ctrlPr><w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/><w:i/></w:rPr>"
                          "</m:ctrlPr>");
}

QString r(const char* text, bool plain)
{
    // The order is m:rPr (plain runs only), then w:rPr, then m:t; an italic run has no m:rPr at
    // all.
    return QStringLiteral("<m:r>%1%2<m:t>%3</m:t></m:r>")
        .arg(plain ? QStringLiteral("<m:rPr><m:sty m:val=\"p\"/></m:rPr>") : QString(), kMathRunProps, u8(text));
}

QString element(const char* tag, const QString& content)
{
    // Both arguments are substituted in one pass, so a percent sign inside content is never read
    // as a further placeholder.
    return QStringLiteral("<m:%1>%2</m:%1>").arg(QLatin1String(tag), content);
}

QString structure(const char* tag, const QString& props, const QString& arguments)
{
    // The properties element is named after the tag: structure("f", p, a) yields <m:f><m:fPr>p
    // plus ctrl</m:fPr>a</m:f>.
    return element(tag, element((QByteArray(tag) + "Pr").constData(), props + ctrl()) + arguments);
}

QString sup(const QString& base, const QString& script)
{
    return structure("sSup", {}, element("e", base) + element("sup", script));
}

QString sub(const QString& base, const QString& script)
{
    return structure("sSub", {}, element("e", base) + element("sub", script));
}

QString subSup(const QString& base, const QString& lower, const QString& upper)
{
    return structure("sSubSup", {}, element("e", base) + element("sub", lower) + element("sup", upper));
}

QString pre(const QString& base, const QString& lower, const QString& upper)
{
    // The pre-scripts come first and the base last, the reverse of subSup's base-first order.
    return structure("sPre", {}, element("sub", lower) + element("sup", upper) + element("e", base));
}

QString fraction(const QString& numerator, const QString& denominator, const char* type)
{
    // A null type leaves fPr holding only the control properties.
    return structure("f", type ? QStringLiteral("<m:type m:val=\"%1\"/>").arg(QLatin1String(type)) : QString(),
        element("num", numerator) + element("den", denominator));
}

QString delimiter(const QStringList& elements, const char* props)
{
    QString content;
    // Each element gets its own m:e, so a list of two gives two m:e children inside one delimiter.
    for (const QString& e : elements)
        content += element("e", e);
    return structure("d", u8(props), content);
}

QString nary(const char* props, const QString& lower, const QString& upper, const QString& base)
{
    // props goes raw into naryPr before the control properties; callers give the operator
    // character and the limit placement there.
    return structure("nary", u8(props), element("sub", lower) + element("sup", upper) + element("e", base));
}

QString equation(const QString& content) { return element("oMath", content); }

QString paragraph(const QString& content) { return QStringLiteral("<w:p>%1</w:p>").arg(content); }

QString textRun(const char* text)
{
    // xml:space="preserve" keeps leading and trailing spaces, as in "(1) ".
    return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(u8(text));
}

QString sectPr()
{
    // Sizes are in twentieths of a point: 11906 by 16838 is about 595 by 842 points.
    return QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                          "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\"/></w:sectPr>");
}

QString boxShape(int id, int x, int y, int cx, int cy, const char* label)
{
    // Each rectangle has no fill and a black 12700 EMU (one point) outline. Its label sits in a
    // text box, centred by jc and anchored ctr.
    return QStringLiteral(
        "<wps:wsp><wps:cNvPr id=\"%1\" name=\"矩形 %1\"/><wps:cNvSpPr/><wps:spPr><a:xfrm>"
        "<a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm><a:prstGeom prst=\"rect\">"
        "<a:avLst/></a:prstGeom><a:noFill/><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/>"
        "</a:solidFill></a:ln></wps:spPr><wps:txbx><w:txbxContent><w:p><w:pPr><w:jc w:val=\"center\"/>"
        "</w:pPr><w:r><w:t>%6</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr rot=\"0\" "
        "vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" rIns=\"91440\" bIns=\"45720\" "
        "anchor=\"ctr\"><a:noAutofit/></wps:bodyPr></wps:wsp>")
        .arg(id)
        .arg(x)
        .arg(y)
        .arg(cx)
        .arg(cy)
        .arg(u8(label));
}

QString lineShape(int id, int x, int y, int cx, int cy, const QString& geometry, const char* ends)
{
    // Unlike boxShape, this declares connector non-visual properties and has no text box; geometry
    // and ends go verbatim into the shape and its outline.
    return QStringLiteral(
        "<wps:wsp><wps:cNvPr id=\"%1\" name=\"圖形 %1\"/><wps:cNvCnPr/><wps:spPr><a:xfrm>"
        "<a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/></a:xfrm>%6<a:noFill/><a:ln w=\"12700\">"
        "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>%7</a:ln></wps:spPr><wps:bodyPr/></wps:wsp>")
        .arg(id)
        .arg(x)
        .arg(y)
        .arg(cx)
        .arg(cy)
        .arg(geometry, u8(ends));
}

QString preset(const char* prst, const char* adjust)
{
    return QStringLiteral("<a:prstGeom prst=\"%1\"><a:avLst>%2</a:avLst></a:prstGeom>").arg(u8(prst), u8(adjust));
}

QString vmlBox(int x, int y, int cx, int cy, const char* label)
{
    // Position and size are bare numbers, in the enclosing group's coordinate units.
    return QStringLiteral("<v:rect style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;visibility:visible;"
                          "mso-wrap-style:square;v-text-anchor:middle\" filled=\"f\" strokeweight=\"1pt\"><v:textbox>"
                          "<w:txbxContent><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>%5</w:t></w:r></w:p>"
                          "</w:txbxContent></v:textbox></v:rect>")
        .arg(x)
        .arg(y)
        .arg(cx)
        .arg(cy)
        .arg(u8(label));
}

QString drawingRun(const char* required, const QString& graphicData, int cx, int cy, const QString& fallback)
{
    // docPr always gets id 1, so a document holding two such drawings repeats that id.
    const QString drawing
        = QStringLiteral("<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                         "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" "
                         "b=\"0\"/><wp:docPr id=\"1\" name=\"圖 1\"/><wp:cNvGraphicFramePr/><a:graphic>%3"
                         "</a:graphic></wp:inline></w:drawing>")
              .arg(cx)
              .arg(cy)
              .arg(graphicData);
    if (fallback.isEmpty())
        return QStringLiteral("<w:r><w:rPr><w:noProof/></w:rPr>%1</w:r>").arg(drawing);
    // The Choice names the required prefix, and the VML goes inside w:pict as the Fallback.
    return QStringLiteral("<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires=\"%1\">%2"
                          "</mc:Choice><mc:Fallback><w:pict>%3</w:pict></mc:Fallback></mc:AlternateContent></w:r>")
        .arg(QLatin1String(required), drawing, fallback);
}

QString vmlGroup(double width, double height, int unitsAcross, int unitsDown, const QString& shapes, const char* extra)
{
    // extra is inserted raw as further attributes of v:group, as with canvasRun's editas="canvas".
    return QStringLiteral("<v:group style=\"width:%1pt;height:%2pt;mso-position-horizontal-relative:char;"
                          "mso-position-vertical-relative:line\" coordsize=\"%3,%4\" %5>%6</v:group>")
        .arg(width)
        .arg(height)
        .arg(unitsAcross)
        .arg(unitsDown)
        .arg(u8(extra), shapes);
}

QString canvasRun(const char* left, const char* right, bool withFallback)
{
    const int cx = kCanvasWidth, cy = kCanvasHeight;
    // The boxes sit at x 180000 and 1980000, each 1080000 wide. The arrow starts at 1260000, the
    // first box's right edge, and runs 720000 to 1980000, the second box's left edge. It lies at y
    // 450000, half way down the 540000-high boxes.
    const QString canvas
        = QStringLiteral("<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
                         "wordprocessingCanvas\"><wpc:wpc><wpc:bg/><wpc:whole/>%1</wpc:wpc></a:graphicData>")
              .arg(boxShape(2, 180000, 180000, 1080000, 540000, left)
                  + lineShape(
                      3, 1260000, 450000, 720000, 0, preset("straightConnector1"), "<a:tailEnd type=\"triangle\"/>")
                  + boxShape(4, 1980000, 180000, 1080000, 540000, right));
    // The VML repeats the drawing in hundredths of a point: EMU divided by 127, since a point is
    // 12700 EMU. The first box's 180000 and 1080000 become 1417 and 8504, and the canvas becomes
    // 25511 by 7086 in integer division.
    const QString vml
        = QStringLiteral("<v:shapetype id=\"_x0000_t75\" coordsize=\"21600,21600\" o:spt=\"75\" "
                         "filled=\"f\" stroked=\"f\"/><v:shapetype id=\"_x0000_t32\" coordsize=\"21600,21600\" "
                         "o:spt=\"32\" o:oned=\"t\" path=\"m,l21600,21600e\" filled=\"f\"/>")
        + vmlGroup(cx / kEmu, cy / kEmu, cx / 127, cy / 127,
            QStringLiteral(
                "<v:shape type=\"#_x0000_t75\" style=\"position:absolute;width:%1;height:%2;visibility:visible\">"
                "<v:fill o:detectmouseclick=\"t\"/></v:shape>")
                    .arg(cx / 127)
                    .arg(cy / 127)
                + vmlBox(1417, 1417, 8504, 4252, left)
                + QStringLiteral(
                    "<v:shape type=\"#_x0000_t32\" style=\"position:absolute;left:9921;top:3543;width:5669;"
                    "height:0;visibility:visible\" o:connectortype=\"straight\" strokeweight=\"1pt\">"
                    "<v:stroke endarrow=\"block\"/></v:shape>")
                + vmlBox(15591, 1417, 8504, 4252, right),
            "editas=\"canvas\"");
    return drawingRun("wpc", canvas, cx, cy, withFallback ? vml : QString());
}

QString footnoteReference(int id)
{
    return QStringLiteral(
        "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference w:id=\"%1\"/>"
        "</w:r>")
        .arg(id);
}

QString footnote(int id, const QString& content)
{
    // content goes into the same paragraph as the mark, so it must be runs, not paragraphs.
    return QStringLiteral("<w:footnote w:id=\"%1\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr>"
                          "<w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r><w:r><w:t "
                          "xml:space=\"preserve\"> </w:t></w:r>%2</w:p></w:footnote>")
        .arg(id)
        .arg(content);
}

QString footnoteSeparators()
{
    // The separators take ids -1 and 0, so footnote() ids start at 1, as the fixtures use them.
    return QStringLiteral("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
                          "</w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
                          "<w:continuationSeparator/></w:r></w:p></w:footnote>");
}

QString footnoteStyles()
{
    // The footnote text size is 20 half-points, ten points; the reference style sets its mark as
    // superscript.
    return QStringLiteral(
        "<w:style w:type=\"paragraph\" w:styleId=\"FootnoteText\"><w:name w:val=\"footnote text\"/><w:rPr>"
        "<w:sz w:val=\"20\"/></w:rPr></w:style><w:style w:type=\"character\" w:styleId=\"FootnoteReference\">"
        "<w:name w:val=\"footnote reference\"/><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr></w:style>");
}

QString nestedTables(int depth, int columns, int level)
{
    // columns must be nonzero. Integer division means that with 60 columns each is 133 twentieths
    // of a point wide, 7980 in all against the table's 8000.
    const int width = 8000 / columns;
    QString grid;
    QString cells;
    for (int c = 0; c < columns; ++c) {
        grid += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
        // Only the first cell recurses, while level is below depth, and its nested table comes
        // before the cell's own paragraph. Depth 50 thus gives 50 tables, each cell ending in its
        // word, such as L1C0.
        cells += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>%2<w:p><w:r><w:t>L%3C%4</w:t>"
                                "</w:r></w:p></w:tc>")
                     .arg(width)
                     .arg(c == 0 && level < depth ? nestedTables(depth, columns, level + 1) : QString())
                     .arg(level)
                     .arg(c);
    }
    return QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"8000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>%1</w:tblGrid>"
                          "<w:tr>%2</w:tr></w:tbl>")
        .arg(grid, cells);
}

} // namespace QuestionFixtures
