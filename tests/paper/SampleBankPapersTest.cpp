#include "PaperFixture.h"
#include "PaperReader.h"
#include "TypeConventions.h"

#include "common/OfficeHelpers.h"
#include "common/PaperTypeTable.h"
#include "common/TextHelpers.h"
#include "paper/QuestionNumbering.h"
#include "paper/TFormQUES4.h"
#include "paper/reports/QuizCsv.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/excel/ExcelWorksheet.h"
#include "platform/ui/StringGridModel.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

// The papers, exports and reports a teacher gets from the sample installation: its codes read by the program
// as the Parts read a real bank's, its lessons named whole, its levels where the paper puts them, its papers
// readable in two columns.

namespace {

/// The text with every space taken out (pdftotext and the documents space text differently), and the
/// punctuation that LibreOffice may hang past a line's end, where pdftotext does not read it.
QString squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("[\\s\\x{3000}。，、]"));
    return text.remove(space);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class SampleBankPapersTest : public PaperFixture
{
protected:
    /// Every question of the subject in the bank's books and their sources, the TASA source's left out (its
    /// questions only come with the TASA source ticked).
    Selection wholeSubject(const QString& subject)
    {
        Selection all = selection(subject, 1000);
        Selection kept;
        kept.table.push_back(all.table.front());
        for (size_t row = 1; row < all.table.size(); ++row) {
            QStringList typeRow = all.table[row];
            const QString type = typeRow[PaperTypeTable::ColTypeCode];
            int count = 0;
            int answers = 0;
            for (const QString& line : all.memo) {
                if (GetCsvField(line, 1) != type || GetCsvField(line, 3).mid(2, 1) == u"8")
                    continue;
                kept.memo << line;
                kept.order << GetCsvField(line, 2);
                ++count;
                answers += GetCsvField(line, 5).toInt();
            }
            typeRow[PaperTypeTable::ColQuesCount] = QString::number(count);
            typeRow[PaperTypeTable::ColAnsCount] = QString::number(answers);
            kept.table.push_back(typeRow);
        }
        return kept;
    }

    bool hasMainTypes(const QString& subject)
    {
        db::Query q(
            m_db, QStringLiteral("Select count(*) From CodeQuesType Where SUBJ_CODE = :s And MAIN_QUES_TYPE <> ''"));
        q.bind(QStringLiteral(":s"), subject);
        q.open();
        return q.fieldInt64At(0) > 0;
    }

    /// The layout page as an output run finds it, over `chosen`, its analysis grids built.
    std::unique_ptr<TFormQUES4> layoutPage(const Selection& chosen, const QString& subject)
    {
        m_table = std::make_unique<StringGridModel>();
        m_table->setColCount(PaperTypeTable::ColumnCount);
        m_table->setRowCount(int(chosen.table.size()));
        for (int row = 0; row < int(chosen.table.size()); ++row)
            m_table->setRowTexts(row, chosen.table[size_t(row)]);
        auto page = std::make_unique<TFormQUES4>();
        LayoutPageLinks links;
        const bool main = hasMainTypes(subject);
        links.hasMainQuesType = [main] { return main; };
        links.tasaSourceTicked = [] { return false; };
        page->setLinks(links);
        page->setPaperTypeTable(m_table.get());
        page->Range = request(chosen, subject, QStringLiteral("1"), QStringLiteral("1")).range;
        page->MemoQuestion = chosen.memo;
        page->ResetOutputOptions();
        page->BuildAnalysisGrids();
        page->OutputTimestamp = QStringLiteral("20260302080000");
        return page;
    }

    QString reportFolder() const
    {
        return QDir(AppContext::current().tempDir()).filePath(QStringLiteral("20260302080000"));
    }

    /// The question's "Q" range in its own document, line breaks kept; *equations tells whether it holds EQ
    /// fields.
    QString questionText(const QString& quesNo, bool* equations = nullptr)
    {
        db::Query q(m_db, QStringLiteral("Select CLASS_TERM || LESN_NUM From QuesMaster Where QUES_NO = :no"));
        q.bind(QStringLiteral(":no"), quesNo);
        q.open();
        PaperReader doc(QuesDocFolder(appDir(), QStringLiteral("1"), quesNo.mid(1, 2)) + q.fieldStringAt(0)
            + QLatin1Char('/') + quesNo + QStringLiteral(".docx"));
        if (equations)
            *equations = doc.eqFieldCount(QStringLiteral("Q") + quesNo) > 0;
        return doc.bookmarkText(QStringLiteral("Q") + quesNo).chopped(1);
    }

    QString bankAnswer(const QString& quesNo)
    {
        db::Query q(m_db, QStringLiteral("Select QUES_ANSW From QuesAnswer Where QUES_NO = :no"));
        q.bind(QStringLiteral(":no"), quesNo);
        q.open();
        return q.fieldStringAt(0);
    }

    std::unique_ptr<StringGridModel> m_table;
};

} // namespace

