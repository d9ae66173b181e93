#include "AnswerFixture.h"
#include "paper/PaperReader.h"

#include "common/FileHelpers.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/TFormQUES4.h"
#include "paper/VerticalLayout.h"
#include "paper/answers/BlankAnswerSheet.h"
#include "paper/answers/BriefAnswerPaper.h"
#include "paper/answers/DetailedAnswerPaper.h"
#include "platform/opc/OpcPackage.h"
#include "platform/os/AppContext.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/XmlElement.h"
#include "support/Fifo.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// ---------------------------------------------------------------- rules

TEST(AnswerPaperRules, TemplatesByLayout)
{
    for (const char* layout : { "1", "2", "6" }) {
        EXPECT_EQ(BriefAnswerPaper::templateFor(QLatin1String(layout)), u"exe/橫書_簡答卷.docx");
        EXPECT_EQ(DetailedAnswerPaper::templateFor(QLatin1String(layout)), u"exe/橫書_解答卷.docx");
    }
    for (const char* layout : { "3", "4", "5" }) {
        EXPECT_EQ(BriefAnswerPaper::templateFor(QLatin1String(layout)), u"exe/直書_簡答卷.docx");
        EXPECT_EQ(DetailedAnswerPaper::templateFor(QLatin1String(layout)), u"exe/直書_解答卷.docx");
    }
}

TEST(AnswerPaperRules, ChoiceMarkIsTheHighestDigitOneToSix)
{
    const std::pair<const char*, int> cases[] = { { "(3)", 3 }, { "３", 3 }, { "(1)(4)", 4 }, { "６、2", 6 },
        { "7", 0 }, { "○", 0 }, { "", 0 }, { "(0)", 0 } };
    for (const auto& [answer, digit] : cases)
        EXPECT_EQ(BriefAnswerPaper::choiceDigit(QString::fromUtf8(answer)), digit) << answer;
    EXPECT_EQ(BriefAnswerPaper::oneLine(QStringLiteral("上\r下\n左\x0B右")), u"上下左右");
}

TEST(AnswerPaperRules, WholeDocumentsAndListPositions)
{
    EXPECT_TRUE(DetailedAnswerPaper::wholeDocument(QStringLiteral("NA"), QStringLiteral("4")));
    EXPECT_TRUE(DetailedAnswerPaper::wholeDocument(QStringLiteral("NA"), QStringLiteral("6年")));
    EXPECT_FALSE(DetailedAnswerPaper::wholeDocument(QStringLiteral("NA"), QStringLiteral("3")));
    EXPECT_FALSE(DetailedAnswerPaper::wholeDocument(QStringLiteral("MA"), QStringLiteral("5")));
    EXPECT_ANY_THROW(DetailedAnswerPaper::wholeDocument(QStringLiteral("NA"), QStringLiteral("x")));
    for (const char* subj : { "CH", "SO" })
        EXPECT_FLOAT_EQ(DetailedAnswerPaper::textPositionCm(QLatin1String(subj)), -0.2f);
    for (const char* subj : { "MA", "NA", "EN" })
        EXPECT_FLOAT_EQ(DetailedAnswerPaper::textPositionCm(QLatin1String(subj)), 0.5f);
}

TEST(AnswerPaperRules, AnswerBoxLabelsAndLayout)
{
    EXPECT_EQ(BlankAnswerSheet::labels(7, 1), QStringList { QStringLiteral("7") });
    EXPECT_EQ(BlankAnswerSheet::labels(7, 3),
        (QStringList { QStringLiteral("7-1"), QStringLiteral("7-2"), QStringLiteral("7-3") }));
    EXPECT_TRUE(BlankAnswerSheet::labels(7, 0).isEmpty());

    const std::tuple<int, int, int> rows[] = { { 23, 10, 3 }, { 20, 10, 2 }, { 14, 10, 2 }, { 1, 4, 1 } };
    for (const auto& [labels, cols, expected] : rows)
        EXPECT_EQ(BlankAnswerSheet::labelRows(labels, cols), expected) << labels << "/" << cols;

    using Row = std::optional<std::pair<int, int>>;
    const std::tuple<Row, int, int> layouts[]
        = { { std::nullopt, 10, 1 }, { Row({ 0, 2 }), 10, 2 }, { Row({ 5, 3 }), 5, 3 }, { Row({ -1, 1 }), 10, 1 } };
    for (const auto& [row, cols, lines] : layouts) {
        const BlankAnswerSheet::BoxLayout layout = BlankAnswerSheet::boxLayout(row);
        EXPECT_EQ(layout.cols, cols);
        EXPECT_EQ(layout.lines, lines);
    }

    // Vertical cells: 30 points up to 25 label rows, then the usable width shared; 20 points a line from 2.
    const std::tuple<int, int, double> widths[]
        = { { 1, 2, 30 }, { 0, 25, 30 }, { -1, 26, 29 }, { 1, 30, 25 }, { 2, 40, 40 }, { 3, 2, 60 } };
    for (const auto& [lines, labelRows, width] : widths)
        EXPECT_DOUBLE_EQ(BlankAnswerSheet::verticalCellWidth(lines, labelRows, 757), width)
            << lines << " " << labelRows;

    const QStringList labels = { QStringLiteral("1"), QStringLiteral("2") };
    EXPECT_EQ(BlankAnswerSheet::labelAt(labels, 2), u"2");
    EXPECT_TRUE(BlankAnswerSheet::labelAt(labels, 3).isEmpty());
}

// ---------------------------------------------------------------- whole outputs

