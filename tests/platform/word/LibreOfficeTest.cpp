/*
 * These tests build documents through the fixture's `app` object model, save them as .docx,
 * convert them to PDF with LibreOffice and read the PDF text back to check what survived. Each
 * test skips when LibreOffice or pdftotext is missing. Each test then builds all its documents,
 * makes one `convert` call and checks each PDF it expects. The first test builds one paper step by
 * step with selection calls and checks that the typed strings appear in order. The other two
 * insert or open files from the docx corpus and look for marker text.
 */
#include "platform/word/WordApplication.h"
#include "platform/word/WordFields.h"
#include "platform/word/WordFind.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordLists.h"
#include "platform/word/format/WordTables.h"

#include "WordAppFixture.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Writes a 120×60 solid blue BMP and returns the same path, so the call can be passed straight to
// AddPicture. The result of `save` is not checked, so a failed write only shows up later, when the
// picture is added.
QString writePicture(const QString& path)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(path, "BMP");
    return path;
}

/// Runs a program with an argument list; returns its standard output, or a null string on failure.
QString run(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout after 180000 ms (three minutes), a crash and a nonzero exit code all count as
    // failure. `error` is dereferenced without a check, so callers must pass a valid pointer. The
    // default-constructed QString returned on failure is null, which callers can tell apart from
    // empty output.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError());
        // After a timeout the process may still be running, so it is killed before the QProcess
        // goes out of scope.
        process.kill();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

using LibreOfficeTest = WordAppFixture;

} // namespace

