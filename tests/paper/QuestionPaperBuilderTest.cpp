#include "PaperFixture.h"
#include "PaperReader.h"

#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/PaperPreamble.h"
#include "paper/PaperQueries.h"
#include "paper/QuestionNumbering.h"
#include "paper/TFormQUES4.h"
#include "paper/WorkingCopy.h"
#include "platform/db/Query.h"
#include "platform/opc/OpcPackage.h"
#include "platform/os/FileWriting.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/DocInserter.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "support/Fifo.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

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
        // No other paragraph shows a number: not the answers, the notes, nor the paper's last paragraph.
        const auto numbered = std::count_if(paper.paragraphs().begin(), paper.paragraphs().end(),
            [](const PaperReader::Paragraph& p) { return !p.number.isEmpty(); });
        EXPECT_EQ(numbered, horizontal ? chosen.order.size() : 0);
        EXPECT_FALSE(text.contains(QStringLiteral("!@#$")));
        EXPECT_FALSE(paper.codes().contains(QStringLiteral("!@#$")));
        EXPECT_EQ(paper.pictureCount(), pictures);
        EXPECT_EQ(paper.eqFieldCount(), eqFields + (horizontal ? 0 : int(chosen.order.size())));

        const XmlElement section = WordSections::properties(paper.document(), paper.document().model().storyEnd());
        const XmlElement* cols = Props::get(section, u"w:cols");
        const bool twoColumns = PaperPreamble::isTwoColumn(request.LayoutCode);
        EXPECT_EQ(cols ? cols->attribute(u"w:num", QStringLiteral("1")) : QStringLiteral("1"),
            twoColumns ? QStringLiteral("2") : QStringLiteral("1"));
        // The template's settings come along: lines broken inside a justified question keep their spacing.
        const auto package = OpcPackage::open(result.PaperFile);
        ASSERT_TRUE(package);
        EXPECT_TRUE(package->part(QStringLiteral("word/settings.xml")).contains("doNotExpandShiftReturn"));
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

    /// The section headings of a paper: its paragraphs that give a total.
    static QStringList headingsOf(const QString& paper)
    {
        QStringList found;
        const PaperReader reader(paper);
        for (const PaperReader::Paragraph& p : reader.paragraphs())
            if (p.text.contains(QStringLiteral("，共")))
                found << p.text;
        return found;
    }

    std::map<QString, Source> m_sources;
};

/// The widths, in points, of the single full-width digits a PDF shows (pdftotext's word boxes).
std::vector<double> fullWidthDigitWidths(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([０-９])</word>"));
    std::vector<double> widths;
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        widths.push_back(m.captured(2).toDouble() - m.captured(1).toDouble());
    return widths;
}

} // namespace

// Every kind, layout and size of a mathematics paper of every type (pictures and an EQ question among them).
TEST_F(QuestionPaperTest, EveryKindLayoutAndSizeReadsAsPrinted)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    ASSERT_EQ(chosen.order.size(), 13);
    const auto numbers = numbersPerSection(chosen, false);
    const QStringList bracketed = ofTypes(chosen, { QStringLiteral("38"), QStringLiteral("37") });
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

// Chinese: three type rows share the heading 語文常識 (the true/false row joined to it here), so their numbers
// run on under it in every kind (the second and third rows continue the counter); the bracket goes after the
// number, over nothing.
TEST_F(QuestionPaperTest, RowsUnderOneHeadingCountOnAndBracketsFollowTheNumber)
{
    Selection chosen = selection(QStringLiteral("CH"), 2);
    for (QStringList& row : chosen.table) {
        if (row[PaperTypeTable::ColTypeCode] == u"11") {
            row[PaperTypeTable::ColMainTypeDesc] = QStringLiteral("語文常識");
            row[PaperTypeTable::ColMainTypeCode] = QStringLiteral("1");
        }
    }
    std::map<QString, int> numbers;
    int n = 0;
    QString section;
    for (const QString& line : chosen.memo) {
        const QString type = GetCsvField(line, 1);
        const QString own = type == u"02" || type == u"03" || type == u"11" ? QStringLiteral("語文常識")
            : type == u"56" || type == u"B1"                                ? QStringLiteral("閱讀理解")
                                                                            : type;
        if (own != section)
            n = 0;
        section = own;
        numbers[GetCsvField(line, 2)] = ++n;
    }
    // Horizontal papers number the whole first section as its first type (注音寫國字, without bracket);
    // vertical ones bracket each choice and true/false type.
    const QStringList horizontalBrackets
        = ofTypes(chosen, { QStringLiteral("55"), QStringLiteral("56"), QStringLiteral("B1") });
    const QStringList verticalBrackets
        = ofTypes(chosen, { QStringLiteral("11"), QStringLiteral("55"), QStringLiteral("56"), QStringLiteral("B1") });
    for (const char* kind : { "1", "2", "3", "4" }) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r
                = request(chosen, QStringLiteral("CH"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.BracketFirst = false;
            const bool horizontal = *layout == '1' || *layout == '2';
            const QuestionPaperResult result = build(r);
            expectReadsAsPrinted(result, r, chosen, numbers, horizontal ? horizontalBrackets : verticalBrackets);
            PaperReader paper(result.PaperFile);
            const QString text = paper.text();
            EXPECT_EQ(text.count(QStringLiteral("、語文常識")), 1);
            // Tone marks stand horizontal in the vertical lines, and only there.
            int marks = 0;
            for (const Atom& a : paper.document().model().atoms()) {
                if (a.kind == AtomKind::Char && QStringLiteral("ˊˇˋ").contains(QChar(a.ch))) {
                    ++marks;
                    EXPECT_EQ(Props::get(*a.rp, u"w:eastAsianLayout") != nullptr, !horizontal);
                }
            }
            EXPECT_GT(marks, 0);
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
    const QStringList bracketed = ofTypes(chosen, { QStringLiteral("38"), QStringLiteral("37") });
    for (const char* kind : { "1", "2" }) {
        for (const char* layout : { "2", "5" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.ContinuousNumbering = true;
            expectReadsAsPrinted(build(r), r, chosen, numbers, bracketed);
        }
    }
}

namespace {

/// The mathematics question documents copied into the test's folder, so that some can be damaged.
class DamagedDocumentsTest : public QuestionPaperTest
{
protected:
    void SetUp() override
    {
        QuestionPaperTest::SetUp();
        copyMathDocuments();
    }
    /// Where the text of a mathematics question of `type` starts on a paper of `layout`, points from its column's edge:
    /// the text position of its number's level, or in vertical text its paragraph's indent past the hanging number.
    double questionIndent(const QString& type, const QString& layout)
    {
        const auto attributes = PaperQueries::typeAttributes(m_db, QStringLiteral("1"), QStringLiteral("MA"), type);
        EXPECT_TRUE(attributes);
        const float space = attributes ? float(attributes->sectionSpace) : 0.0f;
        if (PaperPreamble::isVerticalText(layout))
            return double(CmToPoints(space));
        const QuestionNumbering::LevelFormat format = QuestionNumbering::levelFormat(
            QStringLiteral("MA"), type, QStringLiteral("1"), attributes ? attributes->webMark : QString(), true);
        return double(CmToPoints(
            QuestionNumbering::levelPositions(format, space, QStringLiteral("MA"), QStringLiteral("1")).textCm));
    }
};

} // namespace

// Question documents that something other than a plain file stands in for (a link out of the folder, a link to
// nothing, a FIFO, a folder) are refused as before, and said to be no plain file; a document that is not there
// at all is said to be missing.
TEST_F(DamagedDocumentsTest, DocumentsThatAreNoPlainFilesAreSaidToBeSo)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    const QStringList choice = ofTypes(chosen, { QStringLiteral("38") });
    ASSERT_GE(choice.size(), 4);
    const QString missing = ofTypes(chosen, { QStringLiteral("37") }).first();
    const QStringList refused = choice.mid(0, 4) + QStringList { missing };
    const QString outside = m_root.filePath(QStringLiteral("outside.docx"));
    ASSERT_TRUE(QFile::copy(documentOf(chosen, choice[0]), outside));
    for (const QString& no : refused)
        ASSERT_TRUE(QFile::remove(documentOf(chosen, no)));
    ASSERT_TRUE(QFile::link(outside, documentOf(chosen, choice[0])));
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("nothing.docx")), documentOf(chosen, choice[1])));
    const Fifo pipe(documentOf(chosen, choice[2]));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QDir().mkdir(documentOf(chosen, choice[3])));

    QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"));
    r.range.QuesDocPath = mathDocuments();
    const QuestionPaperResult result = build(r);

    EXPECT_EQ(result.leftOut, refused);
    QStringList said;
    for (const MessageRequest& m : messages.shown)
        said << m.text;
    QStringList expected;
    for (const QString& no : choice.mid(0, 4))
        expected << QStringLiteral("題目檔案無法讀取:") + documentOf(chosen, no)
                + QStringLiteral("\n不是一般檔案(連結、管線、裝置或資料夾)");
    expected << QStringLiteral("檔案遺失:") + documentOf(chosen, missing);
    EXPECT_EQ(said, expected);
}