class AnswerPapersTest : public AnswerFixture
{
protected:
    /// The answer of a question as its document holds it (its marker and paragraph mark left out).
    QString answerText(const QString& quesNo)
    {
        PaperReader doc(documentOf(quesNo));
        return doc.bookmarkText(QStringLiteral("A") + quesNo).remove(QStringLiteral("《答案》")).remove(u'\r');
    }
    QString explanationText(const QString& quesNo)
    {
        PaperReader doc(documentOf(quesNo));
        return doc.bookmarkText(QStringLiteral("R") + quesNo).remove(u'\r');
    }
    QString bankAnswer(const QString& quesNo) { return PaperQueries::questionRecord(m_db, quesNo).quesAnsw; }
    /// What the brief paper shows as a question's answer: the mark of a choice key, the bank's answer of a
    /// true/false question, the document's answer otherwise.
    QString briefAnswer(const QString& quesNo, const QString& type)
    {
        if (type == u"38")
            return QString(QStringLiteral("①②③④⑤⑥").at(BriefAnswerPaper::choiceDigit(bankAnswer(quesNo)) - 1));
        if (type == u"37")
            return BriefAnswerPaper::oneLine(bankAnswer(quesNo));
        return answerText(quesNo);
    }
    static QString numberText(int n, bool vertical)
    {
        return vertical ? NumberToChineseText(QString::number(n), QStringLiteral("1")) : QString::number(n) + u'.';
    }
    /// The number every chosen question has on the paper, counted per section.
    static std::map<QString, int> numbers(const Selection& chosen, bool continuous)
    {
        std::map<QString, int> result;
        int n = 0;
        QString type;
        for (const QString& line : chosen.memo) {
            if (GetCsvField(line, 1) != type && !continuous)
                n = 0;
            type = GetCsvField(line, 1);
            result[GetCsvField(line, 2)] = ++n;
        }
        return result;
    }

    /// The page of a paper size and layout, landscape for layouts 4 and 5; two text columns after the title in
    /// layouts 2 and 5 of the answer papers (`columns`).
    static void expectPage(const AnswerPaperResult& result, const QString& size, const QString& layout, bool columns)
    {
        PaperReader paper(result.PaperFile);
        WordPageSetup page = paper.document().PageSetup();
        const bool landscape = layout == u"4" || layout == u"5";
        const double shortSide = size == u"A4" ? 595.35 : 728.6;
        const double longSide = size == u"A4" ? 841.95 : 1031.95;
        EXPECT_EQ(page.Orientation(), landscape ? 1 : 0);
        EXPECT_DOUBLE_EQ(page.PageWidth(), landscape ? longSide : shortSide);
        EXPECT_DOUBLE_EQ(page.PageHeight(), landscape ? shortSide : longSide);
        EXPECT_DOUBLE_EQ(page.LeftMargin(), 42.5);
        EXPECT_DOUBLE_EQ(page.BottomMargin(), 42.5);
        auto package = OpcPackage::open(result.PaperFile);
        ASSERT_TRUE(package);
        const QString xml = QString::fromUtf8(package->part(package->mainPartName()));
        const bool twoColumns = columns && (layout == u"2" || layout == u"5");
        EXPECT_EQ(xml.contains(QRegularExpression(QStringLiteral("<w:cols [^>]*w:num=\"2\""))), twoColumns);
        EXPECT_EQ(xml.contains(QStringLiteral("<w:textDirection w:val=\"tbRl\"/>")), landscape);
    }

    void expectBriefReadsBack(const AnswerPaperResult& result, const Selection& chosen, bool vertical)
    {
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const QString text = paper.text();
        EXPECT_FALSE(text.contains(QStringLiteral("《答案》")));
        const auto n = numbers(chosen, false);
        qsizetype at = 0;
        for (const QString& line : chosen.memo) {
            const QString no = GetCsvField(line, 2);
            const QString expected = numberText(n.at(no), vertical) + briefAnswer(no, GetCsvField(line, 1));
            const qsizetype found = text.indexOf(expected, at);
            EXPECT_GE(found, at) << no.toStdString() << " " << expected.toStdString();
            at = std::max(at, found);
            if (GetCsvField(line, 1) != u"38" && GetCsvField(line, 1) != u"37") {
                EXPECT_EQ(text.count(answerText(no)), 1) << no.toStdString();
            }
        }
    }

    void expectDetailedReadsBack(
        const AnswerPaperResult& result, const Selection& chosen, bool vertical, bool continuous = false)
    {
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const QString text = paper.text();
        const auto n = numbers(chosen, continuous);
        qsizetype at = 0;
        for (const QString& no : chosen.order) {
            SCOPED_TRACE(no.toStdString());
            const QString answer = QStringLiteral("A") + no;
            ASSERT_TRUE(paper.hasBookmark(answer));
            const int p = paper.paragraphOf(answer);
            if (vertical) {
                EXPECT_TRUE(paper.paragraphs()[size_t(p)].text.startsWith(numberText(n.at(no), true) + answerText(no)))
                    << paper.paragraphs()[size_t(p)].text.toStdString();
            } else {
                EXPECT_EQ(paper.paragraphs()[size_t(p)].number, QString::number(n.at(no)) + u'.');
            }
            const qsizetype found = text.indexOf(answerText(no), at);
            EXPECT_GE(found, at);
            const qsizetype explanation = text.indexOf(explanationText(no), found);
            EXPECT_GT(explanation, found);
            at = std::max(at, explanation);
        }
    }

    /// The labels the sheet owes the question paper of the same request: each printed question's number, with
    /// its blanks' numbers for a question of several, in paper order.
    QStringList printedLabels(const Selection& chosen, const AnswerPaperRequest& r)
    {
        QuestionPaperRequest q = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"));
        q.range.SubjCode = r.range.SubjCode;
        q.ContinuousNumbering = r.ContinuousNumbering;
        const QuestionPaperResult printed = build(q);
        EXPECT_TRUE(printed.complete);
        PaperReader paper(printed.PaperFile);
        QStringList labels;
        for (const QString& line : chosen.memo) {
            const QString no = GetCsvField(line, 2);
            if (!paper.hasBookmark(QStringLiteral("Q") + no))
                continue;
            const QString shown = paper.paragraphs()[size_t(paper.paragraphOf(QStringLiteral("Q") + no))].number;
            const QString number = QRegularExpression(QStringLiteral("(\\d+)\\.$")).match(shown).captured(1);
            labels << BlankAnswerSheet::labels(number.toInt(), GetCsvField(line, 5).toInt());
        }
        return labels;
    }

    /// The labels of the chosen questions' answer blanks, one list per section.
    static std::vector<QStringList> sheetLabels(const Selection& chosen)
    {
        std::vector<QStringList> sections;
        QString type;
        int n = 0;
        for (const QString& line : chosen.memo) {
            if (GetCsvField(line, 1) != type) {
                sections.emplace_back();
                n = 0;
            }
            type = GetCsvField(line, 1);
            sections.back() << BlankAnswerSheet::labels(++n, GetCsvField(line, 5).toInt());
        }
        return sections;
    }

