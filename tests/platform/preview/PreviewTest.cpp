#include "platform/preview/DocumentPreview.h"
#include "platform/preview/DocumentView.h"
#include "platform/preview/DrawnText.h"
#include "platform/preview/EqField.h"
#include "platform/preview/PreviewCharts.h"
#include "platform/preview/PreviewFonts.h"
#include "platform/preview/PreviewNumbering.h"
#include "platform/preview/PreviewSymbols.h"
#include "platform/preview/PreviewCache.h"
#include "platform/preview/PreviewLayout.h"

#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include "../word/DocxFixture.h"
#include "support/HostileCharts.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QBarCategoryAxis>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QPieSeries>
#include <QRegularExpression>

namespace {

/// A body paragraph of one run.
QString paragraph(const QString& text, const QString& pPr = {}, const QString& rPr = {})
{
    return QStringLiteral("<w:p><w:pPr>%1</w:pPr><w:r><w:rPr>%2</w:rPr><w:t xml:space=\"preserve\">%3</w:t></w:r></w:p>")
        .arg(pPr, rPr, text);
}

QString sectPr(const QString& extra = {})
{
    return QStringLiteral("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                          "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\"/>%1</w:sectPr>")
        .arg(extra);
}

/// A PNG of one colour.
QByteArray png(const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

/// An inline picture run of `relId` shown at width x height points.
QString pictureRun(const QString& relId, int widthPt, int heightPt)
{
    return QStringLiteral(
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"%2\" cy=\"%3\"/><wp:docPr id=\"1\" name=\"Picture 1\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"%1\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r>")
        .arg(relId)
        .arg(widthPt * 12700)
        .arg(heightPt * 12700);
}

QImage render(const PreviewLayout& layout)
{
    QImage image(layout.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paint(painter);
    return image;
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return n;
}

bool dark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }

/// Ink of small or thin type, drawn with its edges smoothed.
bool inked(QColor c) { return c.lightness() < 180; }

/// A question document as a word processor writes it.
QString wordProcessorDoc(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/word-processor-docs/") + QLatin1String(name) + QStringLiteral(".docx");
}

} // namespace

class PreviewTest : public TestContext
{
protected:
    std::shared_ptr<const PreviewLayout> load(const DocxFixture& fixture, const QString& bookmark = {})
    {
        const QString path = fixture.write(m_root.filePath(QStringLiteral("doc%1.docx").arg(++m_files)));
        QString error;
        auto layout = cache.layout(path, bookmark, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return layout;
    }

    static QStringList texts(const PreviewLayout& layout)
    {
        QStringList lines;
        for (const PreviewTextLine& line : layout.textLines())
            lines << line.text;
        return lines;
    }

    PreviewCache cache;
    int m_files = 0;
};

TEST_F(PreviewTest, ParagraphsKeepTheirTextFormatAndAlignment)
{
    DocxFixture doc;
    doc.body = paragraph(QStringLiteral("第一題　下列何者正確？"))
        + paragraph(QStringLiteral("置中"), QStringLiteral("<w:jc w:val=\"center\"/>"))
        + QStringLiteral("<w:p><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/><w:sz w:val=\"48\"/></w:rPr>"
                         "<w:t>紅</w:t></w:r><w:r><w:tab/><w:t>A</w:t><w:br/><w:t>B</w:t></w:r></w:p>")
        + sectPr();
    const auto layout = load(doc);
    ASSERT_FALSE(layout->isEmpty());
    const auto lines = layout->textLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, QStringLiteral("第一題　下列何者正確？"));
    EXPECT_EQ(lines[1].text, QStringLiteral("置中"));
    EXPECT_EQ(lines[2].text, QStringLiteral("紅\tA"));
    EXPECT_EQ(lines[3].text, QStringLiteral("B"));
    // The page is 6.27 inches between the margins (415.3 pt) at 96 dpi, with the margin around.
    EXPECT_EQ(layout->size().width(), 554 + 2 * PreviewLayout::kMargin);
    const double centre = PreviewLayout::kMargin + 553.7 / 2;
    EXPECT_NEAR(lines[1].rect.center().x(), centre, 2);
    EXPECT_LT(lines[0].rect.left(), PreviewLayout::kMargin + 1);
    // 24 points of red bold text: its line is taller than the others and red pixels are drawn.
    EXPECT_GT(lines[2].rect.height(), lines[0].rect.height() * 1.5);
    const QImage image = render(*layout);
    EXPECT_GT(countPixels(image, lines[2].rect.toRect(), [](QColor c) { return c.red() > 200 && c.green() < 80; }), 20);
}

TEST_F(PreviewTest, TablesDrawTheirBordersAndMergedCells)
{
    DocxFixture doc;
    const QString border = QStringLiteral("w:val=\"single\" w:sz=\"8\" w:color=\"000000\"");
    doc.body = paragraph(QStringLiteral("表格如下："))
        + QStringLiteral("<w:tbl><w:tblPr><w:tblBorders><w:top %1/><w:left %1/><w:bottom %1/><w:right %1/>"
                         "<w:insideH %1/><w:insideV %1/></w:tblBorders></w:tblPr>"
                         "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>")
              .arg(border)
        + QStringLiteral("<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:r><w:t>月份</w:t></w:r></w:p></w:tc>"
                         "<w:tc><w:tcPr><w:vMerge w:val=\"restart\"/></w:tcPr><w:p><w:r><w:t>合併</w:t></w:r></w:p></w:tc></w:tr>"
                         "<w:tr><w:tc><w:p><w:r><w:t>一月</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>16</w:t></w:r></w:p></w:tc>"
                         "<w:tc><w:tcPr><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>")
        + paragraph(QStringLiteral("表後")) + sectPr();
    const auto layout = load(doc);
    const auto lines = layout->textLines();
    const QStringList all = texts(*layout);
    for (const char* text : { "表格如下：", "月份", "合併", "一月", "16", "表後" })
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    const auto find = [&](const char* text) {
        for (const PreviewTextLine& line : lines) {
            if (line.text == QString::fromUtf8(text))
                return line.rect;
        }
        return QRectF();
    };
    // The spanned header covers two columns; the merged cell stands in the third column of both rows.
    EXPECT_LT(find("月份").left(), find("一月").right());
    EXPECT_GT(find("合併").left(), find("16").right());
    EXPECT_LE(find("月份").bottom(), find("一月").top());
    EXPECT_GE(find("表後").top(), find("一月").bottom());

    // Border lines: a dark horizontal line across the table between the header and the text before it.
    const QImage image = render(*layout);
    const int tableWidth = int(6000 / 15.0);
    const int y0 = int(find("表格如下：").bottom());
    const int y1 = int(find("月份").top());
    bool line = false;
    for (int y = y0; y <= y1 && !line; ++y)
        line = countPixels(image, QRect(PreviewLayout::kMargin, y, tableWidth, 1), dark) > tableWidth * 9 / 10;
    EXPECT_TRUE(line);
    // No line crosses the merged cell between its two rows.
    const QRectF merged = find("合併");
    const int betweenRows = int((find("月份").bottom() + find("一月").top()) / 2);
    EXPECT_LT(countPixels(image, QRect(int(merged.left()), betweenRows - 2, int(merged.width()), 5), dark), 3);
}

TEST_F(PreviewTest, TextBoxesShowTheirContentInline)
{
    DocxFixture doc;
    doc.body = QStringLiteral(
        "<w:p xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
        "<w:r><w:t>根據下表：</w:t></w:r><w:r><w:br/></w:r><w:r><w:pict><v:shape style=\"width:120pt;height:20pt\">"
        "<v:textbox inset=\"0,0,0,0\" style=\"mso-fit-shape-to-text:t\"><w:txbxContent><w:tbl><w:tblPr><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/>"
        "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"1200\"/><w:gridCol w:w=\"1200\"/></w:tblGrid>"
        "<w:tr><w:tc><w:p><w:r><w:t>月份</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>一月</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:p><w:r><w:t>氣溫</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>16</w:t></w:r></w:p></w:tc></w:tr>"
        "</w:tbl><w:p/></w:txbxContent></v:textbox></v:shape></w:pict></w:r>"
        "<w:r><w:br/></w:r><w:r><w:t>(1)一月</w:t></w:r></w:p>")
        + sectPr();
    const auto layout = load(doc);
    const auto lines = layout->textLines();
    const auto find = [&](const char* text) {
        for (const PreviewTextLine& line : lines) {
            if (line.text == QString::fromUtf8(text))
                return line.rect;
        }
        ADD_FAILURE() << text;
        return QRectF();
    };
    // The box stands on its own line between the question's lines, its table inside it.
    EXPECT_GT(find("月份").top(), find("根據下表：").bottom() - 1);
    EXPECT_GT(find("氣溫").top(), find("月份").bottom() - 1);
    EXPECT_GT(find("一月").left(), find("月份").right());
    EXPECT_GT(find("(1)一月").top(), find("氣溫").bottom() - 1);
}

TEST_F(PreviewTest, PicturesShowAtTheirSize)
{
    DocxFixture doc;
    doc.images = { { QStringLiteral("rIdPic"), QStringLiteral("word/media/image1.png"), png(QColor(0, 160, 0), 40, 20) } };
    doc.body = paragraph(QStringLiteral("看圖回答：")) + QStringLiteral("<w:p>") + pictureRun(QStringLiteral("rIdPic"), 60, 30)
        + QStringLiteral("</w:p>") + sectPr();
    const auto layout = load(doc);
    const QImage image = render(*layout);
    // 60 x 30 points are 80 x 40 pixels of green.
    const int green = countPixels(image, image.rect(), [](QColor c) { return c.green() > 140 && c.red() < 30; });
    EXPECT_NEAR(green, 80 * 40, 200);
}

TEST_F(PreviewTest, EqFractionsDrawAsFractions)
{
    DocxFixture doc;
    // One field with its cached result, one written without any (as Word writes EQ fields).
    doc.body = QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">算式 </w:t></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> EQ \\f(3,8) </w:instrText></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>3/8</w:t></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> 與 </w:t></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> eq 2\\f(1,5) </w:instrText></w:r>"
                              "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>")
        + sectPr();
    const auto layout = load(doc);
    const auto lines = layout->textLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("算式 3/8 與 21/5"));
    // Each fraction stacks its numerator over its denominator: the line is about two text lines high, and
    // a fraction bar is drawn (a horizontal dark run in the middle of the line).
    const auto plain = load([] {
        DocxFixture d;
        d.body = paragraph(QStringLiteral("算式")) + sectPr();
        return d;
    }());
    EXPECT_GT(lines[0].rect.height(), plain->textLines()[0].rect.height() * 1.6);
    const QImage image = render(*layout);
    bool bar = false;
    const QRect rect = lines[0].rect.toRect();
    for (int y = rect.top(); y <= rect.bottom() && !bar; ++y) {
        int run = 0;
        for (int x = rect.left(); x <= rect.right() && !bar; ++x) {
            run = dark(image.pixelColor(x, y)) ? run + 1 : 0;
            bar = run >= 7;
        }
    }
    EXPECT_TRUE(bar);
}

