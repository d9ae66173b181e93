#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"

#include "platform/word/PackageCheck.h"
#include "platform/word/WordAppFixture.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using CharacterDataTest = WordAppFixture;

/// What splits the character data of an element without being text: `before` and `after` around its second half.
struct Split
{
    const char* what;
    QString before;
    QString after;
};

const Split kSplits[] = {
    { "a comment", QStringLiteral("<!--c-->"), QString() },
    { "a processing instruction", QStringLiteral("<?x y?>"), QString() },
    { "a CDATA section", QStringLiteral("<![CDATA["), QStringLiteral("]]>") },
};

/// A question (Q1) whose text is split.
QString splitText(const Split& split)
{
    return QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t xml:space=\"preserve\">26 ＋ 33 "
                          "%1的答案是多少？%2</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>")
        .arg(split.before, split.after);
}

/// A field fetching a file whose code is split, showing `shown`.
QString splitField(const Split& split, const QString& shown)
{
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                          " INCLUDEPIC%1TURE \"file:///C:/secret.png\" %2</w:instrText></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>%3</w:t></w:r>"
                          "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(split.before, split.after, shown);
}

const char* const kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QString kTypeBase = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

/// A document with such a field in every story: its body (question Q1), a footnote and an endnote of it, a text box
/// in it, its header and its footer.
QByteArray splitInEveryStory(const Split& split)
{
    DocxFixture fixture;
    fixture.body = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/><w:r><w:t>QUESTION</w:t></w:r>")
        + splitField(split, QStringLiteral("本文圖"))
        + QStringLiteral("<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:endnoteReference w:id=\"1\"/></w:r>"
                         "<w:r><w:pict><v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" id=\"box\" "
                         "style=\"width:120pt;height:40pt\"><v:textbox><w:txbxContent><w:p>")
        + splitField(split, QStringLiteral("方塊圖"))
        + QStringLiteral("</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
                         "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/>"
                         "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/></w:sectPr>");
    auto package = OpcPackage::fromBytes(fixture.bytes(), QStringLiteral("split.docx"));
    EXPECT_TRUE(package);
    if (!package)
        return {};
    OpcRelationships rels = package->relationships(QStringLiteral("word/document.xml"));
    for (const char* note : { "footnote", "endnote" }) {
        const QString kind = QLatin1String(note);
        package->setPart(QStringLiteral("word/%1s.xml").arg(kind),
            QStringLiteral("<w:%1s xmlns:w=\"%2\"><w:%1 w:id=\"1\"><w:p><w:r><w:%1Ref/></w:r>%3</w:p></w:%1></w:%1s>")
                .arg(kind, QLatin1String(kWordNs), splitField(split, kind + QStringLiteral("圖")))
                .toUtf8(),
            kTypeBase + kind + QStringLiteral("s+xml"));
        rels.add(kRelBase + kind + QLatin1Char('s'), kind + QStringLiteral("s.xml"));
    }
    for (const char* story : { "header", "footer" }) {
        const QString kind = QLatin1String(story);
        const QString root = kind == QLatin1String("header") ? QStringLiteral("hdr") : QStringLiteral("ftr");
        package->setPart(QStringLiteral("word/%1.xml").arg(kind),
            QStringLiteral("<w:%1 xmlns:w=\"%2\"><w:p>%3</w:p></w:%1>")
                .arg(root, QLatin1String(kWordNs), splitField(split, kind + QStringLiteral("圖")))
                .toUtf8(),
            kTypeBase + kind + QStringLiteral("+xml"));
        rels.append({ kind == QLatin1String("header") ? QStringLiteral("rIdHeader") : QStringLiteral("rIdFooter"),
            kRelBase + kind, kind + QStringLiteral(".xml"), false });
    }
    package->setRelationships(QStringLiteral("word/document.xml"), rels);
    return package->toBytes();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Every part of the package saved at `path` that holds any of `texts`, with the first it holds.
QStringList partsHolding(const QString& path, const QList<QByteArray>& texts)
{
    QStringList found;
    auto package = OpcPackage::open(path);
    if (!package)
        return { QStringLiteral("unreadable: ") + path };
    for (const QString& part : package->partNames())
        for (const QByteArray& text : texts)
            if (package->part(part).contains(text)) {
                found << part + QStringLiteral(": ") + QString::fromUtf8(text);
                break;
            }
    return found;
}

} // namespace