    /// Checks every table holds its section's labels in reading order: row by row across (horizontal), or in
    /// columns read from the right (vertical, each table row a box of every label row).
    void expectSheetReadsBack(const AnswerPaperResult& result, const std::vector<QStringList>& sections,
        const std::vector<int>& cols, bool vertical)
    {
        ASSERT_TRUE(result.complete);
        PaperReader paper(result.PaperFile);
        const std::vector<Table> all = tables(paper.document());
        ASSERT_EQ(all.size(), sections.size());
        for (size_t t = 0; t < all.size(); ++t) {
            SCOPED_TRACE(t);
            const int c = cols[t];
            const int rows = BlankAnswerSheet::labelRows(int(sections[t].size()), c);
            QStringList read;
            if (!vertical) {
                ASSERT_EQ(int(all[t].size()), rows);
                for (const QStringList& row : all[t])
                    read << row;
            } else {
                ASSERT_EQ(int(all[t].size()), c);
                for (int k = rows - 1; k >= 0; --k)
                    for (int r = 0; r < c; ++r)
                        read << all[t][size_t(r)].value(k);
            }
            QStringList expected = sections[t];
            while (expected.size() < rows * c)
                expected << QString();
            EXPECT_EQ(read, expected);
        }
    }
};

// Every layout and size of the sample bank's mathematics paper: each answer once, in the paper's order, with
// the number its question has on the paper; every answer blank a box with its label.
TEST_F(AnswerPapersTest, EveryLayoutAndSizeReadsBackInThePapersOrder)
{
    const Selection chosen = selection(QStringLiteral("MA"), 3);
    ASSERT_EQ(chosen.order.size(), 15);
    const std::vector<QStringList> labels = sheetLabels(chosen);
    const std::vector<int> cols = { 10, 10, 10, 4, 2 }; // ans_cols of types 11, 37, 31, 41, 51
    for (const char* size : { "A4", "B4" }) {
        for (const char* layout : { "1", "2", "4", "5" }) {
            SCOPED_TRACE(std::string(size) + " layout " + layout);
            const bool vertical = layout[0] == '4' || layout[0] == '5';
            const AnswerPaperRequest r
                = answerRequest(chosen, QStringLiteral("MA"), QLatin1String(layout), QLatin1String(size));
            m_steps = 0;
            const AnswerPaperResult brief = buildAnswers<BriefAnswerPaper>(r);
            expectBriefReadsBack(brief, chosen, vertical);
            expectPage(brief, r.PaperSize, r.LayoutCode, true);
            const AnswerPaperResult detailed = buildAnswers<DetailedAnswerPaper>(r);
            expectDetailedReadsBack(detailed, chosen, vertical);
            expectPage(detailed, r.PaperSize, r.LayoutCode, true);
            const AnswerPaperResult sheet = buildAnswers<BlankAnswerSheet>(r);
            expectSheetReadsBack(sheet, labels, cols, vertical);
            expectPage(sheet, r.PaperSize, r.LayoutCode, false);
            EXPECT_EQ(m_steps, 3 * 15);
            EXPECT_TRUE(messages.shown.isEmpty());
        }
    }
}

// A question whose document is missing in the middle of a section is left out of the question paper and of
// every answer output alike: each says so once, the next question has the same number everywhere, and the
// headings total the printed questions, whether an output is told of the question paper's or finds it alone.
// The vertical answer papers of two columns end their pages in sections as the text fills them: a paper of a page's
// answers is one section, and the detailed answers of ten questions of each type take the two pages they fill.
TEST_F(AnswerPapersTest, VerticalAnswerPapersEndTheirPagesWhenFull)
{
    const auto bodySections = [](const AnswerPaperResult& result) {
        const auto package = OpcPackage::open(result.PaperFile);
        return package ? package->part(package->mainPartName()).count("<w:sectPr") - 1 : -1;
    };
    const AnswerPaperRequest few = answerRequest(selection(QStringLiteral("MA"), 2), QStringLiteral("MA"), "5");
    EXPECT_EQ(bodySections(buildAnswers<BriefAnswerPaper>(few)), 1);
    EXPECT_EQ(bodySections(buildAnswers<DetailedAnswerPaper>(few)), 1);
    const AnswerPaperRequest more = answerRequest(selection(QStringLiteral("MA"), 10), QStringLiteral("MA"), "5");
    EXPECT_EQ(bodySections(buildAnswers<DetailedAnswerPaper>(more)), 2);
}

TEST_F(AnswerPapersTest, AMissingDocumentIsLeftOutOfEveryOutputWithTheSameNumbers)
{
    const Selection chosen = selection(QStringLiteral("MA"), 3);
    const QString folder = ownDocuments(QStringLiteral("MA"));
    const QStringList choice = ofTypes(chosen, { QStringLiteral("38") });
    const QString missing = choice[1];
    const QString path = documentOf(missing, folder);
    ASSERT_TRUE(QFile::remove(path));

    QuestionPaperRequest q = request(chosen, QStringLiteral("MA"), QStringLiteral("1"), QStringLiteral("1"));
    q.range.QuesDocPath = folder;
    const QuestionPaperResult paper = build(q);
    ASSERT_EQ(paper.leftOut, QStringList { missing });
    EXPECT_TRUE(PaperReader(paper.PaperFile)
                    .paragraphs()[size_t(PaperReader(paper.PaperFile).paragraphOf(QStringLiteral("Q") + choice[2]))]
                    .number.endsWith(QStringLiteral("2.")));

    const auto totals = [](const QString& path) {
        QStringList found;
        const QRegularExpression total(QStringLiteral("：\\(每題[^)]*\\)"));
        for (const QRegularExpressionMatch& m : total.globalMatch(PaperReader(path).text()))
            found << m.captured(0);
        return found;
    };
    const QStringList paperTotals = totals(paper.PaperFile);
    ASSERT_FALSE(paperTotals.isEmpty());

    const Selection printed = without(chosen, { missing });
    for (const char* layout : { "1", "4" }) {
        SCOPED_TRACE(layout);
        const bool vertical = layout[0] == '4';
        AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QLatin1String(layout));
        r.range.QuesDocPath = folder;
        if (vertical)
            r.LeftOutQuestions = paper.leftOut;
        const std::vector<std::function<AnswerPaperResult()>> builders = {
            [&] {
                const AnswerPaperResult result = buildAnswers<BriefAnswerPaper>(r);
                expectBriefReadsBack(result, printed, vertical);
                return result;
            },
            [&] {
                const AnswerPaperResult result = buildAnswers<DetailedAnswerPaper>(r);
                expectDetailedReadsBack(result, printed, vertical);
                return result;
            },
            [&] {
                const AnswerPaperResult result = buildAnswers<BlankAnswerSheet>(r);
                expectSheetReadsBack(result, sheetLabels(printed), { 10, 10, 10, 4, 2 }, vertical);
                return result;
            },
        };
        for (const auto& buildOne : builders) {
            messages.clear();
            const AnswerPaperResult result = buildOne();
            EXPECT_EQ(result.leftOut, QStringList { missing });
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].caption, u"輸出試卷");
            EXPECT_EQ(messages.shown[0].text, QStringLiteral("檔案遺失:") + path);
            EXPECT_EQ(messages.shown[0].flags, 64);
            if (!vertical) {
                EXPECT_EQ(totals(result.PaperFile), paperTotals);
            }
        }
    }
}

