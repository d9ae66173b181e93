#include "PaperReader.h"
#include "range/SampleBank.h"

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"
#include "paper/AnswerCardPicture.h"
#include "paper/OutputRunRules.h"
#include "paper/TFormQUES4.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/media/Picture.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/WordError.h"
#include "support/FindControl.h"
#include "support/LibreOffice.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9));
const QString kFinalText = QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。");

struct Box
{
    QString caption;
    QString text;
    int flags = 0;
};

const Box kFinal { QStringLiteral("Quellon命題系統"), kFinalText, 64 };

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

/// Mean grey level (0 black .. 255 white) inside a bubble, away from its ring.
double meanGrey(const QImage& image, const QRect& bubble)
{
    const QRect inner = bubble.adjusted(8, 6, -8, -6);
    double sum = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (inner.width() * inner.height());
}

/// The layout page over its own copy of the sample installation (the run writes beside the executable): a
/// mathematics selection, the page reset for it and shown, its links recorded.
class OutputRunTest : public TestContext
{
protected:
    void SetUp() override
    {
        TestContext::SetUp();
        app = m_root.filePath(QStringLiteral("app"));
        copyTree(sampleRoot(), app);
        context().setAppDir(app);
        context().setClock([] { return kNow; });
        bank.setDatabasePath(app + QStringLiteral("/database/Examine.db"));
        page = std::make_unique<TFormQUES4>();
        LayoutPageLinks links;
        links.noInstallEdition = [this] { return noInstall; };
        links.resetProgress = [this](int total) { totals << total; };
        links.progressPart = [this](const QString& text) { parts << text; };
        links.closeProgress = [this] { ++progressClosed; };
        links.subjectTree = [] {
            return RangeModel::Tree { { QString(), QStringLiteral("數學"), 0, true },
                { QStringLiteral("0301"), QStringLiteral("三上"), 1, true },
                { QStringLiteral("0302"), QStringLiteral("三下"), 1, true } };
        };
        links.sourceTree = [] { return RangeModel::Tree { { QStringLiteral("0"), QStringLiteral("題庫"), 0, true } }; };
        page->setLinks(links);
        page->setPaperTypeTable(&typeTable);
    }

    void TearDown() override
    {
        page.reset();
        TestContext::TearDown();
    }

    struct TypeChoice
    {
        QString type;
        int count;
        QString score; ///< per question, empty for none
    };

    /// The first questions of each type (by number) in paper order, the types' rows in the paper type table;
    /// the page reset for `mode` and shown.
    void compose(const std::vector<TypeChoice>& types, const QString& mode = QStringLiteral("2"))
    {
        using namespace PaperTypeTable;
        QStringList lines;
        typeTable.setColCount(ColumnCount);
        typeTable.setRowCount(int(types.size()) + 1);
        for (size_t r = 0; r < types.size(); ++r) {
            const TypeChoice& t = types[r];
            db::Query q(bank,
                QStringLiteral("Select m.QUES_NO, m.CLASS_TERM || m.LESN_NUM, m.DIFC_CODE, m.ANS_NUM, c.QUES_TYPE_DESC"
                               " From QuesMaster m Join CodeQuesType c On c.SCHO_GRD = m.SCHO_GRD"
                               " And c.SUBJ_CODE = m.SUBJ_CODE And c.QUES_TYPE = m.QUES_TYPE"
                               " Where m.SUBJ_CODE = 'MA' And m.QUES_TYPE = :type Order By m.QUES_NO Limit :n"));
            q.bind(QStringLiteral(":type"), t.type);
            q.bind(QStringLiteral(":n"), t.count);
            int answers = 0;
            QString desc;
            for (q.open(); !q.eof(); q.next()) {
                lines << QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(t.type, q.fieldStringAt(0), q.fieldStringAt(1), q.fieldStringAt(2))
                             .arg(q.fieldInt64At(3), 2, 10, QLatin1Char('0'));
                answers += int(q.fieldInt64At(3));
                desc = q.fieldStringAt(4);
            }
            const int row = int(r) + 1;
            for (int c = 0; c < ColumnCount; ++c)
                typeTable.setCell(c, row, QStringLiteral("0"));
            typeTable.setCell(ColMainTypeDesc, row, desc);
            typeTable.setCell(ColTypeDesc, row, desc);
            typeTable.setCell(ColMainTypeCode, row, desc);
            typeTable.setCell(ColTypeCode, row, t.type);
            typeTable.setCell(ColScorePerQues, row, t.score);
            typeTable.setCell(ColScorePerAns, row, QString());
        }
        page->Range.ComposeMode = mode;
        page->Range.SchoGrd = QStringLiteral("1");
        page->Range.SubjCode = QStringLiteral("MA");
        QStringList lessons;
        db::Query keys(
            bank, QStringLiteral("Select Distinct CLASS_TERM || LESN_NUM From QuesMaster Where SUBJ_CODE = 'MA'"));
        for (keys.open(); !keys.eof(); keys.next())
            lessons << QLatin1Char('\'') + keys.fieldStringAt(0) + QLatin1Char('\'');
        bank.close();
        page->Range.LessonList = lessons.join(u',');
        page->MemoQuestion = lines;
        page->RecountPaperTypeTable();
        page->ResetOutputOptions();
        page->BuildAnalysisGrids();
        page->show();
    }

