#include "platform/word/WordAppFixture.h"

#include "platform/word/model/DocModel.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class AlternateContentTest : public WordAppFixture
{
};

} // namespace

// Alternate content is read as Word reads it, once, when the document is read: of a Choice that Word reads (wps) and
// the Fallback, in either order, the Choice alone, whether it holds a text box, text or nothing; of a Choice Word
// cannot read, the Fallback alone. In a run or between paragraphs alike, the question's part inserts whole and
// brings only that content into the paper.
TEST_F(AlternateContentTest, TheQuestionBringsTheAlternativeWordReads)
{
    const QDir corpus(QStringLiteral(TEST_DATA_DIR "/docx-corpus"));
    const QStringList files = corpus.entryList({ QStringLiteral("alternate-*.docx") }, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 24);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // alternate-LEVEL-REQUIRES-CHOICE-FALLBACK-ORDER.docx
        const QStringList name = file.chopped(5).split(u'-');
        ASSERT_EQ(name.size(), 6);
        const bool wordReadsTheChoice = name[2] == u"wps";
        const QString choice = QStringLiteral("ALTCHOICE") + name[3].toUpper();
        const QString fallback = QStringLiteral("ALTFALLBACK") + name[4].toUpper();
        const QString taken = wordReadsTheChoice ? choice : fallback;
        const QString left = wordReadsTheChoice ? fallback : choice;
        QStringList shown { QStringLiteral("ALTSTEM"), QStringLiteral("ALTAFTER") };
        if (taken != u"ALTCHOICEEMPTY")
            shown << taken;

        app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(corpus.filePath(file), QStringLiteral("Q1"));
        const QString paper = xml();
        for (const QString& word : shown)
            EXPECT_EQ(paper.count(word), 1) << word.toStdString() << "\n" << paper.toStdString();
        EXPECT_FALSE(paper.contains(left)) << left.toStdString();
        EXPECT_FALSE(paper.contains(QStringLiteral("mc:AlternateContent")));
        app.ActiveDocument().Close();
    }
}

// Word's own pair of a drawing, its DrawingML Choice and the VML Fallback with the same text, stays as Word wrote it:
// both show the one drawing, and the paper may place the VML form. A pair whose Fallback says something else is read
// as the Choice alone (the table above).
TEST_F(AlternateContentTest, WordsOwnDrawingPairStaysAsWritten)
{
    app.Documents().Add();
    sel().TypeText(QStringLiteral("PAPER\r"));
    sel().InsertFile(QStringLiteral(TEST_DATA_DIR "/docx-corpus/placement-figure.docx"), QStringLiteral("Q1"));
    const QString paper = xml();
    EXPECT_TRUE(paper.contains(QStringLiteral("mc:AlternateContent")));
    EXPECT_EQ(paper.count(QStringLiteral("<w:drawing")), paper.count(QStringLiteral("<w:pict")));
    app.ActiveDocument().Close();
}

// A drawing canvas, whose Choice other office software reads only through its Fallback (LibreOffice cannot load a
// document holding the Choice alone), keeps its Fallback when read, even where the two show different text.
TEST_F(AlternateContentTest, ACanvasKeepsTheFallbackOtherSoftwareReads)
{
    for (const char* file : { "canvas-floating.docx", "canvas-fallback-other-text.docx" }) {
        SCOPED_TRACE(file);
        app.Documents().Add();
        sel().TypeText(QStringLiteral("PAPER\r"));
        sel().InsertFile(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(file), QStringLiteral("Q1"));
        const QString paper = xml();
        EXPECT_EQ(paper.count(QStringLiteral("<mc:Choice Requires=\"wpc\">")), 1);
        EXPECT_EQ(paper.count(QStringLiteral("<mc:Fallback>")), 1);
        EXPECT_EQ(paper.count(QStringLiteral("<v:group")), 1);
        app.ActiveDocument().Close();
    }
}