// A question paper made with every member the builders use opens in LibreOffice, and its PDF holds the
// typed text in order.
TEST_F(LibreOfficeTest, ConvertsAPaperToPdfWithItsTextInOrder)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";

    // A question document with its Q/A/R bookmarks and a picture.
    DocxFixture question;
    // The picture relationship `rId10` is the one `pictureRun` refers to. The `%1` in the body is
    // filled with that run, so the picture sits inside the Q001 bookmark.
    question.images.push_back(
        { QStringLiteral("rId10"), QStringLiteral("word/media/image1.png"), DocxFixture::tinyPng() });
    // Three paragraphs, each wrapped in its own bookmark (Q001, A001, R001), stand for the
    // question, answer and explanation parts.
    question.body
        = QStringLiteral("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Q001\"/><w:r><w:t>甲題目文字</w:t></w:r>%1"
                         "<w:bookmarkEnd w:id=\"1\"/></w:p>"
                         "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"A001\"/><w:r><w:t>甲答案</w:t></w:r><w:bookmarkEnd "
                         "w:id=\"2\"/></w:p>"
                         "<w:p><w:bookmarkStart w:id=\"3\" w:name=\"R001\"/><w:r><w:t>甲詳解</w:t></w:r><w:bookmarkEnd "
                         "w:id=\"3\"/></w:p>")
              .arg(DocxFixture::pictureRun(QStringLiteral("rId10"), 5));
    const QString questionFile = question.write(m_root.filePath(QStringLiteral("Q001.docx")));

    WordDocument& doc = app.Documents().Add();
    app.Options().ReplaceSelection(true);
    WordSelection& sel = app.Selection();
    doc.Content().Orientation(0);
    doc.PageSetup().Orientation(0);
    // The page is 595.35 × 841.95 points (about A4) with 42.5-point margins on every side.
    doc.PageSetup().PageHeight(841.95);
    doc.PageSetup().PageWidth(595.35);
    doc.PageSetup().TopMargin(42.5);
    doc.PageSetup().BottomMargin(42.5);
    doc.PageSetup().LeftMargin(42.5);
    doc.PageSetup().RightMargin(42.5);
    sel.Font().Name(QStringLiteral("PMingLiU"));
    sel.Font().Bold(true);
    sel.Font().Size(12);
    sel.ParagraphFormat().LineSpacingRule(0);
    sel.ParagraphFormat().DisableLineHeightGrid(true);
    sel.TypeText(QStringLiteral("PAPERTITLE 期中考\r\n"));
    sel.InsertBreak(3);

    sel.Font().Bold(true);
    sel.TypeText(QStringLiteral("一、選擇題：(每題2分，共4分)\r"));
    sel.Font().Bold(false);
    sel.Font().Name(QStringLiteral("標楷體"));
    sel.InsertFile(questionFile);
    sel.TypeBackspace();
    sel.Font().ColorIndex(12);
    sel.TypeText(QStringLiteral("能力指標：ALPHA\r"));

    WordListLevel& level = app.ListGalleries(2).ListTemplates(7).ListLevels(1);
    level.NumberStyle(0);
    level.NumberFormat(QStringLiteral("%1."));
    level.TrailingCharacter(1);
    level.Alignment(2);
    level.NumberPosition(14.15);
    level.TextPosition(28.35);
    level.StartAt(1);
    level.Font().Bold(true);
    sel.GoTo(-1, 0, 0, QStringLiteral("Q001"));
    sel.MoveLeft();
    sel.TypeText(QStringLiteral("!@#$"));
    sel.Range().ListFormat().ApplyListTemplate(app.ListGalleries(2).ListTemplates(7), false, 1);
    sel.GoTo(-1, 0, 0, QStringLiteral("A001"));
    sel.Font().ColorIndex(2);
    sel.ParagraphFormat().AutoAdjustRightIndent(false);
    sel.EndKey(6);

    sel.Font().ColorIndex(9);
    // An `eq` overstrike field built from full-width digits is added. Its rendering is not among
    // the strings checked later.
    sel.Fields().Add(sel.Range(), -1, QStringLiteral("eq \\o(\\s\\do 3(１),\\s\\do -3(２))"), false);
    sel.ParagraphFormat().LineSpacing(21);
    sel.ParagraphFormat().LineSpacingRule(3);
    sel.Font().ColorIndex(0);
    sel.TypeText(QStringLiteral("BETA 第二題○\r\n"));
    // This second picture comes from a generated BMP and is scaled to 50% in both directions.
    // Together with the question's PNG, it gives the two images the pdfimages check expects.
    WordInlineShape picture = sel.InlineShapes().AddPicture(writePicture(m_root.filePath(QStringLiteral("card.bmp"))));
    picture.ScaleWidth(50);
    picture.ScaleHeight(50);
    sel.ParagraphFormat().Alignment(1);
    sel.TypeText(QStringLiteral("\r\n"));
    sel.ParagraphFormat().Alignment(0);

    sel.TypeText(QStringLiteral("GAMMA\r\n"));
    // The table has one row and two columns. The loop then gives each of the six border indices
    // line style 1.
    sel.Tables().Add(sel.Range(), 1, 2);
    WordTable table = sel.Tables().Item(1);
    for (int border : { -2, -4, -1, -3, -5, -6 })
        table.Borders(border).LineStyle(1);
    table.Select();
    sel.Rows().HeightRule(1);
    sel.Rows().Height(28.3);
    sel.Columns().PreferredWidthType(3);
    sel.Columns().PreferredWidth(120);
    // CELLONE is typed before CELLTWO, so the order check expects them in that sequence.
    sel.MoveLeft(1);
    sel.TypeText(QStringLiteral("CELLONE"));
    sel.MoveRight(12);
    sel.TypeText(QStringLiteral("CELLTWO"));
    sel.EndKey(6);
    sel.TypeText(QStringLiteral("OMEGA 完"));

    // Two evenly spaced columns with a line between them are set after all the content is typed.
    sel.PageSetup().TextColumns().SetCount(2);
    sel.PageSetup().TextColumns().EvenlySpaced(true);
    sel.PageSetup().TextColumns().LineBetween(true);
    sel.HomeKey(6);
    sel.Find().ClearFormatting();
    sel.Find().Replacement().ClearFormatting();
    sel.Find().Replacement().Text(QString());
    // The replacement text was cleared just above, so this removes the `!@#$` placeholder.
    sel.Find().Execute(QStringLiteral("!@#$"), false, false, false, false, false, true, 1, true, QString(), 2);
    doc.ActiveWindow().View().ShowFieldCodes(true);
    sel.Find().ClearFormatting();
    sel.Find().Replacement().Font().Name(QStringLiteral("標楷體"));
    // "○" is replaced with itself, so only the replacement font 標楷體 changes. This runs while field
    // codes are shown, and they are hidden again afterwards.
    sel.Find().Execute(QStringLiteral("○"), false, false, false, false, false, true, 1, true, QStringLiteral("○"), 2);
    doc.ActiveWindow().View().ShowFieldCodes(false);

    const QString docx = m_root.filePath(QStringLiteral("paper.docx"));
    doc.SaveAs(docx);

    const QString outDir = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ docx }, QStringLiteral("pdf"), outDir, &error)) << error.toStdString();
    // The converted PDF is assumed to take the input's base name inside `outDir`.
    const QString pdf = outDir + QStringLiteral("/paper.pdf");
    const QString text = LibreOffice::pdfText(pdf, &error);
    ASSERT_FALSE(text.isNull()) << error.toStdString();

    // Each search starts from the previous match, so the strings must appear in list order. For
    // example, if "BETA" is found at 120, "第二題" is searched for from 120 on. A miss leaves `at`
    // where it was, so later strings are still checked.
    qsizetype at = 0;
    for (const char* typed : { "PAPERTITLE", "期中考", "一、選擇題", "甲題目文字", "甲答案", "甲詳解",
             "能力指標：ALPHA", "BETA", "第二題", "GAMMA", "CELLONE", "CELLTWO", "OMEGA" }) {
        const qsizetype found = text.indexOf(QString::fromUtf8(typed), at);
        EXPECT_GE(found, 0) << typed << " not found after position " << at << " in:\n" << text.toStdString();
        if (found >= 0)
            at = found;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("!@#$")));

    // Both pictures (the question's and the one added) reach the PDF.
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    // The image count runs only if pdfimages is installed. It counts " image " entries in the
    // `-list` output and needs at least two.
    if (!pdfimages.isEmpty()) {
        const QString images = run(pdfimages, { QStringLiteral("-list"), pdf }, &error);
        EXPECT_GE(images.count(QStringLiteral(" image ")), 2) << images.toStdString();
    }
}

