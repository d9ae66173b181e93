#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcXml.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordFields.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include "platform/word/PackageCheck.h"
#include "platform/word/WordAppFixture.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

// Questions in the shapes Microsoft Word writes (tests/data/docx-corpus, word-*.docx) reach the paper whole: what
// the teacher sees in the question prints in the paper, and every part the paper names is there.

namespace {

QString corpusPath(const char* name) { return QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name); }

class WordShapesTest : public WordAppFixture
{
protected:
    /// A new paper holding "PAPER", then `bookmark` of the corpus file `name` (the whole file when empty) inserted
    /// `times` times.
    DocModel& paperWith(const char* name, const QString& bookmark = QStringLiteral("Q1"), int times = 1)
    {
        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        for (int i = 0; i < times; ++i) {
            sel().EndKey(6);
            sel().InsertFile(corpusPath(name), bookmark);
        }
        return paper.model();
    }

    /// Saves the active document as `name` in the test's folder and returns its path.
    QString save(const QString& name)
    {
        const QString path = m_root.filePath(name);
        app.ActiveDocument().SaveAs(path);
        return path;
    }
};

/// The part that relationship `id` of `part`'s relationships (`rels`) names, or empty.
QString targetOf(const OpcRelationships& rels, const QString& part, const QString& id, const QString& type = {})
{
    const OpcRelationship* rel = rels.find(id);
    if (!rel || rel->external || (!type.isEmpty() && rel->type != type))
        return {};
    return OpcPackage::resolveTarget(part, rel->target);
}

/// Every element of the story's objects named `name`.
std::vector<XmlElement> objectElements(const DocModel& model, const QString& name)
{
    std::vector<XmlElement> found;
    for (const Atom& a : model.atoms())
        if (a.xml)
            a.xml->forEach([&](const XmlElement& e) {
                if (e.name == name)
                    found.push_back(e);
            });
    return found;
}

} // namespace

// Word's repeating section holds a content control for each item inside the section's own, each around a row; rows
// and cells stand in custom XML too, and a cell in nested cell-level controls: every row and cell is read and reaches
// the paper.
TEST_F(WordShapesTest, RowsInNestedContentControlsAndCustomXmlReachThePaper)
{
    const QString rows = QStringLiteral("ROW1A\r\aROW1B\r\a\r\aROW2A\r\aROW2B\r\a\r\aROW3A\r\aROW3B\r\a\r\a"
                                        "ROW4A\r\aROW4B\r\a\r\a");
    const std::unique_ptr<DocModel> question = DocxReader::read(corpusPath("word-rows-nested-controls.docx"));
    ASSERT_TRUE(question);
    const std::vector<TableLayout> tables = question->tables();
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].rows.size(), 4u);
    for (const TableLayout::Row& row : tables[0].rows)
        EXPECT_EQ(row.cellEnds.size(), 2u);

    const DocModel& paper = paperWith("word-rows-nested-controls.docx");
    EXPECT_EQ(app.ActiveDocument().Content().Text(),
        QStringLiteral("PAPER\rQUESTION 依表回答\r") + rows + QStringLiteral("表後\r\r"));
    const QString written = writtenXml(paper);
    EXPECT_EQ(written.count(QStringLiteral("<w:tr>")), 4) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("w:sdt")) || written.contains(QStringLiteral("w:customXml")))
        << written.toStdString();
}

// A smart tag or custom XML element goes with its properties, in a paragraph and around one: nothing but paragraph
// content stays in a paragraph, nothing but paragraphs and tables in the body.
TEST_F(WordShapesTest, SmartTagsAndCustomXmlLeaveTheirPropertiesBehind)
{
    const QString text = QStringLiteral("QUESTION 王小明在2013年3月5日買了書\r(1)甲 (2)乙\r");
    WordDocument& question = app.Documents().Open(corpusPath("word-smart-tags.docx"));
    EXPECT_TRUE(question.Content().Text().startsWith(text));
    paperWith("word-smart-tags.docx");
    EXPECT_EQ(app.ActiveDocument().Content().Text(), QStringLiteral("PAPER\r") + text + QStringLiteral("\r"));
    for (const QString& written : { writtenXml(question.model()), xml() }) {
        for (const char* gone : { "w:smartTag", "w:customXml", "w:attr" })
            EXPECT_FALSE(written.contains(QLatin1String(gone))) << gone << " in " << written.toStdString();
    }
}