// The sample generator's table of codes (with which --check holds the bank) reads every code as the program's
// own rules do: the quiz export's lists and the answer bracket of the numbering.
TEST_F(SampleBankPapersTest, TheGeneratorsTypeCodesAreThoseOfTheProgramsRules)
{
    QStringList codes;
    for (int n = 0; n <= 99; ++n)
        codes << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    for (const char* c : { "b1", "b4", "B1", "B4", "b5", "EN" })
        codes << QString::fromLatin1(c);
    for (const char* s : { "CH", "MA", "NA", "SO", "LI", "PE", "AR", "AC", "EN", "ES", "EVL", "EYH", "GGS", "HE" }) {
        const QString subject = QString::fromLatin1(s);
        for (const QString& code : codes) {
            SCOPED_TRACE((subject + QLatin1Char(' ') + code).toStdString());
            for (const bool main : { false, true }) {
                const bool listed = QuizCsv::exportedTypes(subject, main).contains(code);
                const TypeConventions::Answer expected = !listed ? TypeConventions::Answer::None
                    : QuizCsv::isTrueFalse(subject, code)        ? TypeConventions::Answer::TrueFalse
                                                                 : TypeConventions::Answer::Choice;
                EXPECT_EQ(TypeConventions::exported(subject, code, main), expected) << main;
            }
            for (const char* webMark : { "Y", "N", "" }) {
                const QString web = QString::fromLatin1(webMark);
                // Grade 3, as the sample's books ("02" brackets at no grade).
                EXPECT_EQ(TypeConventions::bracketed(subject, code, web),
                    QuestionNumbering::levelFormat(subject, code, QStringLiteral("31"), web, true).bracketed)
                    << webMark;
            }
        }
    }
}

