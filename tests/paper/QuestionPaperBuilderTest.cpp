#include "PaperFixture.h"
#include "PaperReader.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/PaperPreamble.h"
#include "platform/db/Query.h"
#include "platform/word/WordFormat.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

namespace {

const QStringList kMathFeatures = { QStringLiteral("1MA0000065"), QStringLiteral("1MA0000083"),
    QStringLiteral("1MA0000085") }; // an EQ field, two pictures

class QuestionPaperTest : public PaperFixture
{
protected:
    /// The question's "Q" range in its own document, without its paragraph mark; its pictures and EQ fields.
    struct Source
    {
        QString text;
        int pictures = 0;
        int eqFields = 0;
        int allPictures = 0;
        int allEqFields = 0;
    };
    const Source& source(const QString& quesNo)
    {
        auto it = m_sources.find(quesNo);
        if (it == m_sources.end()) {
            db::Query q(m_db, QStringLiteral("Select CLASS_TERM || LESN_NUM From QuesMaster Where QUES_NO = :no"));
            q.bind(QStringLiteral(":no"), quesNo);
            q.open();
            const QString path = QuesDocFolder(appDir(), QStringLiteral("1"), quesNo.mid(1, 2)) + q.fieldStringAt(0)
                + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
            PaperReader doc(path);
            const QString q_ = QStringLiteral("Q") + quesNo;
            Source s { doc.bookmarkText(q_).chopped(1), doc.pictureCount(q_), doc.eqFieldCount(q_), doc.pictureCount(),
                doc.eqFieldCount() };
            it = m_sources.emplace(quesNo, s).first;
        }
        return it->second;
    }

    /// Checks a built paper as a teacher reads it: every question once and in order with its number, no marks
    /// left, pictures and EQ fields kept, answers in colour only on papers with answers, columns.
    void expectReadsAsPrinted(const QuestionPaperResult& result, const QuestionPaperRequest& request,
        const Selection& chosen, const std::map<QString, int>& numbers, const QStringList& bracketed)
    {
        ASSERT_TRUE(result.written);
        EXPECT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const QString text = paper.text();
        const bool withAnswers = request.OutputKind == u"2" || request.OutputKind == u"4";
        const bool horizontal = request.LayoutCode == u"1" || request.LayoutCode == u"2";
        qsizetype at = 0;
        int pictures = 0;
        int eqFields = 0;
        for (const QString& no : chosen.order) {
            SCOPED_TRACE(no.toStdString());
            const Source& s = source(no);
            EXPECT_EQ(text.count(s.text), 1);
            const qsizetype found = text.indexOf(s.text, at);
            EXPECT_GE(found, at) << "out of order";
            at = std::max(at, found);
            pictures += withAnswers ? s.allPictures : s.pictures;
            eqFields += withAnswers ? s.allEqFields : s.eqFields;

            // Its number, as Word shows it.
            const int paragraph = paper.paragraphOf(QStringLiteral("Q") + no);
            ASSERT_GE(paragraph, 0);
            const PaperReader::Paragraph& p = paper.paragraphs()[size_t(paragraph)];
            const int n = numbers.at(no);
            const bool bracket = bracketed.contains(no);
            if (horizontal) {
                const QString shown = QString::number(n) + QLatin1Char('.');
                EXPECT_EQ(p.number, bracket ? (request.BracketFirst ? QStringLiteral("（　　）") + shown
                                                                    : shown + QStringLiteral("（　　）"))
                                            : shown);
                EXPECT_TRUE(p.text.startsWith(s.text.left(qsizetype(std::min<qsizetype>(s.text.size(), 8)))));
            } else {
                const QString shown = NumberToChineseText(QString::number(n), QStringLiteral("1"));
                const QString prefix = !bracket ? shown
                    : request.BracketFirst      ? QStringLiteral("（　　）") + shown
                                                : shown + QStringLiteral("（　　）");
                EXPECT_TRUE(p.text.startsWith(prefix + s.text.left(1))) << p.text.toStdString();
                EXPECT_TRUE(p.number.isEmpty());
            }
            if (withAnswers) {
                EXPECT_EQ(paper.colours(QStringLiteral("A") + no), QSet<QString> { QStringLiteral("0000FF") });
                EXPECT_TRUE(paper.hasBookmark(QStringLiteral("R") + no));
            } else {
                EXPECT_FALSE(paper.hasBookmark(QStringLiteral("A") + no));
            }
        }
        EXPECT_FALSE(text.contains(QStringLiteral("!@#$")));
        EXPECT_FALSE(paper.codes().contains(QStringLiteral("!@#$")));
        EXPECT_EQ(paper.pictureCount(), pictures);
        EXPECT_EQ(paper.eqFieldCount(), eqFields + (horizontal ? 0 : int(chosen.order.size())));

        const XmlElement section = WordSections::properties(paper.document(), paper.document().model().storyEnd());
        const XmlElement* cols = Props::get(section, u"w:cols");
        const bool twoColumns = PaperPreamble::isTwoColumn(request.LayoutCode);
        EXPECT_EQ(cols ? cols->attribute(u"w:num", QStringLiteral("1")) : QStringLiteral("1"),
            twoColumns ? QStringLiteral("2") : QStringLiteral("1"));
    }