// A SmartArt diagram brings the drawing that word processors print for it: its data names the drawing by a
// relationship of the part that holds the diagram, which the paper holds under the id the copied data gives, for
// each copy of the diagram its own.
TEST_F(WordShapesTest, ASmartArtDiagramBringsTheDrawingItsDataNames)
{
    const DocModel& paper = paperWith("word-smartart.docx", QStringLiteral("Q1"), 2);
    const std::vector<XmlElement> diagrams = objectElements(paper, QStringLiteral("dgm:relIds"));
    ASSERT_EQ(diagrams.size(), 2u);
    std::set<QString> dataParts;
    std::set<QString> drawingParts;
    for (const XmlElement& diagram : diagrams) {
        const QString data = targetOf(paper.relationships(), paper.mainPart(), diagram.attribute(u"r:dm"));
        ASSERT_FALSE(data.isEmpty());
        dataParts.insert(data);
        pugi::xml_document dataXml;
        ASSERT_TRUE(OpcXml::load(dataXml, paper.package().part(data)));
        const pugi::xml_node extension = dataXml.document_element().child("dgm:extLst").child("a:ext");
        const QString relId = QString::fromUtf8(extension.child("dsp:dataModelExt").attribute("relId").value());
        const QString drawing = targetOf(paper.relationships(), paper.mainPart(), relId,
            QStringLiteral("http://schemas.microsoft.com/office/2007/relationships/diagramDrawing"));
        ASSERT_FALSE(drawing.isEmpty()) << relId.toStdString();
        drawingParts.insert(drawing);
        EXPECT_TRUE(paper.package().part(drawing).contains("DIAGRAM甲"));
        EXPECT_EQ(paper.package().contentType(drawing),
            QStringLiteral("application/vnd.ms-office.drawingml.diagramDrawing+xml"));
        for (const char* other : { "r:lo", "r:qs", "r:cs" })
            EXPECT_FALSE(
                targetOf(paper.relationships(), paper.mainPart(), diagram.attribute(QString::fromLatin1(other)))
                    .isEmpty())
                << other;
    }
    EXPECT_EQ(dataParts.size(), 2u);
    EXPECT_EQ(drawingParts.size(), 2u);
    EXPECT_EQ(packageProblems(save(QStringLiteral("smartart.docx"))), QStringList());
}