// A paper of every choice and true/false question of a subject gives a quiz CSV with each of them, in the
// paper's order: the choice questions keyed with the bank's answer, the true/false ones 1 (○) or 2 (╳), no
// other question.
TEST_F(SampleBankPapersTest, QuizCsvHoldsEveryChoiceAndTrueFalseQuestionWithItsAnswer)
{
    static const QRegularExpression choice(QStringLiteral("^\\((\\d)\\)$"));
    for (const char* s : { "MA", "NA", "CH", "EN" }) {
        const QString subject = QString::fromLatin1(s);
        SCOPED_TRACE(s);
        const Selection chosen = wholeSubject(subject);
        struct Expected
        {
            QString stem;
            QString answer;
            QStringList options;
        };
        std::vector<Expected> expected;
        for (const QString& no : chosen.order) {
            const QString answer = bankAnswer(no);
            const QString text = questionText(no).remove(QChar(0x0B));
            if (const auto m = choice.match(answer); m.hasMatch()) {
                QStringList options;
                for (int k = 1; k <= 4; ++k)
                    options << text.section(QStringLiteral("(%1)").arg(k), 1)
                                   .section(QStringLiteral("(%1)").arg(k + 1), 0, 0)
                                   .trimmed();
                expected.push_back({ text.section(QStringLiteral("(1)"), 0, 0), m.captured(1), options });
            } else if (answer == u"○" || answer == u"╳") {
                expected.push_back({ text, answer == u"○" ? QStringLiteral("1") : QStringLiteral("2"),
                    { QStringLiteral("○"), QStringLiteral("×"), QString(), QString() } });
            }
        }
        // Every subject's paper holds both kinds.
        ASSERT_GT(expected.size(), 20u);

        auto page = layoutPage(chosen, subject);
        ExcelApplication excel;
        ASSERT_TRUE(page->ExportQuizCsv(&excel));
        const QList<QStringList> csv
            = LibreOffice::readCsv(reportFolder() + QStringLiteral("/1") + subject + QStringLiteral("000001.csv"));
        ASSERT_EQ(size_t(csv.size()), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            const QStringList& line = csv[qsizetype(i + 1)];
            SCOPED_TRACE(line.join(QLatin1Char(',')).toStdString());
            ASSERT_EQ(line.size(), 11);
            EXPECT_EQ(line[3], expected[i].stem);
            EXPECT_EQ(line[4], expected[i].answer);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(line[5 + k].trimmed(), expected[i].options[k]);
            EXPECT_TRUE(line[9].isEmpty() && line[10].isEmpty());
        }
        QFile::remove(reportFolder() + QStringLiteral("/1") + subject + QStringLiteral("000001.csv"));
    }
}

// The two-way table of a paper shows each lesson by its whole name, and counts each question under the level
// that the paper's own annotation names ("認知層次：…"), whatever its code.
TEST_F(SampleBankPapersTest, TwoWayTableNamesLessonsWholeAndCountsQuestionsUnderTheirAnnotatedLevels)
{
    for (const char* s : { "MA", "CH" }) {
        const QString subject = QString::fromLatin1(s);
        SCOPED_TRACE(s);
        const Selection chosen = wholeSubject(subject);

        // The level each question's annotation names on the paper with answers.
        const QuestionPaperResult paper = build(request(chosen, subject, QStringLiteral("2"), QStringLiteral("1")));
        ASSERT_TRUE(paper.complete);
        std::map<QString, QString> annotated;
        QString level;
        const PaperReader withAnswers(paper.PaperFile);
        for (const PaperReader::Paragraph& p : withAnswers.paragraphs()) {
            if (p.text.startsWith(QStringLiteral("認知層次：")))
                level = p.text.mid(5);
            else if (p.text.startsWith(QStringLiteral("題號：")))
                annotated[p.text.mid(3)] = level;
        }
        ASSERT_EQ(annotated.size(), size_t(chosen.order.size()));

        // What the table should count: questions by lesson name, type and annotated level.
        std::map<QString, int> expected;
        std::set<QString> lessons;
        for (const QString& line : chosen.memo) {
            const QString no = GetCsvField(line, 2);
            db::Query q(m_db,
                QStringLiteral("Select C.LESN_NAME, T.QUES_TYPE_DESC From QuesMaster M"
                               " Join CodeChapter C On C.SUBJ_CODE = M.SUBJ_CODE And C.CLASS_TERM = M.CLASS_TERM"
                               "  And C.LESN_NUM = M.LESN_NUM"
                               " Join CodeQuesType T On T.SUBJ_CODE = M.SUBJ_CODE And T.QUES_TYPE = M.QUES_TYPE"
                               " Where M.QUES_NO = :no"));
            q.bind(QStringLiteral(":no"), no);
            q.open();
            // A lesson's name as the lesson list shows it, without the book's "第一課　".
            const QString name = q.fieldStringAt(0).section(QChar(0x3000), -1);
            lessons.insert(name);
            ++expected[name + QLatin1Char('|') + q.fieldStringAt(1) + QLatin1Char('|') + annotated.at(no.right(7))];
        }

        auto page = layoutPage(chosen, subject);
        auto excel = std::make_unique<ExcelApplication>();
        ASSERT_TRUE(page->OutputTwoWaySpecTable(excel.get()));
        ExcelWorksheet& sheet = excel->ActiveSheet();
        std::map<QString, int> counted;
        std::set<QString> labels;
        QString lesson;
        for (int row = 10; sheet.Cells(row, 1).Value() != u"合計" && row < 500; ++row) {
            if (!sheet.Cells(row, 1).Value().isEmpty()) {
                lesson = sheet.Cells(row, 1).Value();
                labels.insert(lesson);
            }
            const QString type = sheet.Cells(row, 2).Value();
            if (type == u"小計")
                continue;
            for (int column = 3; column <= 13; column += 2) {
                const QString count = sheet.Cells(row, column + 1).Value();
                if (!count.isEmpty() && count != u"0")
                    counted[lesson + QLatin1Char('|') + type + QLatin1Char('|') + sheet.Cells(8, column).Value()]
                        += count.toInt();
            }
        }
        EXPECT_EQ(labels, lessons);
        EXPECT_EQ(counted, expected);
    }
}

