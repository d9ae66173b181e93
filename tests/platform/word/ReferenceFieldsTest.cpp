#include "platform/word/WordFields.h"
#include "platform/word/model/DocModel.h"

#include "WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString field(const QString& code, const char* result)
{
    return QStringLiteral("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">%1"
                          "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>%2</w:t>"
                          "</w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>")
        .arg(code, QString::fromUtf8(result));
}

QString run(const char* text) { return QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(QString::fromUtf8(text)); }

class ReferenceFieldsTest : public WordAppFixture
{
};

} // namespace

// A reference field whose bookmark stays behind in the answer gives way to the result it shows, its code and its
// end together: the paper holds no end of a field it does not begin. One whose bookmark comes along stays a field,
// also when the bookmark's name is far longer than Word allows (as other word processors write them).
TEST_F(ReferenceFieldsTest, AReferenceGoesWithItsEndAndOneToALongNameStays)
{
    const QString longName = QStringLiteral("_Ref") + QString(480, u'x');
    DocxFixture question;
    question.body = QStringLiteral("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>") + run("見")
        + field(QStringLiteral(" REF _Ref1 \\h "), "圖一") + run("，")
        + QStringLiteral("<w:bookmarkStart w:id=\"1\" w:name=\"%1\"/>").arg(longName) + run("甲")
        + QStringLiteral("<w:bookmarkEnd w:id=\"1\"/>") + run("或")
        + field(QStringLiteral(" REF %1 \\h ").arg(longName), "甲") + QStringLiteral("</w:p><w:bookmarkEnd w:id=\"0\"/>")
        + QStringLiteral("<w:p><w:bookmarkStart w:id=\"2\" w:name=\"A1\"/><w:bookmarkStart w:id=\"3\" w:name=\"_Ref1\"/>")
        + run("圖一") + QStringLiteral("<w:bookmarkEnd w:id=\"3\"/><w:bookmarkEnd w:id=\"2\"/></w:p>");
    const QString path = question.write(m_root.filePath(QStringLiteral("q.docx")));
    open(QStringLiteral("<w:p/>"), QStringLiteral("paper.docx"));

    sel().InsertFile(path, QStringLiteral("Q1"));
    EXPECT_EQ(story(), QStringLiteral("見圖一，甲或甲\r\r"));
    EXPECT_EQ(app.ActiveDocument().Fields().Count(), 1);
    int begins = 0;
    int ends = 0;
    for (const Atom& a : app.ActiveDocument().model().atoms()) {
        begins += a.kind == AtomKind::FieldBegin ? 1 : 0;
        ends += a.kind == AtomKind::FieldEnd ? 1 : 0;
    }
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    const QString written = xml();
    EXPECT_EQ(written.count(QStringLiteral("w:fldCharType=\"begin\"")), 1) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("w:fldCharType=\"end\"")), 1) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral(" REF ") + longName)) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("_Ref1 "))) << written.toStdString();
}

// A table of contents or an index of a question gives way to the text it shows in the paper, where it would be built
// again from every question (and LibreOffice lays it out as a section of its own): its PAGEREF fields to headings
// that come along stay, the XE fields marking an index's words too, as they show nothing.
TEST_F(ReferenceFieldsTest, ATableOfContentsOrAnIndexGivesWayToItsResult)
{
    struct Case
    {
        const char* file;
        const char* keyword;
        QStringList printed;
        int fieldsLeft; ///< PAGEREF or XE
    };
    const Case cases[] = {
        { "field-toc.docx", " TOC ", { "FTOCHEAD", "FTOCONE", "FTOCTWO", "FTOCTHREE", "FTOCCHOICE" }, 3 },
        { "field-index.docx", " INDEX ", { "FIDXA", "FIDXAPPLE", "FIDXB", "FIDXBANANA", "FIDXCHOICE" }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        open(QStringLiteral("<w:p/>"), QStringLiteral("paper.docx"));
        sel().InsertFile(
            QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(c.file), QStringLiteral("Q1"));
        const QString text = story();
        for (const QString& word : c.printed)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in " << text.toStdString();
        const QString written = xml();
        EXPECT_FALSE(written.contains(QString::fromLatin1(c.keyword))) << written.toStdString();
        EXPECT_EQ(app.ActiveDocument().Fields().Count(), c.fieldsLeft);
        EXPECT_EQ(written.count(QStringLiteral("w:fldCharType=\"begin\"")), c.fieldsLeft);
        EXPECT_EQ(written.count(QStringLiteral("w:fldCharType=\"end\"")), c.fieldsLeft);
        app.ActiveDocument().Close();
    }
}