// A list whose bullet is a picture comes with its picture bullet, under a fresh id of the paper's numbering, before
// the list definitions, its picture related from the paper's numbering part. A bullet whose picture the question
// lacks stays behind, and its list shows the level's text bullet.
TEST_F(WordShapesTest, APictureBulletComesWithItsPicture)
{
    DocModel& paper = paperWith("word-picture-bullets.docx", QStringLiteral("Q1"), 2);
    pugi::xml_node root = paper.numbering().document_element();
    const OpcRelationship* numberingRel = paper.relationships().findByType(
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering"));
    ASSERT_TRUE(numberingRel);
    const QString numberingPart = OpcPackage::resolveTarget(paper.mainPart(), numberingRel->target);
    const OpcRelationships numberingRels = paper.package().relationships(numberingPart);

    std::set<QString> bullets;
    bool definitionsStarted = false;
    for (pugi::xml_node child : root.children()) {
        if (std::strcmp(child.name(), "w:numPicBullet") != 0) {
            definitionsStarted = true;
            continue;
        }
        EXPECT_FALSE(definitionsStarted) << "a picture bullet after a list definition";
        EXPECT_TRUE(bullets.insert(QString::fromUtf8(child.attribute("w:numPicBulletId").value())).second);
        const QString picture = targetOf(numberingRels, numberingPart,
            QString::fromUtf8(child.child("w:pict").child("v:shape").child("v:imagedata").attribute("r:id").value()));
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_TRUE(paper.package().part(picture).startsWith("\x89PNG"));
    }
    EXPECT_EQ(bullets.size(), 2u);
    std::set<QString> named;
    for (pugi::xml_node definition : root.children("w:abstractNum"))
        if (pugi::xml_node bullet = definition.child("w:lvl").child("w:lvlPicBulletId"))
            named.insert(QString::fromUtf8(bullet.attribute("w:val").value()));
    EXPECT_EQ(named, bullets);
    EXPECT_EQ(packageProblems(save(QStringLiteral("bullets.docx"))), QStringList());

    // Without its picture.
    auto package = OpcPackage::open(corpusPath("word-picture-bullets.docx"));
    ASSERT_TRUE(package);
    package->removePart(QStringLiteral("word/media/image2.png"));
    const QString pictureless = m_root.filePath(QStringLiteral("pictureless.docx"));
    ASSERT_TRUE(package->save(pictureless));
    WordDocument& second = app.Documents().Add();
    sel().InsertFile(pictureless, QStringLiteral("Q1"));
    pugi::xml_node secondRoot = second.model().numbering().document_element();
    EXPECT_FALSE(secondRoot.child("w:numPicBullet"));
    ASSERT_TRUE(secondRoot.child("w:abstractNum"));
    for (pugi::xml_node definition : secondRoot.children("w:abstractNum"))
        EXPECT_FALSE(definition.child("w:lvl").child("w:lvlPicBulletId"));
}

// A REF or PAGEREF field whose bookmark stays behind (in the answer or the explanation) shows its result as text, as
// the question showed it; one whose bookmark comes along stays a field, as does every field of the whole document.
TEST_F(WordShapesTest, AReferenceToABookmarkLeftBehindKeepsItsResultAsText)
{
    const DocModel& paper = paperWith("word-ref-fields.docx");
    EXPECT_EQ(app.ActiveDocument().Content().Text(), QStringLiteral("PAPER\rQUESTION 如圖一，見第1頁；選甲或甲\r\r"));
    EXPECT_EQ(app.ActiveDocument().Fields().Count(), 1);
    const QString written = writtenXml(paper);
    EXPECT_TRUE(written.contains(QStringLiteral(" REF _Ref502 "))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("_Ref500")) || written.contains(QStringLiteral("_Ref501")))
        << written.toStdString();

    paperWith("word-ref-fields.docx", QString());
    EXPECT_EQ(app.ActiveDocument().Fields().Count(), 3);

    struct Case
    {
        const char* code;
        const char* bookmark;
    };
    const Case cases[] = {
        { " REF _Ref500 \\h ", "_Ref500" },
        { "PAGEREF  \"_Ref501\" \\p", "_Ref501" },
        { " noteref _Ref9 ", "_Ref9" },
        { " REFERENCE _Ref9 ", "" },
        { " QUOTE REF _Ref9 ", "" },
        { " HYPERLINK \\l _Ref9 ", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordFields::referencedBookmark(QString::fromLatin1(c.code)), QString::fromLatin1(c.bookmark))
            << c.code;
    }
}

// Each symbol stands in a run of its own, as word processors write it, also between text of one format: other
// office software draws the text after a symbol in its run in the symbol's font.
TEST_F(WordShapesTest, EachSymbolStandsInARunOfItsOwn)
{
    static const QRegularExpression symbolRun(
        QStringLiteral("<w:r>(<w:rPr>((?!</w:rPr>).)*</w:rPr>)?<w:sym [^>]*/></w:r>"));
    WordDocument& question = app.Documents().Open(corpusPath("word-symbols.docx"));
    const QString own = writtenXml(question.model());
    paperWith("word-symbols.docx");
    for (const QString& written : { own, xml() }) {
        EXPECT_EQ(written.count(QStringLiteral("<w:sym ")), 3) << written.toStdString();
        EXPECT_EQ(written.count(symbolRun), 3) << written.toStdString();
    }
}