// A question whose document is a FIFO is said to be no plain file by the answer papers too, and left out.
TEST_F(AnswerPapersTest, ADocumentThatIsNoPlainFileIsSaidToBeSo)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2);
    const QString folder = ownDocuments(QStringLiteral("MA"));
    const QString fifo = ofTypes(chosen, { QStringLiteral("38") })[1];
    const QString path = documentOf(fifo, folder);
    ASSERT_TRUE(QFile::remove(path));
    const Fifo pipe(path);
    ASSERT_TRUE(pipe.made());
    AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1"));
    r.range.QuesDocPath = folder;

    const AnswerPaperResult result = buildAnswers<BriefAnswerPaper>(r);

    EXPECT_EQ(result.leftOut, QStringList { fifo });
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
        QStringLiteral("題目檔案無法讀取:") + path + QStringLiteral("\n不是一般檔案(連結、管線、裝置或資料夾)"));
}

// A question the question paper left out for its own reason is left out here too, and said.
TEST_F(AnswerPapersTest, QuestionsTheQuestionPaperLeftOutAreLeftOut)
{
    const Selection chosen = selection(QStringLiteral("MA"), 2);
    const QString leftOut = ofTypes(chosen, { QStringLiteral("31") }).first();
    AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1"));
    r.LeftOutQuestions = { leftOut };
    const Selection printed = without(chosen, { leftOut });
    expectDetailedReadsBack(buildAnswers<DetailedAnswerPaper>(r), printed, false);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("題目檔案無法讀取:") + documentOf(leftOut)));
}

// Choice and true/false answers run five to a line, the fifth ending its line; a heading ends an unfinished
// line. Two rows of one main type share a heading and one count of answers and numbers.
TEST_F(AnswerPapersTest, BriefChoiceAnswersRunFiveToALine)
{
    Selection chosen = selection(QStringLiteral("MA"), 12);
    // Only the choice, true/false and fill-in rows.
    chosen.table.resize(4);
    const QStringList choice = ofTypes(chosen, { QStringLiteral("38") });
    AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1"));
    PaperReader paper(buildAnswers<BriefAnswerPaper>(r).PaperFile);
    const auto lineOf = [&](const QStringList& nos, int first, int from, int count, bool ends) {
        QString line;
        for (int i = from; i < from + count; ++i) {
            line += QString::number(first + i) + u'.'
                + briefAnswer(nos[i], i < choice.size() && nos == choice ? QStringLiteral("38") : QStringLiteral("37"));
            if (i + 1 < from + count || !ends)
                line += u'　';
        }
        return line;
    };
    const auto& p = paper.paragraphs();
    ASSERT_GE(p.size(), 6u);
    EXPECT_EQ(p[1].text, QStringLiteral("一、選擇題：(每題2分，共24分)"));
    EXPECT_EQ(p[2].text, lineOf(choice, 1, 0, 5, true));
    EXPECT_EQ(p[3].text, lineOf(choice, 1, 5, 5, true));
    EXPECT_EQ(p[4].text, lineOf(choice, 1, 10, 2, false));
    EXPECT_TRUE(p[5].text.startsWith(QStringLiteral("二、是非題")));
    // True/false answers are typed blue in 16 points, the circle sign ending in 標楷體.
    const DocModel& model = paper.document().model();
    int circles = 0;
    for (int at = 0; at < model.size(); ++at) {
        const Atom& a = model.atom(at);
        if (a.kind != AtomKind::Char || a.ch != u'○')
            continue;
        ++circles;
        const XmlElement* fonts = Props::get(*a.rp, u"w:rFonts");
        const XmlElement* colour = Props::get(*a.rp, u"w:color");
        const XmlElement* size = Props::get(*a.rp, u"w:sz");
        EXPECT_EQ(fonts ? fonts->attribute(u"w:eastAsia") : QString(), u"標楷體");
        EXPECT_EQ(colour ? colour->attribute(u"w:val") : QString(), u"0000FF");
        EXPECT_EQ(size ? size->attribute(u"w:val") : QString(), u"32");
    }
    EXPECT_GT(circles, 0);

    // The true/false row under the choice row's heading: 4 + 4 answers make lines of 5 and 3, numbered on.
    Selection shared = selection(QStringLiteral("MA"), 4);
    shared.table.resize(3);
    shared.table[2][PaperTypeTable::ColMainTypeDesc] = shared.table[1][PaperTypeTable::ColMainTypeDesc];
    const QStringList all = ofTypes(shared, { QStringLiteral("38"), QStringLiteral("37") });
    PaperReader two(
        buildAnswers<BriefAnswerPaper>(answerRequest(shared, QStringLiteral("MA"), QStringLiteral("1"))).PaperFile);
    ASSERT_EQ(two.paragraphs().size(), 4u); // title, heading, two lines (the last one the final paragraph)
    EXPECT_EQ(two.paragraphs()[1].text, QStringLiteral("一、選擇題：(每題2分，共16分)"));
    QString first;
    QString second;
    for (int i = 0; i < 8; ++i) {
        QString& line = i < 5 ? first : second;
        line
            += QString::number(i + 1) + u'.' + briefAnswer(all[i], i < 4 ? QStringLiteral("38") : QStringLiteral("37"));
        if (i != 4)
            line += u'　';
    }
    EXPECT_EQ(two.paragraphs()[2].text, first);
    EXPECT_EQ(two.paragraphs()[3].text, second);
}