    /// Numbers by section: each type row of these selections opens its own section.
    std::map<QString, int> numbersPerSection(const Selection& chosen, bool continuous)
    {
        std::map<QString, int> numbers;
        int n = 0;
        QString type;
        for (const QString& line : chosen.memo) {
            if (GetCsvField(line, 1) != type && !continuous)
                n = 0;
            type = GetCsvField(line, 1);
            numbers[GetCsvField(line, 2)] = ++n;
        }
        return numbers;
    }
    QStringList ofTypes(const Selection& chosen, const QStringList& types)
    {
        QStringList found;
        for (const QString& line : chosen.memo)
            if (types.contains(GetCsvField(line, 1)))
                found << GetCsvField(line, 2);
        return found;
    }

    std::map<QString, Source> m_sources;
};

} // namespace

// Every kind, layout and size of a mathematics paper of every type (pictures and an EQ question among them).
TEST_F(QuestionPaperTest, EveryKindLayoutAndSizeReadsAsPrinted)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    ASSERT_EQ(chosen.order.size(), 13);
    const auto numbers = numbersPerSection(chosen, false);
    const QStringList bracketed = ofTypes(chosen, { QStringLiteral("11"), QStringLiteral("37") });
    for (const char* kind : { "1", "2", "3", "4" }) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            for (const char* size : { "A4", "B4" }) {
                SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout + " " + size);
                const QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind),
                    QString::fromLatin1(layout), QString::fromLatin1(size));
                expectReadsAsPrinted(build(r), r, chosen, numbers, bracketed);
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Chinese: three type rows share the heading 語文常識, so their numbers run on under it in every kind (the
// second and third rows continue the counter); the bracket goes after the number, over nothing.
TEST_F(QuestionPaperTest, RowsUnderOneHeadingCountOnAndBracketsFollowTheNumber)
{
    const Selection chosen = selection(QStringLiteral("CH"), 2);
    std::map<QString, int> numbers;
    int n = 0;
    QString section;
    for (const QString& line : chosen.memo) {
        const QString type = GetCsvField(line, 1);
        const QString own = type == u"21" || type == u"31" ? type : QStringLiteral("語文常識");
        if (own != section)
            n = 0;
        section = own;
        numbers[GetCsvField(line, 2)] = ++n;
    }
    // Horizontal papers bracket the whole first section by its first type; vertical ones each bracketed type.
    const QStringList horizontalBrackets = ofTypes(chosen, { QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("21") });
    const QStringList verticalBrackets = ofTypes(chosen, { QStringLiteral("11"), QStringLiteral("21") });
    for (const char* kind : { "1", "2", "3", "4" }) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r = request(chosen, QStringLiteral("CH"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.BracketFirst = false;
            const bool horizontal = *layout == '1' || *layout == '2';
            const QuestionPaperResult result = build(r);
            expectReadsAsPrinted(result, r, chosen, numbers, horizontal ? horizontalBrackets : verticalBrackets);
            const QString text = PaperReader(result.PaperFile).text();
            EXPECT_EQ(text.count(QStringLiteral("、語文常識")), 1);
            EXPECT_TRUE(text.contains(horizontal ? QStringLiteral("一、語文常識：(每題2分，共12分)")
                                                 : QStringLiteral("一、語文常識：(每題二分，共十二分)")))
                << text.left(200).toStdString();
        }
    }
}

TEST_F(QuestionPaperTest, ContinuousNumbersRunThroughThePaper)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    const auto numbers = numbersPerSection(chosen, true);
    const QStringList bracketed = ofTypes(chosen, { QStringLiteral("11"), QStringLiteral("37") });
    for (const char* kind : { "1", "2" }) {
        for (const char* layout : { "2", "5" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.ContinuousNumbering = true;
            expectReadsAsPrinted(build(r), r, chosen, numbers, bracketed);
        }
    }
}
