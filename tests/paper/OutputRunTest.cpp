#include "PaperReader.h"
#include "PrintedWords.h"
#include "SampleInstallation.h"
#include "range/SampleBank.h"

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"
#include "paper/OutputRunRules.h"
#include "paper/TFormQUES4.h"
#include "paper/answers/AnswerCardPicture.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/media/Picture.h"
#include "platform/opc/OpcPackage.h"
#include "platform/opc/OpcPackage.h"
#include "platform/os/FileWriting.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/WordError.h"
#include "platform/word/model/DocModel.h"
#include "support/FileTree.h"
#include "support/FindControl.h"
#include "support/ForeignLocks.h"
#include "support/HostileCharts.h"
#include "support/LibreOffice.h"
#include "support/LoopbackServer.h"
#include "support/PythonDocx.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <functional>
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

/// What the first page of a card paper holds, read from its document: the pictures before the first table, those
/// inside a table, the page breaks inside a table, whether a page break follows the last picture before the table,
/// and whether the table comes before the title.
struct CardPlace
{
    int picturesBefore = 0;
    int picturesInTables = 0;
    int breaksInTables = 0;
    bool pageBreakAfterCard = false;
    bool tableBeforeTitle = false;
    /// Paragraph marks from the page break after the card to the score-range table: the break's own alone, or
    /// page 2 begins with an empty line.
    int paragraphsAfterBreak = -1;
};

CardPlace cardPlace(const QString& path, const QString& title)
{
    PaperReader reader(path);
    const DocModel& model = reader.document().model();
    const std::vector<TableLayout> tables = model.tables();
    const int tableStart = tables.empty() ? model.size() : tables.front().start;
    CardPlace place;
    int lastPicture = -1;
    for (int p = 0; p < model.size(); ++p) {
        const Atom& atom = model.atom(p);
        if (atom.kind == AtomKind::Object && atom.xml && atom.xml->name == u"w:drawing") {
            if (model.inTable(p)) {
                ++place.picturesInTables;
            } else if (p < tableStart) {
                ++place.picturesBefore;
                lastPicture = p;
            }
        } else if (atom.kind == AtomKind::Break && atom.ch == 0x0C && model.inTable(p)) {
            ++place.breaksInTables;
        } else if (atom.kind == AtomKind::Break && atom.ch == 0x0C && p < tableStart && p > lastPicture) {
            place.pageBreakAfterCard = lastPicture >= 0;
            place.paragraphsAfterBreak = 0;
        } else if (atom.kind == AtomKind::ParagraphEnd && p < tableStart && place.paragraphsAfterBreak >= 0) {
            ++place.paragraphsAfterBreak;
        }
    }
    const QString text = reader.text();
    place.tableBeforeTitle = !tables.empty() && text.indexOf(QStringLiteral("總分")) < text.indexOf(title);
    return place;
}

/// The text of one page of a PDF (pdftotext, 1-based page).
QString pdfPageText(const QString& pdf, int page)
{
    QProcess process;
    const QString n = QString::number(page);
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-") });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified().remove(u' ');
}

/// The QR codes zbarimg reads on the first page of a PDF rendered at 150 dpi, as a printed page would be scanned.
QStringList qrCodesOnFirstPage(const QString& pdf, const QString& scratch)
{
    const QString image = QDir(scratch).filePath(QFileInfo(pdf).completeBaseName());
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
                                                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, image });
    render.waitForFinished(60000);
    QProcess reader;
    reader.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), image + QStringLiteral(".png") });
    reader.waitForFinished(60000);
    QStringList codes = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (QString& code : codes)
        code = code.trimmed();
    return codes;
}

/// The texts of the QR codes among a document's pictures, as zbarimg reads them.
QStringList qrCodesIn(const QString& document, const QString& scratch)
{
    QStringList codes;
    const auto package = OpcPackage::open(document);
    if (!package)
        return codes;
    for (const QString& part : package->partNames()) {
        if (!part.startsWith(QStringLiteral("word/media/")) || !part.endsWith(QStringLiteral(".png")))
            continue;
        const QString image = QDir(scratch).filePath(QStringLiteral("qr.png"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(package->part(part));
        file.close();
        QProcess reader;
        reader.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), image });
        reader.waitForFinished(30000);
        codes << QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    for (QString& code : codes)
        code = code.trimmed();
    return codes;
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
        ASSERT_TRUE(copyTree(sampleRoot(), app));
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
    /// Puts the docx-corpus fixture `fixture` (its parts bookmarked Q1, A1 and R1) in place of the document of the
    /// first question the page lists, its bookmarks named for that question; what the installation check then says,
    /// which must be one line.
    QString standInFirstQuestion(const char* fixture)
    {
        const QString line = page->MemoQuestion.first();
        const QString no = line.section(u',', 1, 1);
        const QString path = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
            + QLatin1Char('/') + no + QStringLiteral(".docx");
        auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(fixture));
        EXPECT_TRUE(package);
        if (!package)
            return {};
        QByteArray xml = package->part(package->mainPartName());
        for (const char* part : { "Q", "A", "R" })
            xml.replace(QByteArray("w:name=\"") + part + "1\"", QByteArray("w:name=\"") + part + no.toUtf8() + '"');
        package->setPart(package->mainPartName(), xml);
        EXPECT_TRUE(package->save(path));
        const QStringList checked = SampleInstallation::check(app);
        EXPECT_EQ(checked.size(), 1) << checked.join(QLatin1Char('\n')).toStdString();
        return checked.value(0);
    }
    /// The run's second message, its lines joined and headed by the question number that heads `checked` (a line of
    /// the installation check): as the check would say it.
    QString saidAsChecked(const QString& checked) const
    {
        return checked.section(u' ', 0, 0) + QLatin1Char(' ')
            + QString(messages.shown.value(1).text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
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
    /// The bank loses every choice question (type 38) that the page's selection does not hold: no replacement is
    /// left.
    void keepOnlyTheSelectedChoiceQuestions()
    {
        QStringList kept;
        for (const QString& line : page->MemoQuestion)
            kept << QLatin1Char('\'') + line.section(u',', 1, 1) + QLatin1Char('\'');
        execute(QStringLiteral("Update QuesMaster Set QUES_TYPE = '99' Where QUES_TYPE = '38' And QUES_NO Not In (")
            + kept.join(u',') + QLatin1Char(')'));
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

    /// A saved paper 小考 with 增加組距, its question paper and paper with answers with cards (kinds "3" and "4"):
    /// horizontal in `variants` same-questions variants, then vertical. The documents in the order made, the question
    /// paper of each variant first; the run's messages are kept.
    QStringList scoreRangeCardPapers(int variants)
    {
        messages.clear();
        launcher->calls.clear();
        tick({ "CheckBoxM1", "CheckBoxM2" });
        findControl<QCheckBox>(*page, "CheckBoxTRange")->setChecked(true);
        setName(QStringLiteral("小考"));
        findControl<QRadioButton>(*page, "RadioButton8")->setChecked(true);
        if (variants > 1)
            sameQuestionVariants(variants);
        page->Image28Click();
        findControl<QRadioButton>(*page, "RadioButton6")->setChecked(true);
        findControl<QCheckBox>(*page, "CheckBox16")->setChecked(false);
        page->Image28Click();
        return opened().filter(QStringLiteral(".docx"));
    }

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
        { "name of a Hangul filler", QStringLiteral("\u3164"), { "CheckBoxQ1" }, {},
            { notice(u"試卷名稱必須包含看得見的文字!") }, {} },
        { "name with a byte order mark", QStringLiteral("期中\uFEFF考"), { "CheckBoxQ1" }, {},
            { notice(u"試卷名稱不可包含看不見的字元(零寬字元或文字方向控制字元)!") }, {} },
        { "practice paper of hidden files", QStringLiteral(".練習"), { "CheckBoxQ10" }, {},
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
    // Each variant's practice paper has a code of its own: the second, made within the same second, the next.
    EXPECT_EQ(page->PaperCode, u"MA35E1AE");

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
TEST_F(OutputRunTest, ExportsOfASavedRunLieBesideThePaperAndOpenInLibreOffice)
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
TEST_F(OutputRunTest, MobileMarkingPaperReadsRightInLibreOffice)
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

// A question whose question, answer and analysis parts each hold a footnote, an endnote and a comment, as LibreOffice
// writes them, in both variants of a saved run of one horizontal column (papers in columns print footnotes in the
// text): every paper that inserts a part opens in LibreOffice with that part's notes, numbered in paper order, each
// footnote at the foot of its page below every question on it, each endnote below the paper's last question; no
// comment reaches any paper, and the students' paper holds no answer.
TEST_F(OutputRunTest, NotesOfAQuestionReachEveryPaperThatInsertsTheirPartInLibreOffice)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    QDirIterator found(app, { QStringLiteral("1MA0000002.docx") }, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    const QString document = found.next();
    ASSERT_TRUE(QFile::remove(document));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/word-processor-docs/notes-each-part.docx"), document));
    setName(QStringLiteral("期中考"));
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ3", "CheckBoxQ4" });
    findControl<QRadioButton>(*page, "RadioButton8")->setChecked(true);
    sameQuestionVariants(2);

    page->Image28Click();

    expectClosedCleanly();
    EXPECT_EQ(messages.shown.size(), 1); // nothing left out
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";

    // Each paper's footnotes and endnotes, numbered as they follow each other in the paper. The question-and-answer
    // paper holds the three parts, the detailed answer paper of mathematics the answer and the analysis; the brief
    // answer paper gives a choice question's answer from the bank, and so no note.
    const struct
    {
        const char* paper;
        QStringList footnotes;
        QStringList endnotes;
    } papers[] = {
        { "題目卷", { QStringLiteral("1題目腳註甲見課本連結") }, { QStringLiteral("i題目尾註乙") } },
        { "題目答案卷",
            { QStringLiteral("1題目腳註甲見課本連結"), QStringLiteral("2答案腳註丁"), QStringLiteral("3解析腳註庚") },
            { QStringLiteral("i題目尾註乙"), QStringLiteral("ii答案尾註戊"), QStringLiteral("iii解析尾註辛") } },
        { "簡答卷", {}, {} },
        { "詳解卷", { QStringLiteral("1答案腳註丁"), QStringLiteral("2解析腳註庚") },
            { QStringLiteral("i答案尾註戊"), QStringLiteral("ii解析尾註辛") } },
    };
    const QStringList everyNote { QStringLiteral("題目腳註甲"), QStringLiteral("答案腳註丁"),
        QStringLiteral("解析腳註庚"), QStringLiteral("題目尾註乙"), QStringLiteral("答案尾註戊"),
        QStringLiteral("解析尾註辛") };
    // Words the papers' questions print: a note stands below every one of them on its page.
    const QStringList body { QStringLiteral("答案是多少"), QStringLiteral("(4)"), QStringLiteral("《答案》"),
        QStringLiteral("《解析》") };
    QStringList files;
    for (const char* number : { "1MA000001", "1MA000002" })
        for (const auto& paper : papers)
            files << app + QStringLiteral("/試卷管理/") + QString::fromLatin1(number) + QString::fromUtf8(paper.paper)
                    + QStringLiteral(".docx");
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    for (int f = 0; f < files.size(); ++f) {
        const auto& expected = papers[f % std::size(papers)];
        SCOPED_TRACE(files[f].toStdString());
        const QString pdf = LibreOffice::convertedPath(files[f], out.path());
        const QString text = LibreOffice::withoutSpaces(LibreOffice::pdfText(pdf, &error));
        ASSERT_FALSE(text.isEmpty()) << error.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("備註"))) << text.toStdString();
        const QString notes = (expected.footnotes + expected.endnotes).join(u'|');
        for (const QString& note : everyNote)
            EXPECT_EQ(text.count(note), notes.contains(note) ? 1 : 0) << note.toStdString() << "\n"
                                                                      << text.toStdString();
        for (const QString& note : expected.footnotes + expected.endnotes)
            EXPECT_TRUE(text.contains(note)) << note.toStdString() << "\n" << text.toStdString();
        if (QString::fromUtf8(expected.paper) == QStringLiteral("題目卷")) {
            EXPECT_FALSE(text.contains(QStringLiteral("《答案》"))) << text.toStdString();
        }

        // Where each note stands: a footnote on the page of its question, below every question there and in the
        // page's lower half; an endnote on the last page, below any question there.
        const QList<PrintedWords::Page> pages = PrintedWords::read(pdf);
        ASSERT_FALSE(pages.isEmpty());
        const auto place = [&](const QString& numbered, bool footnote) {
            const QString note = numbered.mid(numbered.indexOf(QRegularExpression(QStringLiteral("[^0-9i]"))), 5);
            for (int n = 0; n < pages.size(); ++n) {
                const auto word = std::find_if(pages[n].words.begin(), pages[n].words.end(),
                    [&](const PrintedWords::Word& w) { return w.text.startsWith(note); });
                if (word == pages[n].words.end())
                    continue;
                EXPECT_TRUE(footnote || n == pages.size() - 1) << note.toStdString() << " on page " << n + 1;
                if (footnote) {
                    EXPECT_GT(word->top, pages[n].height / 2) << note.toStdString() << " on page " << n + 1;
                }
                for (const PrintedWords::Word& other : pages[n].words)
                    for (const QString& each : body)
                        if (other.text.contains(each)) {
                            EXPECT_LE(other.bottom, word->top)
                                << note.toStdString() << " above " << other.text.toStdString() << " on page " << n + 1;
                        }
                return;
            }
            ADD_FAILURE() << note.toStdString() << " on no page";
        };
        for (const QString& note : expected.footnotes)
            place(note, true);
        for (const QString& note : expected.endnotes)
            place(note, false);
    }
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

// Templates are files anyone can replace beside the program. One beyond the caps of a template (a main part
// of 17 MB, a picture of 17 MB, a worksheet of 17 MB) is said once, naming it and why, before it is copied or
// read whole; its output is not made and not opened, and the run's other outputs are.
TEST_F(OutputRunTest, TemplatesBeyondTheirCapsAreSaidAndNotUsed)
{
    // Letters with a random one every 600: below the compression ratio that marks a bomb.
    const auto letters = [](qint64 size) {
        QByteArray out(size, 'x');
        quint32 seed = 7;
        for (qint64 at = 0; at < size; at += 600) {
            seed = seed * 1664525u + 1013904223u;
            out[at] = char('a' + (seed >> 24) % 26);
        }
        return out;
    };
    const qint64 size = qint64(17) << 20;
    const auto replace = [](const QString& path, const std::function<void(OpcPackage&)>& change) {
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        change(*package);
        ASSERT_TRUE(package->save(path));
    };
    const QString questionTemplate = app + QStringLiteral("/Exe/橫書_排版.docx");
    const QString answerTemplate = app + QStringLiteral("/Exe/橫書_簡答卷.docx");
    const QString workbook = app + QStringLiteral("/Exe/試題分析表.xlsx");
    replace(questionTemplate, [&](OpcPackage& p) {
        p.setPart(QStringLiteral("word/document.xml"), "<w:document><w:body><w:p><w:r><w:t>" + letters(size)
                + "</w:t></w:r></w:p></w:body></w:document>");
    });
    replace(answerTemplate, [&](OpcPackage& p) {
        p.setDefaultContentType(QStringLiteral("png"), QStringLiteral("image/png"));
        p.setPart(QStringLiteral("word/media/large.png"), QByteArray("\x89PNG\r\n\x1a\n") + letters(size));
    });
    replace(workbook, [&](OpcPackage& p) {
        const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
        ASSERT_TRUE(p.hasPart(sheet));
        p.setPart(sheet, p.part(sheet).replace("</worksheet>", "<!--" + letters(size) + "--></worksheet>"));
    });
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ3", "CheckBoxQ7" });
    messages.answerNext(IdNo);

    page->Image28Click();

    QStringList said;
    for (const MessageRequest& m : messages.shown)
        if (m.text.contains(QStringLiteral("範本檔無法使用:")))
            said << m.text;
    ASSERT_EQ(said.size(), 3) << said.join(u'\n').toStdString();
    const std::pair<QString, const char*> expected[] = { { questionTemplate, "XML 超過 16 MiB: word/document.xml" },
        { answerTemplate, "圖片或內嵌物件超過 16 MiB: word/media/large.png" },
        { workbook, "XML 超過 16 MiB: xl/worksheets/sheet1.xml" } };
    for (const auto& [path, why] : expected) {
        const QStringList about = said.filter(QFileInfo(path).fileName());
        ASSERT_EQ(about.size(), 1) << path.toStdString();
        EXPECT_TRUE(about[0].contains(QString::fromUtf8(why))) << about[0].toStdString();
    }
    // Only the question-and-answer paper, whose template is sound, is made and opened.
    EXPECT_EQ(opened().filter(QStringLiteral(".docx")), QStringList { temp(QStringLiteral("1MA000001題目答案卷.docx")) });
    QStringList made;
    for (QDirIterator it(context().tempDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        made << it.next();
    for (const char* absent : { "題目卷", "簡答卷", "試題分析表", ".part" })
        EXPECT_TRUE(made.filter(QString::fromUtf8(absent)).isEmpty()) << absent << made.join(u' ').toStdString();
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

// A disk that fills up: every output of a saved paper that cannot be written is said once, with its name and the
// system's reason; nothing is left under a name of the paper, and the paper gives its record up. Whether the disk
// refuses the template copies already or only the saves, the outcome is the same.
TEST_F(OutputRunTest, AFullDiskIsSaidOnceForEachOutputAndLeavesNoPaper)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString folder = app + QStringLiteral("/試卷管理");
    const QString prefix = folder + QStringLiteral("/1MA000001");
    const QString full = QStringLiteral("No space left on device");
    for (const bool copiesFit : { false, true }) {
        SCOPED_TRACE(copiesFit ? "the saves are refused" : "every write is refused");
        messages.clear();
        launcher->calls.clear();
        progressClosed = 0;
        const FileWriting::ScopedWriteFault disk([&](const QString& path) {
            const bool working = QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
            return path.startsWith(folder) && !(copiesFit && working) ? full : QString();
        });
        setName(QStringLiteral("期末考"));
        tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ5", "CheckBoxQ6", "CheckBoxQ7",
            "CheckBoxQ8" });

        page->Image28Click();

        QStringList said;
        for (const MessageRequest& m : messages.shown) {
            if (m.text.contains(QStringLiteral("無法寫入檔案:")))
                said << m.text;
        }
        EXPECT_EQ(said.size(), 8) << said.join(u'\n').toStdString();
        for (const char* suffix : { "題目卷.docx", "題目答案卷.docx", "簡答卷.docx", "詳解卷.docx", "作答卷.docx",
                 "試題分析表.xlsx", "雙向細目表.xlsx" }) {
            const QString text = FileWriting::failureText(prefix + QString::fromUtf8(suffix), full);
            EXPECT_EQ(said.filter(text).size(), 1) << suffix;
        }
        EXPECT_EQ(said.filter(QStringLiteral("匯出CSV")).size(), 1);
        EXPECT_EQ(messages.shown.size(), said.size() + 1);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(rows().isEmpty());
        // Word is shown with nothing to hand over; only the report folder is opened.
        EXPECT_EQ(opened(), QStringList { QDir(context().tempDir()).filePath(page->OutputTimestamp) });
        expectClosedCleanly();
    }
}

// The writes of a mobile-marking run outside the paper's own file: the remedial list and the blank card that cannot
// be written are each said once with the name and the reason; the paper with the card is made all the same.
TEST_F(OutputRunTest, AMobileMarkingRunSaysTheListAndTheCardItCannotWrite)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("4") } }, QStringLiteral("8"));
    const QString lists = app + QStringLiteral("/Exe/package.nw/scp_data");
    const QString card = temp(QStringLiteral("40題空白答案卡.docx"));
    const QString full = QStringLiteral("No space left on device");
    const FileWriting::ScopedWriteFault disk(
        [&](const QString& path) { return path.startsWith(lists) || path == card ? full : QString(); });
    tick({ "CheckBoxM2", "CheckBoxM3" });
    messages.answerNext(IdNo);

    page->Image28Click();

    ASSERT_EQ(messages.shown.size(), 4);
    EXPECT_EQ(messages.shown[1].caption, u"注意");
    EXPECT_TRUE(messages.shown[1].text.startsWith(QStringLiteral("無法寫入檔案:") + lists + QLatin1Char('/')));
    EXPECT_TRUE(messages.shown[1].text.endsWith(QStringLiteral(".csv (") + full + QLatin1Char(')')));
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("試卷輸出未完成:") + FileWriting::failureText(card, full));
    EXPECT_EQ(messages.shown[2].flags, 16);
    EXPECT_EQ(QDir(lists).entryList({ QStringLiteral("*MA1*") }, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(card));
    EXPECT_EQ(opened(), QStringList { temp(QStringLiteral("1MA000001題目答案卷_答案卡.docx")) });
    expectClosedCleanly();
}