// A line that holds a single answer (the 6th, 11th or 16th of a section) ends before the next heading, which
// starts a line of its own.
TEST_F(AnswerPapersTest, BriefHeadingAfterALineOfOneAnswerStartsANewLine)
{
    for (const int n : { 6, 11, 16 }) {
        SCOPED_TRACE(n);
        Selection chosen = selection(QStringLiteral("MA"), n);
        chosen.table.resize(3); // the choice and the true/false row
        const QString choiceType = chosen.table[1][PaperTypeTable::ColTypeCode];
        const QStringList choice = ofTypes(chosen, { choiceType });
        ASSERT_EQ(choice.size(), n);
        PaperReader paper(
            buildAnswers<BriefAnswerPaper>(answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1"))).PaperFile);
        const auto& p = paper.paragraphs();
        const auto heading = std::find_if(
            p.begin(), p.end(), [](const auto& para) { return para.text.startsWith(QStringLiteral("二、")); });
        ASSERT_NE(heading, p.end());
        EXPECT_EQ((heading - 1)->text,
            QString::number(n) + u'.' + briefAnswer(choice.last(), choiceType) + QStringLiteral("　"));
    }
}

// With continuous numbering the numbers run on over the sections in every output: list numbers and stacked
// vertical fields (two digits from 10 on) alike.
TEST_F(AnswerPapersTest, ContinuousNumbersRunOnInEveryOutput)
{
    const Selection chosen = selection(QStringLiteral("MA"), 3);
    std::vector<QStringList> labels(1);
    for (const QStringList& section : sheetLabels(chosen))
        labels[0] << section;
    // Numbered on: the first question of each section continues.
    int n = 0;
    std::vector<QStringList> onward;
    for (const QString& line : chosen.memo) {
        if (onward.empty() || GetCsvField(line, 1) != GetCsvField(chosen.memo[n - 1], 1))
            onward.emplace_back();
        onward.back() << BlankAnswerSheet::labels(++n, GetCsvField(line, 5).toInt());
    }
    for (const char* layout : { "1", "4" }) {
        SCOPED_TRACE(layout);
        const bool vertical = layout[0] == '4';
        AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QLatin1String(layout));
        r.ContinuousNumbering = true;
        const AnswerPaperResult detailed = buildAnswers<DetailedAnswerPaper>(r);
        expectDetailedReadsBack(detailed, chosen, vertical, true);
        expectSheetReadsBack(buildAnswers<BlankAnswerSheet>(r), onward, { 10, 10, 10, 4, 2 }, vertical);
        const AnswerPaperResult brief = buildAnswers<BriefAnswerPaper>(r);
        const QString text = PaperReader(brief.PaperFile).text();
        qsizetype at = 0;
        for (int i = 1; i <= 15; ++i) {
            const qsizetype found = text.indexOf(numberText(i, vertical), at);
            EXPECT_GE(found, at) << i;
            at = std::max(at, found);
        }
        if (vertical) {
            for (const AnswerPaperResult* result : { &detailed, &brief }) {
                const QStringList codes = PaperReader(result->PaperFile).fieldCodes();
                EXPECT_TRUE(codes.contains(*VerticalLayout::numberFieldCode(7)));
                EXPECT_TRUE(codes.contains(*VerticalLayout::numberFieldCode(12)));
            }
        }
    }
}

// Natural science from grade 4 on: the whole document goes in, its question is deleted again, the answer is
// blue and the explanation green in 14 points, both in 標楷體. Elsewhere the ranges keep their own format.
TEST_F(AnswerPapersTest, DetailedColoursAndFonts)
{
    const Selection science = selection(QStringLiteral("NA"), 1);
    const AnswerPaperResult whole
        = buildAnswers<DetailedAnswerPaper>(answerRequest(science, QStringLiteral("NA"), QStringLiteral("1")));
    ASSERT_TRUE(whole.complete);
    PaperReader paper(whole.PaperFile);
    for (const QString& no : science.order) {
        SCOPED_TRACE(no.toStdString());
        PaperReader source(documentOf(no));
        const QString question = source.bookmarkText(QStringLiteral("Q") + no).remove(u'\r');
        EXPECT_FALSE(paper.text().contains(question.left(10)));
        EXPECT_EQ(paper.colours(QStringLiteral("A") + no), QSet<QString> { QStringLiteral("0000FF") });
        EXPECT_EQ(paper.colours(QStringLiteral("R") + no), QSet<QString> { QStringLiteral("008000") });
        EXPECT_TRUE(paper.fonts(QStringLiteral("A") + no).contains(QStringLiteral("標楷體")));
        EXPECT_TRUE(paper.fonts(QStringLiteral("R") + no).contains(QStringLiteral("標楷體")));
    }
    expectDetailedReadsBack(whole, science, false);

    const Selection maths = selection(QStringLiteral("MA"), 1);
    PaperReader ranges(
        buildAnswers<DetailedAnswerPaper>(answerRequest(maths, QStringLiteral("MA"), QStringLiteral("1"))).PaperFile);
    for (const QString& no : maths.order) {
        PaperReader source(documentOf(no));
        EXPECT_EQ(ranges.colours(QStringLiteral("R") + no), source.colours(QStringLiteral("R") + no));
        EXPECT_EQ(ranges.fonts(QStringLiteral("R") + no), source.fonts(QStringLiteral("R") + no));
    }
}

// Answer boxes per type: the row height (at least 28.3 points a line) and the column width (the usable width
// shared) across, the cell width (30 points, or 20 a line) down; rows of one main type share a table, English
// rows each have their own; a group without an answer blank gets its heading and no table.
TEST_F(AnswerPapersTest, AnswerSheetTablesAndGroups)
{
    const Selection maths = selection(QStringLiteral("MA"), 3);
    const auto documentXml = [](const QString& path) {
        auto package = OpcPackage::open(path);
        return package ? QString::fromUtf8(package->part(package->mainPartName())) : QString();
    };
    const QString across = documentXml(
        buildAnswers<BlankAnswerSheet>(answerRequest(maths, QStringLiteral("MA"), QStringLiteral("1"))).PaperFile);
    // ans_lines 1, 1, 2, 3, 4 and ans_cols 10, 10, 10, 4, 2 over 510 usable points (A4 portrait).
    for (const char* height : { "566", "1132", "1698", "2264" })
        EXPECT_TRUE(across.contains(
            QStringLiteral("<w:trHeight w:val=\"%1\" w:hRule=\"atLeast\"/>").arg(QLatin1String(height))))
            << height;
    for (const char* width : { "1020", "2540", "5100" })
        EXPECT_TRUE(across.contains(QStringLiteral("<w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(QLatin1String(width))))
            << width;
    const QString down = documentXml(
        buildAnswers<BlankAnswerSheet>(answerRequest(maths, QStringLiteral("MA"), QStringLiteral("4"))).PaperFile);
    // 500 usable points high (A4 landscape): rows of 50 points for 10 boxes, 125 for 4, 250 for 2.
    for (const char* height : { "1000", "2500", "5000" })
        EXPECT_TRUE(
            down.contains(QStringLiteral("<w:trHeight w:val=\"%1\" w:hRule=\"atLeast\"/>").arg(QLatin1String(height))))
            << height;
    for (const char* width : { "600", "800", "1200", "1600" }) // 30 points, 2, 3 and 4 lines
        EXPECT_TRUE(down.contains(QStringLiteral("<w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(QLatin1String(width))))
            << width;
    EXPECT_TRUE(down.contains(QStringLiteral("<w:textDirection w:val=\"tbRl\"/>")));

    // Chinese: 注音寫國字 and 改錯字 share the main type 語文常識 and one table, numbered on; 閱讀測驗 and
    // 素養閱讀題 share 閱讀理解; 是非題, 選擇題 and 照樣造句 have a table each.
    const Selection chinese = selection(QStringLiteral("CH"), 2);
    const AnswerPaperResult sheet
        = buildAnswers<BlankAnswerSheet>(answerRequest(chinese, QStringLiteral("CH"), QStringLiteral("1")));
    ASSERT_TRUE(sheet.complete);
    PaperReader paper(sheet.PaperFile);
    const std::vector<Table> chineseTables = tables(paper.document());
    ASSERT_EQ(chineseTables.size(), 5u);
    QStringList first;
    int n = 0;
    for (const QString& line : chinese.memo) {
        if (QStringList { QStringLiteral("02"), QStringLiteral("03") }.contains(GetCsvField(line, 1)))
            first << BlankAnswerSheet::labels(++n, GetCsvField(line, 5).toInt());
    }
    const auto labelsOf = [](const Table& table) {
        QStringList read;
        for (const QStringList& row : table)
            read << row;
        read.removeAll(QString());
        return read;
    };
    EXPECT_EQ(labelsOf(chineseTables[0]), first);
    EXPECT_EQ(labelsOf(chineseTables[3]), (QStringList { "1", "2", "3", "4" }));
    EXPECT_EQ(paper.fieldCodes().first(), QStringLiteral("eq \\o(\\s\\do 0(一、))"));
    EXPECT_EQ(paper.text().count(QStringLiteral("語文常識")), 1);

    const Selection english = selection(QStringLiteral("EN"), 2);
    PaperReader englishSheet(
        buildAnswers<BlankAnswerSheet>(answerRequest(english, QStringLiteral("EN"), QStringLiteral("1"))).PaperFile);
    EXPECT_EQ(tables(englishSheet.document()).size(), english.table.size() - 1);

    Selection noBlanks = maths;
    for (QString& line : noBlanks.memo) {
        if (GetCsvField(line, 1) == u"37")
            line = line.left(line.lastIndexOf(u',') + 1) + QStringLiteral("00");
    }
    const AnswerPaperResult without
        = buildAnswers<BlankAnswerSheet>(answerRequest(noBlanks, QStringLiteral("MA"), QStringLiteral("1")));
    EXPECT_TRUE(without.complete);
    PaperReader withoutPaper(without.PaperFile);
    EXPECT_EQ(tables(withoutPaper.document()).size(), 4u);
    EXPECT_EQ(withoutPaper.fieldCodes().size(), 5u); // every heading's number
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Every question of the sheet has its boxes once, labelled with the number the question paper prints: a table
// holds the rows of one heading, an English subject's row alone (also when two rows share a type description),
// and in "EY" subjects the rows of one heading get a table per type description. Rows 1 and 2 share a main type.
TEST_F(AnswerPapersTest, AnswerSheetGroupsBySubject)
{
    Selection chosen = selection(QStringLiteral("MA"), 2);
    chosen.table.resize(4);
    chosen.table[2][PaperTypeTable::ColMainTypeDesc] = chosen.table[1][PaperTypeTable::ColMainTypeDesc];
    const QStringList oneTwo = { QStringLiteral("1"), QStringLiteral("2") };
    const QStringList oneToFour
        = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
    const QStringList threeFour = { QStringLiteral("3"), QStringLiteral("4") };
    const QStringList fiveSix = { QStringLiteral("5"), QStringLiteral("6") };
    struct Case
    {
        const char* subject;
        bool oneDescription; ///< rows 1 and 2 have one type description
        bool continuous;
        std::vector<QStringList> tables;
        int headings;
    };
    const Case cases[] = {
        { "MA", false, false, { oneToFour, oneTwo }, 2 },
        { "EN", false, false, { oneTwo, oneTwo, oneTwo }, 3 },
        { "EN", true, false, { oneTwo, oneTwo, oneTwo }, 3 },
        { "ENZ", true, true, { oneTwo, threeFour, fiveSix }, 3 },
        { "EY", false, false, { oneTwo, threeFour, oneTwo }, 2 },
        { "EY", true, false, { oneToFour, oneTwo }, 2 },
        { "EYH", false, true, { oneTwo, threeFour, fiveSix }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subject) + (c.oneDescription ? " one description" : "")
            + (c.continuous ? " continuous" : ""));
        Selection paper = chosen;
        if (c.oneDescription)
            paper.table[2][PaperTypeTable::ColTypeDesc] = paper.table[1][PaperTypeTable::ColTypeDesc];
        AnswerPaperRequest r = answerRequest(paper, QStringLiteral("MA"), QStringLiteral("1"));
        r.range.SubjCode = QLatin1String(c.subject);
        r.ContinuousNumbering = c.continuous;
        const AnswerPaperResult sheet = buildAnswers<BlankAnswerSheet>(r);
        ASSERT_TRUE(sheet.complete);
        PaperReader doc(sheet.PaperFile);
        std::vector<QStringList> read;
        QStringList labels;
        for (const Table& table : tables(doc.document())) {
            QStringList cells;
            for (const QStringList& row : table)
                cells << row;
            cells.removeAll(QString());
            read.push_back(cells);
            labels << cells;
        }
        EXPECT_EQ(read, c.tables);
        EXPECT_EQ(doc.fieldCodes().size(), c.headings);

        // The question paper's numbers, in paper order, are the sheet's labels.
        EXPECT_EQ(labels, printedLabels(paper, r));
    }
}

class EveryAnswerOutput : public AnswerPapersTest
{
protected:
    AnswerPaperResult buildEach(int which, const AnswerPaperRequest& r)
    {
        if (which == 0)
            return buildAnswers<BriefAnswerPaper>(r);
        if (which == 1)
            return buildAnswers<DetailedAnswerPaper>(r);
        return buildAnswers<BlankAnswerSheet>(r);
    }
};

// A missing template is said before anything opens and nothing is made; the run goes on.
TEST_F(EveryAnswerOutput, AMissingTemplateIsSaidAndNothingIsMade)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    const QString empty = m_root.filePath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    context().setAppDir(empty);
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        messages.clear();
        const AnswerPaperResult result
            = buildEach(which, answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("4")));
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(result.complete);
        EXPECT_FALSE(QFileInfo::exists(result.PaperFile));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("找不到範本檔:") + empty));
        EXPECT_EQ(messages.shown[0].flags, 64);
    }
    EXPECT_EQ(m_word->Documents().Count(), 0);
}

// A template that is there but cannot be read: the output says so once and is not made, and the run's other
// document, open with a change not yet saved, is neither finished nor saved in its place.
TEST_F(EveryAnswerOutput, AnUnreadableTemplateLeavesTheOtherDocumentAlone)
{
    const Selection chosen = selection(QStringLiteral("MA"), 1);
    const AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1"));
    const QString other = m_root.filePath(QStringLiteral("other.docx"));
    ASSERT_TRUE(QFile::copy(documentOf(chosen.order[0]), other));
    ClearReadOnly(other);
    WordDocument& open = m_word->Documents().Open(other);
    open.Selection().TypeText(QStringLiteral("尚未存檔"));
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = bytesOf(other);
    ASSERT_FALSE(saved.isEmpty());

    const QString broken = m_root.filePath(QStringLiteral("broken"));
    QDir().mkpath(broken + QStringLiteral("/Exe"));
    for (const char* name : { "橫書_簡答卷.docx", "橫書_解答卷.docx", "quesa.docx" }) {
        QFile file(broken + QStringLiteral("/Exe/") + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a document");
    }
    context().setAppDir(broken);
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        messages.clear();
        const AnswerPaperResult result = buildEach(which, r);
        EXPECT_FALSE(result.written);
        EXPECT_FALSE(result.complete);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("答案卷輸出未完成:")));
        EXPECT_EQ(messages.shown[0].flags, 16);
        EXPECT_EQ(m_word->Documents().Count(), 1);
        EXPECT_FALSE(open.Saved());
        EXPECT_TRUE(open.Content().Text().startsWith(QStringLiteral("尚未存檔")));
        EXPECT_TRUE(open.Content().Text().contains(QStringLiteral("《答案》")));
        EXPECT_EQ(bytesOf(other), saved);
    }
}