// A missing document, one without its "Q" bookmark, one without its "A" bookmark (left out of a paper without
// answers too, as the answer papers leave it out) and one that is not a Word package: each is reported, left out
// of the paper, of its numbers, of its section heading's total and of what the answer card counts; the rest of the
// paper is complete.
TEST_F(DamagedDocumentsTest, QuestionsThatCannotBeInsertedAreLeftOutEverywhere)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    const QStringList choice = ofTypes(chosen, { QStringLiteral("38") });
    const QString missing = ofTypes(chosen, { QStringLiteral("37") }).first(); // opens its section
    const QString noBookmark = choice[1];
    const QString noAnswer = choice[2];
    const QString notWord = ofTypes(chosen, { QStringLiteral("41") }).first();
    ASSERT_TRUE(QFile::remove(documentOf(chosen, missing)));
    {
        WordApplication word;
        WordDocument& doc = word.Documents().Open(documentOf(chosen, noBookmark));
        doc.model().removeBookmark(QStringLiteral("Q") + noBookmark);
        doc.Save();
        WordDocument& answerless = word.Documents().Open(documentOf(chosen, noAnswer));
        answerless.model().removeBookmark(QStringLiteral("A") + noAnswer);
        answerless.Save();
    }
    QFile junk(documentOf(chosen, notWord));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write("{\\rtf1 a question saved as something else}");
    junk.close();

    Selection printed = chosen;
    for (const QString& no : { missing, noBookmark, noAnswer, notWord }) {
        printed.order.removeAll(no);
        printed.memo.erase(std::remove_if(printed.memo.begin(), printed.memo.end(),
                               [&](const QString& line) { return GetCsvField(line, 2) == no; }),
            printed.memo.end());
    }
    const auto numbers = numbersPerSection(printed, false);
    const QStringList bracketed = ofTypes(printed, { QStringLiteral("38"), QStringLiteral("37") });

    AnswerCardInputs card;
    m_services.answerCard = [&](AnswerCardStage& stage) { card = stage.inputs; };
    std::map<std::string, QStringList> headings;
    for (const char* kind : { "4", "1" }) {
        for (const char* layout : { "1", "4" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.range.QuesDocPath = mathDocuments();
            r.range.ComposeMode = QStringLiteral("8");
            messages.clear();
            const QuestionPaperResult result = build(r);
            expectReadsAsPrinted(result, r, printed, numbers, bracketed);
            EXPECT_EQ(result.leftOut, (QStringList { noBookmark, noAnswer, missing, notWord }));
            headings[std::string(kind) + layout] = headingsOf(result.PaperFile);

            ASSERT_EQ(messages.shown.size(), 4);
            EXPECT_EQ(messages.shown[0].text.section(u'\n', 0, 0),
                QStringLiteral("題目檔案無法讀取:") + documentOf(chosen, noBookmark));
            EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Q") + noBookmark));
            EXPECT_EQ(messages.shown[1].text.section(u'\n', 0, 0),
                QStringLiteral("題目檔案無法讀取:") + documentOf(chosen, noAnswer));
            EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("A") + noAnswer));
            EXPECT_EQ(messages.shown[2].text, QStringLiteral("檔案遺失:") + documentOf(chosen, missing));
            EXPECT_EQ(messages.shown[3].text.section(u'\n', 0, 0),
                QStringLiteral("題目檔案無法讀取:") + documentOf(chosen, notWord));
            for (const MessageRequest& m : messages.shown) {
                EXPECT_EQ(m.caption, u"輸出試卷");
                EXPECT_EQ(m.flags, 64);
            }
            EXPECT_EQ(m_steps % 13, 0); // every selected question stepped the progress
        }
    }

    // What the card, the QR code and the remedial list count: the printed questions only, in paper order.
    EXPECT_EQ(card.printedQuestions, 9);
    EXPECT_EQ(card.cardAnswerCount, 9);
    EXPECT_EQ(card.cardAnswers.size(), 9);
    EXPECT_EQ(card.questionScoreList, QStringLiteral("2,").repeated(9));
    ASSERT_EQ(card.remedialLines.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(card.remedialLines[i].section(u'$', 0, 0), QString::number(i + 1));
        EXPECT_EQ(card.remedialLines[i].section(u'$', 1, 1), printed.order[i]);
    }

    // The headings read as those of a paper of the printed questions alone: their totals leave out a damaged
    // document's question as they do a missing one's.
    Selection alone = printed;
    for (size_t row = 1; row < alone.table.size(); ++row) {
        int count = 0;
        int answers = 0;
        for (const QString& line : alone.memo) {
            if (GetCsvField(line, 1) == alone.table[row][PaperTypeTable::ColTypeCode]) {
                ++count;
                answers += GetCsvField(line, 5).toInt();
            }
        }
        alone.table[row][PaperTypeTable::ColQuesCount] = QString::number(count);
        alone.table[row][PaperTypeTable::ColAnsCount] = QString::number(answers);
    }
    for (const auto& [variant, shown] : headings) {
        SCOPED_TRACE("kind and layout " + variant);
        QuestionPaperRequest r = request(alone, QStringLiteral("MA"), QString(QChar::fromLatin1(variant[0])),
            QString(QChar::fromLatin1(variant[1])));
        r.range.QuesDocPath = mathDocuments();
        r.range.ComposeMode = QStringLiteral("8");
        const QStringList expected = headingsOf(build(r).PaperFile);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(shown, expected);
    }
}