// A run stopped between a paper's template copy and its save (here its answer card fails on the way): nothing
// lies under the paper's name, neither while it is built nor after, and the paper keeps no record.
TEST_F(OutputRunTest, ARunStoppedBetweenTemplateCopyAndSaveLeavesNoFileAndNoRecord)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } }, QStringLiteral("8"));
    const QString folder = app + QStringLiteral("/試卷管理");
    QStringList whileBuilt;
    QStringList recordedMeanwhile;
    page->AnswerCard = [&](AnswerCardStage&) {
        whileBuilt = QDir(folder).entryList(QDir::Files);
        recordedMeanwhile = rows();
        throw std::runtime_error("stopped");
    };
    setName(QStringLiteral("期中考"));
    tick({ "CheckBoxM1" });

    page->Image28Click();

    EXPECT_EQ(whileBuilt, QStringList());
    EXPECT_EQ(recordedMeanwhile.size(), 1); // the number is taken while the run goes on
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(rows().isEmpty());
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text, u"題目卷 + 答案卡：stopped");
    expectClosedCleanly();

    // The next paper takes the number given up.
    page->AnswerCard = {};
    messages.clear();
    progressClosed = 0;
    page->Image28Click();
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("1MA000001|期中考|,(0301),(0302)|數學,三上,三下") }));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/1MA000001題目卷_答案卡.docx")));
}

// A saved paper whose question paper is saved incomplete (a score that is no number stops its body) is still the
// teacher's: its file stays, and so does its record in paper management.
TEST_F(OutputRunTest, APaperSavedIncompleteKeepsItsRecord)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("二") } });
    setName(QStringLiteral("期中考"));
    tick({ "CheckBoxQ1" });

    page->Image28Click();

    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text, u"試卷輸出未完成:配分「二」不是數字");
    EXPECT_TRUE(QFileInfo::exists(app + QStringLiteral("/試卷管理/1MA000001題目卷.docx")));
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("1MA000001|期中考|,(0301),(0302)|數學,三上,三下") }));
    expectClosedCleanly();
}

// Working copies and temporary files that killed runs left in the folders a run writes to (the saved papers', the
// practice folder, the temporary folder) go with the next run; those of a run still going in another instance of
// the program stay, and so does every file of the teacher's that only looks alike.
TEST_F(OutputRunTest, TheNextRunRemovesWhatKilledRunsLeftAndNothingElse)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    const QString saved = app + QStringLiteral("/試卷管理");
    const QString practice = app + QStringLiteral("/練習成卷/數學");
    ASSERT_TRUE(QDir().mkpath(practice));
    const auto make = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("left") == 4;
    };
    const qint64 ended = ForeignLocks::endedProcessId();
    const ForeignLocks::LiveProcess other;
    const QStringList killed = { QStringLiteral(".1MA000007題目卷.docx.part"),
        QStringLiteral(".1MA000007題目卷.docx.part.lock"), QStringLiteral(".1MA000007簡答卷.docx.k2j4x.tmp"),
        QStringLiteral("..1MA000007題目答案卷.docx.part.5fz.tmp"), QStringLiteral(".1MA000008試題分析表.xlsx.part"),
        QStringLiteral(".1MA000009題目卷.docx.part.lock") };
    const QStringList running = { QStringLiteral(".1MA000010題目卷.docx.part"),
        QStringLiteral(".1MA000010題目卷.docx.part.lock"), QStringLiteral(".1MA000010.csv.ab12.tmp"),
        QStringLiteral(".1MA000010.csv.ab12.tmp.lock") };
    const QStringList teachers = { QStringLiteral(".筆記.txt"), QStringLiteral("備份.docx.part"),
        QStringLiteral(".舊.docx.part.bak"), QStringLiteral(".說明.part"), QStringLiteral("1MA000005題目卷.docx") };
    for (const QString& name : killed + running + teachers) {
        const QString path = saved + QLatin1Char('/') + name;
        if (!name.endsWith(QStringLiteral(".lock")))
            ASSERT_TRUE(make(path)) << name.toStdString();
        else if (running.contains(name))
            ASSERT_TRUE(ForeignLocks::writeLock(path, other.pid(), ForeignLocks::LiveProcess::program()));
        else
            ASSERT_TRUE(ForeignLocks::writeLock(path, ended, QStringLiteral("quellon")));
    }
    ASSERT_TRUE(make(practice + QStringLiteral("/.舊練習題目卷.docx.part")));
    ASSERT_TRUE(make(temp(QStringLiteral(".1MA000001題目卷.docx.part"))));
    ASSERT_TRUE(make(temp(QStringLiteral(".1MA000001題目卷.docx.q1.tmp"))));
    setName(QStringLiteral("加法練習"));
    tick({ "CheckBoxQ1", "CheckBoxQ10" });

    page->Image28Click();

    expectClosedCleanly();
    const auto hidden = [](const QString& folder) {
        return QDir(folder).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    QStringList kept = running + teachers.filter(QRegularExpression(QStringLiteral("^\\.")));
    kept.sort();
    EXPECT_EQ(hidden(saved), kept);
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/備份.docx.part")));
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/1MA000005題目卷.docx")));
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/1MA000001題目卷.docx")));
    EXPECT_EQ(hidden(practice), QStringList());
    EXPECT_EQ(hidden(context().tempDir()), QStringList());
}