// A field that fetches a file goes from every story, leaving what it shows, however its code is split by what XML
// passes over (a comment, a processing instruction) or by a CDATA section: from the body, the notes and a text box
// of a question inserted into a paper, and from the body, header and footer of a document opened as a template.
TEST_F(CharacterDataTest, FetchingFieldsGoHoweverTheirCodeIsSplit)
{
    const QList<QByteArray> gone = { "INCLUDEPIC", "TURE", "secret.png" };
    for (const Split& split : kSplits) {
        SCOPED_TRACE(split.what);
        const QString name = QString::fromLatin1(split.what).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QByteArray bytes = splitInEveryStory(split);
        const QString path = m_root.filePath(name + QStringLiteral("-question.docx"));
        const QString templatePath = m_root.filePath(name + QStringLiteral("-template.docx"));
        for (const QString& file : { path, templatePath })
            writeFile(file, bytes);

        WordDocument& paper = app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(path, QStringLiteral("Q1"));
        paper.ActiveWindow().View().ShowFieldCodes(true);
        const QString text = paper.Content().Text();
        EXPECT_TRUE(text.contains(QStringLiteral("本文圖"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("INCLUDEPIC"))) << text.toStdString();
        const QString savedPaper = m_root.filePath(name + QStringLiteral("-paper.docx"));
        paper.SaveAs(savedPaper);
        paper.Close();
        EXPECT_EQ(partsHolding(savedPaper, gone), QStringList());
        const QStringList shownInPaper = partsHolding(savedPaper, { "本文圖", "方塊圖", "footnote圖", "endnote圖" });
        EXPECT_EQ(shownInPaper.size(), 3) << shownInPaper.join(u' ').toStdString(); // the body holds the box
        EXPECT_EQ(packageProblems(savedPaper), QStringList());

        EXPECT_TRUE(app.linksRemoved().contains(path));

        WordDocument& opened = app.Documents().Open(templatePath);
        const QString savedTemplate = m_root.filePath(name + QStringLiteral("-saved.docx"));
        opened.SaveAs(savedTemplate);
        opened.Close();
        EXPECT_EQ(partsHolding(savedTemplate, gone), QStringList());
        EXPECT_EQ(partsHolding(savedTemplate, { "header圖" }), QStringList { QStringLiteral("word/header.xml: header圖") });
        EXPECT_EQ(partsHolding(savedTemplate, { "footer圖" }), QStringList { QStringLiteral("word/footer.xml: footer圖") });
        EXPECT_EQ(packageProblems(savedTemplate), QStringList());
        EXPECT_TRUE(app.linksRemoved().contains(templatePath));
    }
    EXPECT_EQ(app.faults(), QStringList());
}

// A question's text split by what XML passes over, or partly held in a CDATA section, is read whole.
TEST_F(CharacterDataTest, AQuestionsTextIsReadWholeHoweverItIsSplit)
{
    for (const Split& split : kSplits) {
        SCOPED_TRACE(split.what);
        WordDocument& question = open(splitText(split));
        const QString path = question.FullName();
        question.Close();
        WordDocument& paper = app.Documents().Add();
        sel().InsertFile(path, QStringLiteral("Q1"));
        const QString text = paper.Content().Text();
        EXPECT_TRUE(text.contains(QStringLiteral("26 ＋ 33 的答案是多少？"))) << text.toStdString();
        paper.Close();
    }
}

// Papers holding such questions and templates holding such fields, as saved, print in LibreOffice with the question
// whole and what the fields showed, in the body, the notes, the text box, the header and the footer.
TEST_F(CharacterDataTest, SplitTextAndFieldsPrintWholeInLibreOffice)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    QStringList papers;
    QStringList templates;
    for (const Split& split : kSplits) {
        const QString name = QString::fromLatin1(split.what).replace(QLatin1Char(' '), QLatin1Char('-'));
        DocxFixture text;
        text.body = splitText(split);
        const QString textQuestion = text.write(m_root.filePath(name + QStringLiteral("-text.docx")));
        const QString fieldQuestion = m_root.filePath(name + QStringLiteral("-fields.docx"));
        writeFile(fieldQuestion, splitInEveryStory(split));

        app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(textQuestion, QStringLiteral("Q1"));
        sel().InsertFile(fieldQuestion, QStringLiteral("Q1"));
        papers << m_root.filePath(name + QStringLiteral("-paper.docx"));
        app.ActiveDocument().SaveAs(papers.back());
        app.Documents().Open(fieldQuestion);
        sel().TypeText(QStringLiteral("PAPER\r"));
        templates << m_root.filePath(name + QStringLiteral("-template.docx"));
        app.ActiveDocument().SaveAs(templates.back());
    }
    const QString outDir = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers + templates, QStringLiteral("pdf"), outDir, &error)) << error.toStdString();
    const auto printed = [&](const QString& document) {
        return LibreOffice::withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(document, outDir), &error));
    };
    for (const QString& paper : papers) {
        SCOPED_TRACE(paper.toStdString());
        const QString text = printed(paper);
        for (const QString& shown : { QStringLiteral("26＋33的答案是多少？"), QStringLiteral("本文圖"),
                 QStringLiteral("方塊圖"), QStringLiteral("footnote圖"), QStringLiteral("endnote圖") })
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("INCLUDEPIC"))) << text.toStdString();
    }
    for (const QString& document : templates) {
        SCOPED_TRACE(document.toStdString());
        const QString text = printed(document);
        for (const QString& shown : { QStringLiteral("PAPER"), QStringLiteral("header圖"), QStringLiteral("footer圖") })
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("INCLUDEPIC"))) << text.toStdString();
    }
}