    /// Unticks every output box, then ticks the ones named.
    void tick(const std::vector<const char*>& names)
    {
        for (const char* each : { "CheckBoxQ1", "CheckBoxQ2", "CheckBoxM1", "CheckBoxM2", "CheckBoxM3", "CheckBoxQ3",
                 "CheckBoxQ4", "CheckBoxQ5", "CheckBoxQ6", "CheckBoxQ7", "CheckBoxQ8", "CheckBoxQ10" })
            findControl<QCheckBox>(*page, each)->setChecked(false);
        for (const char* each : names)
            findControl<QCheckBox>(*page, each)->setChecked(true);
    }
    void setName(const QString& name) { findControl<QLineEdit>(*page, "EditFileName")->setText(name); }
    void sameQuestionVariants(int n)
    {
        findControl<QCheckBox>(*page, "CheckBox16")->setChecked(true);
        findControl<QComboBox>(*page, "ComboBox1")->setCurrentText(QString::number(n));
    }
    void replacementVariants(int n, int percent)
    {
        findControl<QCheckBox>(*page, "CheckBox17")->setChecked(true);
        findControl<QComboBox>(*page, "ComboBox2")->setCurrentText(QString::number(percent));
        findControl<QComboBox>(*page, "ComboBox3")->setCurrentText(QString::number(n));
    }

    /// Every builder replaced by one that records its call: the output, the paper's prefix and title.
    void recordBuilders()
    {
        const auto paper = [this](const QString& what) {
            return [this, what](const QString&, const QString&, WordApplication&, const QString& kind, bool) {
                calls << what + kind + QLatin1Char('|') + page->OutputPrefix + QLatin1Char('|') + page->PaperTitle;
                selections << page->MemoQuestion;
                return true;
            };
        };
        page->Builders.questionPaper = paper(QStringLiteral("題目卷"));
        page->Builders.briefAnswerPaper = paper(QStringLiteral("簡答卷"));
        page->Builders.detailedAnswerPaper = paper(QStringLiteral("詳解卷"));
        recordAnswerSheet();
        page->Builders.blankAnswerCard = [this](WordApplication&) {
            calls << QStringLiteral("空白答案卡");
            return true;
        };
        const auto excel = [this](const QString& what) {
            return [this, what](ExcelApplication*) {
                calls << what + QLatin1Char('|') + page->OutputPrefix;
                return true;
            };
        };
        page->Builders.quizCsv = excel(QStringLiteral("匯出CSV"));
        page->Builders.itemAnalysisTable = excel(QStringLiteral("試題分析表"));
        page->Builders.twoWaySpecTable = excel(QStringLiteral("雙向細目表"));
    }
    /// The page's own answer papers and sheet, each call recorded with what the run passed it.
    void recordAnswerPapers()
    {
        const auto paper = [this](const QString& what, PaperBuilder real) {
            return [this, what, real](const QString& size, const QString& layout, WordApplication& word,
                       const QString& kind, bool range) {
                calls << QStringList { what + kind, size, layout, range ? QStringLiteral("1") : QStringLiteral("0"),
                    page->OutputPrefix }
                             .join(u'|');
                return real(size, layout, word, kind, range);
            };
        };
        page->Builders.briefAnswerPaper = paper(QStringLiteral("簡答卷"), page->Builders.briefAnswerPaper);
        page->Builders.detailedAnswerPaper = paper(QStringLiteral("詳解卷"), page->Builders.detailedAnswerPaper);
        const auto sheet = page->Builders.blankAnswerSheet;
        page->Builders.blankAnswerSheet
            = [this, sheet](const QString& size, const QString& layout, WordApplication& word, bool range) {
                  calls << QStringList { QStringLiteral("作答卷"), size, layout,
                      range ? QStringLiteral("1") : QStringLiteral("0"), page->OutputPrefix }
                               .join(u'|');
                  return sheet(size, layout, word, range);
              };
    }
    void recordAnswerSheet()
    {
        page->Builders.blankAnswerSheet
            = [this](const QString& size, const QString& layout, WordApplication&, bool range) {
                  calls << QStringList { QStringLiteral("作答卷"), size, layout,
                      range ? QStringLiteral("1") : QStringLiteral("0"), page->OutputPrefix }
                               .join(u'|');
                  return true;
              };
    }