// Questions of several paragraphs, as a word processor writes them (a list of their own, a table, a passage), are
// numbered once, at their first paragraph, on every kind of horizontal paper: the numbers of every question stay
// those of a paper of one-paragraph questions, and the question's own list keeps its own numbers.
TEST_F(DamagedDocumentsTest, AQuestionOfSeveralParagraphsIsNumberedOnce)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    const QStringList choice = ofTypes(chosen, { QStringLiteral("38") });
    ASSERT_GE(choice.size(), 3);
    const char* const fixtures[] = { "parts-list.docx", "parts-table.docx", "parts-passage.docx" };
    for (int i = 0; i < 3; ++i) {
        // The fixture stands in for the question: its parts renamed after it.
        auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/word-processor-docs/") + fixtures[i]);
        ASSERT_TRUE(package);
        const QString main = package->mainPartName();
        package->setPart(main, package->part(main).replace("1MA0000002", choice[i].toUtf8()));
        ASSERT_TRUE(package->save(documentOf(chosen, choice[i])));
    }
    const auto numbers = numbersPerSection(chosen, false);
    static const QRegularExpression questionNumber(QStringLiteral("^(（　　）)?(\\d+)\\.(（　　）)?$"));
    for (const char* kind : { "1", "2", "3", "4" }) {
        for (const char* layout : { "1", "2" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r
                = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.range.QuesDocPath = mathDocuments();
            const QuestionPaperResult result = build(r);
            ASSERT_TRUE(result.complete);
            PaperReader paper(result.PaperFile);
            const std::vector<PaperReader::Paragraph>& paragraphs = paper.paragraphs();
            std::vector<int> shown;
            for (const PaperReader::Paragraph& p : paragraphs)
                if (const QRegularExpressionMatch m = questionNumber.match(p.number); m.hasMatch())
                    shown.push_back(m.captured(2).toInt());
            std::vector<int> expected;
            for (const QString& no : chosen.order) {
                expected.push_back(numbers.at(no));
                const int at = paper.paragraphOf(QStringLiteral("Q") + no);
                ASSERT_GE(at, 0) << no.toStdString();
                EXPECT_EQ(questionNumber.match(paragraphs[size_t(at)].number).captured(2).toInt(), numbers.at(no))
                    << no.toStdString();
            }
            EXPECT_EQ(shown, expected);
            const QStringList items { QStringLiteral("甲數是十二"), QStringLiteral("乙數是十五"),
                QStringLiteral("丙數是二十") };
            for (int i = 0; i < items.size(); ++i) {
                const auto item = std::find_if(paragraphs.begin(), paragraphs.end(),
                    [&](const PaperReader::Paragraph& p) { return p.text == items[i]; });
                ASSERT_NE(item, paragraphs.end()) << items[i].toStdString();
                EXPECT_EQ(item->number, QStringLiteral("(%1)").arg(i + 1));
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A question of several paragraphs as Word writes it (its stem, a picture on a line of its own, a table, choices on
// lines of their own, one indented by two characters of its own) stands together on every paper: each paragraph
// after the numbered one starts where the question's text does, with its own indent added, its first line as its
// own, and the table starts there too.
TEST_F(DamagedDocumentsTest, EveryParagraphOfAQuestionStandsUnderItsText)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"));
    const QString no = ofTypes(chosen, { QStringLiteral("38") }).value(1);
    ASSERT_FALSE(no.isEmpty());
    standIn(chosen, no, QStringLiteral("docx-corpus/layout-paragraphs.docx"), QStringLiteral("1"));
    ASSERT_GT(questionIndent(QStringLiteral("38"), QStringLiteral("1")), 0);
    for (const char* kind : { "1", "2", "3", "4" }) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r
                = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.range.QuesDocPath = mathDocuments();
            const QuestionPaperResult result = build(r);
            ASSERT_TRUE(result.complete);
            const double indent = questionIndent(QStringLiteral("38"), r.LayoutCode);
            PaperReader paper(result.PaperFile);
            WordDocument& doc = paper.document();
            const DocModel& model = doc.model();
            const auto question = model.bookmark(QStringLiteral("Q") + no);
            ASSERT_TRUE(question);
            QStringList later;
            const std::vector<int> marks = model.paragraphMarks(question->start, question->end);
            for (size_t i = 1; i < marks.size(); ++i) {
                if (model.inTable(marks[i]))
                    continue;
                const int start = model.paragraphStart(marks[i]);
                const QString text = model.text(start, marks[i], false).text;
                SCOPED_TRACE(text.toStdString());
                const WordParagraphFormat paragraph(doc, start, marks[i]);
                const double own = text.startsWith(QStringLiteral("(2)")) ? 24 : 0; // two characters of 12 points
                EXPECT_NEAR(paragraph.LeftIndent(), indent + own, 0.05);
                EXPECT_NEAR(paragraph.FirstLineIndent(), 0, 0.05);
                later << text;
            }
            EXPECT_EQ(later,
                (QStringList { QString(QChar(0x01)), QStringLiteral("(1)三個"), QStringLiteral("(2)四個"),
                    QStringLiteral("(3)五個") }));
            const std::vector<TableLayout> tables = model.tables();
            const auto table = std::find_if(tables.begin(), tables.end(),
                [&](const TableLayout& t) { return t.start > question->start && t.end < question->end; });
            ASSERT_NE(table, tables.end());
            const XmlElement* tableIndent
                = Props::get(model.atom(table->rows.front().rowEnd).row->table->tblPr, u"w:tblInd");
            ASSERT_TRUE(tableIndent);
            EXPECT_NEAR(tableIndent->attribute(u"w:w").toInt() / 20.0, indent, 0.05);
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A question whose first paragraph is a drop cap, as Word writes it, takes its number at its stem on every kind and
// layout of paper, the first question of a section among them: no drop cap holds a number (a vertical paper sets the
// drop cap's letter in line after the number, where it reads as the stem's first character), and every question keeps
// the number of a paper of plain questions. A question whose first paragraph is a frame loses the frame, which has no
// place of its own on a paper, and is numbered at its first paragraph, the frame's text, as is a question wholly in a
// frame.
TEST_F(DamagedDocumentsTest, AQuestionIsNumberedAtItsTextPastADropCapOrAFrame)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"));
    const QStringList choice = ofTypes(chosen, { QStringLiteral("38") });
    const QStringList trueFalse = ofTypes(chosen, { QStringLiteral("37") });
    ASSERT_EQ(choice.size(), 2);
    ASSERT_EQ(trueFalse.size(), 2);
    struct Case
    {
        QString quesNo;
        const char* fixture;
        QString stem;
        QString capInLine; // what a vertical paper sets between the number and the stem
    };
    const Case cases[] = {
        { choice[0], "layout-drop-cap.docx", QStringLiteral("明有 26 顆糖"), QStringLiteral("小") },
        { choice[1], "layout-frame.docx", QStringLiteral("提示：先算個位。"), {} },
        { trueFalse[0], "layout-frame.docx", QStringLiteral("提示：先算個位。"), {} },
        { trueFalse[1], "layout-frame.docx", QStringLiteral("提示：先算個位。"), {} },
    };
    for (const Case& c : cases)
        standIn(chosen, c.quesNo, QStringLiteral("docx-corpus/") + QString::fromLatin1(c.fixture), QStringLiteral("1"));
    {
        // The last one keeps only its framed paragraph.
        auto package = OpcPackage::open(documentOf(chosen, trueFalse[1]));
        ASSERT_TRUE(package);
        QByteArray xml = package->part(QStringLiteral("word/document.xml"));
        const QByteArray stem
            = QStringLiteral("<w:p><w:r><w:t>QUESTION 26 ＋ 33 的答案是多少？(1)69　(2)59　(3)49</w:t></w:r>"
                             "</w:p>")
                  .toUtf8();
        ASSERT_TRUE(xml.contains(stem));
        package->setPart(QStringLiteral("word/document.xml"), xml.replace(stem, QByteArray()));
        ASSERT_TRUE(package->save(documentOf(chosen, trueFalse[1])));
    }
    const auto numbers = numbersPerSection(chosen, false);
    for (const char* kind : { "1", "2", "3", "4" }) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(std::string("kind ") + kind + " layout " + layout);
            QuestionPaperRequest r
                = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QString::fromLatin1(layout));
            r.range.QuesDocPath = mathDocuments();
            const QuestionPaperResult result = build(r);
            ASSERT_TRUE(result.complete);
            const bool horizontal = !PaperPreamble::isVerticalText(r.LayoutCode);
            PaperReader paper(result.PaperFile);
            const std::vector<PaperReader::Paragraph>& paragraphs = paper.paragraphs();
            for (const Case& c : cases) {
                SCOPED_TRACE(c.quesNo.toStdString());
                const int first = paper.paragraphOf(QStringLiteral("Q") + c.quesNo);
                ASSERT_GE(first, 0);
                const auto stem = std::find_if(paragraphs.begin() + first, paragraphs.end(),
                    [&](const PaperReader::Paragraph& p) { return p.text.contains(c.stem); });
                ASSERT_NE(stem, paragraphs.end());
                const QString n = QString::number(numbers.at(c.quesNo));
                const QString bracket = QStringLiteral("（　　）");
                if (horizontal) {
                    EXPECT_EQ(stem->number, bracket + n + QLatin1Char('.'));
                } else {
                    const QString shown = bracket + NumberToChineseText(n, QStringLiteral("1"));
                    EXPECT_TRUE(stem->text.startsWith(shown + c.capInLine + c.stem.left(1))) << stem->text.toStdString();
                }
                // The drop cap before the stem is as it was: no number, no bracket.
                for (auto p = paragraphs.begin() + first; p != stem; ++p) {
                    EXPECT_TRUE(p->number.isEmpty()) << p->text.toStdString();
                    EXPECT_FALSE(p->text.contains(bracket)) << p->text.toStdString();
                }
                // The numbered paragraph stands in the text.
                const DocModel& model = paper.document().model();
                const auto question = model.bookmark(QStringLiteral("Q") + c.quesNo);
                const std::vector<int> marks = model.paragraphMarks(question->start, question->end);
                const int numbered = marks[size_t(stem - (paragraphs.begin() + first))];
                EXPECT_FALSE(Props::get(model.atom(numbered).mark->pPr, u"w:framePr"));
            }
            const auto numbered = std::count_if(paragraphs.begin(), paragraphs.end(),
                [](const PaperReader::Paragraph& p) { return !p.number.isEmpty(); });
            EXPECT_EQ(numbered, horizontal ? chosen.order.size() : 0);
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A table and a picture of a question written for Word's full A4 page land in a paper's column scaled to it, with the
// question's indent kept, on papers of one column and of two, with and without answers, horizontal and vertical:
// the table's width and the picture's extent along the lines stay within the column less the question's indent, and
// LibreOffice draws the table's right column and the picture inside the column, the table under the question's text.
// (B5's single column is narrower than the table and the indent together.)
TEST_F(DamagedDocumentsTest, LibreOfficeDrawsAWideTableAndPictureInsideTheirColumn)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"));
    const QString no = ofTypes(chosen, { QStringLiteral("38") }).value(1);
    ASSERT_FALSE(no.isEmpty());
    standIn(chosen, no, QStringLiteral("docx-corpus/layout-wide.docx"), QStringLiteral("1"));
    struct Case
    {
        const char* kind;
        const char* layout;
        const char* size;
    };
    const Case cases[]
        = { { "1", "1", "B5" }, { "1", "2", "A4" }, { "2", "2", "A4" }, { "1", "4", "A4" }, { "1", "5", "A4" } };
    struct Printed
    {
        QString file;
        double margin = 0; ///< the page's left margin, points
        double column = 0; ///< the width of a column
        double indent = 0; ///< the question's indent
    };
    std::vector<Printed> printed;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind + " layout " + c.layout + " " + c.size);
        QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(c.kind),
            QString::fromLatin1(c.layout), QString::fromLatin1(c.size));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        ASSERT_TRUE(result.complete);
        const bool horizontal = !PaperPreamble::isVerticalText(r.LayoutCode);
        const double indent = questionIndent(QStringLiteral("38"), r.LayoutCode);

        // The column, from the body's section: the lines run across the page, or down it in vertical text.
        PaperReader paper(result.PaperFile);
        const DocModel& model = paper.document().model();
        const XmlElement section = WordSections::properties(paper.document(), model.storyEnd());
        const auto twips = [&](const char16_t* element, const char16_t* attribute) {
            return Props::get(section, element)->attribute(attribute).toInt() / 20.0;
        };
        const double text = horizontal
            ? twips(u"w:pgSz", u"w:w") - twips(u"w:pgMar", u"w:left") - twips(u"w:pgMar", u"w:right")
            : twips(u"w:pgSz", u"w:h") - twips(u"w:pgMar", u"w:top") - twips(u"w:pgMar", u"w:bottom");
        const bool twoColumns = PaperPreamble::isTwoColumn(r.LayoutCode);
        const double column = twoColumns ? (text - twips(u"w:cols", u"w:space")) / 2 : text;

        const auto question = model.bookmark(QStringLiteral("Q") + no);
        ASSERT_TRUE(question);
        const std::vector<TableLayout> tables = model.tables();
        const auto table = std::find_if(tables.begin(), tables.end(),
            [&](const TableLayout& t) { return t.start > question->start && t.end < question->end; });
        ASSERT_NE(table, tables.end());
        const TableInfo& info = *model.atom(table->rows.front().rowEnd).row->table;
        double width = 0;
        for (const XmlElement& col : info.tblGrid.children)
            width += col.attribute(u"w:w").toInt() / 20.0;
        const XmlElement* tableIndent = Props::get(info.tblPr, u"w:tblInd");
        ASSERT_TRUE(tableIndent);
        EXPECT_NEAR(tableIndent->attribute(u"w:w").toInt() / 20.0, indent, 0.05);
        // Scaled to its room when it needs to be, else as written.
        const double written = 2 * 4153 / 20.0;
        EXPECT_NEAR(width, std::min(written, column - indent), 1);
        int pictures = 0;
        for (int p = question->start; p < question->end; ++p) {
            const Atom& atom = model.atom(p);
            if (atom.kind != AtomKind::Object || atom.xml->name != u"w:drawing")
                continue;
            const XmlElement* extent = atom.xml->child(u"wp:inline")->child(u"wp:extent");
            const double cx = extent->attribute(u"cx").toDouble() / 12700;
            const double cy = extent->attribute(u"cy").toDouble() / 12700;
            EXPECT_NEAR(cx / cy, 5274310.0 / 1318578.0, 0.01) << "keeps its proportions";
            EXPECT_LE(indent + (horizontal ? cx : cy), column + 1);
            ++pictures;
        }
        EXPECT_EQ(pictures, 1);
        if (horizontal) {
            const QString copy = m_root.filePath(QStringLiteral("paper-%1-%2-%3.docx").arg(c.kind, c.layout, c.size));
            ASSERT_TRUE(QFile::copy(result.PaperFile, copy));
            printed.push_back({ copy, twips(u"w:pgMar", u"w:left"), column, indent });
        }
    }

    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed (scripts/install-deps --tests)";
    QStringList files;
    for (const Printed& p : printed)
        files << p.file;
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (const Printed& p : printed) {
        SCOPED_TRACE(p.file.toStdString());
        const QString pdf = LibreOffice::convertedPath(p.file, out);
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
            { QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("1"), pdf, QStringLiteral("-") });
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
        const auto word = [&boxes](const QString& text) {
            const QRegularExpression box(
                QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>")
                + QRegularExpression::escape(text) + QStringLiteral("</word>"));
            const QRegularExpressionMatch m = box.match(boxes);
            return m.hasMatch() ? std::pair { m.captured(1).toDouble(), m.captured(2).toDouble() }
                                : std::pair { -1.0, -1.0 };
        };
        const double right = p.margin + p.column;
        // The right column's text is aligned to the table's right edge.
        for (const char* cell : { "乙班", "二十七人" }) {
            const auto [from, to] = word(QString::fromUtf8(cell));
            ASSERT_GT(from, 0) << cell;
            EXPECT_LE(to, right + 1) << cell;
        }
        EXPECT_GE(word(QStringLiteral("甲班")).first, p.margin + p.indent - 1) << "under the question's text";

        QTemporaryDir html;
        QProcess images;
        images.start(QStringLiteral("pdftohtml"),
            { QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-q"),
                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                html.filePath(QStringLiteral("paper")) });
        ASSERT_TRUE(images.waitForFinished(60000));
        QFile xml(html.filePath(QStringLiteral("paper.xml")));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        static const QRegularExpression image(
            QStringLiteral("<image top=\"[\\d.-]+\" left=\"([\\d.-]+)\" width=\"([\\d.]+)\""));
        int pictures = 0;
        for (const auto& m : image.globalMatch(QString::fromUtf8(xml.readAll()))) {
            EXPECT_GE(m.captured(1).toDouble(), p.margin + p.indent - 1);
            EXPECT_LE(m.captured(1).toDouble() + m.captured(2).toDouble(), right + 1);
            ++pictures;
        }
        EXPECT_EQ(pictures, 1);
    }
}