// A practice paper whose folder cannot be made: neither of its papers is made, and its record goes.
TEST_F(OutputRunTest, APracticePaperWhoseFolderIsRefusedKeepsNoRecord)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    const QString folder = app + QStringLiteral("/練習成卷/數學");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder); // a file where the subject's folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setName(QStringLiteral("練習一"));
    tick({ "CheckBoxQ10" });

    page->Image28Click();

    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Exception);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("強化練習成卷：無法建立資料夾 ") + folder);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(QDir(app + QStringLiteral("/試卷管理")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(opened().contains(folder));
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
        keepOnlyTheSelectedChoiceQuestions();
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

// With 增加組距 the answer card goes before the score-range table, at the start of the paper as a paragraph of its
// own, in both kinds and layouts, as the documents hold them: the question paper's blank card alone on page 1, the
// paper with answers' card and QR code there. A card picture that is missing or cannot be read leaves the card out,
// and the QR code still stands before the table, not in its first cell. Every kind "4" paper has an identity of its
// own (the Ａ卷 and Ｂ卷 papers of one run are made within one second), and each its remedial-analysis list.
TEST_F(OutputRunTest, CardsStandBeforeTheScoreRange)
{
    const QString picture = app + QStringLiteral("/Exe/Picture/card40W.jpg");
    const QString kept = m_root.filePath(QStringLiteral("card40W.jpg"));
    ASSERT_TRUE(QFile::copy(picture, kept));
    struct Case
    {
        const char* what;
        QByteArray picture; ///< empty: the picture is there; "-": it is missing
        QString said; ///< the notice of the run
        int variants; ///< of the horizontal run
    };
    const Case cases[] = {
        { "the card", {}, {}, 2 },
        { "no card picture", "-", QStringLiteral("找不到答案卡圖檔:") + picture, 1 },
        { "a card picture that cannot be read", "not a picture", QStringLiteral("答案卡圖檔無法讀取:") + picture, 1 },
    };
    compose({ { QStringLiteral("38"), 5, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } },
        QStringLiteral("8"));
    const QDir lists(app + QStringLiteral("/Exe/package.nw/scp_data"));
    qsizetype listsBefore = lists.entryList(QDir::Files).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(picture);
        if (c.picture.isEmpty()) {
            ASSERT_TRUE(QFile::copy(kept, picture));
        } else if (c.picture != "-") {
            QFile damaged(picture);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(c.picture);
        }
        const QStringList files = scoreRangeCardPapers(c.variants);
        ASSERT_EQ(files.size(), 2 * (c.variants + 1));
        for (int i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].toStdString());
            const bool withAnswers = i % 2 == 1;
            const bool card = c.picture.isEmpty();
            const CardPlace place = cardPlace(files[i], QStringLiteral("考試卷"));
            EXPECT_EQ(place.picturesInTables, 0);
            EXPECT_EQ(place.breaksInTables, 0);
            EXPECT_EQ(place.picturesBefore, int(card) + int(withAnswers)); // the card, and the QR code
            EXPECT_EQ(place.pageBreakAfterCard, card || withAnswers);
            if (place.pageBreakAfterCard) {
                EXPECT_EQ(place.paragraphsAfterBreak, 1);
            }
            EXPECT_TRUE(place.tableBeforeTitle);
        }
        QStringList said;
        for (const MessageRequest& m : messages.shown)
            if (m.text != kFinalText)
                said << m.text;
        EXPECT_EQ(said, c.said.isEmpty() ? QStringList() : QStringList(2, c.said)); // once a run
        EXPECT_EQ(lists.entryList(QDir::Files).size(), listsBefore + c.variants + 1);
        listsBefore = lists.entryList(QDir::Files).size();
    }
    QStringList ids;
    for (int second = 9; second <= 15; ++second)
        ids << QStringLiteral("MA12403051407%1.csv").arg(second, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(lists.entryList({ QStringLiteral("MA12403051407*.csv") }, QDir::Files, QDir::Name), ids);
}

// The papers with cards before the score range, printed: the card and the score range on pages of their own, the QR
// code read from the printed page.
TEST_F(OutputRunTest, LibreOfficeFindsTheCardsBeforeTheScoreRange)
{
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable()
        || QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "LibreOffice, poppler-utils or zbar-tools is not installed (scripts/install-deps --tests)";
    compose({ { QStringLiteral("38"), 5, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } },
        QStringLiteral("8"));
    const QStringList files = scoreRangeCardPapers(2);
    ASSERT_EQ(files.size(), 6);
    const QString ids[]
        = { QStringLiteral("MA1240305140709"), QStringLiteral("MA1240305140710"), QStringLiteral("MA1240305140711") };
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    for (int i = 0; i < files.size(); ++i) {
        const QString pdf = LibreOffice::convertedPath(files[i], out.path());
        SCOPED_TRACE(pdf.toStdString());
        // The score range and the title begin page 2. (pdftotext mixes the characters of vertical lines: their
        // title is not looked for.)
        const bool vertical = i >= 4;
        const QString first = pdfPageText(pdf, 1);
        EXPECT_FALSE(first.contains(QStringLiteral("總分"))) << first.toStdString();
        EXPECT_FALSE(first.contains(QStringLiteral("考試卷"))) << first.toStdString();
        const QString second = pdfPageText(pdf, 2);
        EXPECT_TRUE(second.contains(QStringLiteral("總分"))) << second.toStdString();
        EXPECT_TRUE(vertical || second.contains(QStringLiteral("考試卷"))) << second.toStdString();
        if (i % 2 == 1) {
            EXPECT_TRUE(first.contains(QStringLiteral("正確答案卡"))) << first.toStdString();
            EXPECT_EQ(qrCodesOnFirstPage(pdf, out.path()), QStringList { ids[i / 2] + QStringLiteral(",1:5-4,6:8-0") });
        }
    }
}

// An unsaved run in two variants keeps every file it wrote: two quiz CSVs, two remedial-analysis lists of two
// identities, two papers with answers.
TEST_F(OutputRunTest, UnsavedVariantsKeepEveryFileTheyWrote)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("4") }, { QStringLiteral("37"), 2, QString() } },
        QStringLiteral("8"));
    tick({ "CheckBoxM2", "CheckBoxQ6" });
    sameQuestionVariants(2);
    messages.answerNext(IdNo);

    page->Image28Click();

    const QString reports = context().tempDir() + QStringLiteral("/20240305140709/");
    for (const QString& csv : { reports + QStringLiteral("1MA000001.csv"), reports + QStringLiteral("1MA000001_1.csv") }) {
        const QList<QStringList> quiz = LibreOffice::readCsv(csv);
        EXPECT_EQ(quiz.size(), 6) << csv.toStdString(); // the header, the three choice and two true/false questions
    }
    EXPECT_EQ(QDir(app + QStringLiteral("/Exe/package.nw/scp_data")).entryList(QDir::Files, QDir::Name),
        (QStringList { QStringLiteral("MA1240305140709.csv"), QStringLiteral("MA1240305140710.csv") }));
    EXPECT_TRUE(QFileInfo::exists(temp(QStringLiteral("1MA000001題目答案卷_答案卡.docx"))));
    EXPECT_TRUE(QFileInfo::exists(temp(QStringLiteral("1MA000001題目答案卷_答案卡_1.docx"))));
    expectClosedCleanly();
}

// True/false answers the quiz CSV cannot key are named once for the whole run, however many variants it exports and
// in whatever order the variants hold them.
TEST_F(OutputRunTest, UnreadTrueFalseAnswersAreNamedOncePerRun)
{
    compose({ { QStringLiteral("38"), 2, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } });
    // The first two true/false answers hold a true and a false mark.
    QStringList ambiguous;
    for (const QString& line : page->MemoQuestion) {
        if (!line.startsWith(QStringLiteral("37,")) || ambiguous.size() == 2)
            continue;
        ambiguous << line.section(u',', 1, 1);
        const QString path = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
            + QLatin1Char('/') + ambiguous.last() + QStringLiteral(".docx");
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        QByteArray xml = package->part(QStringLiteral("word/document.xml"));
        ASSERT_TRUE(xml.contains("○") || xml.contains("╳"));
        xml.replace("○", "○×").replace("╳", "○╳");
        package->setPart(QStringLiteral("word/document.xml"), xml);
        ASSERT_TRUE(package->save(path));
    }
    tick({ "CheckBoxQ6" });
    sameQuestionVariants(3);
    messages.answerNext(IdNo);

    page->Image28Click();

    expectBoxes({ { QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68 },
        { QStringLiteral("注意"), QStringLiteral("無法判斷是非題答案:") + ambiguous.join(QStringLiteral("、")), 64 },
        kFinal });
    for (const char* name : { "1MA000001.csv", "1MA000001_1.csv", "1MA000001_2.csv" }) {
        const QList<QStringList> quiz = LibreOffice::readCsv(temp(QStringLiteral("20240305140709/") + name));
        ASSERT_EQ(quiz.size(), 6) << name;
        int keyedFalse = 0;
        for (const QStringList& row : quiz.mid(3))
            keyedFalse += row.value(4) == QStringLiteral("2") ? 1 : 0;
        EXPECT_GE(keyedFalse, 2) << name;
    }
}

// The no-install edition writes no remedial-analysis list, whose file would keep an identity from being given twice:
// its papers made within one second still carry QR codes of two identities.
TEST_F(OutputRunTest, NoInstallVariantsCarryTwoQrIds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbar-tools is not installed (scripts/install-deps --tests)";
    noInstall = true;
    compose({ { QStringLiteral("38"), 3, QStringLiteral("4") }, { QStringLiteral("37"), 2, QString() } },
        QStringLiteral("8"));
    const QDir lists(app + QStringLiteral("/Exe/package.nw/scp_data"));
    const QStringList listsBefore = lists.entryList(QDir::Files);
    tick({ "CheckBoxM2" });
    sameQuestionVariants(2);

    page->Image28Click();

    const QStringList papers = opened().filter(QStringLiteral(".docx"));
    ASSERT_EQ(papers.size(), 2);
    EXPECT_EQ(qrCodesIn(papers[0], m_root.path()), QStringList { QStringLiteral("MA1240305140709,1:3-4,4:5-0") });
    EXPECT_EQ(qrCodesIn(papers[1], m_root.path()), QStringList { QStringLiteral("MA1240305140710,1:3-4,4:5-0") });
    EXPECT_EQ(lists.entryList(QDir::Files), listsBefore);
    expectClosedCleanly();
}

// Partial-replacement variants recount a copy of the paper type table that the run owns: the review page's table
// keeps its counters as the teacher's moves left them. Each variant's analysis grids show its own questions.
TEST_F(OutputRunTest, ReplacementVariantsLeaveTheReviewPagesTableAsItWas)
{
    using namespace PaperTypeTable;
    compose({ { QStringLiteral("38"), 4, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    // Counters a recount of the selection would not give: the run must not touch them.
    typeTable.setCell(ColPickQuesA, 1, QStringLiteral("4"));
    typeTable.setCell(ColPickQuesB, 1, QStringLiteral("0"));
    typeTable.setCell(ColPickQuesC, 1, QStringLiteral("0"));
    typeTable.setCell(ColPickAnsA, 1, QStringLiteral("4"));
    std::vector<QStringList> before;
    for (int row = 0; row < typeTable.rowCount(); ++row)
        before.push_back(typeTable.rowTexts(row));
    const auto lessonCounts = [this] {
        QStringList counts;
        for (const AnalysisFigures::Row& row : page->lessonAnalysis())
            counts << row.code + QLatin1Char(':') + QString::number(row.count);
        return counts;
    };
    QList<QStringList> shown, rebuilt;
    page->Builders.questionPaper = [&](const QString&, const QString&, WordApplication&, const QString&, bool) {
        shown << lessonCounts();
        page->BuildAnalysisGrids();
        rebuilt << lessonCounts();
        return true;
    };
    setName(QStringLiteral("小考"));
    tick({ "CheckBoxQ1" });
    replacementVariants(3, 25);

    page->Image28Click();

    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown, rebuilt);
    EXPECT_NE(shown[1], shown[0]);
    for (int row = 0; row < typeTable.rowCount(); ++row)
        EXPECT_EQ(typeTable.rowTexts(row), before[size_t(row)]) << row;
    expectClosedCleanly();
}

// Of three partial-replacement variants the second fails after the trial passed: the variants end there, with one
// message; the third is not tried.
TEST_F(OutputRunTest, AFailedReplacementEndsTheVariants)
{
    compose({ { QStringLiteral("38"), 4, QStringLiteral("5") } });
    int papers = 0;
    page->Builders.questionPaper = [&](const QString&, const QString&, WordApplication&, const QString&, bool) {
        ++papers;
        // Meanwhile the bank loses every other question of the type.
        keepOnlyTheSelectedChoiceQuestions();
        return true;
    };
    setName(QStringLiteral("小考"));
    tick({ "CheckBoxQ1" });
    replacementVariants(3, 50);

    page->Image28Click();

    expectBoxes(
        { { QStringLiteral("注意"), QStringLiteral("您所選擇的百分比（50 %），不足以輸出 3 卷！"), 64 }, kFinal });
    EXPECT_EQ(papers, 1);
    EXPECT_EQ(rows(), (QStringList { QStringLiteral("1MA000001|小考 第1卷|,(0301),(0302)|數學,三上,三下") }));
    EXPECT_EQ(parts, (QStringList { QStringLiteral(" 第1卷"), QStringLiteral(" 第2卷") }));
    expectClosedCleanly();
}

// A question whose document is missing is left out of the paper and the answer papers, and the heading of its
// section counts only the questions printed.
TEST_F(OutputRunTest, HeadingTotalsCountThePrintedQuestions)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString line = page->MemoQuestion[1];
    const QString document = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
        + QLatin1Char('/') + line.section(u',', 1, 1) + QStringLiteral(".docx");
    ASSERT_TRUE(QFile::remove(document));
    tick({ "CheckBoxQ1", "CheckBoxQ3" });
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, QStringList { line.section(u',', 1, 1) });
    for (const char* name : { "1MA000001題目卷.docx", "1MA000001簡答卷.docx" }) {
        const QString text = PaperReader(temp(QString::fromUtf8(name))).text();
        EXPECT_TRUE(text.contains(QStringLiteral("：(每題5分，共10分)"))) << name << " " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("：(每題2分，共4分)"))) << name;
    }
    expectClosedCleanly();
}