    /// The PaperMaster rows, "number|name|books|book names".
    QStringList rows()
    {
        QStringList all;
        db::Query q(bank,
            QStringLiteral("Select pper_no || '|' || pper_name || '|' || CLASS_TERM_ST || '|' || CLASS_TERM_END"
                           " From PaperMaster Order By pper_no"));
        for (q.open(); !q.eof(); q.next())
            all << q.fieldStringAt(0);
        bank.close();
        return all;
    }
    void execute(const QString& sql)
    {
        db::Query q(bank, sql);
        q.execSql();
        bank.close();
    }

    void expectBoxes(const std::vector<Box>& expected)
    {
        ASSERT_EQ(messages.shown.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(messages.shown[int(i)].caption, expected[i].caption) << i;
            EXPECT_EQ(messages.shown[int(i)].text, expected[i].text) << i;
            EXPECT_EQ(messages.shown[int(i)].flags, expected[i].flags) << i;
        }
    }
    /// The run ended as every run must: the page shown again, the progress window closed, the last box the
    /// final notice.
    void expectClosedCleanly()
    {
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(progressClosed, 1);
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.last().text, kFinalText);
    }
    QStringList opened()
    {
        QStringList targets;
        for (const RecordingLauncher::Call& call : launcher->calls)
            targets << call.target;
        return targets;
    }
    QString temp(const QString& name) { return context().tempDir() + QLatin1Char('/') + name; }

    QString app;
    db::Connection bank;
    StringGridModel typeTable;
    std::unique_ptr<TFormQUES4> page;
    bool noInstall = false;
    QList<int> totals;
    QStringList parts;
    int progressClosed = 0;
    QStringList calls;
    QList<QStringList> selections;
};

// Every check before the run: the paper name, the save question, the folders and the outputs, each with its
// message, in order; an early end leaves the page shown and nothing made or recorded.
TEST_F(OutputRunTest, ChecksBeforeTheRun)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    recordBuilders();
    const Box save { QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68 };
    const Box nothing { QStringLiteral("注意"), QStringLiteral("請先選擇出卷方式！"), 0 };
    const auto notice = [](const char16_t* text) {
        return Box { QStringLiteral("注意"), QString::fromUtf16(text), 64 };
    };
    struct Case
    {
        const char* what;
        QString name;
        std::vector<const char*> ticks;
        std::vector<int> answers;
        std::vector<Box> boxes;
        QStringList made; ///< the builders called
        int recorded = 0;
        const char* missingFolder = nullptr;
        bool noInstall = false;
    };
    const QString named = QStringLiteral("期中考");
    const Case cases[] = {
        { "unnamed, to be saved", {}, { "CheckBoxQ1" }, { IdYes }, { save, notice(u"請輸入試卷名稱!") }, {} },
        { "unnamed, not saved", {}, { "CheckBoxQ1" }, { IdNo }, { save, kFinal }, { QStringLiteral("題目卷1||") } },
        { "practice paper unnamed", {}, { "CheckBoxQ10", "CheckBoxM3" }, {}, { notice(u"強化練習卷必需輸入試卷名稱!") },
            {} },
        { "blank card alone", {}, { "CheckBoxM3" }, {}, { kFinal }, { QStringLiteral("空白答案卡") } },
        { "nothing ticked, unnamed", {}, {}, { IdNo }, { save, nothing }, {} },
        { "nothing ticked, named", named, {}, {}, { nothing }, {} },
        { "no practice folder", named, { "CheckBoxQ10" }, {}, { notice(u"練習成卷路徑不存在!") }, {}, 0, "練習成卷" },
        { "no paper folder", named, { "CheckBoxQ1" }, {}, { notice(u"儲存試卷路徑不存在!") }, {}, 0, "試卷管理" },
        { "name not fit for a file", QStringLiteral("期中/考"), { "CheckBoxQ1" }, {},
            { notice(u"試卷名稱不可包含下列字元: \\ / : * ? \" < > |") }, {} },
        { "no-install edition", {}, { "CheckBoxQ1" }, {}, { kFinal }, { QStringLiteral("題目卷1||") }, 0, nullptr,
            true },
        { "named", named, { "CheckBoxQ1" }, {}, { kFinal },
            { QStringLiteral("題目卷1|") + app + QStringLiteral("/試卷管理/1MA000001|") }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        noInstall = c.noInstall;
        page->hide();
        page->show();
        setName(c.name);
        tick(c.ticks);
        for (const int answer : c.answers)
            messages.answerNext(answer);
        if (c.missingFolder) {
            ASSERT_TRUE(QDir(app + QLatin1Char('/') + QString::fromUtf8(c.missingFolder)).removeRecursively());
        }

        page->Image28Click();

        expectBoxes(c.boxes);
        for (QString& call : calls)
            call = call.section(u'|', 0, 1) + QLatin1Char('|');
        QStringList made = c.made;
        for (QString& call : made)
            call = call.section(u'|', 0, 1) + QLatin1Char('|');
        EXPECT_EQ(calls, made);
        EXPECT_EQ(rows().size(), c.recorded);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(progressClosed, c.made.isEmpty() ? 0 : 1);

        messages.clear();
        calls.clear();
        progressClosed = 0;
        execute(QStringLiteral("Delete From PaperMaster"));
        if (c.missingFolder)
            QDir(app).mkpath(QString::fromUtf8(c.missingFolder));
    }
}

