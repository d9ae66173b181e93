/*
 * Builds .docx question documents whose single chart is small in bytes but costly to read.
 * charts() lists each case with its description and the start of its expected refusal. partsOf
 * turns a case name into the chart, style and colour parts. document() wraps those parts in one
 * package with the question text, the bookmarks, the theme and the relationships. The chart XML is
 * put together from pieces: points writes a cache, series writes a series, and chartOf writes the
 * chart space around one chart-type group.
 */
#include "support/HostileCharts.h"

#include "platform/opc/OpcPackage.h"

#include <functional>

namespace HostileCharts {

namespace {

// Declared on the chartSpace root so that every c: and a: element below it resolves.
const QByteArray kChartNamespaces = "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                                    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                                    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
// The cs prefix for the style and colour parts, and a for the scheme colours inside them.
const QByteArray kStyleNamespaces = "xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
                                    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

/// Points of a cache: `count` as ptCount, and the points `indexes` each with the value `value` gives.
QByteArray points(qint64 count, const std::vector<qint64>& indexes, const std::function<QByteArray(qint64)>& value)
{
    // ptCount is written as given and need not match the points that follow. For example, count
    // 2,000,000,001 with the single index 2,000,000,000 yields one pt whose idx is the last slot,
    // so a tiny part names a huge point.
    QByteArray out = "<c:ptCount val=\"" + QByteArray::number(count) + "\"/>";
    for (const qint64 i : indexes)
        out += "<c:pt idx=\"" + QByteArray::number(i) + "\"><c:v>" + value(i) + "</c:v></c:pt>";
    return out;
}

/// One series of the points `indexes`, valued N % 9 + 1, named by category "類N" where `named` (a question's
/// document holds 50,000 elements at most: a series of 20,000 points has room for values alone).
QByteArray series(qint64 count, const std::vector<qint64>& indexes, bool named)
{
    // The category cache uses the same count and indexes as the values, so each value has a
    // category with the same idx.
    const QByteArray categories = "<c:cat><c:strRef><c:f>工作表1!$A$2:$A$9</c:f><c:strCache>"
        + points(count, indexes, [](qint64 i) { return "類" + QByteArray::number(i); })
        + "</c:strCache></c:strRef></c:cat>";
    // The name cache always holds one point, whatever the count. Example values: point 10,000,000
    // gets 10,000,000 % 9 + 1 = 2, and point 2,000,000,000 gets 3.
    return "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:tx><c:strRef><c:f>工作表1!$B$1</c:f><c:strCache>"
           "<c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>本數</c:v></c:pt></c:strCache></c:strRef></c:tx>"
        + (named ? categories : QByteArray())
        + "<c:val><c:numRef><c:f>工作表1!$B$2:$B$9</c:f><c:numCache>"
          "<c:formatCode>General</c:formatCode>"
        + points(count, indexes, [](qint64 i) { return QByteArray::number(i % 9 + 1); })
        + "</c:numCache></c:numRef></c:val></c:ser>";
}

// Indexes 0 to n - 1 in order, so a pie's points are dense, unlike the sparse indexes of the bar
// and line cases.
std::vector<qint64> firstPoints(int n)
{
    std::vector<qint64> indexes;
    for (int i = 0; i < n; ++i)
        indexes.push_back(i);
    return indexes;
}

// One category axis and one value axis, ids 1 and 2, each crossing the other. bars and lines name
// the same two ids in their groups, so the ids must change together.
const QByteArray kAxes = "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
                         "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId "
                         "val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
                         "<c:axPos val=\"l\"/><c:majorGridlines/><c:crossAx val=\"1\"/></c:valAx>";

/// A chart part of one chart type (`group`, holding its series) with a legend at the bottom.
QByteArray chartOf(const QByteArray& group, bool axes)
{
    // The group and then, when `axes` is set, kAxes fill the plot area ahead of the legend.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<c:chartSpace " + kChartNamespaces
        + "><c:roundedCorners val=\"0\"/><c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/>" + group
        + (axes ? kAxes : QByteArray()) + "</c:plotArea><c:legend><c:legendPos val=\"b\"/><c:overlay val=\"0\"/>"
        + "</c:legend><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

QByteArray bars(qint64 count, const std::vector<qint64>& indexes)
{
    // Clustered columns with one named series; the huge point number comes only from the indexes
    // passed in.
    return chartOf("<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/>"
            + series(count, indexes, true)
            + "<c:gapWidth val=\"219\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>",
        true);
}

QByteArray lines(qint64 count, const std::vector<qint64>& indexes)
{
    // The same series as bars, drawn as a line with markers.
    return chartOf("<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>" + series(count, indexes, true)
            + "<c:marker val=\"1\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>",
        true);
}

QByteArray pie(int count)
{
    // A pie has dense points, no categories and no axes, so its cost comes only from its point
    // count and from its style and colour parts.
    return chartOf("<c:pieChart><c:varyColors val=\"1\"/>" + series(count, firstPoints(count), false)
            + "<c:firstSliceAng val=\"0\"/></c:pieChart>",
        false);
}

/// Word's style part of a pie: each point filled in its colour and lined in light 1, with `effects` after.
QByteArray style(const QByteArray& effects)
{
    // Every point of the pie takes this one dataPoint entry, so `effects` applies once per point:
    // 450 points with 5,000 shadows each come to 2,250,000 shadow elements.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<cs:chartStyle " + kStyleNamespaces
        + " id=\"251\"><cs:dataPoint><cs:lnRef idx=\"0\"/><cs:fillRef idx=\"1\"><cs:styleClr val=\"auto\"/>"
          "</cs:fillRef><cs:effectRef idx=\"0\"/><cs:fontRef idx=\"minor\"><a:schemeClr val=\"tx1\"/></cs:fontRef>"
          "<cs:spPr><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill><a:ln w=\"19050\"><a:solidFill>"
          "<a:schemeClr val=\"lt1\"/></a:solidFill></a:ln>"
        + effects + "</cs:spPr></cs:dataPoint></cs:chartStyle>";
}

/// Word's colour part: accents 1 to 6, then `variations`.
QByteArray colours(const QByteArray& variations)
{
    // Six accent colours for the cycle, written before the variations that modify them.
    QByteArray accents;
    for (int n = 1; n <= 6; ++n)
        accents += "<a:schemeClr val=\"accent" + QByteArray::number(n) + "\"/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<cs:colorStyle " + kStyleNamespaces
        + " meth=\"cycle\" id=\"10\">" + accents + variations + "</cs:colorStyle>";
}

// Three variations: the colour unchanged, then two luminance changes.
const QByteArray kWordVariations
    = "<cs:variation/><cs:variation><a:lumMod val=\"60000\"/></cs:variation><cs:variation><a:lumMod val=\"80000\"/>"
      "<a:lumOff val=\"20000\"/></cs:variation>";

QByteArray repeated(const QByteArray& item, int n)
{
    QByteArray out;
    // Reserving once means the 40,000 copies of the 23-byte lumMod item, 920,000 bytes, never grow
    // the buffer step by step.
    out.reserve(item.size() * n);
    for (int i = 0; i < n; ++i)
        out += item;
    return out;
}

/// The colours of Word's Office theme.
const QByteArray kTheme
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a:theme "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office 佈景主題\"><a:themeElements>"
      "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1><a:lt1><a:sysClr "
      "val=\"window\" lastClr=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"44546A\"/></a:dk2><a:lt2><a:srgbClr "
      "val=\"E7E6E6\"/></a:lt2><a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1><a:accent2><a:srgbClr "
      "val=\"ED7D31\"/></a:accent2><a:accent3><a:srgbClr val=\"A5A5A5\"/></a:accent3><a:accent4><a:srgbClr "
      "val=\"FFC000\"/></a:accent4><a:accent5><a:srgbClr val=\"5B9BD5\"/></a:accent5><a:accent6><a:srgbClr "
      "val=\"70AD47\"/></a:accent6><a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr "
      "val=\"954F72\"/></a:folHlink></a:clrScheme></a:themeElements></a:theme>";

// The three chart-side parts that vary from case to case; every case shares the same theme.
struct Parts
{
    QByteArray chart;
    QByteArray style;
    QByteArray colours;
};

Parts partsOf(const QString& name)
{
    // ptCount is the highest index plus one, so the single point 2,000,000,000 sits inside a count
    // of 2,000,000,001.
    if (name == u"index-2e9")
        return { bars(2000000001, { 2000000000 }), style({}), colours(kWordVariations) };
    if (name == u"index-1e7")
        return { lines(10000001, { 0, 10000000 }), style({}), colours(kWordVariations) };
    // pie-20000 and pie-500 differ only in point count. One therefore meets the point limit, and
    // the other stays within it using the same parts.
    if (name == u"pie-20000")
        return { pie(20000), style({}), colours(kWordVariations) };
    if (name == u"pie-500")
        return { pie(500), style({}), colours(kWordVariations) };
    // Plain parts, except that the style's one dataPoint entry carries 5,000 shadows.
    if (name == u"style-effects")
        return { pie(450),
            style("<a:effectLst>"
                + repeated("<a:outerShdw blurRad=\"1\"><a:schemeClr val=\"phClr\"/></a:outerShdw>", 5000)
                + "</a:effectLst>"),
            colours(kWordVariations) };
    // Any name not tested above, variation-40000 among them, gets a 500-point pie whose one
    // variation holds 40,000 luminance changes for each colour the cycle gives.
    return { pie(500), style({}),
        colours("<cs:variation>" + repeated("<a:lumMod val=\"99000\"/>", 40000) + "</cs:variation>") };
}

} // namespace

const std::vector<Chart>& charts()
{
    // These refusal beginnings are used only on the first call, when the static list below is
    // built.
    const QString tooManyPoints = QStringLiteral("圖表資料點超過");
    const QString tooMuchStyle = QStringLiteral("圖表樣式套用後 XML 元素超過");
    // Built once and returned by reference. Its names must match the strings that partsOf tests.
    // pie-500 has an empty refusal because it is the case meant to be accepted.
    static const std::vector<Chart> all {
        { QStringLiteral("index-2e9"), QStringLiteral("a column chart of one point numbered 2,000,000,000"),
            tooManyPoints },
        { QStringLiteral("index-1e7"), QStringLiteral("a line chart of points 0 and 10,000,000"), tooManyPoints },
        { QStringLiteral("pie-20000"), QStringLiteral("a pie of 20,000 points in Word's style"), tooManyPoints },
        { QStringLiteral("style-effects"),
            QStringLiteral("a pie of 450 points whose style gives each point 5,000 shadows"), tooMuchStyle },
        { QStringLiteral("variation-40000"),
            QStringLiteral("a pie of 500 points whose colour part varies each colour by 40,000 changes"),
            tooMuchStyle },
        { QStringLiteral("pie-500"), QStringLiteral("a pie of 500 points, as many as a paper prints"), {} },
    };
    return all;
}

QString chartPart() { return QStringLiteral("word/charts/chart1.xml"); }

QByteArray document(const QString& name, const QString& quesNo)
{
    const QByteArray no = quesNo.toUtf8();
    // The name in capitals without hyphens: pie-500 becomes PIE500 and index-2e9 becomes INDEX2E9,
    // written after CHARTSTEM in the question's text.
    const QByteArray word = name.toUpper().remove(u'-').toUtf8();
    // Question, answer and explanation each sit inside a bookmark named Q, A or R followed by
    // quesNo. The question's bookmark spans the stem, the chart and the choices.
    const QByteArray main
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
          "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><w:body><w:p><w:bookmarkStart "
          "w:id=\"0\" w:name=\"Q"
        + no + "\"/><w:r><w:t xml:space=\"preserve\">CHARTSTEM " + word
        + " 下圖是各類的本數。</w:t></w:r></w:p><w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" "
          "distR=\"0\"><wp:extent cx=\"3200400\" cy=\"1828800\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
          "<wp:docPr id=\"1\" name=\"圖表 1\"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
          "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rId1\"/></a:graphicData>"
          "</a:graphic></wp:inline></w:drawing></w:r></w:p><w:p><w:r><w:t>(1)甲　(2)乙</w:t></w:r>"
          "<w:bookmarkEnd w:id=\"0\"/></w:p><w:p><w:bookmarkStart w:id=\"1\" w:name=\"A"
        + no
        + "\"/><w:r><w:t>《答案》(1)</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:bookmarkStart "
          "w:id=\"2\" w:name=\"R"
        + no
        + "\"/><w:r><w:t>《解析》數一數。</w:t></w:r><w:bookmarkEnd w:id=\"2\"/></w:p><w:sectPr/></w:body>"
          "</w:document>";
    // Parts are chosen by name, so an unknown name still yields a document with the
    // colour-variation chart.
    const Parts parts = partsOf(name);
    OpcPackage package;
    package.addMainPart(QStringLiteral("word/document.xml"), main,
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    package.setPart(
        chartPart(), parts.chart, QStringLiteral("application/vnd.openxmlformats-officedocument.drawingml.chart+xml"));
    package.setPart(QStringLiteral("word/charts/style1.xml"), parts.style,
        QStringLiteral("application/vnd.ms-office.chartstyle+xml"));
    package.setPart(QStringLiteral("word/charts/colors1.xml"), parts.colours,
        QStringLiteral("application/vnd.ms-office.chartcolorstyle+xml"));
    package.setPart(QStringLiteral("word/theme/theme1.xml"), kTheme,
        QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"));
    OpcRelationships documentRels;
    // rId1 must match the r:id on the inline drawing's c:chart; changing one means changing the
    // other.
    documentRels.append({ QStringLiteral("rId1"),
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart"),
        QStringLiteral("charts/chart1.xml"), false });
    documentRels.append({ QStringLiteral("rId2"),
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme"),
        QStringLiteral("theme/theme1.xml"), false });
    package.setRelationships(QStringLiteral("word/document.xml"), documentRels);
    // These targets are relative to word/charts, where style1.xml and colors1.xml were placed.
    OpcRelationships chartRels;
    chartRels.append(
        { QStringLiteral("rId1"), QStringLiteral("http://schemas.microsoft.com/office/2011/relationships/chartStyle"),
            QStringLiteral("style1.xml"), false });
    chartRels.append({ QStringLiteral("rId2"),
        QStringLiteral("http://schemas.microsoft.com/office/2011/relationships/chartColorStyle"),
        QStringLiteral("colors1.xml"), false });
    package.setRelationships(chartPart(), chartRels);
    return package.toBytes();
}

} // namespace HostileCharts