// An error inside the body is said once; the paper is still finished and saved, and reported incomplete.
TEST_F(QuestionPaperTest, AnErrorInTheBodyIsSaidAndThePaperStillSaved)
{
    Selection chosen = selection(QStringLiteral("MA"), 2);
    chosen.table[3][PaperTypeTable::ColScorePerQues] = QStringLiteral("二");
    for (const char* layout : { "1", "4" }) {
        SCOPED_TRACE(layout);
        messages.clear();
        const QuestionPaperResult result
            = build(request(chosen, QStringLiteral("MA"), QStringLiteral("2"), QString::fromLatin1(layout)));
        EXPECT_TRUE(result.written);
        EXPECT_FALSE(result.complete);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, u"輸出試卷");
        EXPECT_EQ(messages.shown[0].text, u"試卷輸出未完成:配分「二」不是數字");
        EXPECT_EQ(messages.shown[0].flags, 16);
        // Saved with what was written: the first two sections.
        PaperReader paper(result.PaperFile);
        EXPECT_TRUE(paper.text().contains(source(chosen.order[3]).text));
        EXPECT_FALSE(paper.text().contains(source(chosen.order[4]).text));
    }
}

// A missing template is said in both layout groups (horizontal papers as the answer papers and the card say it),
// and nothing is made; so is a copy that cannot be written.
TEST_F(QuestionPaperTest, AMissingOrUncopyableTemplateIsSaidAndWritesNothing)
{
    const QString templates = m_root.filePath(QStringLiteral("app"));
    context().setAppDir(templates); // an application folder without the templates
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    const QuestionPaperResult horizontal = build(request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_FALSE(horizontal.written);
    EXPECT_FALSE(QFileInfo::exists(horizontal.PaperFile));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, u"輸出試卷");
    EXPECT_EQ(
        messages.shown[0].text, QStringLiteral("找不到範本檔:") + templates + QStringLiteral("/exe/橫書_排版.docx"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    const QuestionPaperResult vertical = build(request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("4")));
    EXPECT_FALSE(vertical.written);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("範例檔案:")));
    EXPECT_EQ(m_word->Documents().Count(), 0);

    context().setAppDir(sampleRoot());
    messages.clear();
    const FileWriting::ScopedWriteFault full([](const QString&) { return QStringLiteral("No space left on device"); });
    for (const char* layout : { "1", "4" }) {
        SCOPED_TRACE(layout);
        messages.clear();
        const QuestionPaperResult refused
            = build(request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(layout)));
        EXPECT_FALSE(refused.written);
        EXPECT_FALSE(QFileInfo::exists(refused.PaperFile));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text,
            QStringLiteral("無法寫入檔案:") + refused.PaperFile + QStringLiteral(" (No space left on device)"));
        EXPECT_EQ(messages.shown[0].flags, 16);
    }
    EXPECT_EQ(m_word->Documents().Count(), 0);
}