// Papers made from the questions above open in LibreOffice and python-docx, and print what the questions hold: every
// row, the text around smart tags, the diagram's drawing, the picture bullets as pictures, the results of references
// to bookmarks left behind, and the text after a symbol in the text's own font.
TEST_F(WordShapesTest, LibreOfficePrintsWhatTheQuestionsHold)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";

    const std::map<QString, QStringList> printed = {
        { QStringLiteral("word-rows-nested-controls"),
            { QStringLiteral("ROW1A"), QStringLiteral("ROW2B"), QStringLiteral("ROW3A"), QStringLiteral("ROW4A"),
                QStringLiteral("ROW4B"), QStringLiteral("表後") } },
        { QStringLiteral("word-smart-tags"),
            { QStringLiteral("王小明在2013年3月5日買了書"), QStringLiteral("(1)甲(2)乙") } },
        { QStringLiteral("word-smartart"), { QStringLiteral("DIAGRAM甲"), QStringLiteral("DIAGRAM乙") } },
        { QStringLiteral("word-picture-bullets"), { QStringLiteral("BULLET甲"), QStringLiteral("BULLET乙") } },
        { QStringLiteral("word-ref-fields"), { QStringLiteral("如圖一，見第1頁；選甲或甲") } },
        { QStringLiteral("word-symbols"), { QStringLiteral("對的打"), QStringLiteral("，錯的打") } },
    };
    QStringList papers;
    for (const auto& [name, texts] : printed) {
        paperWith((name + QStringLiteral(".docx")).toLatin1().constData());
        sel().EndKey(6);
        sel().TypeText(QStringLiteral("AFTERWARDS"));
        papers << save(name + QStringLiteral(".docx"));
    }

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral("-c"),
            QStringLiteral("import sys, docx\nfor f in sys.argv[1:]: docx.Document(f).paragraphs") }
            + papers);
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    const QString outDir = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), outDir, &error)) << error.toStdString();
    for (const QString& paper : papers) {
        SCOPED_TRACE(paper.toStdString());
        const QString pdf = LibreOffice::convertedPath(paper, outDir);
        const QString text = LibreOffice::withoutSpaces(LibreOffice::pdfText(pdf, &error));
        const QString name = QFileInfo(paper).completeBaseName();
        for (const QString& expected : printed.at(name)
                + QStringList { QStringLiteral("PAPER"), QStringLiteral("QUESTION"), QStringLiteral("AFTERWARDS") })
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Error")) || text.contains(QStringLiteral("錯誤")))
            << text.toStdString();

        // Each text with its font, and the pictures.
        QTemporaryDir html;
        QProcess pdftohtml;
        pdftohtml.start(QStringLiteral("pdftohtml"),
            { QStringLiteral("-xml"), QStringLiteral("-q"), pdf, html.filePath(QStringLiteral("paper")) });
        ASSERT_TRUE(pdftohtml.waitForFinished(60000));
        QFile xmlFile(html.filePath(QStringLiteral("paper.xml")));
        ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly)) << "pdftohtml is not installed (scripts/install-deps --tests)";
        const QString layout = QString::fromUtf8(xmlFile.readAll());
        if (name == QLatin1String("word-symbols")) {
            std::map<QString, QString> families;
            static const QRegularExpression font(QStringLiteral("<fontspec id=\"(\\d+)\"[^>]* family=\"([^\"]*)\""));
            for (const QRegularExpressionMatch& m : font.globalMatch(layout))
                families[m.captured(1)] = m.captured(2);
            static const QRegularExpression piece(QStringLiteral("<text [^>]*font=\"(\\d+)\"[^>]*>([^<]*)</text>"));
            QString afterSymbols;
            for (const QRegularExpressionMatch& m : piece.globalMatch(layout)) {
                const QString family = families[m.captured(1)];
                const bool symbolFont = family.contains(QStringLiteral("Symbol"), Qt::CaseInsensitive)
                    || family.contains(QStringLiteral("Wingdings"), Qt::CaseInsensitive);
                if (!symbolFont)
                    afterSymbols += m.captured(2);
            }
            for (const char* letters : { "SYMSYM", "PIQ", "錯的打" }) {
                EXPECT_TRUE(LibreOffice::withoutSpaces(afterSymbols).contains(QString::fromUtf8(letters)))
                    << letters << " not in a text font: " << layout.toStdString();
            }
        }
        if (name == QLatin1String("word-picture-bullets")) {
            EXPECT_EQ(layout.count(QStringLiteral("<image ")), 2) << layout.toStdString();
        }
    }
}