TEST_F(PreviewTest, EqFieldPieces)
{
    struct Case
    {
        const char* code;
        std::vector<const char*> expected; // "n|d" for a fraction
    };
    const Case cases[] = {
        { " EQ \\f(3,8) ", { "3|8" } },
        { "eq 2\\f(1, 3)", { "2", "1|3" } },
        { "EQ \\o(\\s\\do 3(１),\\s\\do -3(２))", { "１２" } },
        { "EQ \\f(\\r(2),2)", { "2|2" } },
        { "PAGE", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> got;
        for (const EqField::Piece& piece : EqField::pieces(QString::fromUtf8(c.code)))
            got.push_back((piece.fraction ? piece.numerator + QLatin1Char('|') + piece.denominator : piece.text).toStdString());
        EXPECT_EQ(got, std::vector<std::string>(c.expected.begin(), c.expected.end()));
    }
}

// A field whose begin lies inside alternate content shows its result only, as the paper prints it: its code
// beside the choices would be a question the paper does not print. The choices on the next line show too.
TEST_F(PreviewTest, AFieldBeginningInAlternateContentShowsItsResultOnly)
{
    DocxFixture doc;
    doc.body = QStringLiteral(
                   "<w:p><w:r><w:t xml:space=\"preserve\">(A)甲 </w:t></w:r><w:r><mc:AlternateContent "
                   "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice Requires=\"w14\">"
                   "<w:fldChar w:fldCharType=\"begin\"/></mc:Choice><mc:Fallback/></mc:AlternateContent></w:r>"
                   "<w:r><w:instrText xml:space=\"preserve\"> QUOTE \"y\" </w:instrText></w:r>"
                   "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>y</w:t></w:r>"
                   "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\"> (B)乙</w:t></w:r></w:p>")
        + paragraph(QStringLiteral("(C)丙")) + sectPr();
    EXPECT_EQ(texts(*load(doc)), (QStringList { QStringLiteral("(A)甲 y (B)乙"), QStringLiteral("(C)丙") }));
}

TEST_F(PreviewTest, VerticalSectionsAndCellsRunTopToBottomFromTheRight)
{
    DocxFixture doc;
    doc.body = paragraph(QStringLiteral("直書題目ABC")) + paragraph(QStringLiteral("第二行"))
        + sectPr(QStringLiteral("<w:textDirection w:val=\"tbRl\"/>"));
    const auto layout = load(doc);
    const auto lines = layout->textLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, QStringLiteral("直書題目ABC"));
    EXPECT_EQ(lines[1].text, QStringLiteral("第二行"));
    // The first column stands at the right edge of the page, the second to its left; each is tall and narrow.
    EXPECT_GT(lines[0].rect.left(), layout->size().width() - 60);
    EXPECT_LT(lines[1].rect.right(), lines[0].rect.left() + 1);
    EXPECT_GT(lines[0].rect.height(), lines[0].rect.width() * 3);
    // Characters are drawn down the column, not across the page.
    const QImage image = render(*layout);
    EXPECT_GT(countPixels(image, lines[0].rect.toRect(), dark), 50);
    EXPECT_EQ(countPixels(image, QRect(PreviewLayout::kMargin, PreviewLayout::kMargin, 300, 40), dark), 0);

    DocxFixture table;
    table.body = QStringLiteral("<w:tbl><w:tblGrid><w:gridCol w:w=\"600\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr>"
                                "<w:trPr><w:trHeight w:val=\"2000\"/></w:trPr>"
                                "<w:tc><w:tcPr><w:textDirection w:val=\"tbRlV\"/></w:tcPr><w:p><w:r><w:t>直排格</w:t></w:r></w:p></w:tc>"
                                "<w:tc><w:p><w:r><w:t>橫排格</w:t></w:r></w:p></w:tc></w:tr></w:tbl>")
        + paragraph({}) + sectPr();
    const auto cells = load(table);
    const QStringList all = texts(*cells);
    EXPECT_TRUE(all.contains(QStringLiteral("直排格")));
    EXPECT_TRUE(all.contains(QStringLiteral("橫排格")));
    // The vertical cell's three characters stand one below the other; the row keeps its height (100 pt).
    for (const PreviewTextLine& line : cells->textLines()) {
        if (line.text == QStringLiteral("直排格")) {
            EXPECT_GT(line.rect.height(), line.rect.width() * 2);
        }
    }
    EXPECT_GE(cells->size().height(), 133);
}

TEST_F(PreviewTest, ABookmarkShowsOnlyItsPart)
{
    DocxFixture doc;
    doc.body = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>題目</w:t></w:r></w:p>"
                              "<w:p><w:bookmarkEnd w:id=\"0\"/><w:bookmarkStart w:id=\"1\" w:name=\"A1\"/><w:r><w:t>答案</w:t></w:r></w:p>"
                              "<w:p><w:bookmarkEnd w:id=\"1\"/><w:r><w:t>解析</w:t></w:r></w:p>")
        + sectPr();
    EXPECT_EQ(texts(*load(doc, QStringLiteral("q1"))), QStringList { QStringLiteral("題目") });
    EXPECT_EQ(texts(*load(doc, QStringLiteral("A1"))), QStringList { QStringLiteral("答案") });
    EXPECT_EQ(texts(*load(doc)).size(), 3);
}

TEST_F(PreviewTest, WhatCannotBeReadSaysSoInThePreview)
{
    const QString legacy = m_root.filePath(QStringLiteral("legacy.doc"));
    QFile file(legacy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'));
    file.close();
    const QString empty = m_root.filePath(QStringLiteral("empty.docx"));
    QFile emptyFile(empty);
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();
    // A document as a word processor writes it, whose main part was emptied.
    const QString hollow = m_root.filePath(QStringLiteral("hollow.docx"));
    {
        const auto package = OpcPackage::open(wordProcessorDoc("preview-ruby"));
        ASSERT_TRUE(package);
        package->setPart(package->mainPartName(), QByteArray());
        ASSERT_TRUE(package->save(hollow));
    }
    DocxFixture noBookmark;
    noBookmark.body = paragraph(QStringLiteral("x")) + sectPr();
    const QString withoutMark = noBookmark.write(m_root.filePath(QStringLiteral("plain.docx")));
    struct Case
    {
        QString path;
        QString bookmark;
    };
    // A question document beyond what one may hold is refused before it costs time or memory.
    const QString oversized = QStringLiteral(TEST_DATA_DIR "/docx-corpus/caps-positions.docx");
    for (const Case& c :
        { Case { m_root.filePath(QStringLiteral("missing.docx")), {} }, Case { legacy, {} }, Case { empty, {} },
            Case { hollow, {} }, Case { withoutMark, QStringLiteral("Q9") }, Case { oversized, {} } }) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const auto layout = cache.layout(c.path, c.bookmark, &error);
        ASSERT_TRUE(layout);
        EXPECT_TRUE(layout->isEmpty());
        // Why, as the paper outputs tell it: what reading the document as they do says.
        QString reason = QStringLiteral("缺少書籤 Q9");
        if (c.bookmark.isEmpty()) {
            EXPECT_FALSE(DocxReader::read(c.path, &reason, DocxLimits::forInsertion()));
        }
        EXPECT_EQ(error, reason);
        DocumentPreview preview;
        EXPECT_FALSE(preview.showFile(c.path, c.bookmark));
        ASSERT_TRUE(preview.view()->isVisibleTo(&preview));
        ASSERT_TRUE(preview.view()->document());
        EXPECT_EQ(
            texts(*preview.view()->document()).join(QString()), QStringLiteral("題目檔案無法讀取:") + c.path + reason);
        const QImage image = render(*preview.view()->document());
        EXPECT_GT(countPixels(image, image.rect(), [](QColor p) { return p.red() > 200 && p.green() < 80; }), 50);
    }
}

TEST_F(PreviewTest, TheCacheReadsAFileAgainOnlyWhenItChanged)
{
    DocxFixture doc;
    doc.body = paragraph(QStringLiteral("第一版")) + sectPr();
    const QString path = doc.write(m_root.filePath(QStringLiteral("cached.docx")));
    const auto first = cache.layout(path);
    const auto again = cache.layout(path);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(cache.reads(), 1);

    doc.body = paragraph(QStringLiteral("第二版，較長的內容")) + sectPr();
    doc.write(path);
    const auto changed = cache.layout(path);
    EXPECT_EQ(cache.reads(), 2);
    EXPECT_EQ(texts(*changed), QStringList { QStringLiteral("第二版，較長的內容") });
}