// A paper that cannot be saved (a full disk) is said once with the system's reason; nothing is left under its
// name or beside it, and its document leaves Word, so showing Word at the end hands over nothing broken.
TEST_F(QuestionPaperTest, APaperThatCannotBeSavedIsSaidOnceAndLeavesNoFile)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    const QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"));
    const QString paperFile = m_services.uniqueOutputName(
        QDir(context().tempDir()).filePath(QStringLiteral("1MA000001題目卷")), QStringLiteral("docx"));
    const FileWriting::ScopedWriteFault full([paperFile](const QString& path) {
        return path == paperFile ? QStringLiteral("No space left on device") : QString();
    });
    const QuestionPaperResult result = build(r);
    EXPECT_EQ(result.PaperFile, paperFile);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.complete);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("試卷輸出未完成:無法寫入檔案:") + paperFile + QStringLiteral(" (No space left on device)"));
    EXPECT_EQ(messages.shown[0].flags, 16);
    EXPECT_FALSE(QFileInfo::exists(paperFile));
    EXPECT_EQ(
        QDir(context().tempDir()).entryList({ QStringLiteral("*.docx*") }, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(m_word->Documents().Count(), 0);
}

// The paper is built beside its name and put there only when saved: a build stopped between the template copy and
// the save leaves nothing under the name, and nothing beside it once the builder is left.
TEST_F(QuestionPaperTest, ABuildStoppedBeforeTheSaveLeavesNothingUnderThePapersName)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("3"), QStringLiteral("1"));
    r.range.ComposeMode = QStringLiteral("8");
    QString paperFile;
    bool finalNameSeen = true;
    bool workingFileSeen = false;
    m_services.answerCard = [&](AnswerCardStage&) {
        paperFile = m_word->ActiveDocument().FullName();
        finalNameSeen = QFileInfo::exists(QFileInfo(paperFile).path() + QStringLiteral("/1MA000001題目卷_答案卡.docx"));
        workingFileSeen = QFileInfo::exists(paperFile);
        throw std::runtime_error("stopped");
    };
    EXPECT_THROW(build(r), std::runtime_error);
    EXPECT_FALSE(finalNameSeen);
    EXPECT_TRUE(workingFileSeen);
    EXPECT_EQ(paperFile, WorkingCopy::pathFor(context().tempDir() + QStringLiteral("/1MA000001題目卷_答案卡.docx")));
    EXPECT_FALSE(QFileInfo::exists(paperFile));
    EXPECT_FALSE(QFileInfo::exists(context().tempDir() + QStringLiteral("/1MA000001題目卷_答案卡.docx")));
    EXPECT_EQ(m_word->Documents().Count(), 0);
}