// An error in the body is said once; the closing steps run and the document is saved with what it holds.
TEST_F(EveryAnswerOutput, AnErrorInTheBodyIsSaidOnceAndTheDocumentSaved)
{
    Selection chosen = selection(QStringLiteral("MA"), 2);
    chosen.table[2][PaperTypeTable::ColScorePerQues] = QStringLiteral("兩分");
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        messages.clear();
        const AnswerPaperResult result
            = buildEach(which, answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("2")));
        EXPECT_TRUE(result.written);
        EXPECT_FALSE(result.complete);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("答案卷輸出未完成:")));
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("兩分")));
        EXPECT_EQ(messages.shown[0].flags, 16);
        PaperReader paper(result.PaperFile);
        EXPECT_TRUE(
            paper.text().startsWith(answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("2")).PaperTitle));
        EXPECT_TRUE(paper.text().contains(QStringLiteral("一、選擇題")));
        EXPECT_FALSE(paper.text().contains(QStringLiteral("二、")));
    }
}

// An answer whose picture has lost its part is written without it, and the output is not complete; the first output
// of the run says so, once, and the next does not say it again.
TEST_F(EveryAnswerOutput, AnAnswerThatLostAPictureIsSaid)
{
    const QString no = QStringLiteral("1MA0000083");
    Selection chosen = selection(QStringLiteral("MA"), 0, QStringLiteral("2"), { no });
    // Under a fill-in heading, so that the brief paper copies its answer from the document too.
    for (QString& line : chosen.memo)
        line.replace(0, 2, QStringLiteral("31"));
    for (QStringList& row : chosen.table) {
        if (row[PaperTypeTable::ColTypeCode] == u"38") {
            row[PaperTypeTable::ColTypeCode] = QStringLiteral("31");
            row[PaperTypeTable::ColMainTypeDesc] = QStringLiteral("填充題");
        } else {
            row[PaperTypeTable::ColQuesCount] = QStringLiteral("0");
        }
    }
    const QString folder = ownDocuments(QStringLiteral("MA"));
    const QString path = documentOf(no, folder);
    {
        // The answer gets a copy of the question's picture, whose part is then removed.
        WordApplication word;
        WordDocument& doc = word.Documents().Open(path);
        const auto question = doc.model().bookmark(QStringLiteral("Q") + no);
        const auto answer = doc.model().bookmark(QStringLiteral("A") + no);
        ASSERT_TRUE(question && answer);
        const std::vector<Atom>& atoms = doc.model().atoms();
        const auto picture = std::find_if(atoms.begin() + question->start, atoms.begin() + question->end,
            [](const Atom& a) { return a.kind == AtomKind::Object; });
        ASSERT_NE(picture, atoms.begin() + question->end);
        doc.model().insert(answer->start, { *picture });
        doc.Save();
        word.Quit();
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        for (const QString& part : package->partNames())
            if (part.startsWith(QStringLiteral("word/media/")))
                package->removePart(part);
        ASSERT_TRUE(package->save(path));
    }
    AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1"));
    r.range.QuesDocPath = folder;
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        messages.clear();
        const AnswerPaperResult result = buildEach(which, r);
        EXPECT_TRUE(result.written);
        EXPECT_FALSE(result.complete);
        EXPECT_TRUE(result.leftOut.isEmpty());
        EXPECT_EQ(PaperReader(result.PaperFile).pictureCount(), 0);
        if (which > 0) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("題目檔案不完整:")));
        EXPECT_TRUE(messages.shown[0].text.contains(no));
    }
}