TEST_F(PreviewTest, FitToWidthScalesThePageToTheBox)
{
    DocxFixture doc;
    doc.body = paragraph(QStringLiteral("短")) + sectPr();
    const QString path = doc.write(m_root.filePath(QStringLiteral("fit.docx")));
    DocumentPreview preview;
    preview.resize(400, 600);
    preview.show();
    ASSERT_TRUE(preview.showFile(path));
    EXPECT_DOUBLE_EQ(preview.view()->scale(), 1.0);
    EXPECT_GT(preview.view()->width(), 500);
    preview.setFitToWidth(true);
    EXPECT_LE(preview.view()->width(), 400);
    EXPECT_GE(preview.view()->width(), 390);
    preview.resize(800, 600);
    EXPECT_GE(preview.view()->width(), 790);
    preview.clear();
    EXPECT_FALSE(preview.hasDocument());
}

namespace {

const PreviewTextLine* findLine(const std::vector<PreviewTextLine>& lines, const QString& text)
{
    for (const PreviewTextLine& line : lines) {
        if (line.text == text)
            return &line;
    }
    return nullptr;
}

} // namespace

TEST_F(PreviewTest, RubyShowsItsBaseWithTheGuideAboveItOrBesideIt)
{
    const auto layout = cache.layout(wordProcessorDoc("preview-ruby"));
    const auto lines = layout->textLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("小明有蘋果三個，吃了一個，還剩多少?"));
    const PreviewTextLine& guide = lines[1];
    EXPECT_EQ(guide.text, QStringLiteral("ㄆㄧㄥˊ ㄍㄨㄛˇ"));
    EXPECT_EQ(lines[2].text, QStringLiteral("兩個"));
    // The guide stands over the base: after the three characters before it, in the upper half of the line.
    EXPECT_GT(guide.rect.left(), lines[0].rect.left() + 40);
    EXPECT_LT(guide.rect.right(), lines[0].rect.right());
    EXPECT_LT(guide.rect.bottom(), lines[0].rect.center().y());
    const QImage image = render(*layout);
    EXPECT_GT(countPixels(image, guide.rect.toRect(), inked), 20);

    // On a vertical page the guide goes down beside its base, at its right.
    const auto vertical = cache.layout(wordProcessorDoc("preview-ruby-vertical"));
    const auto columns = vertical->textLines();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].text, QStringLiteral("春天來了"));
    EXPECT_EQ(columns[1].text, QStringLiteral("ㄌㄞˊ"));
    EXPECT_GT(columns[1].rect.left(), columns[0].rect.center().x());
    EXPECT_GT(columns[1].rect.height(), columns[1].rect.width());
    EXPECT_GT(countPixels(render(*vertical), columns[1].rect.toRect(), inked), 10);
}

TEST_F(PreviewTest, ListsShowTheirNumbersAndIndents)
{
    const auto layout = cache.layout(wordProcessorDoc("preview-lists"));
    const QStringList expected { QStringLiteral("下列敘述："), QStringLiteral("1.\t蘋果"), QStringLiteral("2.\t香蕉"),
        QStringLiteral("3.\t橘子"), QStringLiteral("(1)\t甲班"), QStringLiteral("(2)\t乙班"),
        QStringLiteral("一、選擇題"), QStringLiteral("二、填充題"), QStringLiteral("甲、第一組"),
        QStringLiteral("乙、第二組"), QStringLiteral("•\t紅色"), QStringLiteral("•\t藍色"),
        QStringLiteral("3.\t第三項"), QStringLiteral("(1)\t子項"), QStringLiteral("4.\t第四項") };
    EXPECT_EQ(texts(*layout), expected);

    // Where the number and the text stand: the page's margin is at 12 px; 18 pt is 24 px.
    const QImage image = render(*layout);
    const auto lines = layout->textLines();
    struct Case
    {
        QString line;
        int number; ///< where the number starts
        int text; ///< where the text starts, after the tab to the hanging indent
        bool gap; ///< the number ends well before the text
    };
    for (const Case& c :
        { Case { QStringLiteral("1.\t蘋果"), 36, 60, true }, Case { QStringLiteral("(1)\t子項"), 60, 84, false },
            Case { QStringLiteral("一、選擇題"), 12, 0, false } }) {
        SCOPED_TRACE(c.line.toStdString());
        const PreviewTextLine* line = findLine(lines, c.line);
        ASSERT_TRUE(line);
        const int top = int(line->rect.top()) + 2;
        const int height = int(line->rect.height()) - 4;
        EXPECT_EQ(countPixels(image, QRect(0, top, c.number - 1, height), dark), 0);
        EXPECT_GT(countPixels(image, QRect(c.number, top, 8, height), dark), 0);
        if (c.gap) {
            EXPECT_EQ(countPixels(image, QRect(c.text - 8, top, 7, height), dark), 0);
        }
        if (c.text > 0) {
            EXPECT_GT(countPixels(image, QRect(c.text, top, 12, height), dark), 0);
        }
    }
}

TEST_F(PreviewTest, ListNumberFormats)
{
    struct Case
    {
        const char* format;
        int n;
        QString shown;
    };
    for (const Case& c : { Case { "decimal", 12, QStringLiteral("12") },
             Case { "taiwaneseCountingThousand", 11, QStringLiteral("十一") },
             Case { "taiwaneseCountingThousand", 20, QStringLiteral("二十") },
             Case { "chineseCounting", 105, QStringLiteral("一百零五") },
             Case { "chineseCountingThousand", 110, QStringLiteral("一百一十") },
             Case { "taiwaneseCounting", 1234, QStringLiteral("一千二百三十四") },
             Case { "ideographDigital", 10, QStringLiteral("一〇") },
             Case { "ideographTraditional", 3, QStringLiteral("丙") },
             Case { "ideographTraditional", 11, QStringLiteral("甲") },
             Case { "ideographZodiac", 2, QStringLiteral("丑") }, Case { "upperLetter", 28, QStringLiteral("BB") },
             Case { "lowerRoman", 14, QStringLiteral("xiv") }, Case { "decimalEnclosedCircle", 3, QStringLiteral("③") },
             Case { "decimalZero", 7, QStringLiteral("07") }, Case { "decimalFullWidth", 25, QStringLiteral("２５") },
             Case { "none", 4, QString() } }) {
        EXPECT_EQ(PreviewNumbering::format(c.n, QLatin1String(c.format)), c.shown) << c.format << " " << c.n;
    }
}

TEST_F(PreviewTest, SymbolFontsShowTheCharactersTheyDraw)
{
    // Runs in symbol fonts, as a word processor writes them (private-use codes in the run's font).
    const auto layout = cache.layout(wordProcessorDoc("preview-symbols"));
    EXPECT_EQ(texts(*layout),
        (QStringList { QStringLiteral("對的打✔，錯的打✗。"), QStringLiteral("圈選✓與□；角度α+β=90°"),
            QStringLiteral("天氣□；鉛筆✏。") }));

    // w:sym, in the private-use form and the plain one; what the table does not know is an empty box.
    struct Case
    {
        QString font;
        QString code;
        QString shown;
    };
    const Case cases[] = { { QStringLiteral("Wingdings"), QStringLiteral("F0FC"), QStringLiteral("✔") },
        { QStringLiteral("Wingdings"), QStringLiteral("FC"), QStringLiteral("✔") },
        { QStringLiteral("Wingdings"), QStringLiteral("F08C"), QStringLiteral("❶") },
        { QStringLiteral("Wingdings 2"), QStringLiteral("F052"), QStringLiteral("☑") },
        { QStringLiteral("Symbol"), QStringLiteral("F0B4"), QStringLiteral("×") },
        { QStringLiteral("Symbol"), QStringLiteral("70"), QStringLiteral("π") },
        { QStringLiteral("Webdings"), QStringLiteral("F061"), QStringLiteral("✓") },
        { QStringLiteral("Webdings"), QStringLiteral("F0FB"), QStringLiteral("□") },
        { QStringLiteral("Marlett"), QStringLiteral("F061"), QStringLiteral("□") },
        { QStringLiteral("PMingLiU"), QStringLiteral("25CB"), QStringLiteral("○") } };
    DocxFixture doc;
    for (const Case& c : cases) {
        doc.body
            += QStringLiteral("<w:p><w:r><w:t>%1:</w:t></w:r><w:r><w:sym w:font=\"%1\" w:char=\"%2\"/></w:r></w:p>")
                   .arg(c.font, c.code);
    }
    doc.body += sectPr();
    const QStringList shown = texts(*load(doc));
    ASSERT_EQ(shown.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[qsizetype(i)], cases[i].font + QLatin1Char(':') + cases[i].shown)
            << cases[i].code.toStdString();

    // No code of a symbol font shows as a Latin letter.
    for (const char* font : { "Symbol", "Wingdings", "Wingdings 2", "Webdings" }) {
        for (uint code = 0xF020; code <= 0xF0FF; ++code) {
            const QString c = PreviewSymbols::character(QLatin1String(font), code);
            ASSERT_EQ(c.size(), 1);
            EXPECT_FALSE((c[0] >= u'A' && c[0] <= u'Z') || (c[0] >= u'a' && c[0] <= u'z') || c[0].unicode() >= 0xF000)
                << font << " " << std::hex << code;
        }
    }
}