// A question whose document's question bookmark ends in the middle of its paragraph, and one whose field runs from
// the question into the explanation, are named as incomplete and left out of every output alike: the paper with
// the answer card prints neither the question nor its answer or explanation, and the answer papers, the CSV and
// the card's remedial list hold the other six questions.
TEST_F(OutputRunTest, AQuestionWhosePartsAreNotWholeParagraphsIsLeftOutOfEveryOutput)
{
    compose({ { QStringLiteral("38"), 5, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } },
        QStringLiteral("8"));
    const auto quesNo = [this](int i) { return page->MemoQuestion[i].section(u',', 1, 1); };
    const auto documentOf = [this](int i) {
        const QString& line = page->MemoQuestion[i];
        return QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
            + QLatin1Char('/') + line.section(u',', 1, 1) + QStringLiteral(".docx");
    };
    const auto rewrite = [](const QString& path, const std::function<void(QByteArray&)>& change) {
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        QByteArray xml = package->part(QStringLiteral("word/document.xml"));
        change(xml);
        package->setPart(QStringLiteral("word/document.xml"), xml);
        ASSERT_TRUE(package->save(path));
    };
    // The question's bookmark ends after its first line, before the line break and the choices.
    const QString cut = quesNo(1);
    rewrite(documentOf(1), [](QByteArray& xml) {
        const qsizetype end = xml.indexOf("<w:bookmarkEnd w:id=\"0\"/>");
        ASSERT_GT(end, 0);
        xml.remove(end, int(qstrlen("<w:bookmarkEnd w:id=\"0\"/>")));
        const qsizetype lineBreak = xml.indexOf("<w:br/>");
        ASSERT_GT(lineBreak, 0);
        xml.insert(lineBreak, "</w:r><w:bookmarkEnd w:id=\"0\"/><w:r>");
    });
    // A field begins after the question's text and ends after the explanation's.
    const QString spanning = quesNo(3);
    rewrite(documentOf(3), [&spanning](QByteArray& xml) {
        const qsizetype explanation = xml.indexOf("</w:r>", xml.indexOf("w:name=\"R" + spanning.toLatin1() + "\""));
        ASSERT_GT(explanation, 0);
        xml.insert(explanation + 6, "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
        const qsizetype question = xml.indexOf("</w:r>", xml.indexOf("w:name=\"Q" + spanning.toLatin1() + "\""));
        ASSERT_GT(question, 0);
        xml.insert(question + 6,
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> QUOTE "
            "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>");
    });
    tick({ "CheckBoxM1", "CheckBoxM2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ6" });
    const QString lists = app + QStringLiteral("/Exe/package.nw/scp_data");
    ASSERT_TRUE(QDir(lists).removeRecursively());
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, (QStringList { cut, spanning }));
    for (const QString& no : { cut, spanning }) {
        const auto said = std::count_if(messages.shown.begin(), messages.shown.end(), [&no](const auto& box) {
            return box.text.startsWith(QStringLiteral("題目檔案不完整:")) && box.text.contains(no);
        });
        EXPECT_GE(said, 1) << no.toStdString();
    }
    const QStringList printed { quesNo(0), quesNo(2), quesNo(4), quesNo(5), quesNo(6), quesNo(7) };

    const QString students = PaperReader(temp(QStringLiteral("1MA000001題目卷_答案卡.docx"))).text();
    EXPECT_FALSE(students.contains(QStringLiteral("《答案》"))) << students.toStdString();
    EXPECT_FALSE(students.contains(QStringLiteral("《解析》"))) << students.toStdString();
    for (const char* name : { "1MA000001題目卷_答案卡.docx", "1MA000001題目答案卷_答案卡.docx" }) {
        SCOPED_TRACE(name);
        PaperReader paper(temp(QString::fromUtf8(name)));
        for (const QString& no : { cut, spanning })
            EXPECT_FALSE(paper.hasBookmark(QStringLiteral("Q") + no)) << no.toStdString();
        // Each printed question is a numbered paragraph of its own, numbered on without a gap in its section.
        QStringList numbers;
        for (const QString& no : printed) {
            const int at = paper.paragraphOf(QStringLiteral("Q") + no);
            ASSERT_GE(at, 0) << no.toStdString();
            numbers
                << QString(paper.paragraphs()[size_t(at)].number).remove(QRegularExpression(QStringLiteral("[^0-9.]")));
        }
        EXPECT_EQ(numbers, QStringLiteral("1. 2. 3. 1. 2. 3.").split(u' '));
    }

    const QString detailed = PaperReader(temp(QStringLiteral("1MA000001詳解卷.docx"))).text();
    EXPECT_EQ(detailed.count(QStringLiteral("《解析》")), printed.size()) << detailed.toStdString();
    const QList<QStringList> quiz
        = LibreOffice::readCsv(temp(page->OutputTimestamp + QStringLiteral("/1MA000001.csv")));
    EXPECT_EQ(quiz.size(), 1 + printed.size());

    const QFileInfoList written = QDir(lists).entryInfoList({ QStringLiteral("*.csv") }, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    QFile list(written.first().filePath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QStringList remedial = QString::fromLatin1(list.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(remedial.size(), printed.size());
    for (int i = 0; i < remedial.size(); ++i)
        EXPECT_EQ(remedial[i].section(u'$', 1, 1), printed[i]) << i;
    expectClosedCleanly();
}

// Charts built to cost a paper far more than their size, each standing in for a question of a run of the students'
// paper and the quiz CSV: points numbered into the millions or billions, a pie of 20,000 points, a style or a colour
// variation that each point would take thousands of times over leave their questions out of both outputs alike, the
// teacher told in Chinese which document and why; a pie of as many points as a paper prints is printed. Neither
// output fails, and the run ends.
TEST_F(OutputRunTest, HostileChartsPrintOrAreLeftOutOfEveryOutputWithTheirReason)
{
    const std::vector<HostileCharts::Chart>& charts = HostileCharts::charts();
    compose({ { QStringLiteral("38"), int(charts.size()), QStringLiteral("4") } });
    ASSERT_EQ(page->MemoQuestion.size(), qsizetype(charts.size()));
    QStringList refused;
    QStringList printed;
    for (size_t i = 0; i < charts.size(); ++i) {
        const QString& line = page->MemoQuestion[qsizetype(i)];
        const QString no = line.section(u',', 1, 1);
        const QString path = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
            + QLatin1Char('/') + no + QStringLiteral(".docx");
        QFile document(path);
        ASSERT_TRUE(document.open(QIODevice::WriteOnly | QIODevice::Truncate));
        document.write(HostileCharts::document(charts[i].name, no));
        document.close();
        (charts[i].refusal.isEmpty() ? printed : refused) << no;
    }
    tick({ "CheckBoxQ1", "CheckBoxQ6" });
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, refused);
    for (size_t i = 0; i < charts.size(); ++i) {
        if (charts[i].refusal.isEmpty())
            continue;
        const QString no = page->MemoQuestion[qsizetype(i)].section(u',', 1, 1);
        const auto said = std::count_if(messages.shown.begin(), messages.shown.end(), [&](const auto& box) {
            return box.text.startsWith(QStringLiteral("題目檔案無法讀取:")) && box.text.contains(no)
                && box.text.contains(charts[i].refusal);
        });
        EXPECT_GE(said, 1) << no.toStdString();
    }
    for (const MessageRequest& box : messages.shown)
        EXPECT_FALSE(box.text.contains(QStringLiteral("未完成"))) << box.text.toStdString();
    const QString paper = PaperReader(temp(QStringLiteral("1MA000001題目卷.docx"))).text();
    for (const HostileCharts::Chart& c : charts)
        EXPECT_EQ(paper.contains(QStringLiteral("CHARTSTEM ") + c.name.toUpper().remove(u'-')), c.refusal.isEmpty())
            << c.name.toStdString();
    const QList<QStringList> quiz
        = LibreOffice::readCsv(temp(page->OutputTimestamp + QStringLiteral("/1MA000001.csv")));
    EXPECT_EQ(quiz.size(), 1 + printed.size());
    expectClosedCleanly();
}

// Question documents in the shapes a word processor writes, through a whole mobile-marking run read back from
// LibreOffice's PDFs: a question whose part runs into another (a second question bookmark around the answer) or
// whose answer lies inside it is named incomplete and left out of every output alike; a question of several
// paragraphs (its own list, a table, a passage, an anchored shape that LibreOffice marks twice) is numbered once.
// Every paper, the card's QR code, the CSV and the remedial list number the same printed questions, and no answer
// reaches a students' paper.
TEST_F(OutputRunTest, LibreOfficeReadsQuestionPartsAsAWordProcessorWritesThem)
{
    compose({ { QStringLiteral("38"), 8, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } },
        QStringLiteral("8"));
    struct Case
    {
        const char* fixture; ///< under tests/data
        const char* from; ///< the question number its parts are named after
        const char* reason; ///< why it is incomplete, empty when it prints
    };
    const Case cases[] = {
        { "word-processor-docs/parts-shape.docx", "1MA0000002", "" },
        { "docx-corpus/parts-question-twice.docx", "1", "重疊" },
        { "word-processor-docs/parts-list.docx", "1MA0000002", "" },
        { "docx-corpus/parts-answer-nested.docx", "1", "重疊" },
        { "word-processor-docs/parts-table.docx", "1MA0000002", "" },
        { "docx-corpus/parts-answer-in-question-paragraph.docx", "1", "重疊" },
        { "word-processor-docs/parts-passage.docx", "1MA0000002", "" },
    };
    const QString folder = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA"));
    QStringList damaged;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString& line = page->MemoQuestion[int(i)];
        const QString quesNo = line.section(u',', 1, 1);
        auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/") + QString::fromLatin1(c.fixture));
        ASSERT_TRUE(package);
        const QString main = package->mainPartName();
        QByteArray xml = package->part(main);
        for (const char* part : { "Q", "A", "R" })
            xml.replace(
                QByteArray("w:name=\"") + part + c.from + '"', QByteArray("w:name=\"") + part + quesNo.toUtf8() + '"');
        package->setPart(main, xml);
        const QString document
            = folder + line.section(u',', 2, 2) + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
        ASSERT_TRUE(package->save(document));
        if (*c.reason)
            damaged << quesNo;
    }
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxM1", "CheckBoxM2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ6" });
    const QString lists = app + QStringLiteral("/Exe/package.nw/scp_data");
    ASSERT_TRUE(QDir(lists).removeRecursively());
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, damaged);
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (!*cases[i].reason)
            continue;
        const QString quesNo = page->MemoQuestion[int(i)].section(u',', 1, 1);
        const QString reason = QString::fromUtf8(cases[i].reason);
        const bool said = std::any_of(messages.shown.begin(), messages.shown.end(), [&](const auto& box) {
            return box.text.startsWith(QStringLiteral("題目檔案不完整:"))
                && box.text.contains(quesNo + QStringLiteral(".docx\n")) && box.text.contains(reason);
        });
        EXPECT_TRUE(said) << quesNo.toStdString();
    }
    expectClosedCleanly();

    // Five choice questions print (the shape, the list, the table, the passage and the last one), then three
    // true/false ones.
    const int printed = 8;
    const QList<QStringList> quiz
        = LibreOffice::readCsv(temp(page->OutputTimestamp + QStringLiteral("/1MA000001.csv")));
    ASSERT_EQ(quiz.size(), 1 + printed);
    for (const QStringList& row : quiz.mid(1))
        EXPECT_FALSE(row.value(3).isEmpty()) << row.join(u',').toStdString();
    QFile list(QDir(lists).entryInfoList({ QStringLiteral("*.csv") }, QDir::Files).value(0).filePath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(list.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), printed);
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (!zbarimg.isEmpty()) {
        QProcess reader;
        reader.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), temp(QStringLiteral("QRCode.png")) });
        ASSERT_TRUE(reader.waitForFinished(30000));
        const QString code = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(code.endsWith(u",1:5-4,6:8-0")) << code.toStdString();
    }

    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    const QStringList students { temp(QStringLiteral("1MA000001題目卷.docx")),
        temp(QStringLiteral("1MA000001題目卷_答案卡.docx")) };
    const QStringList withAnswers { temp(QStringLiteral("1MA000001題目答案卷.docx")),
        temp(QStringLiteral("1MA000001題目答案卷_答案卡.docx")) };
    const QString brief = temp(QStringLiteral("1MA000001簡答卷.docx"));
    const QString detailed = temp(QStringLiteral("1MA000001詳解卷.docx"));
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(
        students + withAnswers + QStringList { brief, detailed }, QStringLiteral("pdf"), out.path(), &error))
        << error.toStdString();
    const auto read = [&](const QString& document) {
        return LibreOffice::withoutSpaces(
            LibreOffice::pdfText(LibreOffice::convertedPath(document, out.path()), &error));
    };
    // The question numbers as printed, with their answer brackets: 1 to 4, then 1 to 3.
    const QList<int> expected { 1, 2, 3, 4, 5, 1, 2, 3 };
    static const QRegularExpression numbered(QStringLiteral("（[\\s\\x{3000}]*）(\\d+)\\."));
    const QStringList gone { QStringLiteral("QUESTION"), QStringLiteral("ANSWER") };
    for (const QString& paper : students + withAnswers) {
        SCOPED_TRACE(paper.toStdString());
        const QString text = read(paper);
        QList<int> numbers;
        for (const QRegularExpressionMatch& m : numbered.globalMatch(text))
            numbers << m.captured(1).toInt();
        EXPECT_EQ(numbers, expected) << text.toStdString();
        for (const QString& left : gone)
            EXPECT_FALSE(text.contains(left)) << left.toStdString();
        for (const char* shown : { "下圖是一個長方形", "圖形下一段", "(1)甲數是十二", "(2)乙數是十五", "(3)丙數是二十",
                 "長方形的寬", "四公分", "小華送給他兩顆蘋果。", "剩下的蘋果平分給兩個朋友。" })
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
        EXPECT_EQ(text.count(QStringLiteral("《答案》")), students.contains(paper) ? 0 : printed);
    }
    const QString detailedText = read(detailed);
    EXPECT_EQ(detailedText.count(QStringLiteral("《解析》")), printed) << detailedText.toStdString();
    EXPECT_TRUE(detailedText.contains(QStringLiteral("長方形的長是6公分"))) << detailedText.toStdString();
    for (const QString& left : gone)
        EXPECT_FALSE(detailedText.contains(left)) << left.toStdString();
    const QString briefText = read(brief);
    for (const QString& left : gone)
        EXPECT_FALSE(briefText.contains(left)) << left.toStdString();
}

