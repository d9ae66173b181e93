#include "paper/QuestionInsertion.h"

#include "platform/opc/OpcPackage.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

TEST(QuestionInsertion, AbilityLineFromRemk)
{
    const QChar sp(0x3000);
    struct Case
    {
        QString remk;
        QString line;
    };
    const Case cases[] = {
        { QStringLiteral("n-II-2 加減"), QStringLiteral("能力指標：n-II-2 加減\r") },
        { QString(), QStringLiteral("能力指標：\r") },
        { QStringLiteral("甲;乙;丙"),
            QStringLiteral("學習表現：甲") + sp + QStringLiteral("學習內容：乙") + sp + QStringLiteral("核心素養：丙\r") },
        { QStringLiteral("甲;丙"), QStringLiteral("學習表現：甲") + sp + QStringLiteral("核心素養：丙\r") },
        { QStringLiteral(";乙;"), QStringLiteral("學習內容：乙\r") },
        { QStringLiteral(";;"), QString() },
        { QStringLiteral("甲;乙;丙;丁"),
            QStringLiteral("學習表現：甲") + sp + QStringLiteral("學習內容：乙") + sp + QStringLiteral("核心素養：丙;丁\r") },
        { QStringLiteral("甲") + QChar(0x15) + QStringLiteral(";乙"), QStringLiteral("學習表現：甲") + sp + QStringLiteral("核心素養：乙\r") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestionInsertion::abilityText(c.remk), c.line) << c.remk.toStdString();
}

TEST(QuestionInsertion, AnnotationLines)
{
    const std::pair<const char*, const char*> levels[] = { { "1", "知識" }, { "2", "知識" }, { "3", "理解" },
        { "4", "應用" }, { "5", "分析" }, { "6", "綜合" }, { "7", "評鑑" }, { "", "評鑑" } };
    for (const auto& [code, name] : levels)
        EXPECT_EQ(QuestionInsertion::cognitionLevelName(QString::fromLatin1(code)), QString::fromUtf8(name)) << code;
    const std::pair<const char*, const char*> difficulties[] = { { "A", "易" }, { "B", "中" }, { "C", "難" },
        { "D", "挑戰" }, { "", "挑戰" } };
    for (const auto& [code, name] : difficulties)
        EXPECT_EQ(QuestionInsertion::difficultyName(QString::fromLatin1(code)), QString::fromUtf8(name)) << code;

    PaperQueries::QuestionRecord record;
    record.quesNo = QStringLiteral("1MA0001234567");
    record.remk = QStringLiteral("n-II-2");
    record.quesCate = QStringLiteral("3");
    record.difcCode = QStringLiteral("D");
    const auto lines = QuestionInsertion::annotationLines(record);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, u"能力指標：n-II-2\r");
    EXPECT_EQ(lines[0].colorIndex, 12);
    EXPECT_EQ(lines[1].text, u"認知層次：理解\r");
    EXPECT_EQ(lines[1].colorIndex, 10);
    EXPECT_TRUE(lines[1].clearsBold);
    EXPECT_EQ(lines[2].text, u"難易度：挑戰\r");
    EXPECT_EQ(lines[2].colorIndex, 14);
    EXPECT_EQ(lines[3].text, u"題號：1234567\r"); // the last seven characters
    EXPECT_EQ(lines[3].colorIndex, 13);
    record.quesNo = QStringLiteral("12345");
    EXPECT_EQ(QuestionInsertion::annotationLines(record)[3].text, u"題號：12345\r");
}

TEST(QuestionInsertion, RemedialLine)
{
    PaperQueries::QuestionRecord record;
    record.quesNo = QStringLiteral("1MA0000007");
    record.classTerm = QStringLiteral("0301");
    record.lesnNum = QStringLiteral("02");
    record.classTermDesc = QStringLiteral("數學三上");
    record.lesnName = QStringLiteral("單元二");
    record.lesnDesc = QStringLiteral("10000以內的數");
    EXPECT_EQ(QuestionInsertion::remedialLine(3, record), u"3$1MA0000007$031$02$數學三上$單元二$10000以內的數");
    for (const char* none : { "0", "00", "" }) {
        record.lesnDesc = QString::fromLatin1(none);
        EXPECT_EQ(QuestionInsertion::remedialLine(1, record), u"1$1MA0000007$031$02$數學三上$單元二$單元二") << none;
    }
}

using QuestionDocumentTest = TestContext;