// Text typed in a symbol font as plain letters, as python-docx and LibreOffice write it: the run names the font over
// document defaults in the theme's fonts, and shows what the font draws for the letters, as the paper prints. A
// theme font beside the run's own font, at the same level, is the one used.
TEST_F(PreviewTest, PlainLettersInASymbolFontShowTheSymbols)
{
    DocxFixture doc;
    doc.themeEastAsia = QStringLiteral("PMingLiU");
    doc.styles = QStringLiteral(
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Cambria\" w:hAnsi=\"Cambria\" "
        "w:asciiTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorEastAsia\"/></w:rPr>"
        "</w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"character\" w:styleId=\"Sym\"><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/>"
        "</w:rPr></w:style>");
    const auto run = [](const QString& rPr, const QString& text) {
        return QStringLiteral("<w:r><w:rPr>%1</w:rPr><w:t>%2</w:t></w:r>").arg(rPr, text);
    };
    const QString symbol = QStringLiteral("<w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/>");
    const QString wingdings2 = QStringLiteral("<w:rFonts w:ascii=\"Wingdings 2\" w:hAnsi=\"Wingdings 2\"/>");
    doc.body = QStringLiteral("<w:p>") + run({}, QStringLiteral("圓周率")) + run(symbol, QStringLiteral("p"))
        + run({}, QStringLiteral("，對的打")) + run(wingdings2, QStringLiteral("P")) + run({}, QStringLiteral("錯的打"))
        + run(wingdings2, QStringLiteral("O")) + run(wingdings2, QStringLiteral("RT")) + QStringLiteral("</w:p><w:p>")
        + run(QStringLiteral("<w:rStyle w:val=\"Sym\"/>"), QStringLiteral("ab"))
        + run(QStringLiteral("<w:rFonts w:ascii=\"Symbol\" w:asciiTheme=\"minorHAnsi\"/>"), QStringLiteral("p"))
        + run(QStringLiteral("<w:rFonts w:ascii=\"Arial\"/>"), QStringLiteral("p")) + QStringLiteral("</w:p>")
        + sectPr();
    EXPECT_EQ(texts(*load(doc)), (QStringList { QStringLiteral("圓周率π，對的打✓錯的打✗☑☒"), QStringLiteral("αβpp") }));
}

// A radical of an equation shows its sign, with its degree when the equation shows one: a radicand of more than one
// number or letter, or of more than one piece, is taken in brackets, as the linear form of an equation writes it.
TEST_F(PreviewTest, RadicalsShowTheirSign)
{
    const auto math = [](const QString& content) {
        return QStringLiteral("<w:p><m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">")
            + content + QStringLiteral("</m:oMath></w:p>");
    };
    const auto r
        = [](const char* text) { return QStringLiteral("<m:r><m:t>%1</m:t></m:r>").arg(QString::fromUtf8(text)); };
    const auto rad = [&](const QString& radPr, const QString& degree, const QString& base) {
        return QStringLiteral("<m:rad><m:radPr>%1</m:radPr><m:deg>%2</m:deg><m:e>%3</m:e></m:rad>")
            .arg(radPr, degree, base);
    };
    const QString hidden = QStringLiteral("<m:degHide/>");
    const QString fraction = QStringLiteral("<m:f><m:num>%1</m:num><m:den>%2</m:den></m:f>").arg(r("3"), r("4"));
    DocxFixture doc;
    doc.body = math(rad(hidden, {}, fraction) + r("+2")) + math(rad(hidden, {}, r("16")) + r("=4"))
        + math(rad(hidden, {}, r("a+b"))) + math(rad(QStringLiteral("<m:degHide m:val=\"1\"/>"), {}, r("x") + fraction))
        + math(rad({}, r("3"), r("8")) + r("=2"))
        + math(rad(QStringLiteral("<m:degHide m:val=\"off\"/>"), r("5"), r("y"))) + math(rad({}, {}, r("2")))
        + sectPr();
    EXPECT_EQ(texts(*load(doc)),
        (QStringList { QStringLiteral("√3/4+2"), QStringLiteral("√16=4"), QStringLiteral("√(a+b)"),
            QStringLiteral("√(x3/4)"), QStringLiteral("∛8=2"), QStringLiteral("⁵√y"), QStringLiteral("√2") }));
}

// Notes show their marks raised. Where the paper of the chosen layout prints footnotes in the text (and before a
// layout is chosen) each follows the paragraph that refers to it, numbered from 1 in each part of the question; where
// it prints them at the page's foot (the one-column paper) they follow the question, numbered through it. Endnotes
// always follow it.
TEST_F(PreviewTest, NotesShowTheirMarksAndFollowTheQuestion)
{
    EXPECT_EQ(texts(*cache.layout(wordProcessorDoc("preview-notes"))),
        (QStringList { QStringLiteral("臺灣最高的山是哪一座1？它位在哪裡i？"),
            QStringLiteral("1\t海拔三千九百五十二公尺。"), QStringLiteral("玉山1"), QStringLiteral("1\t又名新高山。"),
            QStringLiteral("i\t參考課本第十頁。") }));

    const auto layout = cache.layout(wordProcessorDoc("preview-notes"), {}, nullptr, PreviewNotes::AtFoot);
    const auto lines = layout->textLines();
    EXPECT_EQ(texts(*layout),
        (QStringList { QStringLiteral("臺灣最高的山是哪一座1？它位在哪裡i？"), QStringLiteral("玉山2"),
            QStringLiteral("1\t海拔三千九百五十二公尺。"), QStringLiteral("2\t又名新高山。"),
            QStringLiteral("i\t參考課本第十頁。") }));
    // The marks are raised above the text's baseline: the mark's ink ends higher than the characters' ink.
    const QImage image = render(*layout);
    ASSERT_EQ(lines.size(), 5u);
    const QRect second = lines[1].rect.toRect();
    const auto lowestInk = [&](int left, int right) {
        for (int y = second.bottom(); y >= second.top(); --y) {
            if (countPixels(image, QRect(left, y, right - left, 1), dark) > 0)
                return y;
        }
        return -1;
    };
    const int characters = lowestInk(second.left(), second.left() + 30);
    const int mark = lowestInk(second.left() + 33, int(second.right()) + 2);
    ASSERT_GT(mark, 0);
    EXPECT_LT(mark, characters - 3);

    // Only the notes of the part shown follow it, numbered from 1.
    for (const PreviewNotes notes : { PreviewNotes::InText, PreviewNotes::AtFoot }) {
        EXPECT_EQ(
            texts(*cache.layout(wordProcessorDoc("preview-notes"), QStringLiteral("A1MA0000002"), nullptr, notes)),
            (QStringList { QStringLiteral("玉山1"), QStringLiteral("1\t又名新高山。") }));
    }
}

TEST_F(PreviewTest, ZoomingALandscapeQuestionEnlargesItsText)
{
    DocumentPreview preview;
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(preview.showFile(wordProcessorDoc("preview-landscape")));
    EXPECT_DOUBLE_EQ(preview.view()->scale(), 1.0);
    EXPECT_GT(preview.view()->document()->size().width(), 900);
    preview.setFitToWidth(true);
    // The portrait page fills the box; the landscape part is as much larger and scrolls sideways.
    EXPECT_GT(preview.view()->scale(), 1.1);
    const auto lines = preview.view()->document()->textLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, QStringLiteral("橫向頁面上的答案。"));
}

// A radical's degree hidden by a value that says off (0, false, off) shows: only a flag that is on hides it.
TEST_F(PreviewTest, ARadicalsDegreeShowsWhenItsHidingIsOff)
{
    const auto radical = [](const char* hiding) {
        return QStringLiteral("<w:p><m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
                              "<m:rad><m:radPr>%1</m:radPr><m:deg><m:r><m:t>5</m:t></m:r></m:deg><m:e><m:r><m:t>y"
                              "</m:t></m:r></m:e></m:rad></m:oMath></w:p>")
            .arg(QString::fromUtf8(hiding));
    };
    DocxFixture doc;
    doc.body = radical("<m:degHide m:val=\"0\"/>") + radical("<m:degHide m:val=\"false\"/>")
        + radical("<m:degHide m:val=\"on\"/>") + radical("<m:degHide m:val=\"true\"/>") + sectPr();
    EXPECT_EQ(texts(*load(doc)),
        (QStringList { QStringLiteral("⁵√y"), QStringLiteral("⁵√y"), QStringLiteral("√y"), QStringLiteral("√y") }));
}

// Floating objects stand in line as the papers set them: one beside text in a paragraph of its own after its
// paragraph, one alone where it stands; a group shows every box at its place in the group, and a text box its line.
TEST_F(PreviewTest, FloatingBoxesAndGroupsShowAsThePaperSetsThem)
{
    const auto layout = cache.layout(QStringLiteral(TEST_DATA_DIR "/docx-corpus/preview-floating-group-table.docx"));
    const auto lines = layout->textLines();
    // The boxes' lines by their first word: the Latin face the papers print in may take their text onto two lines.
    const auto find = [&](const char* text) {
        const auto line = std::find_if(lines.begin(), lines.end(),
            [&](const PreviewTextLine& l) { return l.text.startsWith(QString::fromUtf8(text)); });
        EXPECT_TRUE(line != lines.end()) << text;
        return line != lines.end() ? line->rect : QRectF();
    };
    const QRectF stem = find("QUESTION STEMGROUP 看提示和表格，哪一個是對的？");
    const QRectF groupOne = find("GROUPONE");
    const QRectF groupTwo = find("GROUPTWO");
    const QRectF text = find("想一想：先讀提示。");
    const QRectF box = find("BOXONE 提示");
    EXPECT_GT(groupOne.top(), stem.bottom() - 1);
    EXPECT_LT(groupOne.bottom(), text.top() + 1);
    EXPECT_GT(box.top(), text.bottom() - 1);
    EXPECT_LT(box.bottom(), find("TABLEONE 蘋果").top() + 1);
    // Side by side in their groups, the second box 1.6 inches right of the first (inner margins alike).
    const double apart = 1417320.0 / 12700 * 4 / 3;
    EXPECT_NEAR(groupTwo.top(), groupOne.top(), 1);
    EXPECT_NEAR(groupTwo.left() - groupOne.left(), apart, 2);
    const QRectF inlineOne = find("INLINEONE");
    const QRectF inlineTwo = find("INLINETWO");
    EXPECT_NEAR(inlineTwo.top(), inlineOne.top(), 1);
    EXPECT_NEAR(inlineTwo.left() - inlineOne.left(), apart, 2);
    // The text box's line stands left of its text, past its inner margin of 7.2 points.
    const QImage image = render(*layout);
    const int edge = qRound(box.left() - 7.2 * 4 / 3);
    const QRect strip(edge - 2, qRound(box.top()), 4, qRound(box.height()));
    EXPECT_GE(countPixels(image, strip, inked), strip.height() - 2);
    EXPECT_EQ(countPixels(image, strip.translated(-6, 0), inked), 0);
}