// Files with links to outside files or relationships to missing parts, inserted into a paper and used as a
// template is (opened, written into and saved), open in LibreOffice with their text; fields that fetched a file
// show what they showed.
TEST_F(LibreOfficeTest, PapersAndTemplatesWithoutTheirOutsideLinksOpen)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";

    QStringList documents;
    // Each corpus file is used twice. First it is inserted after a "PAPER" line in a new document
    // and saved as `paper-<name>`. Then it is opened directly, typed into and saved as
    // `template-<name>`. The list ends with 22 files.
    for (const char* name : { "links-fields", "links-picture-linked-embedded", "links-ole", "links-settings",
             "links-frames", "links-header", "links-subdoc", "links-altchunk", "rels-dangling-unused",
             "rels-dangling-header", "rels-dangling-header-part" }) {
        const QString file = QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name) + QStringLiteral(".docx");
        app.Documents().Add();
        app.Selection().TypeText(QStringLiteral("PAPER\r"));
        app.Selection().InsertFile(file);
        documents << m_root.filePath(QStringLiteral("paper-") + QLatin1String(name) + QStringLiteral(".docx"));
        app.ActiveDocument().SaveAs(documents.back());
        // The opened file becomes the active document, so the typing and the SaveAs that follow
        // act on it under the new name.
        app.Documents().Open(file);
        app.Selection().TypeText(QStringLiteral("PAPER\r"));
        documents << m_root.filePath(QStringLiteral("template-") + QLatin1String(name) + QStringLiteral(".docx"));
        app.ActiveDocument().SaveAs(documents.back());
    }
    const QString outDir = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    // One conversion covers every document, and each PDF is found afterwards through
    // `convertedPath`.
    ASSERT_TRUE(LibreOffice::convert(documents, QStringLiteral("pdf"), outDir, &error)) << error.toStdString();
    for (const QString& document : documents) {
        SCOPED_TRACE(document.toStdString());
        const QString text = LibreOffice::pdfText(LibreOffice::convertedPath(document, outDir), &error);
        // Every corpus file is expected to contain "QUESTION", whichever way it entered the
        // document.
        EXPECT_TRUE(text.contains(QStringLiteral("PAPER"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("QUESTION"))) << text.toStdString();
        // This applies only to the two `links-fields` documents. Spaces are stripped first, so the
        // extracted text matches no matter how the PDF text is spaced.
        if (document.contains(QStringLiteral("links-fields"))) {
            EXPECT_TRUE(LibreOffice::withoutSpaces(text).contains(QStringLiteral("shownpicture"))) << text.toStdString();
        }
    }
}

// Papers made from files the reader had to mend (styles in a loop, characters XML does not allow, a
// missing picture, UTF-16, fields left open), or whose question's bookmark does not hold whole paragraphs (a field
// from the question into the answer or explanation, a bookmark ending inside or at the end of its paragraph), open
// in LibreOffice with the inserted question, and what the paper holds after it shows.
TEST_F(LibreOfficeTest, PapersFromMendedFilesOpen)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";

    QStringList papers;
    for (const char* name :
        { "styles-cycle", "chars-references", "image-missing", "utf16", "fields-unbalanced", "field-begin-without-end",
            "fields-inner-unclosed", "field-unclosed-in-cell", "range-field-into-explanation",
            "range-field-into-answer", "range-question-mid-paragraph", "range-question-before-mark" }) {
        app.Documents().Add();
        app.Selection().TypeText(QStringLiteral("PAPER\r"));
        app.Selection().InsertFile(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(name)
            + QStringLiteral(".docx"));
        app.Selection().TypeText(QStringLiteral("\rAFTERWARDS"));
        papers << m_root.filePath(QLatin1String(name) + QStringLiteral(".docx"));
        app.ActiveDocument().SaveAs(papers.back());
    }
    const QString outDir = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), outDir, &error)) << error.toStdString();
    for (const QString& paper : papers) {
        SCOPED_TRACE(paper.toStdString());
        const QString pdf = LibreOffice::convertedPath(paper, outDir);
        // A failed extraction is not asserted here. The `contains` checks below catch it instead.
        const QString text = LibreOffice::pdfText(pdf, &error);
        EXPECT_TRUE(text.contains(QStringLiteral("PAPER"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("QUESTION"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("AFTERWARDS"))) << text.toStdString();
    }
}