TEST_F(QuestionDocumentTest, PathsStayInTheQuestionFolder)
{
    const QString folder = appDir() + QStringLiteral("/quesdoc1MA/Single/");
    QDir().mkpath(folder + QStringLiteral("030101"));
    EXPECT_EQ(QuestionInsertion::documentPath(folder, QStringLiteral("0301"), QStringLiteral("01"), QStringLiteral("1MA1")),
        folder + QStringLiteral("030101/1MA1.docx"));
    EXPECT_EQ(QuestionInsertion::resolvedDocumentPath(folder, QStringLiteral("0301"), QStringLiteral("01"), QStringLiteral("1MA1")),
        QDir::cleanPath(folder + QStringLiteral("030101/1MA1.docx")));
    EXPECT_FALSE(QuestionInsertion::resolvedDocumentPath(folder, QStringLiteral(".."), QStringLiteral(""), QStringLiteral("../x")));
    EXPECT_FALSE(QuestionInsertion::resolvedDocumentPath(folder, QString(), QString(), QStringLiteral("1MA1")));

    // A document that is not a Word package, and one without the bookmark the paper needs.
    const QString junk = folder + QStringLiteral("030101/junk.docx");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a package");
    file.close();
    EXPECT_TRUE(QuestionInsertion::documentProblem(junk, QStringLiteral("1")).has_value());
}

// Each of the question's three parts must stand as whole paragraphs, the explanation ("R") as much as the question and
// the answer: a field that runs out of any of them makes the document incomplete; one that stays inside does not.
TEST_F(QuestionDocumentTest, AFieldRunningOutOfAnyPartMakesTheDocumentIncomplete)
{
    const QByteArray begin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">"
                             " QUOTE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                             "<w:r><w:t>甲</w:t></w:r>";
    const QByteArray end = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const QByteArray question = "<w:t>(1)甲 (2)乙</w:t></w:r>";
    const QByteArray answer = "<w:t>ANSWER 答案</w:t></w:r>";
    const QByteArray explanation = "<w:t>解析</w:t></w:r>";
    const QByteArray afterExplanation = "<w:bookmarkEnd w:id=\"2\"/>";
    struct Case
    {
        const char* what;
        QByteArray from; ///< the field begins after this
        QByteArray to; ///< and ends after this
        bool incomplete;
    };
    const Case cases[] = {
        { "a field inside the explanation", explanation, explanation, false },
        { "from the question into the answer", question, answer, true },
        { "from the answer into the explanation", answer, explanation, true },
        { "from the explanation past its end", explanation, afterExplanation, true },
    };
    const QString good = QStringLiteral(TEST_DATA_DIR "/docx-corpus/good.docx");
    ASSERT_FALSE(QuestionInsertion::documentProblem(good, QStringLiteral("1")).has_value());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto package = OpcPackage::open(good);
        ASSERT_TRUE(package);
        QByteArray xml = package->part(QStringLiteral("word/document.xml"));
        ASSERT_TRUE(xml.contains(c.from) && xml.contains(c.to));
        const qsizetype to = xml.indexOf(c.to) + c.to.size();
        xml.insert(to, c.to == c.from ? begin + end : end);
        if (c.to != c.from)
            xml.insert(xml.indexOf(c.from) + c.from.size(), begin);
        package->setPart(QStringLiteral("word/document.xml"), xml);
        const QString path = appDir() + QStringLiteral("/field%1.docx").arg(++n);
        ASSERT_TRUE(package->save(path));

        const auto problem = QuestionInsertion::documentProblem(path, QStringLiteral("1"));
        ASSERT_EQ(problem.has_value(), c.incomplete);
        if (problem) {
            EXPECT_TRUE(problem->incomplete);
            EXPECT_TRUE(problem->reason.contains(QStringLiteral("功能變數"))) << problem->reason.toStdString();
        }
    }
}

// A question document whose parts do not each stand alone once is named incomplete, with the part and why: a part
// never ended, a part sharing a paragraph with another (the answer inside the question, a question marked again
// around the answer). Documents as a word processor writes them, whose question holds a list, a table, a passage of
// several paragraphs or an anchored shape (which LibreOffice marks twice: once unended at the part's start, once
// around its last paragraph), are sound.
TEST(QuestionInsertion, PartsUnendedOrInsideEachOtherAreIncomplete)
{
    struct Case
    {
        QString path;
        QString quesNo;
        QString reason; ///< empty for a sound document
    };
    std::vector<Case> cases;
    QFile manifest(QStringLiteral(TEST_DATA_DIR "/docx-corpus/manifest.tsv"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.value(1).startsWith(QStringLiteral("parts-damaged ")))
            cases.push_back({ QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + fields[0], QStringLiteral("1"),
                fields[1].section(u' ', 1) });
    }
    ASSERT_GE(cases.size(), 5u);
    const QString written = QStringLiteral(TEST_DATA_DIR "/word-processor-docs/");
    const QString sample = QStringLiteral("1MA0000002");
    cases.push_back({ QStringLiteral(TEST_DATA_DIR "/docx-corpus/good.docx"), QStringLiteral("1"), QString() });
    for (const char* sound : { "parts-shape.docx", "parts-list.docx", "parts-table.docx", "parts-passage.docx" })
        cases.push_back({ written + QString::fromLatin1(sound), sample, QString() });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto problem = QuestionInsertion::documentProblem(c.path, c.quesNo);
        if (c.reason.isEmpty()) {
            EXPECT_FALSE(problem) << problem->reason.toStdString();
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->message(c.path), QStringLiteral("題目檔案不完整:") + c.path + u'\n' + c.reason);
    }
}