// The score range goes to the top of every paper; the four empty paragraphs of big vertical papers follow it, or,
// without it, stand at the top: never over the last question.
TEST_F(QuestionPaperTest, ScoreRangeAndTheEmptyParagraphsOfBigVerticalPapers)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2);
    const QString last = source(chosen.order.last()).text;
    struct Case
    {
        const char* layout;
        const char* size;
        bool scoreRange;
        int emptyParagraphs;
    };
    const Case cases[] = {
        { "1", "B4", true, 0 },
        { "2", "A4", false, 0 },
        { "4", "B4", false, 4 },
        { "5", "A3", true, 4 },
        { "4", "B5", true, 0 },
        { "5", "A4", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.size + (c.scoreRange ? " with score range" : ""));
        QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QString::fromLatin1(c.layout),
            QString::fromLatin1(c.size));
        r.AddScoreRange = c.scoreRange;
        const QuestionPaperResult result = build(r);
        EXPECT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const QString text = paper.text();
        EXPECT_EQ(text.count(last), 1);
        const qsizetype title = text.indexOf(r.PaperTitle);
        const QString before = text.left(title);
        EXPECT_EQ(before.contains(QStringLiteral("總分")), c.scoreRange) << before.toStdString();
        const QString empties = QStringLiteral("\r").repeated(c.emptyParagraphs);
        EXPECT_EQ(c.emptyParagraphs > 0, before.endsWith(QStringLiteral("\r\r\r\r")) || before.endsWith(QStringLiteral("\a\r\r\r\r")))
            << before.toStdString();
        if (!c.scoreRange) {
            EXPECT_EQ(before, empties);
        }
    }
}

namespace {

/// The track files the sample's English paper gathers for each variant mark: its six listening questions in order.
QStringList englishTracks(std::initializer_list<const char*> variants)
{
    QStringList tracks;
    for (const char* variant : variants) {
        for (const char* track : { "01-AudioTrack 01", "02-AudioTrack 02", "03-AudioTrack 01", "04-AudioTrack 07",
                 "05-AudioTrack 08", "06-AudioTrack 07" })
            tracks << QString::fromUtf8(variant) + QString::fromLatin1(track) + QStringLiteral(".mp3");
    }
    return tracks;
}

} // namespace

// Listening tracks of an English paper gather in AudioCD under each question's place, told apart by variant.
TEST_F(QuestionPaperTest, ListeningTracksGatherAcrossVariants)
{
    const Selection chosen = selection(QStringLiteral("EN"), 3);
    const QString audio = context().tempDir() + QStringLiteral("/AudioCD");
    QDir().mkpath(audio);
    QFile stale(audio + QStringLiteral("/old.mp3"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    QuestionPaperRequest r = request(chosen, QStringLiteral("EN"), QStringLiteral("1"), QStringLiteral("1"));
    r.PaperTitle = QStringLiteral("　　 國小 英語科 考試卷  Ａ卷 ___年 ___班 ");
    QuestionPaperResult a = build(r);
    EXPECT_EQ(a.trackCount, 6); // three listening choice and three listening true/false questions
    EXPECT_EQ(a.AudioFolder, audio);
    r.PaperTitle = QStringLiteral("　　 國小 英語科 考試卷  Ｂ卷 ___年 ___班 ");
    QuestionPaperResult b = build(r);
    EXPECT_EQ(b.trackCount, 6);
    EXPECT_EQ(QDir(audio).entryList(QDir::Files, QDir::Name), englishTracks({ "Ａ卷--", "Ｂ卷--" }));

    // English: every type row has its own heading, titled with the type.
    const QString text = PaperReader(b.PaperFile).text();
    EXPECT_TRUE(text.contains(QStringLiteral("一、聽力測驗：(每題2分，共6分)")));
    EXPECT_TRUE(text.contains(QStringLiteral("二、聽力是非題：(每題2分，共6分)")));
    EXPECT_TRUE(text.contains(QStringLiteral("四、閱讀理解")));

    // A paper of another subject copies none and leaves the folder alone.
    const QuestionPaperResult math = build(request(selection(QStringLiteral("MA"), 1), QStringLiteral("MA"),
        QStringLiteral("1"), QStringLiteral("1")));
    EXPECT_EQ(math.trackCount, 0);
    EXPECT_TRUE(math.AudioFolder.isEmpty());
    EXPECT_EQ(QDir(audio).entryList(QDir::Files).size(), 12);
}

// The numbered variants of partial replacement gather their tracks the same way: the second keeps the first's.
TEST_F(QuestionPaperTest, ListeningTracksOfNumberedVariantsGatherToo)
{
    const Selection chosen = selection(QStringLiteral("EN"), 3);
    const QString audio = context().tempDir() + QStringLiteral("/AudioCD");
    QuestionPaperRequest r = request(chosen, QStringLiteral("EN"), QStringLiteral("1"), QStringLiteral("1"));
    r.PaperTitle = QStringLiteral("　　 國小 英語科 考試卷  第１卷 ___年 ___班 ");
    EXPECT_EQ(build(r).trackCount, 6); // three listening choice and three listening true/false questions
    r.PaperTitle = QStringLiteral("　　 國小 英語科 考試卷  第２卷 ___年 ___班 ");
    EXPECT_EQ(build(r).trackCount, 6);
    EXPECT_EQ(QDir(audio).entryList(QDir::Files, QDir::Name), englishTracks({ "１卷--", "２卷--" }));
}

// LibreOffice opens a horizontal and a vertical paper with answers, and prints every question in order with
// its number before it (the vertical numbers as their digits) and its answer after it.
TEST_F(QuestionPaperTest, LibreOfficePrintsThePapersInOrder)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    const auto numbers = numbersPerSection(chosen, false);
    const QStringList bracketed = ofTypes(chosen, { QStringLiteral("38"), QStringLiteral("37") });
    QStringList files;
    for (const char* layout : { "1", "5" }) {
        QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("2"), QString::fromLatin1(layout));
        r.AddScoreRange = true;
        const QuestionPaperResult result = build(r);
        ASSERT_TRUE(result.complete);
        // One name per paper: LibreOffice names each PDF after its document.
        const QString copy = m_root.filePath(QStringLiteral("paper%1.docx").arg(QLatin1String(layout)));
        ASSERT_TRUE(QFile::copy(result.PaperFile, copy));
        files << copy;
    }
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    using LibreOffice::withoutSpaces;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const bool vertical = file.endsWith(QStringLiteral("5.docx"));
        const QString text = withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(file, out), &error));
        ASSERT_FALSE(text.isEmpty()) << error.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("!@#$")));
        qsizetype at = text.indexOf(withoutSpaces(QStringLiteral("一、選擇題")));
        EXPECT_GE(at, 0);
        for (const QString& no : chosen.order) {
            const QString n = QString::number(numbers.at(no));
            const QString number = vertical ? NumberToChineseText(n, QStringLiteral("1")) : n + QLatin1Char('.');
            const QString bracket = bracketed.contains(no) ? QStringLiteral("（）") : QString();
            // The question's number and first line, then its answer.
            for (const QString& part : { bracket + number + source(no).text.section(QChar(0x0B), 0, 0).left(12),
                     QStringLiteral("題號：") + no.right(7) }) {
                const qsizetype found = text.indexOf(withoutSpaces(part), at);
                EXPECT_GT(found, at) << no.toStdString() << " " << part.toStdString();
                at = std::max(at, found);
            }
        }
        // The vertical numbers are drawn as the 12-point digits they are, not shrunk into one cell.
        if (vertical) {
            const std::vector<double> widths = fullWidthDigitWidths(
                LibreOffice::convertedPath(file, out));
            EXPECT_GE(widths.size(), size_t(chosen.order.size()));
            EXPECT_GE(*std::min_element(widths.begin(), widths.end()), 11.0);
        }
    }
}