TEST(OutputRunRules, ProgressTotalAndVariants)
{
    struct Case
    {
        std::vector<bool LayoutChoices::*> ticked;
        int lines, variants, total;
    };
    const Case cases[] = {
        { { &LayoutChoices::questionPaper }, 10, 1, 10 },
        { { &LayoutChoices::questionPaper, &LayoutChoices::blankCard }, 10, 1, 10 }, // the card steps nothing
        { { &LayoutChoices::blankCard }, 10, 3, 0 },
        { { &LayoutChoices::practicePaper }, 10, 1, 20 }, // its two papers
        { { &LayoutChoices::questionPaper, &LayoutChoices::questionAnswerPaper, &LayoutChoices::cardPaper,
              &LayoutChoices::cardAnswerPaper, &LayoutChoices::briefAnswers, &LayoutChoices::detailedAnswers,
              &LayoutChoices::answerSheet, &LayoutChoices::quizCsv, &LayoutChoices::itemAnalysis,
              &LayoutChoices::twoWaySpec, &LayoutChoices::practicePaper },
            7, 5, 7 * 5 * 12 },
    };
    for (const Case& c : cases) {
        LayoutChoices chosen;
        for (bool LayoutChoices::*box : c.ticked)
            chosen.*box = true;
        EXPECT_EQ(OutputRunRules::progressTotal(chosen, c.lines, c.variants), c.total);
    }

    LayoutChoices chosen;
    EXPECT_EQ(OutputRunRules::variants(chosen).last, 0);
    EXPECT_TRUE(OutputRunRules::variants(chosen).style.isEmpty());
    chosen.sameQuestionVariants = 3;
    EXPECT_EQ(OutputRunRules::variants(chosen).last, 3);
    EXPECT_EQ(OutputRunRules::variants(chosen).style, u"1");
    chosen.sameQuestionVariants = 0;
    chosen.replacementVariants = 4;
    EXPECT_EQ(OutputRunRules::variants(chosen).first, 1);
    EXPECT_EQ(OutputRunRules::variants(chosen).style, u"2");
}

