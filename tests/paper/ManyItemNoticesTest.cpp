#include "paper/PaperFixture.h"
#include "paper/fit/QuestionPackage.h"

#include "common/OverflowingBoxes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// Papers of the sample installation whose first choice question is stood in for by a question of hundreds of items
/// a notice is about.
class ManyItemNoticesTest : public StandInPapers
{
protected:
    /// Writes `question` in place of the first choice question's document; its path.
    QString standIn(const QuestionPackage& question)
    {
        const QString path = documentOf(m_chosen, m_standing.front());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(question.bytes(m_standing.front()));
        return path;
    }
};

/// `count` paragraphs, each of what `item` makes of its number.
QString paragraphs(int count, const std::function<QString(int)>& item)
{
    QString body;
    for (int n = 1; n <= count; ++n)
        body += item(n);
    return body;
}

} // namespace

// A notice about hundreds of items of a question names the first five and says how many there are in all, so that
// its box fits a screen: 600 text boxes that cannot hold their text, 600 pictures whose parts the document lacks (one
// box for the document, not one for each picture).
TEST_F(ManyItemNoticesTest, ANoticeOfHundredsOfItemsNamesTheFirstFewAndTheirCount)
{
    QuestionPackage boxes;
    boxes.body = paragraphs(600, [](int n) {
        return QStringLiteral("<w:p><w:r><w:pict><v:shape id=\"_x0000_s%1\" type=\"#_x0000_t202\" "
                              "style=\"width:40pt;height:20pt;mso-position-horizontal-relative:char;"
                              "mso-position-vertical-relative:line\"><v:textbox><w:txbxContent><w:p><w:r><w:t>%2</w:t>"
                              "</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>")
            .arg(1024 + n)
            .arg(QStringLiteral("方塊裡的文字太多了。").repeated(20));
    });
    const QString boxesPath = standIn(boxes);
    const std::optional<QString> notice = OverflowingBoxes::notice(boxesPath, m_standing.front(), boxesPath);
    ASSERT_TRUE(notice);
    const QStringList lines = notice->split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7) << notice->toStdString();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(lines[n], QStringLiteral("書籤 Q%1 第 %2 個文字方塊").arg(m_standing.front()).arg(n));
    EXPECT_EQ(lines.last(), QStringLiteral("（共 600 項，只列出前 5 項）"));

    QuestionPackage pictures;
    pictures.body = paragraphs(600, [](int n) {
        return QStringLiteral("<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"95250\" cy=\"95250\"/><wp:docPr "
                              "id=\"%1\" name=\"圖片 %1\"/><a:graphic><a:graphicData "
                              "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
                              "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr>"
                              "<pic:cNvPr id=\"0\" name=\"image%1.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
                              "<a:blip r:embed=\"rIdGone%1\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                              "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"95250\" cy=\"95250\"/></a:xfrm>"
                              "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
                              "</a:graphic></wp:inline></w:drawing></w:r></w:p>")
            .arg(n);
    });
    standIn(pictures);
    messages.clear();
    const QuestionPaperResult result = buildPaper("1");
    ASSERT_TRUE(result.written);
    const auto damaged = std::count_if(messages.shown.begin(), messages.shown.end(),
        [](const MessageRequest& m) { return m.text.startsWith(QStringLiteral("題目檔案不完整:")); });
    EXPECT_EQ(damaged, 1);
    for (const MessageRequest& m : messages.shown) {
        if (!m.text.startsWith(QStringLiteral("題目檔案不完整:")))
            continue;
        EXPECT_EQ(m.text.count(QLatin1Char('\n')), 5) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(QStringLiteral("（共 600 項，只列出前 5 項）"))) << m.text.toStdString();
    }
}