// A document in compatibility mode writes a group in VML: every box of it shows at its place in the group's
// coordinates, with its stroke unless it has none.
TEST_F(PreviewTest, VmlGroupsShowEveryBoxWithItsStroke)
{
    const QString box = QStringLiteral("<v:shape type=\"#_x0000_t202\" style=\"position:absolute;left:%1;top:%2;width:900;"
                                       "height:400\" %3><v:textbox><w:txbxContent><w:p><w:r><w:t>%4</w:t></w:r></w:p>"
                                       "</w:txbxContent></v:textbox></v:shape>");
    DocxFixture doc;
    doc.body = QStringLiteral("<w:p xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
                              "<w:r><w:t>STEMVML</w:t></w:r></w:p><w:p xmlns:v=\"urn:schemas-microsoft-com:vml\">"
                              "<w:r><w:pict><v:group style=\"width:216pt;height:86.4pt\" coordsize=\"2000,800\" "
                              "coordorigin=\"0,0\">")
        + box.arg(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("strokeweight=\"1pt\""), QStringLiteral("VMLONE"))
        + box.arg(QStringLiteral("1100"), QStringLiteral("400"), QStringLiteral("stroked=\"f\""), QStringLiteral("VMLTWO"))
        + QStringLiteral("</v:group></w:pict></w:r></w:p>") + sectPr();
    const auto layout = load(doc);
    const auto lines = layout->textLines();
    const PreviewTextLine* one = findLine(lines, QStringLiteral("VMLONE"));
    const PreviewTextLine* two = findLine(lines, QStringLiteral("VMLTWO"));
    ASSERT_TRUE(one && two);
    // A unit of the group's coordinates is 0.108 points across and down.
    EXPECT_NEAR(two->rect.left() - one->rect.left(), 1100 * 0.108 * 4 / 3, 2);
    EXPECT_NEAR(two->rect.top() - one->rect.top(), 400 * 0.108 * 4 / 3, 2);
    const QImage image = render(*layout);
    const auto leftEdge = [&](const PreviewTextLine& line) {
        return QRect(qRound(line.rect.left() - 7.2 * 4 / 3) - 2, qRound(line.rect.top()), 4, qRound(line.rect.height()));
    };
    EXPECT_GE(countPixels(image, leftEdge(*one), inked), leftEdge(*one).height() - 2);
    EXPECT_EQ(countPixels(image, leftEdge(*two), inked), 0);
}

namespace {

/// A copy of a question of the corpus with some of its parts rewritten, written into `folder`.
QString rewrittenCorpusDoc(const QString& folder, const char* name, const QString& as,
    const std::function<void(OpcPackage&)>& rewrite)
{
    const std::unique_ptr<OpcPackage> package
        = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name) + QStringLiteral(".docx"));
    EXPECT_TRUE(package);
    if (!package)
        return {};
    rewrite(*package);
    const QString path = folder + QStringLiteral("/") + as + QStringLiteral(".docx");
    EXPECT_TRUE(package->save(path));
    return path;
}

QString replaced(const QByteArray& xml, const QString& pattern, const QString& with)
{
    return QString::fromUtf8(xml).replace(
        QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), with);
}

/// Within `tolerance` of `colour` in each channel.
std::function<bool(QColor)> near(QColor colour, int tolerance = 12)
{
    return [=](QColor c) {
        return std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
            && std::abs(c.blue() - colour.blue()) <= tolerance;
    };
}