// Same-questions variants of a saved paper: one number and row each after the last recorded number, the
// variant's label in the record, the title and the progress window, the questions reordered within their types
// from the second variant on, every builder in order with the variant's prefix.
TEST_F(OutputRunTest, SameQuestionVariantsAreNumberedAndRecorded)
{
    execute(QStringLiteral("Insert Into PaperMaster (pper_no, pper_name) Values ('1MA000011', '舊卷'),"
                           " ('1MAT000040', '別科')"));
    compose({ { QStringLiteral("38"), 4, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    recordBuilders();
    setName(QStringLiteral("王's 期中考"));
    tick({ "CheckBoxQ1", "CheckBoxQ3", "CheckBoxQ7", "CheckBoxQ8", "CheckBoxQ10" });
    sameQuestionVariants(2);

    page->Image28Click();

    const QString saved = app + QStringLiteral("/試卷管理/");
    const QString practice = app + QStringLiteral("/練習成卷/數學/王's 期中考");
    EXPECT_EQ(rows(),
        (QStringList { QStringLiteral("1MA000011|舊卷||"),
            QStringLiteral("1MA000012|王's 期中考 Ａ卷|,(0301),(0302)|數學,三上,三下"),
            QStringLiteral("1MA000013|王's 期中考 Ｂ卷|,(0301),(0302)|數學,三上,三下"),
            QStringLiteral("1MAT000040|別科||") }));
    QStringList expected;
    for (const char* variant : { "1MA000012", "1MA000013" }) {
        const QString prefix = saved + QString::fromLatin1(variant);
        expected << QStringLiteral("題目卷1|") + prefix << QStringLiteral("簡答卷1|") + prefix
                 << QStringLiteral("試題分析表|") + prefix << QStringLiteral("雙向細目表|") + prefix
                 << QStringLiteral("題目卷1|") + practice << QStringLiteral("題目卷2|") + practice;
    }
    QStringList made;
    for (const QString& call : calls)
        made << call.section(u'|', 0, 1);
    EXPECT_EQ(made, expected);
    EXPECT_TRUE(calls[0].section(u'|', 2).contains(QStringLiteral(" Ａ卷 ")));
    EXPECT_TRUE(calls[6].section(u'|', 2).contains(QStringLiteral(" Ｂ卷 ")));
    EXPECT_EQ(parts, (QStringList { QStringLiteral(" Ａ卷"), QStringLiteral(" Ｂ卷") }));
    EXPECT_EQ(totals, QList<int> { 2 * 6 * (4 + 2) });
    EXPECT_EQ(page->PaperCode, u"MA35E1AD");

    // The second variant has the same questions, each type's in another order, at the type's places.
    ASSERT_EQ(selections.size(), 8);
    const QStringList first = selections[0];
    const QStringList second = selections[4];
    EXPECT_NE(first, second);
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].left(3), second[i].left(3));
    QStringList a = first, b = second;
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
    expectClosedCleanly();
    // Excel's reports and the report folder are handed to the teacher.
    EXPECT_TRUE(opened().contains(context().tempDir() + QStringLiteral("/20240305140709")));
}

// Partial-replacement variants: the trial replaces as many times as there are variants before anything is
// written; each variant keeps the first quarter of each type, draws the rest anew and is numbered in turn.
TEST_F(OutputRunTest, PartialReplacementVariants)
{
    compose({ { QStringLiteral("38"), 4, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    recordBuilders();
    setName(QStringLiteral("小考"));
    tick({ "CheckBoxQ1" });
    replacementVariants(3, 25);
    const QStringList original = page->MemoQuestion;

    page->Image28Click();

    EXPECT_EQ(rows(),
        (QStringList { QStringLiteral("1MA000001|小考 第1卷|,(0301),(0302)|數學,三上,三下"),
            QStringLiteral("1MA000002|小考 第2卷|,(0301),(0302)|數學,三上,三下"),
            QStringLiteral("1MA000003|小考 第3卷|,(0301),(0302)|數學,三上,三下") }));
    ASSERT_EQ(selections.size(), 3);
    EXPECT_EQ(selections[0], original);
    EXPECT_TRUE(calls[1].contains(QStringLiteral(" 第２卷 ")));
    for (int v = 1; v < 3; ++v) {
        const QStringList& list = selections[v];
        ASSERT_EQ(list.size(), original.size());
        // Four of type 11 keep one, two of type 37 keep one.
        EXPECT_EQ(list[0], selections[v - 1][0]);
        EXPECT_EQ(list[4], selections[v - 1][4]);
        for (const int replaced : { 1, 2, 3, 5 }) {
            EXPECT_EQ(list[replaced].left(3), original[replaced].left(3));
            EXPECT_FALSE(selections[v - 1].contains(list[replaced])) << v << " " << replaced;
        }
    }
    EXPECT_EQ(page->MemoQuestion, selections[2]);
    expectClosedCleanly();
}

// The strengthening-practice paper: its question paper and question-and-answer paper under 練習成卷 and the
// subject's name, the code on the first line, a copy of the question paper in ExamIndex named by the code, and
// the folder opened.
TEST_F(OutputRunTest, PracticePaper)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    ASSERT_TRUE(QDir(app + QStringLiteral("/ExamIndex")).removeRecursively());
    setName(QStringLiteral("加法練習"));
    tick({ "CheckBoxQ10" });

    page->Image28Click();

    const QString folder = app + QStringLiteral("/練習成卷/數學");
    const QString paper = folder + QStringLiteral("/加法練習題目卷.docx");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/加法練習題目答案卷.docx")));
    const QString copy = app + QStringLiteral("/ExamIndex/MA35E1AD.docx");
    ASSERT_TRUE(QFileInfo::exists(copy));
    PaperReader reader(copy);
    EXPECT_EQ(reader.paragraphs()[0].text, u"試卷代碼：MA35E1AD");
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("1MA000001|加法練習|,(0301),(0302)|數學,三上,三下") }));
    EXPECT_TRUE(opened().contains(folder));
    EXPECT_TRUE(opened().contains(paper));
    expectClosedCleanly();
    EXPECT_EQ(messages.shown.size(), 1);
}