// A bank a teacher has opened and saved in LibreOffice: every drawn question of a paper of all five types (fifty
// questions, their pictures among them) replaced by its copy as LibreOffice saves it once, then twice
// (tests/support/ResaveSampleQuestions.cmake). The run prints kinds 1 to 4, both answer papers and the CSV exactly as
// with the documents as Word writes them, leaving nothing out, and LibreOffice opens every paper with the same text.
TEST_F(OutputRunTest, LibreOfficeSavedQuestionsPrintAsTheOriginals)
{
    const QString resaved = QStringLiteral(RESAVED_SAMPLE_DIR);
    if (!QFileInfo::exists(resaved + QStringLiteral("/twice")) || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    compose({ { QStringLiteral("38"), 22, QStringLiteral("2") }, { QStringLiteral("37"), 10, QStringLiteral("1") },
        { QStringLiteral("31"), 6, QStringLiteral("2") }, { QStringLiteral("41"), 6, QStringLiteral("3") },
        { QStringLiteral("51"), 6, QStringLiteral("3") } });
    ASSERT_EQ(page->MemoQuestion.size(), 50);
    const QString folder = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA"));

    struct Run
    {
        QStringList papers; ///< copies of the Word outputs, in the order made
        QStringList texts; ///< their text as read back
        QByteArray csv;
    };
    const QStringList saves { QStringLiteral("word"), QStringLiteral("once"), QStringLiteral("twice") };
    std::vector<Run> runs;
    for (const QString& save : saves) {
        SCOPED_TRACE(save.toStdString());
        if (save != saves.first()) {
            for (const QString& line : page->MemoQuestion) {
                const QString quesNo = line.section(u',', 1, 1);
                const QString document = folder + line.section(u',', 2, 2) + QLatin1Char('/') + quesNo + ".docx";
                ASSERT_TRUE(QFile::remove(document));
                ASSERT_TRUE(
                    QFile::copy(resaved + QLatin1Char('/') + save + QLatin1Char('/') + quesNo + ".docx", document))
                    << quesNo.toStdString();
            }
        }
        messages.clear();
        launcher->calls.clear();
        progressClosed = 0;
        tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxM1", "CheckBoxM2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ6" });
        messages.answerNext(IdNo);

        page->Image28Click();

        EXPECT_EQ(page->LeftOutQuestions.join(u' '), QString());
        expectClosedCleanly();
        Run run;
        const QStringList papers = opened().filter(QStringLiteral(".docx"));
        EXPECT_EQ(papers.size(), 6);
        for (const QString& paper : papers) {
            run.papers << m_root.filePath(save + QLatin1Char('-') + QFileInfo(paper).fileName());
            ASSERT_TRUE(QFile::copy(paper, run.papers.last())) << paper.toStdString();
            run.texts << PaperReader(paper).text();
        }
        QFile csv(temp(page->OutputTimestamp + QStringLiteral("/1MA000001.csv")));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        run.csv = csv.readAll();
        runs.push_back(run);
    }
    // The students' paper holds every question: the pictures, each choice, each type.
    const QString students = runs[0].texts.value(0);
    for (const char* shown : { "數一數，圖中有幾個圓形？", "26 ＋ 33 的答案是多少？", "是非題：76 ＋ 62 ＝ 138",
             "4 個 1000、3 個 100、7 個 10 和 2 個 1 合起來是（　）。", "計算：55 ＋ 80 ＝",
             "小明有 66 元，媽媽又給他 41 元，小明現在有多少元？" })
        EXPECT_TRUE(students.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(students.count(QChar(1)), 3) << "the three pictures";
    for (size_t r = 1; r < runs.size(); ++r) {
        SCOPED_TRACE(saves[int(r)].toStdString());
        ASSERT_EQ(runs[r].texts.size(), runs[0].texts.size());
        for (int i = 0; i < runs[0].texts.size(); ++i)
            EXPECT_EQ(runs[r].texts[i], runs[0].texts[i]) << runs[0].papers[i].toStdString();
        EXPECT_EQ(runs[r].csv, runs[0].csv);
    }

    QStringList all;
    for (const Run& run : runs)
        all << run.papers;
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(all, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    const auto pdfText = [&](const QString& paper) {
        return LibreOffice::withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(paper, out.path()), &error));
    };
    for (int i = 0; i < runs[0].papers.size(); ++i) {
        SCOPED_TRACE(runs[0].papers[i].toStdString());
        const QString word = pdfText(runs[0].papers[i]);
        EXPECT_TRUE(word.contains(QStringLiteral("五、應用題"))) << word.toStdString();
        for (size_t r = 1; r < runs.size(); ++r)
            EXPECT_EQ(pdfText(runs[r].papers[i]), word) << saves[int(r)].toStdString();
    }
}

// Questions whose first paragraph is a drop cap, or a frame before the stem, as Word writes them, through a whole
// mobile-marking run: each is numbered at its text (past the drop cap; at the frame's text, which prints as an
// ordinary paragraph of its question) in the question papers with and without answers (and their answer
// cards), so every section counts its questions once and in order, as the detailed and brief answer papers, the
// card's QR code and the CSV count them; LibreOffice prints each number before its question's text.
TEST_F(OutputRunTest, LibreOfficeNumbersQuestionsAtTheirTextPastADropCapOrAFrame)
{
    compose({ { QStringLiteral("38"), 4, QStringLiteral("4") }, { QStringLiteral("37"), 3, QString() } },
        QStringLiteral("8"));
    struct Case
    {
        int line; ///< in the selection
        const char* fixture;
        const char* stem;
    };
    // The first question of each section, and one after it.
    const Case cases[] = { { 0, "layout-drop-cap.docx", "明有 26 顆糖" },
        { 2, "layout-frame.docx", "提示：先算個位。" }, { 4, "layout-frame.docx", "提示：先算個位。" } };
    const QString folder = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA"));
    for (const Case& c : cases) {
        const QString& line = page->MemoQuestion[c.line];
        const QString quesNo = line.section(u',', 1, 1);
        auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QString::fromLatin1(c.fixture));
        ASSERT_TRUE(package);
        const QString main = package->mainPartName();
        QByteArray xml = package->part(main);
        for (const char* part : { "Q", "A", "R" })
            xml.replace(QByteArray("w:name=\"") + part + "1\"", QByteArray("w:name=\"") + part + quesNo.toUtf8() + '"');
        package->setPart(main, xml);
        ASSERT_TRUE(
            package->save(folder + line.section(u',', 2, 2) + QLatin1Char('/') + quesNo + QStringLiteral(".docx")));
    }
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxM1", "CheckBoxM2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ6" });
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_TRUE(page->LeftOutQuestions.isEmpty());
    expectClosedCleanly();
    const QList<int> expected { 1, 2, 3, 4, 1, 2, 3 };
    const QStringList papers { temp(QStringLiteral("1MA000001題目卷.docx")),
        temp(QStringLiteral("1MA000001題目卷_答案卡.docx")), temp(QStringLiteral("1MA000001題目答案卷.docx")),
        temp(QStringLiteral("1MA000001題目答案卷_答案卡.docx")) };
    // Each stem with its number, in paper order.
    QStringList stems;
    QStringList stemNumbers;
    for (const Case& c : cases) {
        const QString stem = QString::fromUtf8(c.stem);
        if (!stems.contains(stem))
            stems << stem;
        stemNumbers << stem + QStringLiteral(" %1.").arg(expected[c.line]);
    }
    static const QRegularExpression digits(QStringLiteral("(\\d+)\\."));
    const QString detailed = temp(QStringLiteral("1MA000001詳解卷.docx"));
    for (const QString& paper : papers + QStringList { detailed }) {
        SCOPED_TRACE(paper.toStdString());
        const PaperReader reader(paper);
        QList<int> numbers;
        QStringList numbered;
        for (const PaperReader::Paragraph& p : reader.paragraphs()) {
            if (p.number.isEmpty())
                continue;
            numbers << digits.match(p.number).captured(1).toInt();
            for (const QString& stem : stems)
                if (p.text.contains(stem))
                    numbered << stem + QStringLiteral(" %1.").arg(numbers.back());
        }
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(numbered, paper == detailed ? QStringList() : stemNumbers);
    }
    const QList<QStringList> quiz
        = LibreOffice::readCsv(temp(page->OutputTimestamp + QStringLiteral("/1MA000001.csv")));
    EXPECT_EQ(quiz.size(), 1 + expected.size());
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (!zbarimg.isEmpty()) {
        QProcess reader;
        reader.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), temp(QStringLiteral("QRCode.png")) });
        ASSERT_TRUE(reader.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed().endsWith(u",1:4-4,5:7-0"));
    }

    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    const QString brief = temp(QStringLiteral("1MA000001簡答卷.docx"));
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers + QStringList { brief }, QStringLiteral("pdf"), out.path(), &error))
        << error.toStdString();
    static const QRegularExpression numbered(QStringLiteral("（[\\s\\x{3000}]*）(\\d+)\\."));
    for (const QString& paper : papers) {
        SCOPED_TRACE(paper.toStdString());
        const QString text
            = LibreOffice::withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(paper, out.path()), &error));
        QList<int> numbers;
        for (const QRegularExpressionMatch& m : numbered.globalMatch(text))
            numbers << m.captured(1).toInt();
        EXPECT_EQ(numbers, expected) << text.toStdString();
        for (const Case& c : cases) {
            const QString shown = QStringLiteral("（）%1.").arg(expected[c.line])
                + LibreOffice::withoutSpaces(QString::fromUtf8(c.stem));
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
        }
    }
    const QString briefText
        = LibreOffice::withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(brief, out.path()), &error));
    QList<int> briefNumbers;
    for (const QRegularExpressionMatch& m : digits.globalMatch(briefText))
        briefNumbers << m.captured(1).toInt();
    EXPECT_EQ(briefNumbers, expected) << briefText.toStdString();
}

// With only the answer papers ticked, a true/false question whose document is missing is left out of every output
// alike: each heading totals the printed questions, the sheet has a box for each printed answer and no more, the
// brief paper's answers run five a line as numbered, and the CSV leaves the question out too.
TEST_F(OutputRunTest, AnswerPapersAloneCountThePrintedQuestions)
{
    compose({ { QStringLiteral("38"), 2, QStringLiteral("5") }, { QStringLiteral("37"), 11, QStringLiteral("2") } });
    const QString line = page->MemoQuestion[3];
    ASSERT_TRUE(line.startsWith(QStringLiteral("37,")));
    const QString missing = line.section(u',', 1, 1);
    const QString document = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
        + QLatin1Char('/') + missing + QStringLiteral(".docx");
    ASSERT_TRUE(QFile::remove(document));
    tick({ "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ5", "CheckBoxQ6" });
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, QStringList { missing });
    const Box lost { QStringLiteral("輸出試卷"), QStringLiteral("檔案遺失:") + document, 64 };
    expectBoxes({ { QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68 }, lost, lost, lost, kFinal });
    for (const char* name : { "1MA000001簡答卷.docx", "1MA000001詳解卷.docx", "1MA000001作答卷.docx" }) {
        const QString text = PaperReader(temp(QString::fromUtf8(name))).text();
        EXPECT_TRUE(text.contains(QStringLiteral("：(每題5分，共10分)"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("：(每題2分，共20分)"))) << name << " " << text.toStdString();
    }

    // The true/false answers: two lines of five, numbered 1 to 5 and 6 to 10.
    PaperReader brief(temp(QStringLiteral("1MA000001簡答卷.docx")));
    QList<QList<int>> lines;
    bool trueFalse = false;
    for (const PaperReader::Paragraph& p : brief.paragraphs()) {
        if (p.text.startsWith(QStringLiteral("二、"))) {
            trueFalse = true;
            continue;
        }
        if (!trueFalse || p.text.isEmpty())
            continue;
        QList<int> numbers;
        for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("(\\d+)\\.")).globalMatch(p.text))
            numbers << m.captured(1).toInt();
        lines << numbers;
    }
    EXPECT_EQ(lines, (QList<QList<int>> { { 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10 } }));

    // The sheet's true/false table: a box for each printed answer, labelled 1 to 10.
    PaperReader sheet(temp(QStringLiteral("1MA000001作答卷.docx")));
    const DocModel& model = sheet.document().model();
    const std::vector<TableLayout> tables = model.tables();
    ASSERT_EQ(tables.size(), 2u);
    QStringList labels;
    for (const TableLayout::Row& row : tables[1].rows) {
        int start = row.start;
        for (const int end : row.cellEnds) {
            labels << model.text(start, end, false).text;
            start = end + 1;
        }
    }
    QStringList expected;
    for (int n = 1; n <= 10; ++n)
        expected << QString::number(n);
    EXPECT_EQ(labels, expected);

    const QList<QStringList> csv = LibreOffice::readCsv(temp(QStringLiteral("20240305140709/1MA000001.csv")));
    EXPECT_EQ(csv.size(), 1 + 2 + 10);
    expectClosedCleanly();

    // The CSV alone: no output prints the questions, so the run says itself which it leaves out.
    messages.clear();
    progressClosed = 0;
    tick({ "CheckBoxQ6" });
    messages.answerNext(IdNo);
    page->Image28Click();
    expectBoxes({ { QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68 }, lost, kFinal });
    EXPECT_EQ(LibreOffice::readCsv(temp(QStringLiteral("20240305140709/1MA000001.csv"))).size(), 1 + 2 + 10);
}