/// The bounding box of the pixels of `area` that pass `test`; empty when none does.
QRect boundsOf(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (test(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The corpus's theme: accent 1 a red of its own, accent 2 orange, accent 3 grey.
const QColor kAccent1(0xC0, 0x50, 0x4D);
const QColor kAccent2(0xED, 0x7D, 0x31);
const QColor kAccent3(0xA5, 0xA5, 0xA5);
// Accent 1 of Word 2013's theme, which the corpus's Strict chart has.
const QColor kWord2013Accent1(0x44, 0x72, 0xC4);

} // namespace

// Charts in Word's default style (series without fills of their own, the chart colour style naming the theme's
// accents in turn) show their bars and slices in the colours LibreOffice prints them in on the papers (the theme's
// accents, exactly), between the question's lines.
TEST_F(PreviewTest, ChartsShowTheirSeriesInTheThemesColours)
{
    // The corpus's column chart with its series left to the chart's colour style, as Word writes it by default.
    const auto withoutSeriesFills = [](const QByteArray& chart) {
        return replaced(chart, QStringLiteral("(<c:ser>(?:(?!</c:ser>).)*?</c:tx>)<c:spPr>.*?</c:spPr>"),
            QStringLiteral("\\1"));
    };
    const QString column = rewrittenCorpusDoc(m_root.path(), "theme-chart", QStringLiteral("column"), [&](OpcPackage& package) {
        const QString chart = QStringLiteral("word/charts/chart1.xml");
        package.setPart(chart, withoutSeriesFills(package.part(chart)).toUtf8());
    });
    // The same values as a pie of the first series, each slice coloured in turn.
    const QString pie = rewrittenCorpusDoc(m_root.path(), "theme-chart", QStringLiteral("pie"), [&](OpcPackage& package) {
        const QString chart = QStringLiteral("word/charts/chart1.xml");
        QString xml = withoutSeriesFills(package.part(chart));
        const QRegularExpression firstSeries(QStringLiteral("<c:ser>.*?</c:ser>"), QRegularExpression::DotMatchesEverythingOption);
        const QString series = firstSeries.match(xml).captured().remove(QStringLiteral("<c:invertIfNegative val=\"0\"/>"));
        xml = replaced(xml.toUtf8(), QStringLiteral("<c:barChart>.*</c:barChart>"),
            QStringLiteral("<c:pieChart><c:varyColors val=\"1\"/>") + series
                + QStringLiteral("<c:firstSliceAng val=\"0\"/></c:pieChart>"));
        xml = replaced(xml.toUtf8(), QStringLiteral("<c:catAx>.*</c:valAx>"), QString());
        package.setPart(chart, xml.toUtf8());
    });
    // Word's default style as other writers save it (no properties on the series, gridlines or areas), and as Word
    // saves it in a Strict document, whose theme's accent 1 is Word 2013's blue.
    const auto corpus = [](const char* name) {
        return QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name) + QStringLiteral(".docx");
    };
    const QString stem = QStringLiteral("QUESTION THEMESTEM 下圖是兩班三個月借書的本數，哪一班借得多？");
    const QString choices = QStringLiteral("(1)甲班　(2)乙班　(3)一樣多");
    struct Case
    {
        QString path;
        QString stem;
        QString choices;
        QColor accent1;
        bool pie;
    };
    const Case cases[] = {
        { column, stem, choices, kAccent1, false },
        { pie, stem, choices, kAccent1, true },
        { corpus("theme-chart-default"), stem, choices, kAccent1, false },
        { corpus("theme-pie-default"), QStringLiteral("QUESTION THEMESTEM 下圖是三班借書的本數，哪一班借得最多？"),
            QStringLiteral("(1)甲班　(2)乙班　(3)丙班"), kAccent1, true },
        { corpus("theme-chart-strict"), stem, choices, kWord2013Accent1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto layout = cache.layout(c.path);
        ASSERT_TRUE(layout);
        const auto lines = layout->textLines();
        const PreviewTextLine* stemLine = findLine(lines, c.stem);
        const PreviewTextLine* choicesLine = findLine(lines, c.choices);
        ASSERT_TRUE(stemLine && choicesLine);
        // The chart's frame: 252 by 144 points, from the column's left edge below the stem.
        const QRect frame(qRound(stemLine->rect.left()), qRound(stemLine->rect.bottom()), qRound(252 * 4.0 / 3),
            qRound(choicesLine->rect.top() - stemLine->rect.bottom()));
        EXPECT_NEAR(frame.height(), 144 * 4.0 / 3, 12);
        const QImage image = render(*layout);
        const QRect first = boundsOf(image, frame, near(c.accent1));
        const QRect second = boundsOf(image, frame, near(kAccent2));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
        EXPECT_GT(countPixels(image, frame, near(c.accent1)), 300);
        EXPECT_GT(countPixels(image, frame, near(kAccent2)), 300);
        // Nothing of the chart's colours outside its frame.
        EXPECT_EQ(countPixels(image, QRect(0, 0, image.width(), frame.top()), near(c.accent1)), 0);
        EXPECT_EQ(countPixels(image, QRect(0, frame.bottom() + 1, image.width(), image.height()), near(c.accent1)), 0);
        if (!c.pie) {
            // Each month's bars side by side, the first series' left of the second's; the taller bar of March is
            // the second series' (16 to 9).
            EXPECT_LT(first.left(), second.left());
            EXPECT_GT(second.right(), first.right());
        } else {
            // The third slice in accent 3.
            EXPECT_GT(countPixels(image, frame, near(kAccent3, 6)), 300);
        }
    }
}

// Charts built to cost a reader far more than their size (points numbered into the billions, tens of thousands of
// points, styles and colour variations that each point takes thousands of times over): the review page draws at most
// the first categories, slices and legend entries the preview holds of each, says where it draws a chart in part, and
// shows the question around it.
TEST_F(PreviewTest, HostileChartsAreDrawnInPartAndSaySo)
{
    for (const HostileCharts::Chart& c : HostileCharts::charts()) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = m_root.filePath(c.name + QStringLiteral(".docx"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(HostileCharts::document(c.name, QStringLiteral("1")));
        file.close();
        QString error;
        // Read as the review page reads a question's document.
        const std::unique_ptr<DocModel> model = DocxReader::read(path, &error, DocxLimits::forInsertion());
        ASSERT_TRUE(model) << error.toStdString();
        const std::unique_ptr<QChart> chart = PreviewCharts::chart(*model, HostileCharts::chartPart());
        ASSERT_TRUE(chart);
        qsizetype drawn = 0; // categories, or slices
        for (QAbstractAxis* axis : chart->axes())
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
                drawn = std::max(drawn, qsizetype(categories->count()));
        for (QAbstractSeries* series : chart->series())
            if (auto* pie = qobject_cast<QPieSeries*>(series))
                drawn = std::max(drawn, qsizetype(pie->count()));
        EXPECT_LE(drawn, PreviewCharts::kMaxPoints);
        EXPECT_LE(chart->legend()->markers().size(), PreviewCharts::kMaxPoints);
        // What a paper refuses for its points is drawn in part; the rest whole.
        EXPECT_EQ(chart->title().contains(PreviewCharts::cutNotice()), c.refusal.startsWith(QStringLiteral("圖表資料點")))
            << chart->title().toStdString();

        const auto layout = cache.layout(path, {}, &error);
        ASSERT_TRUE(layout && error.isEmpty()) << error.toStdString();
        const std::vector<PreviewTextLine> lines = layout->textLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
            [](const PreviewTextLine& line) { return line.text.startsWith(QStringLiteral("CHARTSTEM")); }));
        EXPECT_FALSE(render(*layout).isNull()) << layout->size().width() << "x" << layout->size().height();
    }
}

// Shapes as teachers draw them: a backdrop rectangle in line, and below it, apart from it and from one another, a
// rectangle, a block arrow and an elbow connector with an arrow head, in Word's default style (filled and lined from
// the theme's accent 1). The shapes that float stand in line after the backdrop's paragraph, each in a paragraph of
// its own, as the papers set them.
TEST_F(PreviewTest, DrawnShapesShowTheirFillsAndLines)
{
    const QString style = QStringLiteral(
        "<wps:style><a:lnRef idx=\"%1\"><a:schemeClr val=\"accent1\">%2</a:schemeClr></a:lnRef><a:fillRef idx=\"%3\">"
        "<a:schemeClr val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
        "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></wps:style>");
    const QString shapeStyle = style.arg(QStringLiteral("2"), QStringLiteral("<a:shade val=\"50000\"/>"), QStringLiteral("1"));
    const QString connectorStyle = style.arg(QStringLiteral("1"), QString(), QStringLiteral("0"));
    const auto shape = [](const QString& prst, int cx, int cy, const QString& properties, const QString& shapeStyle,
                           bool connector) {
        return QStringLiteral("<wps:wsp>%1<wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm>"
                              "<a:prstGeom prst=\"%4\"><a:avLst/></a:prstGeom>%5</wps:spPr>%6<wps:bodyPr rtlCol=\"0\" "
                              "anchor=\"ctr\"/></wps:wsp>")
            .arg(connector ? QStringLiteral("<wps:cNvCnPr/>") : QStringLiteral("<wps:cNvSpPr/>"))
            .arg(cx)
            .arg(cy)
            .arg(prst, properties, shapeStyle);
    };
    const auto graphic = [](const QString& wsp) {
        return QStringLiteral("<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
                              "wordprocessingShape\">%1</a:graphicData></a:graphic>")
            .arg(wsp);
    };
    const auto floating = [&](int id, int x, int y, int cx, int cy, const QString& wsp) {
        return QStringLiteral(
            "<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor distT=\"0\" distB=\"0\" "
            "distL=\"114300\" distR=\"114300\" simplePos=\"0\" relativeHeight=\"25165926%1\" behindDoc=\"0\" "
            "locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH "
            "relativeFrom=\"column\"><wp:posOffset>%2</wp:posOffset></wp:positionH><wp:positionV "
            "relativeFrom=\"paragraph\"><wp:posOffset>%3</wp:posOffset></wp:positionV><wp:extent cx=\"%4\" cy=\"%5\"/>"
            "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"%1\" name=\"圖案 %1\"/>"
            "<wp:cNvGraphicFramePr/>%6</wp:anchor></w:drawing></mc:Choice></mc:AlternateContent></w:r>")
            .arg(id)
            .arg(x)
            .arg(y)
            .arg(cx)
            .arg(cy)
            .arg(graphic(wsp));
    };
    const int emu = 12700;
    const QString backdrop = QStringLiteral(
        "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%1\" cy=\"%2\"/>"
        "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"1\" name=\"矩形 1\"/><wp:cNvGraphicFramePr/>"
        "%3</wp:inline></w:drawing></w:r>")
                                 .arg(240 * emu)
                                 .arg(120 * emu)
                                 .arg(graphic(shape(QStringLiteral("rect"), 240 * emu, 120 * emu,
                                     QStringLiteral("<a:noFill/>"), shapeStyle, false)));
    const QString figure = floating(2, 20 * emu, 140 * emu, 60 * emu, 30 * emu,
                               shape(QStringLiteral("rect"), 60 * emu, 30 * emu, QString(), shapeStyle, false))
        + floating(3, 100 * emu, 180 * emu, 80 * emu, 40 * emu,
            shape(QStringLiteral("rightArrow"), 80 * emu, 40 * emu, QString(), shapeStyle, false))
        + floating(4, 40 * emu, 230 * emu, 120 * emu, 48 * emu,
            shape(QStringLiteral("bentConnector3"), 120 * emu, 48 * emu,
                QStringLiteral("<a:ln w=\"19050\"><a:tailEnd type=\"triangle\"/></a:ln>"), connectorStyle, true))
        // A shape with neither fill nor line, which draws nothing.
        + floating(5, 300 * emu, 0, 60 * emu, 30 * emu,
            shape(QStringLiteral("rect"), 60 * emu, 30 * emu, QStringLiteral("<a:noFill/><a:ln><a:noFill/></a:ln>"),
                shapeStyle, false));
    const QString path = rewrittenCorpusDoc(m_root.path(), "theme-shape", QStringLiteral("figure"), [&](OpcPackage& package) {
        const QString document = QStringLiteral("word/document.xml");
        package.setPart(document,
            replaced(package.part(document), QStringLiteral("<w:body>.*</w:body>"),
                QStringLiteral("<w:body>") + paragraph(QStringLiteral("FIGSTEM"))
                    + QStringLiteral("<w:p>") + backdrop + figure + QStringLiteral("</w:p>")
                    + paragraph(QStringLiteral("FIGEND")) + sectPr() + QStringLiteral("</w:body>"))
                .toUtf8());
    });
    const auto layout = cache.layout(path);
    ASSERT_TRUE(layout);
    const auto lines = layout->textLines();
    const PreviewTextLine* stem = findLine(lines, QStringLiteral("FIGSTEM"));
    const PreviewTextLine* end = findLine(lines, QStringLiteral("FIGEND"));
    ASSERT_TRUE(stem && end);
    const QImage image = render(*layout);
    // The figure's lines touch the stem's: what lies between the two lines of text, from just above the stem line's foot.
    const QRect between(0, qRound(stem->rect.bottom()) - 2, image.width(), qRound(end->rect.top() - stem->rect.bottom()));
    // No frame stands for the shape that draws nothing: all that shows between the lines of text is red.
    EXPECT_EQ(countPixels(image, between, [](QColor c) {
        return c.lightness() < 235 && std::abs(c.red() - c.green()) < 6 && std::abs(c.red() - c.blue()) < 6;
    }), 0);
    const auto fill = near(kAccent1);
    // A line of a point shows as a pixel or two of red, smoothed into the white beside it.
    const auto outline = [](QColor c) { return c.red() > c.green() + 24 && c.red() > c.blue() + 24; };
    // The shapes' outlines are their fill's colour shaded by half: darker than the fill.
    const auto darkerThanFill = [&](QColor c) { return outline(c) && c.lightness() < QColor(kAccent1).lightness() - 12; };
    const double pt = 4.0 / 3;

    // The backdrop first: its outline 240 by 120 points at the column's left edge, nothing inside it.
    const QRect backdropBox = boundsOf(image, between, outline);
    ASSERT_FALSE(backdropBox.isEmpty());
    const int column = qRound(stem->rect.left());
    EXPECT_NEAR(backdropBox.left(), column, 2);
    EXPECT_NEAR(backdropBox.width(), 240 * pt, 3);
    const QRect backdropArea(backdropBox.left(), backdropBox.top(), backdropBox.width(), qRound(120 * pt) + 2);
    const auto edge = [](QColor c) { return c.lightness() < 235; };
    EXPECT_GE(countPixels(image, QRect(backdropArea.left(), backdropArea.top(), backdropArea.width(), 3), edge),
        backdropArea.width() - 4);
    EXPECT_GE(countPixels(image, QRect(backdropArea.left(), backdropArea.top(), 3, backdropArea.height()), edge),
        backdropArea.height() - 4);
    EXPECT_GE(countPixels(image, QRect(backdropArea.left(), backdropArea.bottom() - 2, backdropArea.width(), 3), edge),
        backdropArea.width() - 4);
    EXPECT_EQ(countPixels(image, backdropArea.adjusted(4, 4, -4, -4), [](QColor c) { return c != Qt::white; }), 0);

    // Below it the rectangle and the arrow, filled and outlined, then the connector: a line in accent 1.
    const QRect below(0, backdropArea.bottom() + 1, image.width(), between.bottom() - backdropArea.bottom());
    const QRect filled = boundsOf(image, below, fill);
    ASSERT_FALSE(filled.isEmpty());
    std::vector<QRect> shapes;
    for (int y = filled.top(); y <= filled.bottom();) {
        const QRect band = boundsOf(image, QRect(0, y, image.width(), filled.bottom() - y + 1), fill);
        // One shape's rows: those with its colour, down to the first row without.
        int last = band.top();
        while (last + 1 <= filled.bottom() && countPixels(image, QRect(0, last + 1, image.width(), 1), fill) > 0)
            ++last;
        const int from = std::max(below.top(), band.top() - 2);
        shapes.push_back(boundsOf(image, QRect(0, from, image.width(), last + 3 - from), outline));
        y = last + 1;
        while (y <= filled.bottom() && countPixels(image, QRect(0, y, image.width(), 1), fill) == 0)
            ++y;
    }
    ASSERT_EQ(shapes.size(), 3u);
    const QRect rectangle = shapes[0], arrow = shapes[1], connector = shapes[2];
    EXPECT_NEAR(rectangle.width(), 60 * pt, 3);
    EXPECT_NEAR(rectangle.height(), 30 * pt, 3);
    EXPECT_GT(countPixels(image, rectangle.adjusted(3, 3, -3, -3), fill), (rectangle.width() - 6) * (rectangle.height() - 6) * 9 / 10);
    // Its outline along its left and bottom sides (its top touches the backdrop's).
    const auto columnsWith = [&](const QRect& area, const std::function<bool(QColor)>& test) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            n += countPixels(image, QRect(x, area.top(), 1, area.height()), test) > 0 ? 1 : 0;
        return n;
    };
    const auto rowsWith = [&](const QRect& area, const std::function<bool(QColor)>& test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            n += countPixels(image, QRect(area.left(), y, area.width(), 1), test) > 0 ? 1 : 0;
        return n;
    };
    EXPECT_GE(columnsWith(QRect(rectangle.left(), rectangle.bottom() - 2, rectangle.width(), 3), darkerThanFill),
        rectangle.width() - 4);
    EXPECT_GE(rowsWith(QRect(rectangle.left(), rectangle.top() + 3, 3, rectangle.height() - 6), darkerThanFill),
        rectangle.height() - 6);
    // The arrow's head points right: its tip at the middle of its right side, its corners empty.
    EXPECT_NEAR(arrow.width(), 80 * pt, 3);
    EXPECT_NEAR(arrow.height(), 40 * pt, 3);
    EXPECT_TRUE(fill(image.pixelColor(arrow.right() - 4, arrow.center().y())));
    EXPECT_FALSE(fill(image.pixelColor(arrow.right() - 4, arrow.top() + 3)));
    EXPECT_FALSE(fill(image.pixelColor(arrow.left() + 3, arrow.top() + 3)));
    EXPECT_TRUE(fill(image.pixelColor(arrow.left() + 3, arrow.center().y())));
    // The connector: along the top to its middle, down, and along the bottom to its arrow head, nothing filled.
    EXPECT_NEAR(connector.width(), 120 * pt, 12);
    EXPECT_NEAR(connector.height(), 48 * pt, 12);
    const int top = connector.top() + 4, bottom = connector.bottom() - 4;
    EXPECT_GT(countPixels(image, QRect(connector.left(), top - 4, connector.width() / 2 - 4, 8), fill), connector.width() / 2 - 8);
    EXPECT_EQ(countPixels(image, QRect(connector.center().x() + 6, top - 4, connector.width() / 2 - 12, 8), fill), 0);
    EXPECT_GT(countPixels(image, QRect(connector.center().x() + 4, bottom - 4, connector.width() / 2 - 8, 8), fill), connector.width() / 2 - 12);
    EXPECT_EQ(countPixels(image, QRect(connector.left() + 4, bottom - 4, connector.width() / 2 - 12, 8), fill), 0);
    EXPECT_GT(countPixels(image, QRect(connector.center().x() - 4, top + 4, 8, bottom - top - 8), fill), bottom - top - 12);
    EXPECT_EQ(countPixels(image, QRect(connector.left() + 8, connector.center().y() - 4, connector.width() / 2 - 16, 8), fill), 0);
}