// A saved paper in two variants with every Word output: the papers and answer papers under 試卷管理 named by their
// numbers, each document handed to the teacher; then the same paper unsaved,
// named in the temporary folder.
TEST_F(OutputRunTest, SavedAndUnsavedRunsWriteThePapers)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    recordAnswerPapers();
    setName(QStringLiteral("期末考"));
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ5" });
    findControl<QCheckBox>(*page, "CheckBoxTRange")->setChecked(true);
    sameQuestionVariants(2);

    page->Image28Click();

    QStringList papers;
    QStringList expectedCalls;
    for (const char* number : { "1MA000001", "1MA000002" }) {
        const QString prefix = app + QStringLiteral("/試卷管理/") + QString::fromLatin1(number);
        for (const char* name : { "題目卷", "題目答案卷", "簡答卷", "詳解卷", "作答卷" })
            papers << prefix + QString::fromUtf8(name) + QStringLiteral(".docx");
        for (const char* answerPaper : { "簡答卷1", "詳解卷2", "作答卷" })
            expectedCalls << QString::fromUtf8(answerPaper) + QStringLiteral("|A4|2|1|") + prefix;
    }
    EXPECT_EQ(calls, expectedCalls);
    EXPECT_EQ(opened(), papers);
    for (const QString& file : papers)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(PaperReader(papers[5]).text().contains(QStringLiteral(" Ｂ卷 ")));
    EXPECT_EQ(rows().size(), 2);
    expectClosedCleanly();
    EXPECT_EQ(messages.shown.size(), 1);

    // Unsaved: nothing recorded, the papers of the temporary folder; a second variant of one name takes "_1".
    messages.clear();
    launcher->calls.clear();
    calls.clear();
    progressClosed = 0;
    setName(QString());
    tick({ "CheckBoxQ1", "CheckBoxQ2" });
    messages.answerNext(IdNo);
    page->Image28Click();
    EXPECT_EQ(opened(),
        (QStringList { temp(QStringLiteral("1MA000001題目卷.docx")), temp(QStringLiteral("1MA000001題目答案卷.docx")),
            temp(QStringLiteral("1MA000001題目卷_1.docx")), temp(QStringLiteral("1MA000001題目答案卷_1.docx")) }));
    for (const QString& file : opened())
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(rows().size(), 2);
    expectClosedCleanly();
}

// The three exports of a saved run, made by the page's own builders: each file lies beside the paper's other
// outputs under the paper's number, the run opens its report folder, and the files read back.
TEST_F(OutputRunTest, ExportsOfASavedRunLieBesideThePaper)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    setName(QStringLiteral("期中考"));
    tick({ "CheckBoxQ6", "CheckBoxQ7", "CheckBoxQ8" });

    page->Image28Click();

    const QString prefix = app + QStringLiteral("/試卷管理/1MA000001");
    const QStringList files { prefix + QStringLiteral(".csv"), prefix + QStringLiteral("試題分析表.xlsx"),
        prefix + QStringLiteral("雙向細目表.xlsx") };
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_TRUE(opened().contains(QDir(context().tempDir()).filePath(page->OutputTimestamp)));
    EXPECT_EQ(rows().size(), 1);
    expectClosedCleanly();
    EXPECT_EQ(messages.shown.size(), 1);
    // Mathematics exports its choice and true/false questions: the header, the paper's three of type 38 and
    // two of type 37.
    const QList<QStringList> quiz = LibreOffice::readCsv(files[0]);
    EXPECT_EQ(quiz.size(), 6);

    if (!LibreOffice::available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps --tests)";
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ files[1], files[2] }, LibreOffice::csvFilter(), out.path(), &error))
        << error.toStdString();
    const QList<QStringList> items = LibreOffice::readCsv(out.filePath(QStringLiteral("1MA000001試題分析表.csv")));
    ASSERT_EQ(items.size(), 6); // the heading and the five questions in paper order
    EXPECT_EQ(items[0].first(), QStringLiteral("年級"));
    const QList<QStringList> twoWay = LibreOffice::readCsv(out.filePath(QStringLiteral("1MA000001雙向細目表.csv")));
    const auto total = std::find_if(
        twoWay.begin(), twoWay.end(), [](const QStringList& r) { return r.value(0) == QStringLiteral("合計"); });
    ASSERT_NE(total, twoWay.end());
}