// LibreOffice opens the three outputs of a horizontal and a vertical layout and prints every answer in order
// after its number (the vertical numbers as their digits), the boxes' labels in reading order.
TEST_F(AnswerPapersTest, LibreOfficePrintsTheAnswersInOrder)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    const Selection chosen = selection(QStringLiteral("MA"), 2);
    const auto n = numbers(chosen, false);
    QStringList files;
    for (const char* layout : { "1", "5" }) {
        // Named by kind and direction: LibreOffice names each PDF after its document.
        const AnswerPaperRequest r = answerRequest(chosen, QStringLiteral("MA"), QLatin1String(layout));
        const QString direction = layout[0] == '5' ? QStringLiteral("vertical") : QStringLiteral("horizontal");
        files << buildAnswers<BriefAnswerPaper>(r, QStringLiteral("brief_") + direction).PaperFile
              << buildAnswers<DetailedAnswerPaper>(r, QStringLiteral("detailed_") + direction).PaperFile
              << buildAnswers<BlankAnswerSheet>(r, QStringLiteral("sheet_") + direction).PaperFile;
    }
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    using LibreOffice::withoutSpaces;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const bool vertical = file.contains(QStringLiteral("_vertical"));
        const QString text = withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(file, out), &error));
        ASSERT_FALSE(text.isEmpty()) << error.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("《答案》")));
        qsizetype at = text.indexOf(QStringLiteral("一、選擇題"));
        EXPECT_GE(at, 0);
        const QString base = QFileInfo(file).completeBaseName();
        for (const QString& line : chosen.memo) {
            const QString no = GetCsvField(line, 2);
            QStringList parts;
            if (base.startsWith(QStringLiteral("brief")))
                parts << numberText(n.at(no), vertical) + briefAnswer(no, GetCsvField(line, 1)).left(8);
            else if (base.startsWith(QStringLiteral("detailed")))
                parts << numberText(n.at(no), vertical) + answerText(no).left(8) << explanationText(no).left(8);
            else if (!vertical)
                parts << BlankAnswerSheet::labels(n.at(no), GetCsvField(line, 5).toInt());
            for (const QString& part : parts) {
                const qsizetype found = text.indexOf(withoutSpaces(part), at);
                EXPECT_GE(found, at) << no.toStdString() << " " << part.toStdString();
                at = std::max(at, found);
            }
        }
    }
}