namespace {

/// A question of the corpus whose figure is drawn from shapes floating over a backdrop in line (360 by 108 points):
/// its part, the line of text before the figure, and the labels of its rectangles (90 by 36 points, 18 points in
/// from the backdrop's left and right, the arrow and the connector between them).
struct FigureCase
{
    const char* fixture;
    const char* bookmark;
    const char* before;
    const char* first;
    const char* second;
};
const FigureCase kFigureCases[] = {
    { "placement-figure", "Q1", "QUESTION STEMFIGURE 看圖回答：箭號從哪裡指到哪裡？", "FIGA 甲", "FIGB 乙" },
    { "placement-figure-answer", "A1", "《答案》(2) ANSWERFIGURE", "ANSA 甲", "ANSB 乙" },
};

} // namespace

// A figure drawn from shapes floating over one paragraph shows as the papers print it: one drawing, its rectangles,
// arrow and connector at their places over the backdrop they stand on, not one under another.
TEST_F(PreviewTest, AFiguresShapesStayAtTheirPlacesOverTheirBackdrop)
{
    const double pt = 4.0 / 3;
    for (const FigureCase& c : kFigureCases) {
        SCOPED_TRACE(c.fixture);
        QString error;
        const auto layout = cache.layout(
            QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(c.fixture) + QStringLiteral(".docx"),
            QLatin1String(c.bookmark), &error);
        ASSERT_TRUE(layout && error.isEmpty()) << error.toStdString();
        const auto lines = layout->textLines();
        const PreviewTextLine* before = findLine(lines, QString::fromUtf8(c.before));
        const PreviewTextLine* first = findLine(lines, QString::fromUtf8(c.first));
        const PreviewTextLine* second = findLine(lines, QString::fromUtf8(c.second));
        ASSERT_TRUE(before && first && second);
        const QImage image = render(*layout);
        // The backdrop: the outline of all that is dark from the text before the figure to any text after it, labels
        // and connector within.
        double after = image.height();
        for (const PreviewTextLine& line : lines)
            if (line.rect.top() > first->rect.bottom() + 60 * pt)
                after = std::min(after, line.rect.top());
        const QRect below(0, qRound(before->rect.bottom()) + 1, image.width(), qRound(after - before->rect.bottom()) - 2);
        const QRect backdrop = boundsOf(image, below, dark);
        ASSERT_FALSE(backdrop.isEmpty());
        EXPECT_NEAR(backdrop.width(), 360 * pt, 4);
        EXPECT_NEAR(backdrop.height(), 108 * pt, 4);
        // The labels side by side in it, each centred in its rectangle.
        EXPECT_NEAR(first->rect.top(), second->rect.top(), 2);
        EXPECT_NEAR(first->rect.center().x(), backdrop.left() + 63 * pt, 4);
        EXPECT_NEAR(second->rect.center().x(), backdrop.left() + 297 * pt, 4);
        for (const PreviewTextLine* label : { first, second }) {
            // Within its rectangle (18 to 54 points down the backdrop), give or take the 2 points by which a face's
            // line (Nimbus Sans's the tallest) stands past its letters.
            EXPECT_GT(label->rect.top(), backdrop.top() + 16 * pt);
            EXPECT_LT(label->rect.bottom(), backdrop.top() + 56 * pt);
            // In the colour the rectangle's style gives its text, light 1 (white) on the fill: no dark ink in it.
            const QRect ink = label->rect.toRect();
            EXPECT_GT(countPixels(image, ink, [](QColor p) { return p.lightness() > 230; }), 20)
                << label->text.toStdString();
            EXPECT_EQ(countPixels(image, ink, dark), 0) << label->text.toStdString();
        }
        // Each rectangle filled in accent 1 behind its label, as its style says.
        for (const double left : { 18.0, 252.0 }) {
            const QRect inside(backdrop.left() + qRound((left + 4) * pt), backdrop.top() + qRound(22 * pt),
                qRound(82 * pt), qRound(28 * pt));
            EXPECT_GT(countPixels(image, inside, near(kAccent1)), inside.width() * inside.height() * 6 / 10) << left;
        }
        // The arrow between the rectangles, filled in accent 1, and the connector's upright stroke in its line's
        // colour (accent 1 shaded by half) halfway between them, below them.
        EXPECT_GT(countPixels(image, QRect(backdrop.left() + qRound(112 * pt), backdrop.top() + qRound(20 * pt),
                                         qRound(130 * pt), qRound(32 * pt)), near(kAccent1)),
            1000);
        // (A half point line, smoothed into the white beside it; darker than the fill.)
        const auto connector = [](QColor c) { return c.red() > c.green() + 24 && c.red() < 170; };
        EXPECT_GT(countPixels(image, QRect(backdrop.left() + qRound(176 * pt), backdrop.top() + qRound(62 * pt),
                                         qRound(8 * pt), qRound(22 * pt)), connector),
            20);
        // Nothing of the figure below its backdrop.
        EXPECT_EQ(countPixels(image, QRect(0, backdrop.bottom() + 3, image.width(), image.height()), near(kAccent1)), 0);
    }
}

// Latin letters show in the face the papers print them in: office software draws Times New Roman, which this
// system lacks, in the face fontconfig gives for it (Liberation Serif, Nimbus Roman or DejaVu Serif, by the fonts
// installed), not in the Ming face whose "l" is a "1".
TEST_F(PreviewTest, LatinLettersShowInThePrintedFace)
{
    DocxFixture doc;
    doc.body = paragraph(QStringLiteral("golf hotel"), {},
                   QStringLiteral("<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"新細明體\"/>"))
        + sectPr();
    const auto layout = load(doc);
    const std::vector<PreviewTextLine> lines = layout->textLines();
    const PreviewTextLine* line = findLine(lines, QStringLiteral("golf hotel"));
    ASSERT_TRUE(line);
    const QString face = PreviewFonts::printedLatinFamily(QStringLiteral("Times New Roman"));
    ASSERT_FALSE(PreviewFonts::screenFamilies(QStringLiteral("新細明體")).contains(face)) << face.toStdString();
    QFont printed(face);
    printed.setPointSizeF(12);
    // Qt adds the foundry to a face two of them give (URW's faces come as OpenType and as Type 1).
    ASSERT_EQ(QFontInfo(printed).family().section(QStringLiteral(" ["), 0, 0), face);
    EXPECT_NEAR(line->rect.width(), QFontMetricsF(printed, previewLayoutDevice()).horizontalAdvance(QStringLiteral("golf hotel")), 1);
}