// The layout page's output of a question paper: its state in, the paper's file and tracks out, the progress
// window shown (the page hidden) and stepped, the answer-card stage reached on mobile-marking papers.
TEST_F(QuestionPaperTest, LayoutPageOutputsItsPaperThroughTheBuilder)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    StringGridModel table;
    table.setColCount(PaperTypeTable::ColumnCount);
    table.setRowCount(int(chosen.table.size()));
    for (int row = 0; row < int(chosen.table.size()); ++row)
        table.setRowTexts(row, chosen.table[size_t(row)]);
    TFormQUES4 page;
    int shown = 0;
    int steps = 0;
    LayoutPageLinks links;
    links.showProgress = [&] { ++shown; };
    links.stepProgress = [&] { ++steps; };
    page.setLinks(links);
    page.setPaperTypeTable(&table);
    page.Range = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1")).range;
    page.Range.ComposeMode = QStringLiteral("8");
    page.MemoQuestion = chosen.memo;
    page.PaperTitle = QStringLiteral("期中考");
    page.BracketFirst = true;
    int cards = 0;
    page.AnswerCard = [&](AnswerCardStage& stage) {
        ++cards;
        EXPECT_EQ(stage.outputKind, u"3");
        EXPECT_EQ(stage.inputs.printedQuestions, 5);
    };
    page.show();

    ASSERT_TRUE(page.OutputQuestionPaper(QStringLiteral("A4"), QStringLiteral("1"), *m_word, QStringLiteral("3"), false));
    ASSERT_TRUE(page.OutputQuestionPaper(QStringLiteral("A4"), QStringLiteral("1"), *m_word, QStringLiteral("1"), false));
    ASSERT_TRUE(page.OutputQuestionPaper(QStringLiteral("A4"), QStringLiteral("1"), *m_word, QStringLiteral("1"), false));
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(steps, 15);
    EXPECT_EQ(cards, 1);
    const QString temp = context().tempDir() + QStringLiteral("/1MA000001");
    EXPECT_EQ(page.MemoFileList,
        (QStringList { temp + QStringLiteral("題目卷_答案卡.docx"), temp + QStringLiteral("題目卷.docx"),
            temp + QStringLiteral("題目卷_1.docx") }));
    EXPECT_EQ(page.LastOutputFile, page.MemoFileList.last());
    EXPECT_TRUE(page.LeftOutQuestions.isEmpty());
    EXPECT_TRUE(page.AudioFolder.isEmpty());
    for (const QString& file : page.MemoFileList)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

TEST(QuestionPaperBuilder, TemplateAndTitle)
{
    EXPECT_EQ(QuestionPaperBuilder::templateName(false, false), u"exe/橫書.docx");
    EXPECT_EQ(QuestionPaperBuilder::templateName(false, true), u"exe/橫書_排版.docx");
    EXPECT_EQ(QuestionPaperBuilder::templateName(true, false), u"exe/橫書_顯隱.docx");
    EXPECT_EQ(QuestionPaperBuilder::templateName(true, true), u"exe/橫書_顯隱_排版.docx");
    EXPECT_EQ(QuestionPaperBuilder::titleText(true, QStringLiteral("MA2403A1F"), QStringLiteral("期中考")),
        u"試卷代碼：MA2403A1F\r\n期中考\r\n");
    EXPECT_EQ(QuestionPaperBuilder::titleText(true, QString(), QStringLiteral("期中考")), u"期中考\r\n");
    EXPECT_EQ(QuestionPaperBuilder::titleText(false, QStringLiteral("MA2403A1F"), QStringLiteral("期中考")), u"期中考\r\n");
}

// The "_排版" template's numbering buttons are hidden for horizontal papers only; a practice paper's code heads it.
TEST_F(QuestionPaperTest, LayoutTemplateButtonsAndPracticeCode)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("4"));
    r.PracticePaper = true;
    r.PaperCode = QStringLiteral("MA2403A1F");
    const QuestionPaperResult vertical = build(r);
    WordCommandBar& bar = m_word->CommandBars(QStringLiteral("Quellon題庫"));
    EXPECT_TRUE(bar.Controls(QStringLiteral("題號重排")).Visible());
    PaperReader paper(vertical.PaperFile);
    EXPECT_EQ(paper.paragraphs()[0].text, u"試卷代碼：MA2403A1F");
    EXPECT_EQ(paper.paragraphs()[1].text, r.PaperTitle);

    r.LayoutCode = QStringLiteral("2");
    build(r);
    EXPECT_FALSE(bar.Controls(QStringLiteral("題號重排")).Visible());
    EXPECT_FALSE(bar.Controls(QStringLiteral("題號連續")).Visible());
}

// A picture whose part its document lacks is left out of its question, which stays on the paper; the teacher
// is told which, and the paper is not reported complete.
TEST_F(DamagedDocumentsTest, APictureMissingFromItsDocumentIsSaid)
{
    const Selection chosen = selection(QStringLiteral("MA"), 0, QStringLiteral("2"), { QStringLiteral("1MA0000083") });
    const QString path = documentOf(chosen, QStringLiteral("1MA0000083"));
    {
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        QStringList media;
        for (const QString& part : package->partNames())
            if (part.startsWith(QStringLiteral("word/media/")))
                media << part;
        ASSERT_FALSE(media.isEmpty());
        for (const QString& part : media)
            package->removePart(part);
        ASSERT_TRUE(package->save(path));
    }
    QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"));
    r.range.QuesDocPath = mathDocuments();
    const QuestionPaperResult result = build(r);
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.leftOut.isEmpty());
    PaperReader paper(result.PaperFile);
    EXPECT_EQ(paper.text().count(source(QStringLiteral("1MA0000083")).text.left(8)), 1);
    EXPECT_EQ(paper.pictureCount(), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("題目檔案不完整:"))) << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("1MA0000083")));
    EXPECT_EQ(messages.shown[0].caption, u"輸出試卷");
}