namespace {

/// Why documentProblem refuses good.docx (docx-corpus: "Q1" around the question's text, picture and choices, then
/// "A1" and "R1", each from the start of its paragraph to the start of the next) once each pattern is replaced in
/// its main part, in order; empty when it does not refuse it.
QString reasonAfter(const QString& path, const std::vector<std::pair<QString, QString>>& changes)
{
    auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/good.docx"));
    EXPECT_TRUE(package);
    if (!package)
        return QStringLiteral("no fixture");
    QString xml = QString::fromUtf8(package->part(QStringLiteral("word/document.xml")));
    for (const auto& [pattern, replacement] : changes) {
        const QRegularExpression expression(pattern);
        EXPECT_TRUE(xml.contains(expression)) << pattern.toStdString();
        xml.replace(expression, replacement);
    }
    package->setPart(QStringLiteral("word/document.xml"), xml.toUtf8());
    EXPECT_TRUE(package->save(path));
    const auto problem = QuestionInsertion::documentProblem(path, QStringLiteral("1"));
    if (!problem)
        return {};
    EXPECT_TRUE(problem->incomplete) << problem->reason.toStdString();
    return problem->reason;
}

struct PartChange
{
    const char* what;
    std::vector<std::pair<QString, QString>> changes; ///< regular expression, replacement
    const char* reason; ///< empty: the document is sound
};

void expectReasons(const QString& folder, const std::vector<PartChange>& cases)
{
    int n = 0;
    for (const PartChange& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            reasonAfter(folder + QStringLiteral("/changed%1.docx").arg(++n), c.changes), QString::fromUtf8(c.reason));
    }
}

const QString kQuestionStart = QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"Q1\"/>");
const QString kQuestionEnd = QStringLiteral("<w:p><w:bookmarkEnd w:id=\"0\"/>");
const QString kQuestionRuns = QStringLiteral("<w:r><w:t>QUESTION.*\\(2\\)乙</w:t></w:r>");
const QString kSpaces = QStringLiteral("<w:r><w:t xml:space=\"preserve\">\u3000 \u00a0</w:t><w:tab/><w:br/></w:r>");

} // namespace

// A question part that prints nothing (a bookmark whose start and end stand together, its content deleted as a
// tracked change, only white space) would leave its number to the next question or heading, and every later answer
// one place off: the document is incomplete. So is an answer that prints nothing, which every answer paper prints.
// An explanation may be empty, and a picture alone is a question.
TEST_F(QuestionDocumentTest, AQuestionOrAnswerThatPrintsNothingIsIncomplete)
{
    expectReasons(appDir(),
        {
            { "start and end together",
                { { kQuestionEnd, QStringLiteral("<w:p>") },
                    { kQuestionStart, kQuestionStart + QStringLiteral("<w:bookmarkEnd w:id=\"0\"/>") } },
                "書籤 Q1 沒有內容" },
            { "deleted as a tracked change",
                { { QStringLiteral("(") + kQuestionRuns + QStringLiteral(")"),
                      QStringLiteral("<w:del w:id=\"9\" w:author=\"老師\">\\1</w:del>") },
                    { QStringLiteral("<w:t>(QUESTION[^<]*|[^<]*乙)</w:t>"),
                        QStringLiteral("<w:delText>\\1</w:delText>") } },
                "書籤 Q1 沒有內容" },
            { "white space", { { kQuestionRuns, kSpaces } }, "書籤 Q1 沒有內容" },
            { "a picture alone",
                { { QStringLiteral("<w:r><w:t>QUESTION 題目一</w:t><w:br/></w:r>"), QString() },
                    { QStringLiteral("<w:r><w:br/><w:t>\\(1\\)甲 \\(2\\)乙</w:t></w:r>"), QString() } },
                "" },
            { "an answer of white space", { { QStringLiteral("<w:r><w:t>ANSWER 答案</w:t></w:r>"), kSpaces } },
                "書籤 A1 沒有內容" },
            { "an empty explanation", { { QStringLiteral("<w:r><w:t>解析</w:t></w:r>"), QString() } }, "" },
        });
}