// LibreOffice reads the answer sheets of an "EY" paper (two type descriptions under one heading) and of an English
// paper (two rows of one type description): each label the question paper owes, once, in the paper's order.
TEST_F(AnswerPapersTest, LibreOfficeShowsEveryPrintedNumberOnceOnTheSheets)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    // Unscored, so that no digit but the labels' is printed.
    Selection chosen = selection(QStringLiteral("MA"), 3, QString());
    chosen.table.resize(4);
    chosen.table[2][PaperTypeTable::ColMainTypeDesc] = chosen.table[1][PaperTypeTable::ColMainTypeDesc];
    Selection english = chosen;
    english.table[2][PaperTypeTable::ColTypeDesc] = english.table[1][PaperTypeTable::ColTypeDesc];
    const std::tuple<const char*, const Selection*> papers[] = { { "EYH", &chosen }, { "ENZ", &english } };
    QStringList files;
    std::vector<QStringList> expected;
    for (const auto& [subject, paper] : papers) {
        AnswerPaperRequest r = answerRequest(*paper, QStringLiteral("MA"), QStringLiteral("1"));
        r.range.SubjCode = QLatin1String(subject);
        r.ContinuousNumbering = true;
        files << buildAnswers<BlankAnswerSheet>(r, QStringLiteral("sheet_") + QLatin1String(subject)).PaperFile;
        expected.push_back(printedLabels(*paper, r));
    }
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const QString text = LibreOffice::pdfText(LibreOffice::convertedPath(files[i], out), &error);
        ASSERT_FALSE(text.isEmpty()) << error.toStdString();
        QStringList labels;
        for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\\d+(-\\d+)?")).globalMatch(text))
            labels << m.captured();
        EXPECT_EQ(labels, expected[size_t(i)]);
        // The nine questions, numbered on, each under its own number.
        QStringList numbers;
        for (const QString& label : std::as_const(labels)) {
            const QString number = label.section(u'-', 0, 0);
            if (numbers.isEmpty() || numbers.last() != number)
                numbers << number;
        }
        EXPECT_EQ(numbers, (QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" }));
    }
}

// The layout page's three outputs: its state in, each named for the paper with its kind, the progress window
// shown (the page hidden) and stepped once a question, the questions the question paper left out left out.
TEST_F(AnswerPapersTest, LayoutPageWritesItsThreeOutputs)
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
    page.Range = answerRequest(chosen, QStringLiteral("MA"), QStringLiteral("1")).range;
    page.MemoQuestion = chosen.memo;
    page.PaperTitle = QStringLiteral("期中考");
    page.OutputPrefix = m_root.filePath(QStringLiteral("MA000012"));
    page.LeftOutQuestions = { chosen.order[2] };
    page.show();

    EXPECT_TRUE(
        page.OutputBriefAnswerPaper(QStringLiteral("B4"), QStringLiteral("2"), *m_word, QStringLiteral("1"), false));
    EXPECT_TRUE(
        page.OutputDetailedAnswerPaper(QStringLiteral("B4"), QStringLiteral("2"), *m_word, QStringLiteral("2"), false));
    EXPECT_TRUE(page.OutputBlankAnswerSheet(QStringLiteral("B4"), QStringLiteral("2"), *m_word, false));
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(steps, 15);
    EXPECT_TRUE(page.MemoFileList.isEmpty());
    EXPECT_EQ(messages.shown.size(), 3); // the left-out question, once per output
    const Selection printed = without(chosen, { chosen.order[2] });
    expectDetailedReadsBack(
        AnswerPaperResult { true, true, page.OutputPrefix + QStringLiteral("詳解卷.docx"), {} }, printed, false);
    for (const char* kind : { "簡答卷", "作答卷" }) {
        PaperReader paper(page.OutputPrefix + QString::fromUtf8(kind) + QStringLiteral(".docx"));
        EXPECT_TRUE(paper.text().startsWith(QStringLiteral("期中考")));
        EXPECT_DOUBLE_EQ(paper.document().PageSetup().PageHeight(), 1031.95);
    }
}

} // namespace