// Two-column A4 papers of every question of each main subject, as LibreOffice prints them: each line of a
// question's text holds at least six of its characters unless the line ends it (or ends one of its own lines),
// and every picture stands inside its column.
TEST_F(SampleBankPapersTest, LibreOfficePrintsTwoColumnPapersWithFullLinesAndPicturesInTheirColumns)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    const QStringList subjects = { "CH", "EN", "MA", "NA", "SO" };
    std::map<QString, Selection> papers;
    QStringList files;
    for (const QString& subject : subjects) {
        papers[subject] = wholeSubject(subject);
        const QuestionPaperResult result
            = build(request(papers[subject], subject, QStringLiteral("1"), QStringLiteral("2")));
        ASSERT_TRUE(result.complete);
        const QString copy = m_root.filePath(subject + QStringLiteral(".docx"));
        ASSERT_TRUE(QFile::copy(result.PaperFile, copy));
        files << copy;
    }
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    for (const QString& subject : subjects) {
        SCOPED_TRACE(subject.toStdString());
        const QString pdf = out + QLatin1Char('/') + subject + QStringLiteral(".pdf");
        // The page and its columns: 42.5-point margins, 21.25 points between the columns.
        static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
        const auto pageSize = size.match(run(QStringLiteral("pdfinfo"), { pdf }));
        ASSERT_TRUE(pageSize.hasMatch());
        const double width = pageSize.captured(1).toDouble();
        const double height = pageSize.captured(2).toDouble();
        const double middle = width / 2;
        const double margin = 42.5;
        const double gap = 21.25 / 2;

        // The lines of each column, page by page: the left column, then the right one.
        const auto column = [&](double x, double w) {
            return run(QStringLiteral("pdftotext"),
                { QStringLiteral("-layout"), QStringLiteral("-x"), QString::number(int(x)), QStringLiteral("-y"),
                    QStringLiteral("0"), QStringLiteral("-W"), QString::number(int(w)), QStringLiteral("-H"),
                    QString::number(int(height)), pdf, QStringLiteral("-") })
                .split(QLatin1Char('\f'));
        };
        const QStringList left = column(0, middle);
        const QStringList right = column(middle, width - middle);
        // The title spans both columns: its halves are no question's; nor are the page numbers.
        const QString title
            = squeezed(request(papers[subject], subject, QStringLiteral("1"), QStringLiteral("2")).PaperTitle);
        QString stream;
        std::vector<std::pair<qsizetype, qsizetype>> lines; // start and end of each printed line in the stream
        for (qsizetype page = 0; page < std::max(left.size(), right.size()); ++page) {
            for (const QString& part : { left.value(page), right.value(page) }) {
                QStringList partLines;
                for (const QString& line : part.split(QLatin1Char('\n'))) {
                    if (!squeezed(line).isEmpty())
                        partLines << squeezed(line);
                }
                // The page's number stands alone at its foot.
                if (!partLines.isEmpty() && partLines.last() == QString::number(page + 1))
                    partLines.removeLast();
                for (const QString& text : partLines) {
                    if (title.contains(text))
                        continue;
                    lines.emplace_back(stream.size(), stream.size() + text.size());
                    stream += text;
                }
            }
        }

        // Each line of each question, found in order.
        qsizetype at = 0;
        int checked = 0;
        for (const QString& no : papers[subject].order) {
            bool equations = false;
            const QStringList ownLines = questionText(no, &equations).split(QChar(0x0B));
            // Equation fields, pictures and tables are not text that pdftotext reads back as typed.
            if (equations)
                continue;
            for (const QString& ownLine : ownLines) {
                if (ownLine.contains(QChar(0x01)))
                    continue;
                const QString text = squeezed(ownLine);
                const qsizetype found = stream.indexOf(text, at);
                ASSERT_GE(found, at) << no.toStdString() << " " << ownLine.toStdString() << " in "
                                     << stream.mid(at, 400).toStdString();
                const qsizetype end = found + text.size();
                for (const auto& [start, stop] : lines) {
                    if (stop <= found || start >= end || stop >= end)
                        continue; // not this question line's, or its last printed line
                    const qsizetype characters = std::min(stop, end) - std::max(start, found);
                    EXPECT_GE(characters, 6)
                        << no.toStdString() << ": " << stream.mid(start, stop - start).toStdString();
                }
                at = end;
                ++checked;
            }
        }
        EXPECT_GT(checked, 40);

        // Pictures stay inside a column.
        QTemporaryDir html;
        run(QStringLiteral("pdftohtml"),
            { QStringLiteral("-xml"), QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-q"), pdf,
                html.filePath(QStringLiteral("paper")) });
        QFile xml(html.filePath(QStringLiteral("paper.xml")));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        static const QRegularExpression image(
            QStringLiteral("<image top=\"[\\d.-]+\" left=\"([\\d.-]+)\" width=\"([\\d.]+)\""));
        int pictures = 0;
        for (const auto& m : image.globalMatch(QString::fromUtf8(xml.readAll()))) {
            const double from = m.captured(1).toDouble();
            const double to = from + m.captured(2).toDouble();
            const bool inLeft = from >= margin - 1 && to <= middle - gap + 1;
            const bool inRight = from >= middle + gap - 1 && to <= width - margin + 1;
            EXPECT_TRUE(inLeft || inRight) << from << " to " << to;
            ++pictures;
        }
        EXPECT_EQ(pictures > 0, subject == u"MA");
    }
}