// The explanation's bookmarks are read and checked as the question's and the answer's: one never ended (also one
// whose id a later bookmark takes over) has no range, and one marked again inside the question runs over it.
TEST_F(QuestionDocumentTest, AnExplanationNeverEndedOrRunningOverTheQuestionIsIncomplete)
{
    expectReasons(appDir(),
        {
            { "never ended", { { QStringLiteral("<w:bookmarkEnd w:id=\"2\"/>"), QString() } }, "書籤 R1 沒有結束" },
            { "its id taken over by another bookmark",
                { { QStringLiteral("<w:t>解析</w:t></w:r>"),
                    QStringLiteral("<w:t>解析</w:t></w:r><w:bookmarkStart w:id=\"2\" w:name=\"_Hlk1\"/>") } },
                "書籤 R1 沒有結束" },
            { "marked again inside the question",
                { { kQuestionStart,
                    kQuestionStart
                        + QStringLiteral("<w:bookmarkStart w:id=\"7\" w:name=\"r1\"/>"
                                         "<w:bookmarkEnd w:id=\"7\"/>") } },
                "書籤 Q1 與書籤 R1 重疊" },
        });
}

// The answer paper leaves out the label that begins an answer: an answer of the label alone, however its runs split
// it (hidden text between its characters included) and whatever white space, hidden text or second label goes with
// it, prints nothing and is as incomplete as an empty one.
// An answer after its label, or a picture after it, prints.
TEST_F(QuestionDocumentTest, AnAnswerOfItsLabelAloneIsIncomplete)
{
    const QString answer = QStringLiteral("<w:r><w:t>ANSWER 答案</w:t></w:r>");
    const auto labelled = [&](const QString& runs) { return std::vector<std::pair<QString, QString>> { { answer, runs } }; };
    expectReasons(appDir(),
        {
            { "the label alone", labelled(QStringLiteral("<w:r><w:t>《答案》</w:t></w:r>")), "書籤 A1 沒有內容" },
            { "the label split over runs, then white space",
                labelled(QStringLiteral("<w:r><w:t>《答</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>案》</w:t></w:r>")
                    + kSpaces),
                "書籤 A1 沒有內容" },
            { "the label twice", labelled(QStringLiteral("<w:r><w:t>《答案》 《答案》</w:t></w:r>")), "書籤 A1 沒有內容" },
            { "the label split by hidden text",
                labelled(QStringLiteral("<w:r><w:t>《答</w:t></w:r><w:r><w:rPr><w:vanish/></w:rPr><w:t>X</w:t></w:r>"
                                        "<w:r><w:t>案》</w:t></w:r>")),
                "書籤 A1 沒有內容" },
            { "the label, then hidden text",
                labelled(QStringLiteral("<w:r><w:t>《答案》</w:t></w:r><w:r><w:rPr><w:vanish w:val=\"1\"/></w:rPr>"
                                        "<w:t>(2)</w:t></w:r>")),
                "書籤 A1 沒有內容" },
            { "the label, then text hidden and shown again",
                labelled(QStringLiteral("<w:r><w:t>《答案》</w:t></w:r><w:r><w:rPr><w:vanish w:val=\"0\"/></w:rPr>"
                                        "<w:t>(2)</w:t></w:r>")),
                "" },
            { "the label and an answer", labelled(QStringLiteral("<w:r><w:t>《答案》(2)</w:t></w:r>")), "" },
            { "the label and a picture",
                { { QStringLiteral("(<w:drawing>.*</w:drawing>)(.*)") + answer,
                    QStringLiteral("\\1\\2<w:r><w:t>《答案》</w:t></w:r><w:r>\\1</w:r>") } },
                "" },
        });
}

// An element Word does not define among a story's blocks (`<w:p2>`) is read past with all it holds, as LibreOffice
// shows the document: the parts around it are sound, wherever it stands.
TEST_F(QuestionDocumentTest, AnElementWordDoesNotDefineIsReadPast)
{
    const QString undefined = QStringLiteral("<w:p2><w:r><w:t>P2</w:t></w:r></w:p2>");
    expectReasons(appDir(),
        {
            { "at the question's end", { { kQuestionEnd, undefined + kQuestionEnd } }, "" },
            { "before the explanation", { { QStringLiteral("<w:p><w:bookmarkEnd w:id=\"1\"/>"),
                                              undefined + QStringLiteral("<w:p><w:bookmarkEnd w:id=\"1\"/>") } },
                "" },
        });
}
