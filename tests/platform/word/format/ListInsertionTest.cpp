#include "platform/word/model/DocModel.h"

#include "platform/word/WordAppFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString listParagraph(const char* numId, const char* text, const QString& marks = {})
{
    return QStringLiteral("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"%1\"/></w:numPr></w:pPr>%2"
                          "<w:r><w:t>%3</w:t></w:r></w:p>")
        .arg(QLatin1String(numId), marks, QString::fromUtf8(text));
}

/// The list the paragraph at `pos` of `model` belongs to.
QString numIdAt(const DocModel& model, int pos)
{
    const XmlElement* numPr = model.atom(model.paragraphEnd(pos)).mark->pPr.child(u"w:numPr");
    return numPr && numPr->child(u"w:numId") ? numPr->child(u"w:numId")->attribute(u"w:val") : QString();
}

/// How list `numId` of `model` numbers its first level ("decimal", "upperLetter"), empty when it has no definition.
QString formatOf(DocModel& model, const QString& numId)
{
    const pugi::xml_node root = model.numbering().document_element();
    const pugi::xml_node num = root.find_child_by_attribute("w:num", "w:numId", numId.toUtf8().constData());
    const pugi::xml_node definition = root.find_child_by_attribute(
        "w:abstractNum", "w:abstractNumId", num.child("w:abstractNumId").attribute("w:val").value());
    return QString::fromUtf8(definition.child("w:lvl").child("w:numFmt").attribute("w:val").value());
}

/// True when every w:abstractNum of `model`'s numbering comes before every w:num.
bool definitionsFirst(DocModel& model)
{
    bool numSeen = false;
    for (const pugi::xml_node n : model.numbering().document_element().children()) {
        if (std::string_view(n.name()) == "w:abstractNum" && numSeen)
            return false;
        numSeen = numSeen || std::string_view(n.name()) == "w:num";
    }
    return true;
}

class ListInsertionTest : public WordAppFixture
{
};

} // namespace

// A question holding two lists, their paragraphs between each other, numbers each as it did: in a paper that had
// no list, each list its own numbering after its own definition, the paragraphs of one list in one numbering; the
// same question inserted again numbers anew. The paper's numbering keeps every definition before every list, as
// Word requires of it.
TEST_F(ListInsertionTest, TwoListsOfOneQuestionKeepTheirTwoNumberings)
{
    DocxFixture question;
    question.body = listParagraph("4", "甲", QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>"))
        + listParagraph("9", "子") + listParagraph("4", "乙") + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/><w:p/>");
    question.numbering = QStringLiteral(
        "<w:abstractNum w:abstractNumId=\"7\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
        "w:val=\"upperLetter\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"2\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
        "w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"2\"/></w:num>"
        "<w:num w:numId=\"9\"><w:abstractNumId w:val=\"7\"/></w:num>");
    const QString questionPath = question.write(m_root.filePath(QStringLiteral("q.docx")));
    DocModel& model = open(QStringLiteral("<w:p/>"), QStringLiteral("paper.docx")).model();

    for (int times = 0; times < 2; ++times) {
        sel().EndKey(6);
        sel().InsertFile(questionPath, QStringLiteral("Q1"));
    }
    ASSERT_EQ(story(), QStringLiteral("甲\r子\r乙\r甲\r子\r乙\r\r"));
    QStringList lists;
    for (int paragraph = 0; paragraph < 6; ++paragraph)
        lists << numIdAt(model, paragraph * 2);
    for (const int insertion : { 0, 3 }) {
        SCOPED_TRACE(insertion);
        EXPECT_EQ(lists[insertion], lists[insertion + 2]);
        EXPECT_NE(lists[insertion], lists[insertion + 1]);
        EXPECT_EQ(formatOf(model, lists[insertion]), QStringLiteral("decimal"));
        EXPECT_EQ(formatOf(model, lists[insertion + 1]), QStringLiteral("upperLetter"));
    }
    EXPECT_NE(lists[0], lists[3]);
    EXPECT_NE(lists[1], lists[4]);
    EXPECT_TRUE(definitionsFirst(model));
}