// A mobile-marking paper: the question paper with the blank card, the paper with answers with the filled card,
// the QR code of its scoring (unscored questions count 0) and the remedial-analysis list, and the blank card
// document; real office software opens the card papers.
TEST_F(OutputRunTest, MobileMarkingPaper)
{
    compose({ { QStringLiteral("38"), 5, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } },
        QStringLiteral("8"));
    tick({ "CheckBoxM1", "CheckBoxM2", "CheckBoxM3" });
    const QString lists = app + QStringLiteral("/Exe/package.nw/scp_data");
    ASSERT_TRUE(QDir(lists).removeRecursively());
    messages.answerNext(IdNo);

    page->Image28Click();

    const QString cardPaper = temp(QStringLiteral("1MA000001題目卷_答案卡.docx"));
    const QString answerPaper = temp(QStringLiteral("1MA000001題目答案卷_答案卡.docx"));
    const QString blankCard = temp(QStringLiteral("40題空白答案卡.docx"));
    EXPECT_EQ(opened(), (QStringList { cardPaper, answerPaper, blankCard }));
    expectClosedCleanly();
    EXPECT_EQ(messages.shown.size(), 2);

    PaperReader withAnswers(answerPaper);
    EXPECT_EQ(withAnswers.paragraphs()[0].text, u"正確答案卡 (QuellonScorviaAPP掃描用)");
    EXPECT_TRUE(withAnswers.text().contains(QStringLiteral("配分Qrcode (QuellonScorviaAPP掃描用)")));
    EXPECT_EQ(withAnswers.pictureCount(), 2);
    EXPECT_EQ(PaperReader(cardPaper).pictureCount(), 1);

    // The card: question 1 answers (2), the true/false questions ○ or ╳.
    const QImage card = media::readPicture(temp(QStringLiteral("Ans40.jpg")));
    ASSERT_FALSE(card.isNull());
    QString answers;
    for (const QString& line : page->MemoQuestion) {
        db::Query q(bank, QStringLiteral("Select QUES_ANSW From QuesAnswer Where QUES_NO = :no"));
        q.bind(QStringLiteral(":no"), line.section(u',', 1, 1));
        q.open();
        answers += q.eof() ? QString() : q.fieldStringAt(0);
        answers += u'|';
    }
    bank.close();
    const QStringList each = answers.split(u'|');
    for (int i = 0; i < 8; ++i) {
        const QString a = each[i];
        const int choice = a.contains(u'1') || a.contains(u'○') ? 0
            : a.contains(u'2') || a.contains(u'╳')              ? 1
            : a.contains(u'3')                                  ? 2
                                                                : 3;
        for (int c = 0; c < 4; ++c) {
            const double grey = meanGrey(card, AnswerCardPicture::bubble(i, c, 20));
            EXPECT_EQ(grey < 100, c == choice)
                << "question " << i + 1 << " choice " << c << " answer " << a.toStdString();
        }
    }

    // The remedial list, in paper order, its folder made.
    QFile list(lists + QStringLiteral("/MA1240305140709.csv"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QStringDecoder big5("Big5");
    const QStringList listLines = QString(big5.decode(list.readAll())).split(QStringLiteral("\r\n"));
    ASSERT_EQ(listLines.size(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(
            listLines[i].startsWith(QString::number(i + 1) + u'$' + page->MemoQuestion[i].section(u',', 1, 1) + u'$'))
            << listLines[i].toStdString();

    // The QR code reads back as the paper's identity and its score runs.
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (!zbarimg.isEmpty()) {
        QProcess reader;
        reader.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), temp(QStringLiteral("QRCode.png")) });
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), u"MA1240305140709,1:5-4,6:8-0");
    }

    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ answerPaper, blankCard }, QStringLiteral("pdf"), out.path(), &error))
        << error.toStdString();
    // pdftotext spaces Latin text apart from Chinese: compare without spaces.
    const auto text
        = [&](const QString& pdf) { return LibreOffice::pdfText(out.filePath(pdf), &error).simplified().remove(u' '); };
    const QString answerText = text(QFileInfo(answerPaper).completeBaseName() + QStringLiteral(".pdf"));
    EXPECT_TRUE(answerText.contains(QStringLiteral("正確答案卡(QuellonScorviaAPP掃描用)"))) << answerText.toStdString();
    EXPECT_TRUE(answerText.contains(QStringLiteral("配分Qrcode(QuellonScorviaAPP掃描用)"))) << answerText.toStdString();
    const QString cardText = text(QStringLiteral("40題空白答案卡.pdf"));
    EXPECT_TRUE(cardText.contains(QStringLiteral("40題空白答案卡"))) << cardText.toStdString();
}

// Faults inside the run: each is said once, the other outputs are still made and the run closes cleanly.
TEST_F(OutputRunTest, BuilderThatThrows)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    const PaperBuilder real = page->Builders.questionPaper;
    page->Builders.questionPaper = [real](const QString& size, const QString& layout, WordApplication& word,
                                       const QString& kind, bool range) -> bool {
        if (kind == u"1")
            throw WordError(WordError::Reason::WriteFailed, QStringLiteral("磁碟已滿"));
        return real(size, layout, word, kind, range);
    };
    tick({ "CheckBoxQ1", "CheckBoxQ2" });
    sameQuestionVariants(2);
    messages.answerNext(IdNo);

    page->Image28Click();

    int errors = 0;
    for (const MessageRequest& m : messages.shown) {
        if (m.kind == MessageKind::Exception) {
            ++errors;
            EXPECT_EQ(m.text, u"題目卷：磁碟已滿");
        }
    }
    EXPECT_EQ(errors, 2); // once in each variant
    EXPECT_EQ(opened(),
        (QStringList {
            temp(QStringLiteral("1MA000001題目答案卷.docx")), temp(QStringLiteral("1MA000001題目答案卷_1.docx")) }));
    expectClosedCleanly();
}

