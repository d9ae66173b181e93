#include "platform/opc/OpcPackage.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/DocxReader.h"

#include "platform/word/DocxFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// What bookmark `name` gives once taken as whole paragraphs, as a question's part is inserted; "" when it has no
/// range.
QString part(const DocModel& model, const QString& name)
{
    const std::shared_ptr<LiveRange> range = model.bookmark(name);
    if (!range)
        return {};
    const ParagraphRange whole = model.paragraphRange(range->start, range->end);
    return model.text(whole.from, whole.to, false).text;
}

QString start(int id, const char* name)
{
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>").arg(id).arg(QString::fromUtf8(name));
}
QString end(int id) { return QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(id); }
QString p(const QString& marks, const char* text = "")
{
    return QStringLiteral("<w:p>") + marks
        + QStringLiteral("<w:r><w:t>%1</w:t></w:r></w:p>").arg(QString::fromUtf8(text));
}

} // namespace

// The bookmarks of one name in the shapes the word processors write, read as a teacher sees the part: one start
// and one end (Word) as they stand; started twice, empty, unended or with "_Copy_<n>" companions (LibreOffice,
// which keeps no bookmark that ends where the next paragraph starts), from the first start of any of them to the
// last end. A start whose id a later start takes over can end no more; a name that never ends has no range.
TEST(BookmarkReading, ANameRunsFromItsFirstStartToItsLastEnd)
{
    struct Case
    {
        const char* what;
        QString body;
        QString text; ///< of bookmark "Q1" taken whole; empty: none
        bool notEnded = false;
    };
    const Case cases[] = {
        { "as Word writes it", p(start(0, "Q1"), "題") + p(end(0) + start(1, "A1"), "答") + p(end(1)),
            QStringLiteral("題\r") },
        { "saved once: a point at the part's start and another at the next part's",
            p(start(0, "Q1") + end(0), "題") + p(start(1, "Q1") + start(2, "A1") + end(1) + end(2), "答")
                + p(start(3, "A1") + end(3)),
            QStringLiteral("題\r") },
        { "saved twice: a point and its companion",
            p(start(0, "Q1") + end(0), "題") + p(start(1, "A1") + start(2, "Q1_Copy_1") + end(1) + end(2), "答")
                + p(start(3, "A1_Copy_1") + end(3)),
            QStringLiteral("題\r") },
        { "a companion in another case, of a companion",
            p(start(0, "Q1") + end(0), "題") + p(start(1, "q1_COPY_2_Copy_1") + end(1), "續") + p(QString(), "答")
                + p(start(2, "Q1_copy_3") + end(2)),
            QStringLiteral("題\r續\r答\r") },
        { "unended at the part's start, a closed pair around its last paragraph",
            p(start(0, "Q1"), "題") + p(QString(), "圖") + p(start(1, "Q1"), "續") + p(end(1) + start(2, "A1"), "答"),
            QStringLiteral("題\r圖\r續\r") },
        { "the same id started again before its end",
            p(start(0, "Q1"), "題") + p(start(0, "Q1"), "續") + p(end(0) + start(1, "A1"), "答"),
            QStringLiteral("題\r續\r") },
        { "never ended", p(start(0, "Q1"), "題") + p(start(1, "Q1"), "續"), QString(), true },
        { "its id taken over by another name",
            p(start(0, "Q1"), "題") + QStringLiteral("<w:p>") + start(0, "X")
                + QStringLiteral("<w:r><w:t>答</w:t></w:r>") + end(0) + QStringLiteral("</w:p>"),
            QString(), true },
        { "only a companion: a name of its own", p(start(0, "Q1_Copy_1"), "題") + p(end(0)), QString() },
        { "no companion: not digits after _Copy_",
            p(start(0, "Q1") + end(0), "題") + p(start(1, "Q1_Copy_x") + end(1), "答")
                + p(start(2, "Q1_Copy_") + end(2)),
            QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = load(c.body);
        ASSERT_TRUE(model);
        EXPECT_EQ(part(*model, QStringLiteral("Q1")), c.text);
        EXPECT_EQ(model->bookmarkFaultOnReading(QStringLiteral("q1")) == BookmarkFault::NotEnded, c.notEnded);
    }
    // The names that stand for themselves keep their own ranges.
    const auto companionOnly = load(cases[8].body);
    EXPECT_EQ(part(*companionOnly, QStringLiteral("Q1_Copy_1")), u"題\r");
    const auto taken = load(cases[7].body);
    EXPECT_EQ(part(*taken, QStringLiteral("X")), u"答\r");
}

// Question documents as Word writes them and as LibreOffice saves them again (tests/data/word-processor-docs/resave):
// once, twice, and once after its first character was replaced in LibreOffice. Every part reads as the original's,
// also a question of several paragraphs (a list, a table, a picture, a picture anchored to its paragraph, a
// vertical section, a part ending inside its last paragraph); the edit stays in the question.
TEST(BookmarkReading, ResavedPartsReadAsTheOriginals)
{
    const QDir folder(QStringLiteral(TEST_DATA_DIR "/word-processor-docs/resaved"));
    QStringList originals;
    for (const QString& file : folder.entryList({ QStringLiteral("*-once.docx") }, QDir::Files))
        originals << file.chopped(int(std::strlen("-once.docx")));
    ASSERT_EQ(originals.size(), 13);
    int compared = 0;
    for (const QString& name : originals) {
        const QString original = name + QStringLiteral(".docx");
        QString error;
        const auto word = DocxReader::read(folder.filePath(original), &error);
        ASSERT_TRUE(word) << error.toStdString();
        const QString number = name.startsWith(QStringLiteral("several-")) ? QStringLiteral("1MA0000083") : name;
        for (const char* saved : { "once", "twice", "edited" }) {
            const QString file = folder.filePath(name + QLatin1Char('-') + QString::fromLatin1(saved) + ".docx");
            if (!QFileInfo::exists(file))
                continue;
            SCOPED_TRACE(file.toStdString());
            const auto again = DocxReader::read(file, &error);
            ASSERT_TRUE(again) << error.toStdString();
            for (const char* letter : { "Q", "A", "R" }) {
                const QString bookmark = QString::fromLatin1(letter) + number;
                QString expected = part(*word, bookmark);
                ASSERT_FALSE(expected.isEmpty()) << bookmark.toStdString();
                if (std::strcmp(saved, "edited") == 0 && *letter == 'Q')
                    expected[0] = u'〇';
                QString got = part(*again, bookmark);
                // LibreOffice anchors the text box of 1SO0000037 (its table) at the end of the question's paragraph:
                // the question holds it still, after its choices.
                if (number == u"1SO0000037") {
                    EXPECT_EQ(got.count(QChar(1)), expected.count(QChar(1))) << letter;
                    got.remove(QChar(1));
                    expected.remove(QChar(1));
                }
                EXPECT_EQ(again->bookmarkFaultOnReading(bookmark), BookmarkFault::None);
                EXPECT_EQ(got, expected) << letter;
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 3 * (7 * 3 + 6 * 2));
}

// What a part prints once read: text other than white space (a field's result, not its code), a picture, object
// or equation, a table. Spaces, empty paragraphs, a field without a result and a comment's mark print nothing.
TEST(BookmarkReading, WhatAPartPrints)
{
    struct Case
    {
        const char* what;
        const char* runs; ///< the content of the part's paragraph
        bool prints;
    };
    const Case cases[] = {
        { "text", "<w:r><w:t>x</w:t></w:r>", true },
        { "spaces", "<w:r><w:t xml:space=\"preserve\"> \u3000\u00a0</w:t><w:tab/><w:br/></w:r>", false },
        { "nothing", "", false },
        { "a field's code only",
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
            false },
        { "a field's result",
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
            true },
        { "a comment's mark", "<w:r><w:commentReference w:id=\"0\"/></w:r>", false },
        { "an equation", "<m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"/>", true },
        { "a deleted text", "<w:del w:id=\"1\" w:author=\"a\"><w:r><w:delText>x</w:delText></w:r></w:del>", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = load(
            QStringLiteral("<w:p>%1</w:p><w:p><w:r><w:t>after</w:t></w:r></w:p>").arg(QString::fromUtf8(c.runs)));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->printsSomething(0, model->paragraphEnd(0) + 1), c.prints);
    }
    DocxFixture withPicture;
    withPicture.body
        = QStringLiteral("<w:p>") + DocxFixture::pictureRun(QStringLiteral("rId5"), 1) + QStringLiteral("</w:p>");
    withPicture.images.push_back(
        { QStringLiteral("rId5"), QStringLiteral("word/media/image1.png"), DocxFixture::tinyPng() });
    const auto picture = DocxReader::fromPackage(
        OpcPackage::fromBytes(withPicture.bytes(), QStringLiteral("p.docx")), QStringLiteral("p.docx"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->printsSomething(0, picture->size()));
    const auto table = load(QStringLiteral("<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->printsSomething(0, table->size()));
}

// A part is taken from the start of its first paragraph: text typed at its very start goes before the bookmark,
// in Word and in LibreOffice alike, and is still the part's.
TEST(BookmarkReading, APartStartsWithItsParagraph)
{
    const auto model = load(p(QStringLiteral("<w:r><w:t>〇</w:t></w:r>") + start(0, "Q1"), "題") + p(end(0), "答"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->bookmark(QStringLiteral("Q1"))->start, 1);
    EXPECT_EQ(part(*model, QStringLiteral("Q1")), u"〇題\r");
}

// A companion of a companion ("Q1_Copy_1_Copy_1", as a third save names it) stands for the name its first part
// spells: where it gives the name's last end, the part runs to it.
TEST(BookmarkReading, ACompanionOfACompanionGivesThePartsLastEnd)
{
    const QString cases[] = {
        p(start(0, "Q1") + end(0), "題") + p(QString(), "續") + p(start(1, "Q1_Copy_1_Copy_1") + end(1), "答"),
        p(start(0, "Q1") + end(0), "題") + p(start(1, "Q1_Copy_1") + end(1), "續")
            + p(start(2, "q1_copy_2_COPY_13") + end(2), "答"),
    };
    for (const QString& body : cases) {
        SCOPED_TRACE(body.toStdString());
        const auto model = load(body);
        ASSERT_TRUE(model);
        EXPECT_EQ(part(*model, QStringLiteral("Q1")), u"題\r續\r");
    }
}