// The strengthening-practice papers of two variants, made within one second: each has a code of its own on its
// first line and its copy in ExamIndex under that code. A copy that cannot be made is said.
TEST_F(OutputRunTest, PracticeVariantsEachHaveTheirOwnCode)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    setName(QStringLiteral("加法練習"));
    tick({ "CheckBoxQ10" });
    sameQuestionVariants(2);

    page->Image28Click();

    const QString examIndex = app + QStringLiteral("/ExamIndex/");
    const QString folder = app + QStringLiteral("/練習成卷/數學/");
    const std::pair<const char*, const char*> papers[]
        = { { "MA35E1AD", "加法練習題目卷.docx" }, { "MA35E1AE", "加法練習題目卷_1.docx" } };
    for (const auto& [code, paper] : papers) {
        const QString title = QStringLiteral("試卷代碼：") + QString::fromLatin1(code);
        EXPECT_EQ(PaperReader(folder + QString::fromUtf8(paper)).paragraphs()[0].text, title);
        ASSERT_TRUE(QFileInfo::exists(examIndex + QString::fromLatin1(code) + QStringLiteral(".docx"))) << code;
        EXPECT_EQ(PaperReader(examIndex + QString::fromLatin1(code) + QStringLiteral(".docx")).paragraphs()[0].text,
            title);
    }
    expectClosedCleanly();
    EXPECT_EQ(messages.shown.size(), 1);

    // The question paper is gone before its copy is made.
    messages.clear();
    progressClosed = 0;
    const PaperBuilder real = page->Builders.questionPaper;
    page->Builders.questionPaper = [&, real](const QString& size, const QString& layout, WordApplication& word,
                                       const QString& kind, bool range) {
        const bool made = real(size, layout, word, kind, range);
        if (kind == u"1")
            QFile::remove(page->LastOutputFile);
        return made;
    };
    findControl<QCheckBox>(*page, "CheckBox16")->setChecked(false);
    page->Image28Click();
    expectBoxes({ { QStringLiteral("輸出試卷"), QStringLiteral("複製檔案") + examIndex + QStringLiteral("MA35E1AF.docx 失敗!"), 16 },
        kFinal });
    EXPECT_EQ(page->PaperCode, u"MA35E1AF");
    expectClosedCleanly();
}

// Question documents as a teacher leaves them: tracked changes not yet accepted (as LibreOffice writes them) and
// field begins inside alternate content or a ruby's base text. Every output prints the question as its changes
// accepted: no deleted or moved-away text, inserted and moved-here text plain, nothing shown as a change, the
// parts found where a deletion holds their bookmark's end; the fields of every output balance, so each question
// and its number print, in LibreOffice too.
TEST_F(OutputRunTest, LibreOfficePrintsQuestionDocumentsWithTheirChangesAccepted)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString& line = page->MemoQuestion[1];
    const QString quesNo = line.section(u',', 1, 1);
    const QString document = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
        + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
    const QString fixtures = QStringLiteral(TEST_DATA_DIR "/word-processor-docs/");
    const QByteArray fieldRest = "<w:r><w:instrText xml:space=\"preserve\"> QUOTE \"y\" </w:instrText></w:r><w:r>"
                                 "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>y</w:t></w:r><w:r>"
                                 "<w:fldChar w:fldCharType=\"end\"/></w:r>";
    const auto atQuestionStart = [](QByteArray& xml, const QByteArray& content) {
        const qsizetype at = xml.indexOf("w:name=\"Q1MA0000002\"/>");
        ASSERT_GT(at, 0);
        xml.insert(at + qstrlen("w:name=\"Q1MA0000002\"/>"), content);
    };
    struct Case
    {
        const char* what;
        const char* fixture;
        std::function<void(QByteArray&)> change; ///< of the fixture's main part
        QString question; ///< on the papers that print the questions
        QString answer; ///< on the question-and-answer paper
        QString analysis; ///< on the detailed answer paper
        QStringList never; ///< on no output
    };
    const std::vector<Case> cases = {
        { "an insertion, a deletion and a format change mid-part; the analysis ends inside a deletion",
            "changes-insert-delete.docx", nullptr, QStringLiteral("盒子裡有十二顆糖果，平分給三個人，每人幾顆？"),
            QStringLiteral("每人四顆"), QStringLiteral("十二除以三等於四。"),
            { QStringLiteral("刪去八顆"), QStringLiteral("這句解析已刪除") } },
        { "a deleted answer ends the question; its paragraph mark deleted; the answer inserted",
            "changes-deleted-answer.docx", nullptr, QStringLiteral("小明有幾個蘋果？"), QStringLiteral("十二個蘋果"),
            QStringLiteral("三乘以四等於十二。"), { QStringLiteral("答案是十二個蘋果") } },
        { "the answer moved from the question into the answer part", "changes-deleted-answer.docx",
            [](QByteArray& xml) {
                const qsizetype from = xml.indexOf("<w:del w:id=\"0\"");
                ASSERT_GT(from, 0);
                xml.replace(from, qstrlen("<w:del"), "<w:moveFrom");
                xml.replace("<w:delText>", "<w:t>");
                xml.replace("</w:delText></w:r></w:del>", "</w:t></w:r></w:moveFrom>");
                xml.replace("<w:ins ", "<w:moveTo ");
                xml.replace("</w:ins>", "</w:moveTo>");
                ASSERT_FALSE(xml.contains("delText"));
            },
            QStringLiteral("小明有幾個蘋果？"), QStringLiteral("十二個蘋果"), QStringLiteral("三乘以四等於十二。"),
            { QStringLiteral("答案是十二個蘋果") } },
        { "a field begin inside alternate content", "changes-insert-delete.docx",
            [&](QByteArray& xml) {
                atQuestionStart(xml,
                    "<w:r><mc:AlternateContent><mc:Choice Requires=\"w14\"><w:fldChar w:fldCharType=\"begin\"/>"
                    "</mc:Choice><mc:Fallback/></mc:AlternateContent></w:r>"
                        + fieldRest);
            },
            QStringLiteral("y盒子裡有十二顆糖果"), QStringLiteral("每人四顆"), QStringLiteral("十二除以三等於四。"),
            { QStringLiteral("QUOTE") } },
        { "a field begin inside a ruby's base text", "changes-insert-delete.docx",
            [&](QByteArray& xml) {
                atQuestionStart(xml,
                    "<w:r><w:ruby><w:rubyPr><w:rubyAlign w:val=\"center\"/><w:hps w:val=\"10\"/><w:hpsRaise "
                    "w:val=\"18\"/><w:hpsBaseText w:val=\"21\"/><w:lid w:val=\"zh-TW\"/></w:rubyPr><w:rt><w:r>"
                    "<w:t>ㄏㄜˊ</w:t></w:r></w:rt><w:rubyBase><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
                    "<w:t>盒</w:t></w:r></w:rubyBase></w:ruby></w:r>"
                        + fieldRest);
            },
            QStringLiteral("盒子裡有十二顆糖果"), QStringLiteral("每人四顆"), QStringLiteral("十二除以三等於四。"), {} },
    };
    // The students' paper, the paper with answers and the detailed answer paper: the part each is numbered by (the
    // detailed paper prints answers and explanations), and whether it prints the answers and explanations.
    struct Kind
    {
        QString name;
        QString numberedBy;
        bool answer;
        bool analysis;
    };
    const std::vector<Kind> kinds { { QStringLiteral("題目卷"), QStringLiteral("Q"), false, false },
        { QStringLiteral("題目答案卷"), QStringLiteral("Q"), true, true },
        { QStringLiteral("詳解卷"), QStringLiteral("A"), true, true } };
    QStringList papers; // one of each kind for each case
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        auto package = OpcPackage::open(fixtures + QString::fromUtf8(c.fixture));
        ASSERT_TRUE(package);
        QByteArray xml = package->part(QStringLiteral("word/document.xml"));
        if (c.change)
            c.change(xml);
        xml.replace("1MA0000002", quesNo.toLatin1());
        package->setPart(QStringLiteral("word/document.xml"), xml);
        ASSERT_TRUE(package->save(document));

        messages.clear();
        launcher->calls.clear();
        progressClosed = 0;
        setName(QStringLiteral("改稿%1").arg(i + 1));
        tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ4" });
        page->Image28Click();

        expectClosedCleanly();
        EXPECT_TRUE(page->LeftOutQuestions.isEmpty()) << page->LeftOutQuestions.join(u' ').toStdString();
        for (const MessageRequest& m : messages.shown)
            EXPECT_FALSE(m.text.contains(QStringLiteral("缺少書籤"))
                || (m.text.startsWith(QStringLiteral("題目檔案不完整")) && !m.text.endsWith(QStringLiteral("已自動修補"))))
                << m.text.toStdString();
        const QStringList made = opened().filter(QStringLiteral(".docx"));
        ASSERT_EQ(made.size(), qsizetype(kinds.size())) << made.join(u' ').toStdString();
        for (size_t k = 0; k < kinds.size(); ++k) {
            ASSERT_TRUE(made[int(k)].endsWith(kinds[k].name + QStringLiteral(".docx"))) << made[int(k)].toStdString();
            SCOPED_TRACE(made[int(k)].toStdString());
            const auto output = OpcPackage::open(made[int(k)]);
            ASSERT_TRUE(output);
            const QString body = QString::fromUtf8(output->part(output->mainPartName()));
            for (const char* change : { "<w:del ", "<w:ins ", "<w:moveFrom", "<w:moveTo", "Change ", "<w:delText" })
                EXPECT_FALSE(body.contains(QString::fromUtf8(change))) << change;
            // Field characters balance for a reader of the first alternatives, as Word and LibreOffice read them.
            int open = 0;
            bool stray = false;
            const QString read
                = QString(body).remove(QRegularExpression(QStringLiteral("<mc:Fallback>.*?</mc:Fallback>")));
            for (const QRegularExpressionMatch& m :
                QRegularExpression(QStringLiteral("w:fldCharType=\"(\\w+)\"")).globalMatch(read)) {
                if (m.captured(1) == QLatin1String("begin"))
                    ++open;
                else if (m.captured(1) == QLatin1String("end") && --open < 0)
                    stray = true;
            }
            EXPECT_TRUE(open == 0 && !stray) << open;
            // Every question printed, each in a paragraph of its own; on the papers, numbered on without a gap in
            // its section.
            PaperReader paper(made[int(k)]);
            QStringList numbers;
            for (const QString& each : page->MemoQuestion) {
                const int at = paper.paragraphOf(kinds[k].numberedBy + each.section(u',', 1, 1));
                ASSERT_GE(at, 0) << each.toStdString();
                numbers << QString(paper.paragraphs()[size_t(at)].number)
                               .remove(QRegularExpression(QStringLiteral("[^0-9.]")));
            }
            if (kinds[k].numberedBy == u"Q") {
                EXPECT_EQ(numbers, QStringLiteral("1. 2. 3. 1. 2.").split(u' '));
            }
            papers << made[int(k)];
        }
    }
    ASSERT_EQ(papers.size(), qsizetype(cases.size() * kinds.size()));

    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(papers, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    // The last question of the paper prints after the changed one.
    const QString last = page->MemoQuestion.last().section(u',', 1, 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        for (size_t k = 0; k < kinds.size(); ++k) {
            const QString& paper = papers[int(i * kinds.size() + k)];
            SCOPED_TRACE(paper.toStdString());
            const QString text = LibreOffice::withoutSpaces(
                LibreOffice::pdfText(LibreOffice::convertedPath(paper, out.path()), &error));
            ASSERT_FALSE(text.isEmpty()) << error.toStdString();
            if (kinds[k].numberedBy == u"Q") {
                EXPECT_TRUE(text.contains(c.question)) << text.toStdString();
            }
            EXPECT_EQ(text.contains(c.answer), kinds[k].answer) << text.toStdString();
            EXPECT_EQ(text.contains(c.analysis), kinds[k].analysis) << text.toStdString();
            for (const QString& gone : c.never)
                EXPECT_FALSE(text.contains(gone)) << gone.toStdString() << "\n" << text.toStdString();
            const QString lastText = LibreOffice::withoutSpaces(
                PaperReader(paper).bookmarkText(kinds[k].numberedBy + last));
            ASSERT_FALSE(lastText.isEmpty());
            EXPECT_TRUE(text.contains(lastText.left(6))) << lastText.toStdString() << "\n" << text.toStdString();
        }
    }
}