// A question whose document leaves a field open stays on the paper and is named as damaged; nothing after it
// becomes part of that field: LibreOffice prints every later question in order, with its number, on a paper
// without answers (the question inserted by its bookmark) and on one with them (inserted whole).
TEST_F(DamagedDocumentsTest, LibreOfficePrintsEveryQuestionAfterAFieldLeftOpen)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    const Selection chosen = selection(QStringLiteral("MA"), 2, QStringLiteral("2"), kMathFeatures);
    ASSERT_GT(chosen.order.size(), 10);
    const QString damaged = chosen.order[1];
    {
        const QString path = documentOf(chosen, damaged);
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        QByteArray xml = package->part(QStringLiteral("word/document.xml"));
        // A field begins after the question's first run and never ends.
        const qsizetype at = xml.indexOf("</w:r>", xml.indexOf("w:name=\"Q" + damaged.toLatin1() + "\""));
        ASSERT_GT(at, 0);
        xml.insert(at + 6,
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
            "<w:r><w:instrText xml:space=\"preserve\"> QUOTE </w:instrText></w:r>");
        package->setPart(QStringLiteral("word/document.xml"), xml);
        ASSERT_TRUE(package->save(path));
    }
    const auto numbers = numbersPerSection(chosen, false);
    QStringList files;
    for (const char* kind : { "1", "2" }) {
        SCOPED_TRACE(kind);
        messages.shown.clear();
        QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(kind), QStringLiteral("1"));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        EXPECT_TRUE(result.written);
        EXPECT_FALSE(result.complete);
        EXPECT_TRUE(result.leftOut.isEmpty());
        // Said once in a run of one Word, however many papers print the question.
        if (files.isEmpty()) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("題目檔案不完整:")))
                << messages.shown[0].text.toStdString();
            EXPECT_TRUE(messages.shown[0].text.contains(damaged)) << messages.shown[0].text.toStdString();
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        files << m_root.filePath(QStringLiteral("paper%1.docx").arg(QLatin1String(kind)));
        ASSERT_TRUE(QFile::copy(result.PaperFile, files.back()));
    }
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    using LibreOffice::withoutSpaces;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString text = withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(file, out), &error));
        ASSERT_FALSE(text.isEmpty()) << error.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("!@#$")));
        qsizetype at = 0;
        for (const QString& no : chosen.order) {
            const QString number = QString::number(numbers.at(no)) + QLatin1Char('.');
            const QString line = no == damaged ? number : number + source(no).text.section(QChar(0x0B), 0, 0).left(12);
            const qsizetype found = text.indexOf(withoutSpaces(line), at);
            EXPECT_GE(found, at) << no.toStdString() << " " << line.toStdString();
            at = std::max(at, found);
        }
    }
}

// Every question document is read once: the check before its insertion and the insertion share the reading,
// and the next paper of the run finds them all read.
TEST_F(QuestionPaperTest, NoDocumentIsReadTwice)
{
    const Selection chosen = selection(QStringLiteral("MA"), 100);
    ASSERT_GE(chosen.order.size(), 90);
    const quint64 before = DocInserter::sourcesRead();
    EXPECT_TRUE(build(request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"))).complete);
    const quint64 first = DocInserter::sourcesRead() - before;
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, quint64(chosen.order.size()));
    EXPECT_TRUE(build(request(chosen, QStringLiteral("MA"), QStringLiteral("2"), QStringLiteral("5"))).complete);
    EXPECT_EQ(DocInserter::sourcesRead() - before, first);
}

// The tick of 題目卷 + 答案卷 colours answers and explanations right after insertion, in every kind: a paper without
// answers finds nothing to colour and says nothing; a paper with answers has them blue after its numbering all the
// same, its explanations green only with the tick.
TEST_F(QuestionPaperTest, AnswerColoursFollowTheKindAndTheTick)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    struct Case
    {
        const char* kind;
        bool ticked;
    };
    for (const Case c : { Case { "1", true }, Case { "3", true }, Case { "4", false }, Case { "2", true } }) {
        SCOPED_TRACE(std::string("kind ") + c.kind + (c.ticked ? " ticked" : " not ticked"));
        QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QString::fromLatin1(c.kind), QStringLiteral("1"));
        r.AnswerPaperTicked = c.ticked;
        const QuestionPaperResult result = build(r);
        EXPECT_TRUE(result.complete);
        EXPECT_TRUE(messages.shown.isEmpty());
        PaperReader paper(result.PaperFile);
        const bool withAnswers = *c.kind == '2' || *c.kind == '4';
        for (const QString& no : chosen.order) {
            SCOPED_TRACE(no.toStdString());
            EXPECT_EQ(paper.text().count(source(no).text), 1);
            if (!withAnswers) {
                EXPECT_FALSE(paper.hasBookmark(QStringLiteral("A") + no));
                continue;
            }
            EXPECT_EQ(paper.colours(QStringLiteral("A") + no), QSet<QString> { QStringLiteral("0000FF") });
            EXPECT_EQ(paper.colours(QStringLiteral("R") + no).contains(QStringLiteral("008000")), c.ticked);
        }
    }
}

// A track folder that cannot be made is said once; the paper is built all the same.
TEST_F(QuestionPaperTest, ATrackFolderThatCannotBeMadeIsSaid)
{
    QFile blocker(context().tempDir() + QStringLiteral("/AudioCD"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Selection chosen = selection(QStringLiteral("EN"), 1);
    const QuestionPaperResult result = build(request(chosen, QStringLiteral("EN"), QStringLiteral("2"), QStringLiteral("1")));
    EXPECT_TRUE(result.complete);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, u"注意");
    EXPECT_EQ(messages.shown[0].text, u"開啟語音檔路徑失敗!");
    EXPECT_EQ(messages.shown[0].flags, 0);
    EXPECT_EQ(PaperReader(result.PaperFile).text().count(source(chosen.order.first()).text), 1);
}

// A question written in colour is printed in the automatic colour outside Chinese papers.
TEST_F(DamagedDocumentsTest, QuestionsOfOtherSubjectsEndInTheAutomaticColour)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    const QString coloured = chosen.order[1];
    {
        WordApplication word;
        WordDocument& doc = word.Documents().Open(documentOf(chosen, coloured));
        word.Selection().GoTo(wdGoToBookmark, 0, 0, QStringLiteral("Q") + coloured);
        word.Selection().Font().ColorIndex(6); // red
        doc.Save();
        ASSERT_TRUE(PaperReader(documentOf(chosen, coloured)).colours(QStringLiteral("Q") + coloured).contains(QStringLiteral("FF0000")));
    }
    for (const char* layout : { "1", "4" }) {
        SCOPED_TRACE(layout);
        QuestionPaperRequest r = request(chosen, QStringLiteral("MA"), QStringLiteral("2"), QString::fromLatin1(layout));
        r.range.QuesDocPath = mathDocuments();
        const QuestionPaperResult result = build(r);
        EXPECT_TRUE(result.complete);
        EXPECT_FALSE(PaperReader(result.PaperFile).colours(QStringLiteral("Q") + coloured).contains(QStringLiteral("FF0000")));
    }
}