// A table in Word's style "Grid Table 4 - Accent 1" shows what the papers print of it: its header row filled in
// accent 1 with its words in white, its other rows banded, every other one in accent 1's lightest tint.
TEST_F(PreviewTest, StyledTablesShowTheirHeaderFillAndBands)
{
    const auto layout = cache.layout(QStringLiteral(TEST_DATA_DIR "/docx-corpus/vertical-grid-table4.docx"));
    ASSERT_TRUE(layout);
    const auto lines = layout->textLines();
    const PreviewTextLine* header = findLine(lines, QStringLiteral("HEADA"));
    const PreviewTextLine* firstBand = findLine(lines, QStringLiteral("BAND11"));
    const PreviewTextLine* secondBand = findLine(lines, QStringLiteral("BAND21"));
    ASSERT_TRUE(header && firstBand && secondBand);
    const QImage image = render(*layout);
    const QColor accent1(0x44, 0x72, 0xC4);
    const QColor tint(0xD9, 0xE2, 0xF3);
    const auto rowOf = [&](const PreviewTextLine* line) {
        return QRect(qRound(line->rect.left()), qRound(line->rect.top()), qRound(3 * 1800 / 15.0) - 20,
            qRound(line->rect.height()));
    };
    const QRect headerRow = rowOf(header);
    EXPECT_GT(countPixels(image, headerRow, near(accent1)), headerRow.width() * headerRow.height() / 2);
    // The header's words in white: no dark ink on the fill.
    EXPECT_EQ(countPixels(image, header->rect.toRect(), dark), 0);
    const QRect band = rowOf(firstBand);
    EXPECT_GT(countPixels(image, band, near(tint, 6)), band.width() * band.height() / 2);
    EXPECT_EQ(countPixels(image, rowOf(secondBand), near(tint, 6)), 0);
}

// A text box in line whose text runs past its frame (Word keeps its size as drawn) shows all its words, as the
// papers print them, and the question's next line follows below them.
TEST_F(PreviewTest, AnInlineTextBoxShowsAllItsText)
{
    const QString words = QStringLiteral("FIRSTWORD SECONDWORD THIRDWORD FOURTHWORD");
    const QString content
        = QStringLiteral("<w:txbxContent><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:txbxContent>").arg(words);
    DocxFixture doc;
    doc.body = paragraph(QStringLiteral("看方塊回答。"))
        + QStringLiteral(
            "<w:p xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
            "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
            "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
            "<w:r><w:rPr><w:noProof/></w:rPr><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing>"
            "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"1270000\" cy=\"254000\"/>"
            "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"1\" name=\"文字方塊 1\"/>"
            "<wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
            "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
            "<wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"254000\"/></a:xfrm>"
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
            "<a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></wps:spPr><wps:txbx>%1"
            "</wps:txbx><wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"91440\" tIns=\"45720\" "
            "rIns=\"91440\" bIns=\"45720\" anchor=\"t\" anchorCtr=\"0\"><a:noAutofit/></wps:bodyPr></wps:wsp></a:graphicData>"
            "</a:graphic></wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shapetype id=\"_x0000_t202\" "
            "coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
            "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype><v:shape id=\"文字方塊 1\" "
            "o:spid=\"_x0000_s1026\" type=\"#_x0000_t202\" style=\"width:100pt;height:20pt;visibility:visible;"
            "mso-wrap-style:square;mso-left-percent:-10001;mso-top-percent:-10001;mso-position-horizontal:absolute;"
            "mso-position-horizontal-relative:char;mso-position-vertical:absolute;"
            "mso-position-vertical-relative:line\" strokeweight=\".5pt\"><v:textbox>%1</v:textbox><w10:anchorlock "
            "xmlns:w10=\"urn:schemas-microsoft-com:office:word\"/></v:shape></w:pict></mc:Fallback>"
            "</mc:AlternateContent></w:r></w:p>")
              .arg(content)
        + paragraph(QStringLiteral("(1)甲　(2)乙")) + sectPr();
    const auto layout = load(doc);
    const auto lines = layout->textLines();
    QStringList shown;
    QRectF last;
    for (const PreviewTextLine& line : lines)
        if (line.text.contains(QStringLiteral("WORD"))) {
            shown << line.text.trimmed();
            last = line.rect;
        }
    // A box 100 points wide takes the words onto more than one line, each drawn.
    ASSERT_GT(shown.size(), 1);
    EXPECT_EQ(shown.join(QLatin1Char(' ')), words);
    const QImage image = render(*layout);
    EXPECT_GT(countPixels(image, last.toRect(), inked), 20);
    const PreviewTextLine* choices = findLine(lines, QStringLiteral("(1)甲　(2)乙"));
    ASSERT_TRUE(choices);
    EXPECT_GE(choices->rect.top(), last.bottom() - 1);
}

// A pie chart as Word 2007 writes it shows its title (its series' name, the title giving no text of its own) and the
// labels its author switched on, the percentages alone: the switches left out are off.
TEST_F(PreviewTest, AWord2007PieShowsItsTitleAndTheLabelsSwitchedOn)
{
    const QString original = QStringLiteral(TEST_DATA_DIR "/docx-corpus/theme-pie-word2007.docx");
    // The same pie without labels, and with its categories switched on as well (longer labels).
    const auto rewritten = [&](const QString& as, const QString& labels) {
        return rewrittenCorpusDoc(m_root.path(), "theme-pie-word2007", as, [&](OpcPackage& package) {
            const QString chart = QStringLiteral("word/charts/chart1.xml");
            package.setPart(chart,
                QString::fromUtf8(package.part(chart))
                    .replace(QStringLiteral("<c:dLbls><c:showPercent val=\"1\"/></c:dLbls>"), labels)
                    .toUtf8());
        });
    };
    const QString unlabelled = rewritten(QStringLiteral("unlabelled"), QString());
    const QString withCategories = rewritten(QStringLiteral("categories"),
        QStringLiteral("<c:dLbls><c:showCatName val=\"1\"/><c:showPercent val=\"1\"/></c:dLbls>"));
    struct Drawn
    {
        int title = 0; ///< ink of the band the title takes over the chart
        int rest = 0; ///< ink of the chart below it: labels and legend
    };
    const auto drawn = [&](const QString& path) {
        const auto layout = cache.layout(path);
        const auto lines = layout->textLines();
        const PreviewTextLine* stem
            = findLine(lines, QStringLiteral("QUESTION PIESTEM 下圖是全班成績的分布，哪一段的人最多？"));
        const PreviewTextLine* choices = findLine(lines, QStringLiteral("(1)90-100　(2)80-89　(3)70-79"));
        EXPECT_TRUE(stem && choices);
        if (!stem || !choices)
            return Drawn();
        const QRect frame(qRound(stem->rect.left()), qRound(stem->rect.bottom()), qRound(252 * 4.0 / 3),
            qRound(choices->rect.top() - stem->rect.bottom()));
        // A title of 14 points with the chart's margin above it.
        const int band = qRound(14 * 4.0 / 3 * 1.5);
        const QImage image = render(*layout);
        return Drawn { countPixels(image, QRect(frame.left(), frame.top(), frame.width(), band), dark),
            countPixels(image, frame.adjusted(0, band, 0, 0), dark) };
    };
    const Drawn none = drawn(unlabelled);
    const Drawn percentages = drawn(original);
    const Drawn categories = drawn(withCategories);
    EXPECT_GT(percentages.title, 30);
    EXPECT_GT(percentages.rest, none.rest + 30);
    EXPECT_GT(categories.rest, percentages.rest + 30);
}

// A Word 2007 pie shows every label its author switched on, whole, inside the slice that holds it and outside, on an
// arm, the one too narrow for it, even where the chart leaves the pie little room (Qt Charts would draw such a label's
// arm without its text); and it pulls its slices apart as far as c:explosion says.
TEST_F(PreviewTest, APieShowsEveryLabelAndPullsItsSlicesApart)
{
    const QString part = QStringLiteral("word/charts/chart1.xml");
    for (const bool exploded : { false, true }) {
        SCOPED_TRACE(exploded ? "exploded" : "whole");
        const QString path = rewrittenCorpusDoc(m_root.path(), "theme-pie-word2007",
            exploded ? QStringLiteral("exploded") : QStringLiteral("whole"), [&](OpcPackage& package) {
                if (exploded)
                    package.setPart(part,
                        replaced(package.part(part), QStringLiteral("</c:tx><c:dLbls>"),
                            QStringLiteral("</c:tx><c:explosion val=\"25\"/><c:dLbls>"))
                            .toUtf8());
            });
        QString error;
        const std::unique_ptr<DocModel> model = DocxReader::read(path, &error);
        ASSERT_TRUE(model) << error.toStdString();
        // The chart as Word sizes it, and as a teacher shortens it.
        for (const QSizeF size : { QSizeF(252, 144), QSizeF(252, 100) }) {
            const QRectF frame(QPointF(), size * 4 / 3);
            DrawnText drawn(frame.size().toSize());
            {
                QPainter painter(&drawn);
                ASSERT_TRUE(PreviewCharts::paint(painter, *model, part, size, frame));
            }
            QStringList labels;
            for (const DrawnRun& run : drawn.runs()) {
                if (run.text.endsWith(QLatin1Char('%'))) {
                    labels << run.text;
                    EXPECT_TRUE(frame.contains(run.rect)) << run.text.toStdString() << " " << size.height();
                }
            }
            labels.sort();
            EXPECT_EQ(labels,
                (QStringList {
                    QStringLiteral("11%"), QStringLiteral("14%"), QStringLiteral("34%"), QStringLiteral("41%") }))
                << size.height();
        }
        // The middle of the pie (the middle of its plot area) is the chart's ground when its slices stand apart.
        const QSizeF size(252, 144);
        const std::unique_ptr<QChart> laidOut = PreviewCharts::chart(*model, part);
        ASSERT_TRUE(laidOut);
        QGraphicsScene scene;
        QChart* chart = laidOut.get();
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(), size * 4 / 3));
        chart->layout()->activate();
        const QPointF middle = chart->plotArea().center() * 2 * 0.75;
        scene.removeItem(chart);
        const QImage image = PreviewCharts::render(*model, part, size, 2);
        ASSERT_FALSE(image.isNull());
        const QColor ground = image.pixelColor(middle.toPoint());
        EXPECT_EQ(ground == QColor(Qt::white), exploded) << ground.name().toStdString();
    }
}