// A step of the run outside the builders that fails (here the range page's tree cannot be read for the record)
// ends the variants there; the error is shown and the closing steps still run.
TEST_F(OutputRunTest, VariantStepThatThrows)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    recordBuilders();
    LayoutPageLinks links;
    links.closeProgress = [this] { ++progressClosed; };
    links.subjectTree = []() -> RangeModel::Tree { throw std::runtime_error("tree gone"); };
    page->setLinks(links);
    setName(QStringLiteral("期中考"));
    tick({ "CheckBoxQ1" });

    page->Image28Click();

    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Exception);
    EXPECT_EQ(messages.shown[0].text, u"輸出試卷：tree gone");
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    expectClosedCleanly();
}

TEST_F(OutputRunTest, MissingCardTemplate)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } }, QStringLiteral("8"));
    const QString cardTemplate = app + QStringLiteral("/Exe/40題空白答案卡.docx");
    ASSERT_TRUE(QFile::remove(cardTemplate));
    tick({ "CheckBoxQ1", "CheckBoxM3" });
    messages.answerNext(IdNo);

    page->Image28Click();

    expectBoxes({ { QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68 },
        { QStringLiteral("注意"), QStringLiteral("找不到答案卡範本:") + cardTemplate, 64 }, kFinal });
    EXPECT_EQ(opened(), QStringList { temp(QStringLiteral("1MA000001題目卷.docx")) });
    EXPECT_FALSE(QFileInfo::exists(temp(QStringLiteral("40題空白答案卡.docx"))));
    expectClosedCleanly();
}

// A card picture that is missing is named once in the run; every card paper is finished and saved without
// its card, the paper with answers keeping its QR code.
TEST_F(OutputRunTest, MissingCardPicture)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } }, QStringLiteral("8"));
    const QString picture = app + QStringLiteral("/Exe/Picture/card40W.jpg");
    ASSERT_TRUE(QFile::remove(picture));
    tick({ "CheckBoxM1", "CheckBoxM2" });
    sameQuestionVariants(2);
    messages.answerNext(IdNo);

    page->Image28Click();

    expectBoxes({ { QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68 },
        { QStringLiteral("注意"), QStringLiteral("找不到答案卡圖檔:") + picture, 64 }, kFinal });
    const QStringList papers = { temp(QStringLiteral("1MA000001題目卷_答案卡.docx")),
        temp(QStringLiteral("1MA000001題目答案卷_答案卡.docx")), temp(QStringLiteral("1MA000001題目卷_答案卡_1.docx")),
        temp(QStringLiteral("1MA000001題目答案卷_答案卡_1.docx")) };
    EXPECT_EQ(opened(), papers);
    EXPECT_EQ(PaperReader(papers[2]).pictureCount(), 0);
    PaperReader withAnswers(papers[3]);
    EXPECT_EQ(withAnswers.pictureCount(), 1);
    EXPECT_TRUE(withAnswers.paragraphs()[0].text.startsWith(QStringLiteral("配分Qrcode")));
    expectClosedCleanly();
}

// A replacement that fails for the second variant, after the trial passed: the first variant stays made and
// recorded, the second leaves no number, and the page keeps the first variant's questions.
TEST_F(OutputRunTest, ReplacementFailsForTheSecondVariant)
{
    compose({ { QStringLiteral("38"), 4, QStringLiteral("5") } });
    const PaperBuilder real = page->Builders.questionPaper;
    QStringList firstVariant;
    page->Builders.questionPaper = [&, real](const QString& size, const QString& layout, WordApplication& word,
                                       const QString& kind, bool range) {
        // Meanwhile the bank loses every other question of the type.
        firstVariant = page->MemoQuestion;
        QStringList kept;
        for (const QString& line : page->MemoQuestion)
            kept << QLatin1Char('\'') + line.section(u',', 1, 1) + QLatin1Char('\'');
        execute(QStringLiteral("Update QuesMaster Set QUES_TYPE = '99' Where QUES_TYPE = '38' And QUES_NO Not In (")
            + kept.join(u',') + QLatin1Char(')'));
        return real(size, layout, word, kind, range);
    };
    setName(QStringLiteral("小考"));
    tick({ "CheckBoxQ1" });
    replacementVariants(2, 50);

    page->Image28Click();

    expectBoxes(
        { { QStringLiteral("注意"), QStringLiteral("您所選擇的百分比（50 %），不足以輸出 2 卷！"), 64 }, kFinal });
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("1MA000001|小考 第1卷|,(0301),(0302)|數學,三上,三下") }));
    EXPECT_EQ(opened(), QStringList { app + QStringLiteral("/試卷管理/1MA000001題目卷.docx") });
    EXPECT_EQ(page->MemoQuestion, firstVariant);
    expectClosedCleanly();
}

} // namespace