// The item analysis table of a paper with long answers and competence indicators, as LibreOffice prints it:
// every row as tall as its text, so no text runs over another's.
TEST_F(SampleBankPapersTest, LibreOfficePrintsTheItemAnalysisWithoutOverlappingText)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    auto page = layoutPage(wholeSubject(QStringLiteral("NA")), QStringLiteral("NA"));
    auto excel = std::make_unique<ExcelApplication>();
    ASSERT_TRUE(page->OutputItemAnalysisTable(excel.get()));
    excel->Quit();
    const QString table = reportFolder() + QStringLiteral("/1NA000001試題分析表.xlsx");
    const QString out = m_root.filePath(QStringLiteral("pdf"));
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ table }, QStringLiteral("pdf"), out, &error)) << error.toStdString();

    struct Box
    {
        int page;
        double x0, y0, x1, y1;
        QString word;
    };
    std::vector<Box> boxes;
    int pageNumber = 0;
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QString html = run(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), out + QStringLiteral("/1NA000001試題分析表.pdf"), QStringLiteral("-") });
    for (const auto& m : item.globalMatch(html)) {
        if (m.captured(0).startsWith(QStringLiteral("<page")))
            ++pageNumber;
        else
            boxes.push_back({ pageNumber, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                m.captured(4).toDouble(), m.captured(5) });
    }
    ASSERT_GT(boxes.size(), 200u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            EXPECT_FALSE(a.page == b.page && w > 1 && h > 1)
                << a.word.toStdString() << " over " << b.word.toStdString();
        }
    }
}