// Question documents built to cost a run far more than their size, or to reach outside through attributes: a field
// begun in a ruby's base text that goes on after it, field begins never ended up to the caps, namespace declarations
// up to the caps, VML pictures whose sources lie outside, a picture bullet's source, an included address. Each stands
// in for a question of a run of the students' paper, the question-and-answer paper and the detailed answer paper: the
// run ends cleanly with the question on every paper; every output opens in python-docx and in LibreOffice, and the
// server the addresses name hears nothing.
TEST_F(OutputRunTest, LibreOfficeOpensThePapersOfHostileQuestionFilesAndNothingIsFetched)
{
    LoopbackServer server;
    ASSERT_NE(server.port(), 0);
    const QByteArray address = "127.0.0.1:" + QByteArray::number(server.port());
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } });
    const QString& line = page->MemoQuestion[1];
    const QString quesNo = line.section(u',', 1, 1);
    const QString document = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
        + QLatin1Char('/') + quesNo + QStringLiteral(".docx");
    struct Case
    {
        const char* name;
        const char* hidden; ///< printed on no paper
        const char* never; ///< in no paper's main part
        bool mended; ///< the run says once that the document's fields were mended
        bool named; ///< the run names the document once for its outside links
        /// LibreOffice converts the papers. Not those of 2,000 nested fields whose code runs to the cap on elements:
        /// LibreOffice takes minutes over them.
        bool office = true;
    };
    const Case cases[] = { { "field-begin-in-ruby", "QUOTE", "", true, false },
        { "fields-unended-begins-caps", "", "fldChar", false, true },
        { "fields-unended-coded-caps", "", "", true, false, false },
        { "namespaces-declared-caps", "", "", false, false }, { "links-vml-href", "", "imagedata", false, true },
        { "links-vml-href-embedded", "", "r:href", false, true }, { "links-vml-src", "", "imagedata", false, true },
        { "links-vml-original", "", "o:href", false, true }, { "links-vml-bullet", "", "", false, true },
        { "links-xinclude", "", "include", false, true }, { "links-vml-clicked", "", "", false, false } };
    QStringList papers;
    std::vector<std::pair<const Case*, QString>> converted;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The corpus file as the question: its parts named for the question, its addresses for the server.
        auto package = OpcPackage::open(
            QStringLiteral(TEST_DATA_DIR "/docx-corpus/") + QLatin1String(c.name) + QStringLiteral(".docx"));
        ASSERT_TRUE(package);
        for (const QString& part : package->partNames()) {
            OpcRelationships rels = package->relationships(part);
            OpcRelationships served;
            for (OpcRelationship rel : rels.items()) {
                rel.target.replace(QStringLiteral("127.0.0.1:47801"), QString::fromLatin1(address));
                served.append(rel);
            }
            if (!rels.isEmpty())
                package->setRelationships(part, served);
            if (!part.endsWith(QLatin1String(".xml")))
                continue;
            QByteArray xml = package->part(part);
            xml.replace("127.0.0.1:47801", address);
            for (const char* bookmark : { "Q", "A", "R" })
                xml.replace(QByteArray("w:name=\"") + bookmark + "1\"",
                    QByteArray("w:name=\"") + bookmark + quesNo.toLatin1() + '"');
            package->setPart(part, xml);
        }
        ASSERT_TRUE(package->save(document));

        messages.clear();
        launcher->calls.clear();
        progressClosed = 0;
        setName(QStringLiteral("題檔%1").arg(i + 1));
        tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ4" });
        page->Image28Click();

        expectClosedCleanly();
        EXPECT_TRUE(page->LeftOutQuestions.isEmpty()) << page->LeftOutQuestions.join(u' ').toStdString();
        const auto said = [this](const QString& start, const QString& end) {
            return std::count_if(messages.shown.begin(), messages.shown.end(),
                [&](const MessageRequest& m) { return m.text.startsWith(start) && m.text.endsWith(end); });
        };
        EXPECT_EQ(said(QStringLiteral("題目檔案不完整:"), QStringLiteral("已自動修補")), c.mended ? 1 : 0);
        EXPECT_EQ(said(QStringLiteral("已移除外部連結:") + document, QString()), c.named ? 1 : 0);
        const QStringList made = opened().filter(QStringLiteral(".docx"));
        ASSERT_EQ(made.size(), 3) << made.join(u' ').toStdString();
        for (const QString& paper : made) {
            SCOPED_TRACE(paper.toStdString());
            // The detailed answer paper prints the answer and explanation alone.
            const bool question = !paper.endsWith(QStringLiteral("詳解卷.docx"));
            const QByteArray xml = OpcPackage::open(paper)->part(QStringLiteral("word/document.xml"));
            EXPECT_EQ(xml.contains(address), question && QByteArray(c.name) == "links-vml-clicked");
            EXPECT_TRUE(!*c.never || !xml.contains(c.never));
            const QString text = PaperReader(paper).text();
            EXPECT_EQ(text.contains(QStringLiteral("QUESTION")), question) << text.toStdString();
            EXPECT_TRUE(!*c.hidden || !text.contains(QLatin1String(c.hidden))) << text.toStdString();
        }
        papers << made;
        for (const QString& paper : made)
            if (c.office)
                converted.emplace_back(&c, paper);
    }

    if (PythonDocx::available()) {
        EXPECT_EQ(PythonDocx::problems(papers), QString());
    }
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    QTemporaryDir out;
    QString error;
    QStringList files;
    for (const auto& [c, paper] : converted)
        files << paper;
    ASSERT_TRUE(LibreOffice::convert(files, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    for (const auto& [c, paper] : converted) {
        SCOPED_TRACE(paper.toStdString());
        const QString text = LibreOffice::pdfText(LibreOffice::convertedPath(paper, out.path()), &error);
        EXPECT_EQ(text.contains(QStringLiteral("QUESTION")), !paper.endsWith(QStringLiteral("詳解卷.docx")))
            << error.toStdString() << text.toStdString();
        EXPECT_TRUE(!*c->hidden || !text.contains(QLatin1String(c->hidden))) << text.toStdString();
    }
    EXPECT_FALSE(server.heardAnything());
}

// The blank answer card for more than 40 questions, its caption and picture, prints on one page.
// The blank card is sized by the questions the paper prints, not by those chosen: 41 chosen, 39 of which cannot be
// printed (copies of one question whose document is missing), take the 40-question card.
TEST_F(OutputRunTest, TheBlankCardIsSizedByThePrintedQuestions)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } }, QStringLiteral("8"));
    tick({ "CheckBoxM3" });
    const QString line = page->MemoQuestion.first();
    while (page->MemoQuestion.size() < 41)
        page->MemoQuestion.prepend(line);
    ASSERT_TRUE(QFile::remove(QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
        + QLatin1Char('/') + line.section(u',', 1, 1) + QStringLiteral(".docx")));

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, QStringList { line.section(u',', 1, 1) });
    EXPECT_TRUE(QFileInfo::exists(temp(QStringLiteral("40題空白答案卡.docx"))));
    EXPECT_FALSE(QFileInfo::exists(temp(QStringLiteral("70題空白答案卡.docx"))));
    expectClosedCleanly();
}

TEST_F(OutputRunTest, LibreOfficePrintsTheSeventyQuestionBlankCardOnOnePage)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") } }, QStringLiteral("8"));
    tick({ "CheckBoxM3" });
    while (page->MemoQuestion.size() < 41)
        page->MemoQuestion << page->MemoQuestion.first();

    page->Image28Click();

    const QString card = temp(QStringLiteral("70題空白答案卡.docx"));
    ASSERT_TRUE(QFileInfo::exists(card));
    expectClosedCleanly();
    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/install-deps --tests)";
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert({ card }, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    const QString pdf = out.filePath(QStringLiteral("70題空白答案卡.pdf"));
    const QString text = LibreOffice::pdfText(pdf, &error);
    EXPECT_EQ(text.count(u'\f'), 1) << text.toStdString(); // one page
    // pdftotext spaces Latin text apart from Chinese: compare without spaces.
    EXPECT_TRUE(text.simplified().remove(u' ').contains(QStringLiteral("70題空白答案卡"))) << text.toStdString();
}

} // namespace

// A question whose document holds a field that fetches a picture and a link to an outside file, and templates
// (the question paper's, the item analysis workbook) with links to outside files: no output of the run holds any,
// and each file is named once for the run, however many outputs and variants read it.
TEST_F(OutputRunTest, OutsideLinksLeaveEveryOutputAndEachFileIsNamedOnce)
{
    compose({ { QStringLiteral("38"), 3, QStringLiteral("5") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString quesNo = page->MemoQuestion.first().section(u',', 1, 1);
    QString question;
    for (QDirIterator it(app, { quesNo + QStringLiteral(".docx") }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        question = it.next();
    ASSERT_FALSE(question.isEmpty());
    const QString rel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    const auto linkOutside = [&rel](const QString& path, const QString& type, const QString& target) {
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        const QString main = package->mainPartName();
        OpcRelationships rels = package->relationships(main);
        rels.add(rel + type, target, true);
        package->setRelationships(main, rels);
        ASSERT_TRUE(package->save(path));
    };
    linkOutside(question, QStringLiteral("image"), QStringLiteral("file://server/share/picture.png"));
    {
        auto package = OpcPackage::open(question);
        ASSERT_TRUE(package);
        const QString main = package->mainPartName();
        QByteArray xml = package->part(main);
        const qsizetype at = xml.indexOf("<w:bookmarkStart", xml.indexOf("w:name=\"Q" + quesNo.toUtf8()) - 40);
        ASSERT_GE(at, 0);
        xml.insert(xml.indexOf('>', at) + 1,
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> INCLUDEPICTURE "
            "\"http://example.com/p.png\" \\d </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
        package->setPart(main, xml);
        ASSERT_TRUE(package->save(question));
    }
    QStringList paperTemplates;
    for (QDirIterator it(app + QStringLiteral("/Exe"), { QStringLiteral("橫書*.docx") }, QDir::Files); it.hasNext();) {
        paperTemplates << QDir::cleanPath(it.next());
        linkOutside(paperTemplates.last(), QStringLiteral("attachedTemplate"), QStringLiteral("http://example.com/t.dotm"));
    }
    const QString analysisTemplate = app + QStringLiteral("/Exe/試題分析表.xlsx");
    linkOutside(analysisTemplate, QStringLiteral("externalLinkPath"), QStringLiteral("file:///C:/other.xlsx"));
    setName(QStringLiteral("期末考"));
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ5", "CheckBoxQ6", "CheckBoxQ7",
        "CheckBoxQ8" });
    sameQuestionVariants(2);

    page->Image28Click();

    QStringList named;
    for (const MessageRequest& m : messages.shown)
        if (m.text.startsWith(QStringLiteral("已移除外部連結:")))
            named << m.text.mid(8);
    // The question, the workbook and the Word templates the run used (several outputs each), once each.
    EXPECT_EQ(named.count(question), 1) << named.join(u'\n').toStdString();
    EXPECT_EQ(named.count(analysisTemplate), 1) << named.join(u'\n').toStdString();
    const QStringList templatesNamed = named.filter(QStringLiteral("/Exe/橫書"));
    EXPECT_GE(templatesNamed.size(), 2) << named.join(u'\n').toStdString();
    for (const QString& file : templatesNamed)
        EXPECT_EQ(named.count(file), 1) << file.toStdString();
    EXPECT_EQ(named.size(), templatesNamed.size() + 2) << named.join(u'\n').toStdString();
    expectClosedCleanly();

    int outputs = 0;
    for (const QString& folder : { app + QStringLiteral("/試卷管理"), context().tempDir() }) {
        for (QDirIterator it(folder, { QStringLiteral("*.docx"), QStringLiteral("*.xlsx") }, QDir::Files,
                 QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString output = it.next();
            SCOPED_TRACE(output.toStdString());
            ++outputs;
            auto package = OpcPackage::open(output);
            ASSERT_TRUE(package);
            const QStringList sources = package->partNames() << QString();
            for (const QString& part : sources) {
                const auto relationships = package->relationships(part);
                for (const OpcRelationship& r : relationships.items())
                    EXPECT_TRUE(!r.external || r.type.endsWith(QStringLiteral("/hyperlink"))) << r.target.toStdString();
                EXPECT_FALSE(package->part(part).contains("INCLUDEPICTURE")) << part.toStdString();
            }
        }
    }
    EXPECT_GE(outputs, 14);
}

namespace {

/// The entries of the zip at `path`, decompressed, in their order.
std::vector<std::pair<QByteArray, QByteArray>> zipEntries(const QString& path)
{
    std::vector<std::pair<QByteArray, QByteArray>> entries;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, nullptr);
    for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        entries.emplace_back(QByteArray(st.name), data);
    }
    if (archive)
        zip_discard(archive);
    return entries;
}

/// Writes `entries` as a zip at `path`, each as it is.
bool writeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    QFile::remove(path);
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_EXCL, nullptr);
    if (!archive)
        return false;
    for (const auto& [name, data] : entries)
        zip_file_add(archive, name.constData(),
            zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0), ZIP_FL_ENC_UTF_8);
    return zip_close(archive) == 0;
}

/// `xml` with the elements of its default namespace under the prefix s: instead.
QByteArray prefixed(const QByteArray& xml)
{
    static const QRegularExpression unprefixed(QStringLiteral("<(/?)([A-Za-z_][\\w.-]*)(?=[\\s/>])"));
    return QString::fromUtf8(QByteArray(xml).replace(" xmlns=\"", " xmlns:s=\""))
        .replace(unprefixed, QStringLiteral("<\\1s:\\2"))
        .toUtf8();
}

} // namespace

// A whole run whose question documents bind Office's namespaces to prefixes of their own (fields that fetch, tracked
// changes, a footnote and a comment, WordprocessingML as the default namespace), hold lists and styles as Word 365
// writes them or as many namespace declarations as a question may, whose templates bind theirs in header and body,
// and whose item analysis workbook stands under a prefix: every question prints as the file reads in Word, every
// document the run writes is read strictly, opens in python-docx and converts in LibreOffice, and LibreOffice fetches
// nothing from the address the fields named.
TEST_F(OutputRunTest, LibreOfficeAndPythonDocxOpenWhatFilesWithPrefixesOfTheirOwnMake)
{
    compose({ { QStringLiteral("38"), 7, QStringLiteral("4") } });
    const char* const questions[] = { "ns-question-fields", "ns-default-namespace", "ns-tracked-changes",
        "ns-notes-comments", "ns-word365-lists-styles", "ns-declarations-at-caps" };
    const QString corpus = QStringLiteral(TEST_DATA_DIR "/docx-corpus/");
    const QString folder = QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA"));
    // The documents name this test's own server.
    LoopbackServer probe;
    ASSERT_NE(probe.port(), 0);
    for (size_t i = 0; i < std::size(questions); ++i) {
        const QString& line = page->MemoQuestion[int(i)];
        const QByteArray quesNo = line.section(u',', 1, 1).toUtf8();
        auto entries = zipEntries(corpus + QLatin1String(questions[i]) + QStringLiteral(".docx"));
        for (auto& [name, data] : entries) {
            data = probe.addressed(data);
            if (name != "word/document.xml")
                continue;
            for (const char* part : { "Q", "A", "R" })
                data.replace(QByteArray("name=\"") + part + "1\"", QByteArray("name=\"") + part + quesNo + '"');
            // The question at the caps stays there: longer names take the room of unused declarations.
            while (data.size() > (qsizetype(4) << 20)) {
                const qsizetype declaration = data.indexOf(" xmlns:");
                data.remove(declaration, data.indexOf("=\"u\"", declaration) + 4 - declaration);
            }
        }
        ASSERT_TRUE(writeZip(
            folder + line.section(u',', 2, 2) + u'/' + QString::fromUtf8(quesNo) + QStringLiteral(".docx"), entries));
    }
    for (const char* name : { "橫書_排版.docx", "橫書_顯隱_排版.docx" }) {
        const QString path = app + QStringLiteral("/Exe/") + QString::fromUtf8(name);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(probe.addressedCopy(corpus + QStringLiteral("ns-template-header.docx"), path));
    }
    const QString workbook = app + QStringLiteral("/Exe/試題分析表.xlsx");
    auto entries = zipEntries(workbook);
    for (auto& [name, data] : entries)
        if (name.endsWith(".xml") || name.endsWith(".rels"))
            data = prefixed(data);
    ASSERT_TRUE(writeZip(workbook, entries));
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ7" });
    messages.answerNext(IdNo);

    page->Image28Click();

    EXPECT_EQ(page->LeftOutQuestions, QStringList());
    expectClosedCleanly();
    QStringList documents;
    QString analysis;
    for (QDirIterator it(context().tempDir(), { QStringLiteral("*.docx"), QStringLiteral("*.xlsx") }, QDir::Files,
             QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString output = it.next();
        SCOPED_TRACE(output.toStdString());
        QString error;
        auto package = OpcPackage::open(output, &error);
        ASSERT_TRUE(package) << error.toStdString();
        for (const QString& part : package->partNames())
            for (const char* gone : { "INCLUDEPICTURE", "INCLUDETEXT", "127.0.0.1", "w:commentReference", "<w:del ",
                     "<w:ins ", "DELETEDTEXT", "COMMENTTEXT" })
                EXPECT_FALSE(package->part(part).contains(gone)) << part.toStdString() << ": " << gone;
        if (output.endsWith(QLatin1String(".docx")))
            documents << output;
        else
            analysis = output;
    }
    const QString students = temp(QStringLiteral("1MA000001題目卷.docx"));
    ASSERT_TRUE(documents.contains(students)) << documents.join(u'\n').toStdString();
    ASSERT_EQ(documents.size(), 4) << documents.join(u'\n').toStdString();
    ASSERT_FALSE(analysis.isEmpty());

    if (!LibreOffice::available() || !LibreOffice::pdfToTextAvailable() || !PythonDocx::available())
        GTEST_SKIP() << "LibreOffice, pdftotext or python3-docx is not installed (scripts/install-deps --tests)";
    EXPECT_EQ(PythonDocx::problems(documents), QString());
    QTemporaryDir out;
    QString error;
    ASSERT_TRUE(LibreOffice::convert(documents, QStringLiteral("pdf"), out.path(), &error)) << error.toStdString();
    ASSERT_TRUE(LibreOffice::convert({ analysis }, LibreOffice::csvFilter(), out.path(), &error))
        << error.toStdString();
    const QString text
        = LibreOffice::withoutSpaces(LibreOffice::pdfText(LibreOffice::convertedPath(students, out.path()), &error));
    for (const char* shown : { "HEADERTEXT", "headerpicture", "TEMPLATEBODY", "templatepicture", "QUESTION命名空間",
             "shownpicture", "includedtext", "QUESTION預設", "QUESTION修訂INSERTEDTEXT", "QUESTION註腳", "FOOTNOTETEXT",
             "QUESTION清單", "QUESTION宣告" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << ": " << text.toStdString();
    for (const QString& document : documents) {
        SCOPED_TRACE(document.toStdString());
        EXPECT_TRUE(QFileInfo::exists(LibreOffice::convertedPath(document, out.path())));
    }
    const QList<QStringList> items
        = LibreOffice::readCsv(LibreOffice::convertedPath(analysis, out.path(), QStringLiteral("csv")));
    ASSERT_EQ(items.size(), 8); // the heading and the seven questions
    EXPECT_EQ(items[0].first(), QStringLiteral("年級"));
    EXPECT_FALSE(probe.heardAnything());
}

// A question whose content is HTML embedded in its document prints nothing of its own, and an answer of its label
// "《答案》" alone prints nothing on the answer papers: each is said to be empty and left out of every output alike,
// the rest numbered on without a gap. HTML embedded after a question that prints leaves the papers too, and its
// document is named once for content that cannot print, not for outside links.
TEST_F(OutputRunTest, EmbeddedContentIsSaidAndAQuestionOrAnswerItLeavesEmptyIsLeftOut)
{
    compose({ { QStringLiteral("38"), 5, QStringLiteral("5") } });
    const auto quesNo = [this](int i) { return page->MemoQuestion[i].section(u',', 1, 1); };
    const auto documentOf = [this](int i) {
        const QString& line = page->MemoQuestion[i];
        return QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA")) + line.section(u',', 2, 2)
            + QLatin1Char('/') + line.section(u',', 1, 1) + QStringLiteral(".docx");
    };
    const QString chunk = QStringLiteral("<w:altChunk r:id=\"rIdChunk\"/>");
    const auto rewrite = [](const QString& path, const std::function<void(QString&)>& change) {
        auto package = OpcPackage::open(path);
        ASSERT_TRUE(package);
        const QString main = QStringLiteral("word/document.xml");
        QString xml = QString::fromUtf8(package->part(main));
        change(xml);
        package->setPart(main, xml.toUtf8());
        if (xml.contains(QStringLiteral("w:altChunk"))) {
            package->setDefaultContentType(QStringLiteral("htm"), QStringLiteral("text/html"));
            package->setPart(QStringLiteral("word/afchunk.htm"),
                QStringLiteral("<html><body><p>內嵌的題目</p></body></html>").toUtf8());
            OpcRelationships rels = package->relationships(main);
            rels.append({ QStringLiteral("rIdChunk"),
                QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/aFChunk"),
                QStringLiteral("afchunk.htm") });
            package->setRelationships(main, rels);
        }
        ASSERT_TRUE(package->save(path));
    };
    const QString embedded = quesNo(1);
    rewrite(documentOf(1), [&](QString& xml) {
        const QRegularExpression text(QStringLiteral("(w:name=\"Q%1\"/>)<w:r>.*</w:r>(</w:p>)").arg(embedded),
            QRegularExpression::InvertedGreedinessOption);
        ASSERT_TRUE(xml.contains(text));
        xml.replace(text, QStringLiteral("\\1\\2"));
        const qsizetype end = xml.indexOf(QStringLiteral("<w:bookmarkEnd w:id=\"0\"/>"));
        ASSERT_GT(end, 0);
        xml.insert(xml.lastIndexOf(QStringLiteral("<w:p>"), end), chunk);
    });
    const QString labelOnly = quesNo(2);
    rewrite(documentOf(2), [](QString& xml) {
        const QRegularExpression answer(QStringLiteral("《答案》[^<]+"));
        ASSERT_TRUE(xml.contains(answer));
        xml.replace(answer, QStringLiteral("《答案》"));
    });
    rewrite(documentOf(3), [&](QString& xml) { xml.replace(QStringLiteral("<w:sectPr"), chunk + QStringLiteral("<w:sectPr")); });
    tick({ "CheckBoxQ1", "CheckBoxQ3", "CheckBoxQ4" });
    messages.answerNext(IdNo);

    page->Image28Click();

    expectClosedCleanly();
    EXPECT_EQ(page->LeftOutQuestions, (QStringList { embedded, labelOnly }));
    const auto said = [this](const QString& text) {
        return std::count_if(messages.shown.begin(), messages.shown.end(),
            [&](const MessageRequest& m) { return m.text == text; });
    };
    EXPECT_GE(said(QStringLiteral("題目檔案不完整:%1\n書籤 Q%2 沒有內容").arg(documentOf(1), embedded)), 1);
    EXPECT_GE(said(QStringLiteral("題目檔案不完整:%1\n書籤 A%2 沒有內容").arg(documentOf(2), labelOnly)), 1);
    EXPECT_EQ(said(QStringLiteral("無法列印內嵌的內容:") + documentOf(3)), 1);
    for (const MessageRequest& m : messages.shown)
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("已移除外部連結:"))) << m.text.toStdString();

    const QStringList made = opened().filter(QStringLiteral(".docx"));
    ASSERT_EQ(made.size(), 3) << made.join(u' ').toStdString();
    const QStringList printed { quesNo(0), quesNo(3), quesNo(4) };
    for (const QString& paper : made) {
        SCOPED_TRACE(paper.toStdString());
        PaperReader reader(paper);
        EXPECT_FALSE(reader.text().contains(QStringLiteral("內嵌的題目")));
        for (const QString& no : { embedded, labelOnly })
            for (const char* part : { "Q", "A" })
                EXPECT_FALSE(reader.hasBookmark(QLatin1String(part) + no)) << part << no.toStdString();
    }
    PaperReader students(made.filter(QStringLiteral("題目卷")).value(0));
    QStringList numbers;
    for (const QString& no : printed) {
        const int at = students.paragraphOf(QStringLiteral("Q") + no);
        ASSERT_GE(at, 0) << no.toStdString();
        numbers << QString(students.paragraphs()[size_t(at)].number).remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    }
    EXPECT_EQ(numbers, QStringLiteral("1. 2. 3.").split(u' '));
}

// A table that the paper's column narrows to less than a character a cell is said once a run, however many variants
// and papers print it, in the words the installation check says it.
TEST_F(OutputRunTest, ATableNarrowedPastReadingIsSaidOnceARunAsTheCheckSaysIt)
{
    compose({ { QStringLiteral("38"), 2, QStringLiteral("4") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString checked = standInFirstQuestion("fit-fifteen-columns.docx");
    ASSERT_FALSE(checked.isEmpty());
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ4" });
    sameQuestionVariants(2);
    messages.answerNext(IdNo);

    page->Image28Click();

    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[1].flags, 64);
    EXPECT_EQ(messages.shown[1].caption, QStringLiteral("輸出試卷"));
    EXPECT_EQ(saidAsChecked(checked), checked);
    expectClosedCleanly();
}

// A text box holding more text than its size shows is said by a vertical paper's run, which prints the box at its
// size, in the words the installation check says it.
TEST_F(OutputRunTest, AnOverflowingTextBoxIsSaidByAVerticalRunAsTheCheckSaysIt)
{
    compose({ { QStringLiteral("38"), 2, QStringLiteral("4") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString checked = standInFirstQuestion("placement-box-overflowing.docx");
    ASSERT_FALSE(checked.isEmpty());
    findControl<QRadioButton>(*page, "RadioButton6")->setChecked(true);
    tick({ "CheckBoxQ1" });
    messages.answerNext(IdNo);

    page->Image28Click();

    ASSERT_GE(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].caption, QStringLiteral("輸出試卷"));
    EXPECT_EQ(saidAsChecked(checked), checked);
    expectClosedCleanly();
}

// A floating object no paper can set in its question's place is said once a run, however many variants and papers
// print the question, in the words the installation check says it.
TEST_F(OutputRunTest, AnObjectNoPaperCanPlaceIsSaidOnceARunAsTheCheckSaysIt)
{
    compose({ { QStringLiteral("38"), 2, QStringLiteral("4") }, { QStringLiteral("37"), 2, QStringLiteral("2") } });
    const QString checked = standInFirstQuestion("placement-unsized.docx");
    ASSERT_FALSE(checked.isEmpty());
    tick({ "CheckBoxQ1", "CheckBoxQ2", "CheckBoxQ4" });
    sameQuestionVariants(2);
    messages.answerNext(IdNo);

    page->Image28Click();

    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[1].flags, 64);
    EXPECT_EQ(messages.shown[1].caption, QStringLiteral("輸出試卷"));
    EXPECT_EQ(saidAsChecked(checked), checked);
    expectClosedCleanly();
}

// What the papers cannot print of many questions is said in one box a screen can show: the notices of the first three
// questions, and how many there are in all.
TEST_F(OutputRunTest, NoticesOfManyQuestionsAreSummedUpInOneBox)
{
    compose({ { QStringLiteral("38"), 5, QStringLiteral("4") } });
    ASSERT_EQ(page->MemoQuestion.size(), 5);
    auto package = OpcPackage::open(QStringLiteral(TEST_DATA_DIR "/docx-corpus/placement-box-overflowing.docx"));
    ASSERT_TRUE(package);
    const QByteArray xml = package->part(package->mainPartName());
    QStringList numbers;
    for (const QString& line : page->MemoQuestion) {
        const QString no = line.section(u',', 1, 1);
        numbers << no;
        QByteArray renamed = xml;
        for (const char* part : { "Q", "A", "R" })
            renamed.replace(QByteArray("w:name=\"") + part + "1\"", QByteArray("w:name=\"") + part + no.toUtf8() + '"');
        package->setPart(package->mainPartName(), renamed);
        ASSERT_TRUE(package->save(QuesDocFolder(app, QStringLiteral("1"), QStringLiteral("MA"))
            + line.section(u',', 2, 2) + QLatin1Char('/') + no + QStringLiteral(".docx")));
    }
    findControl<QRadioButton>(*page, "RadioButton6")->setChecked(true);
    tick({ "CheckBoxQ1" });
    messages.answerNext(IdNo);

    page->Image28Click();

    ASSERT_GE(messages.shown.size(), 2);
    const QString said = messages.shown[1].text;
    EXPECT_EQ(said.count(QStringLiteral("題目檔案中的文字方塊容不下其中的文字")), 3) << said.toStdString();
    for (qsizetype i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(said.contains(QStringLiteral("書籤 Q") + numbers[i]), i < 3) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("（共 5 項，只列出前 3 項）"))) << said.toStdString();
    expectClosedCleanly();
}
