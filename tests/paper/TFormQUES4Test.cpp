/*
 * Drives the TFormQUES4 output-options page as a live widget: its resets per subject and mode,
 * what edition and mode show, navigation, option rules, the analysis grids and pie chart with its
 * legend, resizing, the title line, name checks, output file names, variant rewriting and help.
 * The fixture gives the page a type table with codes 01 to 03 and links whose lambdas read fixture
 * fields at call time, so a test changes noInstall, sources or typeScoreClassTerms before handOver
 * to steer the page. handOver always sets Range and MemoQuestion before ResetOutputOptions and
 * BuildAnalysisGrids, and shows the page last.
 */
#include "LayoutFixture.h"

#include "common/Database.h"
#include "common/PaperTypeTable.h"
#include "paper/AnalysisFigures.h"
#include "paper/TFormQUES4.h"
#include "paper/TitleLine.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/PieChartView.h"
#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"
#include "support/FindControl.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <map>

namespace {

class TFormQUES4Test : public LayoutFixture
{
protected:
    // Each lambda captures this, so the page sees a field's value at the moment it asks, not at
    // SetUp.
    void SetUp() override
    {
        LayoutFixture::SetUp();
        using namespace PaperTypeTable;
        typeTable.setColCount(ColumnCount);
        typeTable.setRowCount(4);
        // Row 0 is left for titles. Rows 1 to 3 carry codes "01" to "03", the codes StringGrid3
        // lists in the analysis test.
        for (int row = 1; row <= 3; ++row)
            typeTable.setCell(ColTypeCode, row, QStringLiteral("0%1").arg(row));
        page = std::make_unique<TFormQUES4>();
        // menu, review and typeScore are plain widgets, so navigation is checked by their
        // visibility.
        LayoutPageLinks links;
        links.mainMenu = &menu;
        links.reviewPage = &review;
        links.typeScorePage = &typeScore;
        // Counted so BackHomeAndClose can tell whether going back from manual composition resumed
        // type-score entry.
        links.resumeTypeScoreEntry = [this] { ++typeScoreResumed; };
        links.noInstallEdition = [this] { return noInstall; };
        links.checkedLessonSources = [this] { return sources; };
        links.typeScoreClassTerms = [this] { return typeScoreClassTerms; };
        page->setLinks(links);
        page->setPaperTypeTable(&typeTable);
    }

    void TearDown() override
    {
        // The page is destroyed before the base fixture tears down its own state.
        page.reset();
        LayoutFixture::TearDown();
    }

    /// The hand-over: range and selection, reset, analysis, shown.
    void handOver(const QString& mode = QStringLiteral("2"), const QStringList& lines = fiveQuestions())
    {
        // Range is set before ResetOutputOptions, which reads its level, subject and mode, and
        // MemoQuestion before BuildAnalysisGrids, which counts it.
        page->Range = mathRange(mode);
        page->MemoQuestion = lines;
        page->ResetOutputOptions();
        page->BuildAnalysisGrids();
        page->show();
        page->activateWindow();
        // An ASSERT in a void helper only leaves the helper. The calling test goes on after a
        // failure here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    template <class T> T* control(const char* name) { return findControl<T>(*page, name); }
    bool checked(const char* name) { return control<QAbstractButton>(name)->isChecked(); }
    bool enabled(const char* name) { return control<QWidget>(name)->isEnabled(); }
    StringGridModel& grid(const char* name) { return control<StringGridView>(name)->grid(); }
    // Starts at row 1, skipping the header row, and collects column col of every remaining row.
    QStringList column(const char* name, int col)
    {
        QStringList texts;
        for (int row = 1; row < grid(name).rowCount(); ++row)
            texts << grid(name).cell(col, row);
        return texts;
    }

    /// Pixels of each exact colour in a picture of the chart.
    std::map<QRgb, int> chartColours()
    {
        // Converting to RGB32 drops any alpha, so pixel() values match slice(i).rgb() exactly and
        // each colour's area can be counted.
        const QImage image = control<PieChartView>("Chart1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ++counts[image.pixel(x, y)];
        }
        return counts;
    }
    static QRgb slice(int i) { return AnalysisFigures::sliceQColor(i).rgb(); }

    QWidget menu;
    QWidget review;
    QWidget typeScore;
    int typeScoreResumed = 0;
    bool noInstall = false;
    QString sources = QStringLiteral("'0'");
    QString typeScoreClassTerms = QStringLiteral("'1101'");
    StringGridModel typeTable;
    std::unique_ptr<TFormQUES4> page;
};

} // namespace

TEST_F(TFormQUES4Test, ResetGivesEveryOptionItsDefault)
{
    handOver();
    // Every option is moved off its default first, so the checks after the reset show it put each
    // one back.
    control<QLineEdit>("EditFileName")->setText(QStringLiteral("期中考"));
    control<QLineEdit>("EditT4")->setText(QStringLiteral("座號"));
    for (const char* box : { "CheckBoxQ3", "CheckBoxQ8", "CheckBoxQ10", "CheckBoxTRange", "CheckBox53", "CheckBox16" })
        control<QCheckBox>(box)->setChecked(true);
    control<QCheckBox>("CheckBox52")->setChecked(false);
    control<QRadioButton>("RadioButton4")->setChecked(true);
    control<QRadioButton>("rbBraBack")->setChecked(true);
    control<QComboBox>("ComboBox2")->setCurrentText(QStringLiteral("75"));
    control<QRadioButton>("RB3")->setChecked(true);
    page->PaperCode = QStringLiteral("MA35E1AD");
    page->LastOutputFile = QStringLiteral("x.docx");
    page->AudioFolder = QStringLiteral("AudioCD");
    page->OutputPrefix = QStringLiteral("kept");
    page->UseLayoutTemplate = page->ContinuousNumbering = true;

    page->ResetOutputOptions();
    const LayoutChoices c = page->choices();
    EXPECT_EQ(c.paperName, QString());
    EXPECT_EQ(control<QLineEdit>("EditSubjDesc")->text(), QStringLiteral("數學科"));
    EXPECT_EQ(control<QLineEdit>("EditT4")->text(), QStringLiteral("座號：___ 姓名：__________"));
    EXPECT_EQ(c.paperSize, QStringLiteral("A4"));
    EXPECT_EQ(c.layoutCode, QStringLiteral("5"));
    EXPECT_TRUE(c.questionPaper && c.questionAnswerPaper && c.layoutTemplate && c.bracketFirst);
    EXPECT_FALSE(c.cardPaper || c.cardAnswerPaper || c.blankCard || c.briefAnswers || c.detailedAnswers || c.answerSheet
        || c.quizCsv || c.itemAnalysis || c.twoWaySpec || c.practicePaper || c.scoreRange || c.continuousNumbering);
    EXPECT_EQ(c.sameQuestionVariants, 0);
    EXPECT_EQ(c.replacementVariants, 0);
    EXPECT_EQ(c.keptPercent, 25);
    EXPECT_EQ(control<QComboBox>("ComboBox1")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(control<QComboBox>("ComboBox3")->currentText(), QStringLiteral("2"));
    EXPECT_TRUE(checked("RB1"));
    // SubjDesc is the subject without the suffix shown in EditSubjDesc.
    EXPECT_EQ(page->SubjDesc, QStringLiteral("數學"));
    EXPECT_TRUE(page->PaperCode.isEmpty() && page->LastOutputFile.isEmpty() && page->AudioFolder.isEmpty());
    EXPECT_FALSE(page->UseLayoutTemplate || page->ContinuousNumbering);
    // OutputPrefix survives the reset, while PaperCode, LastOutputFile, AudioFolder and the two
    // flags are cleared.
    EXPECT_EQ(page->OutputPrefix, QStringLiteral("kept"));
}

TEST_F(TFormQUES4Test, ResetPerSubjectAndMode)
{
    struct Case
    {
        const char* level;
        const char* subject;
        const char* mode;
        const char* subjectName;
        const char* selected; ///< the checked layout radio
        bool vertical;
        bool horizontal;
    };
    // vertical covers RadioButton6/7 and horizontal covers RadioButton8/9. The page is reset once
    // per case, with no new hand-over, so each case shows that reset alone sets the radios and
    // card boxes.
    const Case cases[] = {
        { "1", "MA", "2", "數學科", "RadioButton7", true, true },
        { "1", "SO", "2", "社會科", "RadioButton6", false, true }, // its choice stays on the disabled radio
        { "1", "CH", "4", "國語科", "RadioButton7", true, false },
        { "1", "EN", "2", "英語科", "RadioButton9", false, true },
        { "2", "EN", "8", "英語科", "RadioButton8", false, true },
        { "1", "LI", "3", "生活課程", "RadioButton8", true, true },
        { "2", "NA", "2", "自然科", "RadioButton9", false, true },
    };
    handOver();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + c.subject);
        page->Range.SchoGrd = QString::fromLatin1(c.level);
        page->Range.SubjCode = QString::fromLatin1(c.subject);
        page->Range.ComposeMode = QString::fromLatin1(c.mode);
        page->ResetOutputOptions();
        EXPECT_EQ(control<QLineEdit>("EditSubjDesc")->text(), QString::fromUtf8(c.subjectName));
        EXPECT_TRUE(checked(c.selected));
        EXPECT_EQ(enabled("RadioButton6"), c.vertical);
        EXPECT_EQ(enabled("RadioButton7"), c.vertical);
        EXPECT_EQ(enabled("RadioButton8"), c.horizontal);
        EXPECT_EQ(enabled("RadioButton9"), c.horizontal);
        // Mobile marking offers and ticks the answer-card papers, the blank card unticked; other modes disable them.
        const bool mobile = QString::fromLatin1(c.mode) == QLatin1String("8");
        for (const char* card : { "CheckBoxM1", "CheckBoxM2", "CheckBoxM3" })
            EXPECT_EQ(enabled(card), mobile) << card;
        EXPECT_EQ(checked("CheckBoxM1"), mobile);
        EXPECT_EQ(checked("CheckBoxM2"), mobile);
        EXPECT_FALSE(checked("CheckBoxM3"));
        EXPECT_TRUE(checked("CheckBoxQ1") && checked("CheckBoxQ2"));
    }

    // A subject the bank does not know: no name, vertical double columns, the radios as they were.
    page->Range.SchoGrd = QStringLiteral("1");
    page->Range.SubjCode = QStringLiteral("XX");
    page->ResetOutputOptions();
    EXPECT_EQ(control<QLineEdit>("EditSubjDesc")->text(), QString());
    EXPECT_EQ(page->SubjDesc, QString());
    // The unknown subject still checks RadioButton7, while the enabled states stay as the NA case
    // left them.
    EXPECT_TRUE(checked("RadioButton7"));
    EXPECT_FALSE(enabled("RadioButton6"));
    EXPECT_TRUE(enabled("RadioButton8"));
}

TEST_F(TFormQUES4Test, EditionAndModeDecideWhatIsShown)
{
    // Default hand-over: mode "2" with a full install shows the paper name, the practice option
    // and the partial-replacement controls.
    handOver();
    EXPECT_TRUE(control<QLineEdit>("EditFileName")->isVisible());
    EXPECT_TRUE(enabled("CheckBoxQ10"));
    EXPECT_TRUE(control<QCheckBox>("CheckBox17")->isVisible());
    EXPECT_TRUE(control<QLabel>("Image2Label")->isVisible());
    EXPECT_FALSE(review.isVisible());
    EXPECT_TRUE(page->choices().paperNameShown);
    // Hidden so the next handOver shows the page afresh and can wait for it to become active.
    page->hide();

    noInstall = true;
    handOver(QStringLiteral("3"));
    EXPECT_FALSE(control<QLineEdit>("EditFileName")->isVisible());
    EXPECT_FALSE(control<QLabel>("ImageFileName")->isVisible());
    EXPECT_FALSE(enabled("CheckBoxQ10"));
    EXPECT_FALSE(page->choices().paperNameShown);
    // Manual composition has no partial-replacement variants.
    for (const char* partial : { "CheckBox17", "ComboBox2", "Label18", "ComboBox3", "Label19" })
        EXPECT_FALSE(control<QWidget>(partial)->isVisible()) << partial;
    EXPECT_TRUE(control<QCheckBox>("CheckBox16")->isVisible());
    EXPECT_TRUE(control<QLabel>("Image3Label")->isVisible());
    EXPECT_FALSE(control<QLabel>("Image2Label")->isVisible());
}

TEST_F(TFormQUES4Test, BackHomeAndClose)
{
    handOver();
    control<QCheckBox>("CheckBoxQ5")->setChecked(true);
    // Image25 goes back to the review page in mode "2" and resets the options on the way.
    QTest::mouseClick(control<QToolButton>("Image25"), Qt::LeftButton);
    EXPECT_TRUE(review.isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(checked("CheckBoxQ5")); // back resets the options
    EXPECT_EQ(typeScoreResumed, 0);
    review.hide();

    // In manual mode "3", back goes to the type-score page instead and resumes its entry once.
    handOver(QStringLiteral("3"));
    QTest::mouseClick(control<QToolButton>("Image25"), Qt::LeftButton);
    EXPECT_TRUE(typeScore.isVisible());
    EXPECT_FALSE(review.isVisible());
    EXPECT_EQ(typeScoreResumed, 1);
    EXPECT_FALSE(page->isVisible());
    typeScore.hide();

    handOver();
    // Image23 and closing the window both return to the main menu.
    QTest::mouseClick(control<QToolButton>("Image23"), Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(page->isVisible());
    menu.hide();

    handOver();
    page->close();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(page->isVisible());
}

TEST_F(TFormQUES4Test, PracticePaperRefusedForUnsupportedSources)
{
    // A sources list that includes '8' makes ticking the practice box show one message and untick
    // it.
    sources = QStringLiteral("'0','8'");
    handOver();
    control<QCheckBox>("CheckBoxQ10")->click();
    EXPECT_FALSE(checked("CheckBoxQ10"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
    EXPECT_EQ(
        messages.shown[0].text, QStringLiteral("TASA題、數學挑戰題、自然強化演練及素養參考題不支援強化練習功能!"));
    EXPECT_EQ(messages.shown[0].flags, 64);
    page->hide();

    // Sources without '8' accept the box. The message count stays at 1 because messages was not
    // cleared.
    sources = QStringLiteral("'0','2'");
    handOver();
    control<QCheckBox>("CheckBoxQ10")->click();
    EXPECT_TRUE(checked("CheckBoxQ10"));
    EXPECT_TRUE(page->choices().practicePaper);
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(TFormQUES4Test, AtMostOneKindOfVariant)
{
    handOver();
    // CheckBox16 and CheckBox17 exclude each other. choices() reports zero for the kind that is
    // not ticked, whatever its combo box holds.
    control<QCheckBox>("CheckBox16")->click();
    control<QComboBox>("ComboBox1")->setCurrentText(QStringLiteral("4"));
    EXPECT_EQ(page->choices().sameQuestionVariants, 4);
    control<QCheckBox>("CheckBox17")->click();
    EXPECT_FALSE(checked("CheckBox16"));
    control<QComboBox>("ComboBox3")->setCurrentText(QStringLiteral("3"));
    control<QComboBox>("ComboBox2")->setCurrentText(QStringLiteral("50"));
    LayoutChoices c = page->choices();
    EXPECT_EQ(c.sameQuestionVariants, 0);
    EXPECT_EQ(c.replacementVariants, 3);
    EXPECT_EQ(c.keptPercent, 50);
    control<QCheckBox>("CheckBox16")->click();
    EXPECT_FALSE(checked("CheckBox17"));
    EXPECT_EQ(page->choices().replacementVariants, 0);
}

TEST_F(TFormQUES4Test, AnalysisGridsOfTheSelection)
{
    QStringList lines = fiveQuestions();
    // fiveQuestions has four lines in the first lesson and one in the second, which gives 80% and
    // 20%. Type 01 holds three of the five (60%) and types 02 and 03 one each.
    handOver(QStringLiteral("2"), lines);
    EXPECT_EQ(column("StringGrid1", 0), QStringList({ "數一數", "加 && 減" }));
    EXPECT_EQ(column("StringGrid1", 1), QStringList({ "4", "1" }));
    EXPECT_EQ(column("StringGrid1", 2), QStringList({ "80%", "20%" }));
    EXPECT_EQ(column("StringGrid1", 3), QStringList({ "11101", "11102" }));
    // Columns 3 and 4 hold the code and lesson name, kept but hidden.
    EXPECT_TRUE(grid("StringGrid1").isColHidden(3));
    EXPECT_TRUE(grid("StringGrid1").isColHidden(4));
    EXPECT_EQ(column("StringGrid2", 0), QStringList({ "易", "中", "難", "挑戰" }));
    EXPECT_EQ(column("StringGrid2", 2), QStringList({ "40%", "20%", "20%", "20%" }));
    EXPECT_EQ(column("StringGrid3", 0), QStringList({ "選擇題", "填充題", "計算題" }));
    EXPECT_EQ(column("StringGrid3", 2), QStringList({ "60%", "20%", "20%" }));
    EXPECT_EQ(column("StringGrid3", 3), QStringList({ "01", "02", "03" }));
    // The tilt bar's starting value, as the chart's elevation test also relies on.
    EXPECT_EQ(control<QScrollBar>("ScrollBar2")->value(), 315);

    // A lesson with a description shows it and keeps its name in the hidden column; the legend shows one "&".
    lines << QStringLiteral("01,1MA019,110103,C,02");
    page->MemoQuestion = lines;
    page->BuildAnalysisGrids();
    EXPECT_EQ(column("StringGrid1", 0).last(), QStringLiteral("圖形 && 空間"));
    EXPECT_EQ(column("StringGrid1", 4).last(), QStringLiteral("第三課"));
    EXPECT_EQ(column("StringGrid1", 2), QStringList({ "67%", "17%", "17%" }));
    page->ShowAnalysisChart();
    EXPECT_EQ(control<QLineEdit>("LegendText3")->text(), QStringLiteral("圖形 & 空間 17%"));
    EXPECT_EQ(control<QLineEdit>("LegendText2")->text(), QStringLiteral("加 & 減 17%"));
    EXPECT_EQ(control<QLabel>("LegendSquare1")->palette().color(QPalette::Window), AnalysisFigures::sliceQColor(1));
    // Legend rows are 30 pixels apart.
    EXPECT_EQ(control<QLineEdit>("LegendText2")->y(), control<QLineEdit>("LegendText1")->y() + 30);

    // Nothing chosen: every grid keeps one empty row.
    page->MemoQuestion.clear();
    page->BuildAnalysisGrids();
    for (const char* name : { "StringGrid1", "StringGrid2", "StringGrid3" }) {
        EXPECT_EQ(grid(name).rowCount(), 2) << name;
        EXPECT_EQ(grid(name).cell(0, 1), QString()) << name;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A legend text longer than its box shows its start, the lesson's number, as the shorter ones do: what the box
// shows is what a box wide enough for the whole text shows on its left.
TEST_F(TFormQUES4Test, LegendTextsShowTheirStart)
{
    {
        // A longer lesson description, written before handOver, makes the first legend text wider
        // than its box.
        db::Connection connection(DatabasePath());
        connection.open();
        db::Query(connection,
            QStringLiteral("UPDATE CodeChapter SET LESN_DESC = '01.認識10000以內的數' WHERE LESN_NUM = '01'"))
            .execSql();
    }
    handOver();
    const QList<QLineEdit*> entries = { control<QLineEdit>("LegendText1"), control<QLineEdit>("LegendText2") };
    ASSERT_EQ(entries[0]->toolTip(), QStringLiteral("01.認識10000以內的數 80%"));
    EXPECT_GT(QFontMetrics(entries[0]->font()).horizontalAdvance(entries[0]->toolTip()), entries[0]->width());
    for (QLineEdit* entry : entries) {
        SCOPED_TRACE(entry->text().toStdString());
        const QSize box = entry->size();
        // Only the left half is compared, since a box 1000 wide draws more on the right. An equal
        // left half means the entry shows its text from the start, not scrolled to the end.
        const QRect left(0, 0, box.width() / 2, box.height());
        const QImage shown = entry->grab().toImage().copy(left);
        entry->resize(1000, box.height());
        const QImage whole = entry->grab().toImage().copy(left);
        // The size is put back so the next entry and later checks see the page's own layout.
        entry->resize(box);
        EXPECT_TRUE(shown == whole);
    }
}

// Hovering a shortened legend entry shows its whole text in a tooltip of the tooltip's own colours, dark letters on a
// light ground, whatever the entry's own ground.
TEST_F(TFormQUES4Test, AShortenedLegendEntrysTooltipIsReadable)
{
    {
        db::Connection connection(DatabasePath());
        connection.open();
        db::Query(connection,
            QStringLiteral("UPDATE CodeChapter SET LESN_DESC = '01.認識10000以內的數' WHERE LESN_NUM = '01'"))
            .execSql();
    }
    handOver();
    QLineEdit* entry = control<QLineEdit>("LegendText1");
    ASSERT_EQ(entry->toolTip(), QStringLiteral("01.認識10000以內的數 80%"));
    const QPoint at = entry->rect().center();
    // A ToolTip help event is what QWidget handles to show its toolTip, so sending one acts as a
    // hover without moving the real mouse.
    QHelpEvent hover(QEvent::ToolTip, at, entry->mapToGlobal(at));
    QApplication::sendEvent(entry, &hover);
    QLabel* tip = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // QTipLabel is the class of the top-level widget Qt uses for tooltips. It is found
            // among the top-level widgets by its class name.
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = qobject_cast<QLabel*>(widget);
        }
        return tip != nullptr;
    }));
    EXPECT_EQ(tip->text(), entry->toolTip());
    EXPECT_GE(tip->contentsRect().width(), QFontMetrics(tip->font()).horizontalAdvance(tip->text()));
    const QImage image = tip->grab().toImage();
    int light = 0;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Only opaque pixels count. More than two thirds must be light (lightness over 200),
            // and over 50 must be dark ink (under 100).
            light += colour.alpha() == 255 && colour.lightness() > 200 ? 1 : 0;
            ink += colour.alpha() == 255 && colour.lightness() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(light, image.width() * image.height() * 2 / 3) << image.width() << "x" << image.height();
    EXPECT_GT(ink, 50);
    // Hidden so the tooltip does not stay up into later tests.
    QToolTip::hideText();
}

// Every legend entry shows its lesson's number and its whole percentage, in each composition mode: a name too long
// for the box loses its middle ("…"), and the whole text is the entry's tooltip. What the box shows is all of its text:
// a box wide enough for the whole of it draws the same and nothing beyond.
TEST_F(TFormQUES4Test, LegendEntriesKeepTheNumberAndTheWholePercentage)
{
    const QString first = QStringLiteral("01-01認識10000以內的數");
    const QString second = QStringLiteral("01-02四位數的加法與減法");
    {
        db::Connection connection(DatabasePath());
        connection.open();
        // Renames lessons 01 and 02 to long names so their legend texts need shortening.
        db::Query(connection,
            QStringLiteral("UPDATE CodeChapter SET LESN_NAME = CASE LESN_NUM WHEN '01' THEN '%1' ELSE '%2' END"
                           " WHERE LESN_NUM IN ('01', '02')")
                .arg(first, second))
            .execSql();
    }
    // The first lines of lessons 01 (Q001 .. Q012) and 02 (Q013 .. Q018).
    const auto lines = [](int ofFirst, int ofSecond) {
        QStringList out;
        for (int n = 1; n <= ofFirst; ++n)
            out << QStringLiteral("0%1,1MA%2,110101,A,02").arg((n - 1) % 3 + 1).arg(n, 3, 10, QLatin1Char('0'));
        for (int n = 13; n < 13 + ofSecond; ++n)
            out << QStringLiteral("0%1,1MA%2,110102,A,02").arg((n - 1) % 3 + 1).arg(n, 3, 10, QLatin1Char('0'));
        return out;
    };
    struct Case
    {
        const char* mode;
        int ofFirst;
        int ofSecond;
        QStringList expected; ///< the whole texts, in order
    };
    // Shares round to whole percent: 9 of 11 is 81.8, shown as 82%, and 2 of 11 as 18%. 9 and 1
    // give 90% and 10%. With nothing from lesson 02 there is a single 100% entry.
    const Case cases[] = {
        { "2", 9, 2, { first + " 82%", second + " 18%" } }, // computer
        { "4", 9, 1, { first + " 90%", second + " 10%" } }, // topic
        { "3", 1, 1, { first + " 50%", second + " 50%" } }, // hand-picked
        { "2", 12, 0, { first + " 100%" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + ", " + c.expected.join(" / ").toStdString());
        page->hide();
        handOver(QString::fromLatin1(c.mode), lines(c.ofFirst, c.ofSecond));
        const QList<QLineEdit*> entries
            = page->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^LegendText")));
        ASSERT_EQ(entries.size(), c.expected.size());
        for (int i = 0; i < entries.size(); ++i) {
            // The name is built for each index and passed as Latin-1, since control takes a const
            // char*.
            QLineEdit* entry = control<QLineEdit>(QStringLiteral("LegendText%1").arg(i + 1).toLatin1().constData());
            const QString whole = c.expected[i];
            // The first five characters, "01-01" or "01-02", are the lesson number. share runs
            // from the last space, as in " 82%".
            const QString number = whole.left(5);
            const QString share = whole.mid(whole.lastIndexOf(QLatin1Char(' ')));
            const QString text = entry->text();
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(text.startsWith(number));
            EXPECT_TRUE(text.endsWith(share));
            // A shortened text must keep a start and an end of the name around one ellipsis, with
            // more than the share after it, and carry the whole text as its tooltip.
            if (text != whole) {
                EXPECT_EQ(entry->toolTip(), whole);
                const QString name = whole.chopped(share.size());
                const qsizetype dots = text.indexOf(QChar(0x2026));
                ASSERT_GT(dots, 0);
                EXPECT_TRUE(name.startsWith(text.left(dots)));
                EXPECT_TRUE(name.endsWith(text.mid(dots + 1).chopped(share.size())));
                EXPECT_GT(text.size() - dots - 1, share.size()); // the name's end is kept as well
            }

            const QSize box = entry->size();
            const QImage shown = entry->grab().toImage();
            entry->resize(1000, box.height());
            const QImage wide = entry->grab().toImage();
            entry->resize(box);
            EXPECT_TRUE(shown == wide.copy(0, 0, box.width(), box.height()));
            // The top-right pixel of the widened picture is taken as its ground. Any other colour
            // past the old box width would be text the narrow box hides.
            const QRgb ground = wide.pixel(wide.width() - 1, 0);
            bool inkBeyond = false;
            for (int y = 0; y < wide.height(); ++y) {
                for (int x = box.width(); x < wide.width(); ++x)
                    inkBeyond = inkBeyond || wide.pixel(x, y) != ground;
            }
            EXPECT_FALSE(inkBeyond);
        }
    }
    // The long names of the fixture do not fit the box whole.
    EXPECT_FALSE(control<QLineEdit>("LegendText1")->toolTip().isEmpty());
}

TEST_F(TFormQUES4Test, ViewsSwitchBetweenGridsAndChart)
{
    handOver();
    // The combo starts on the chart view, with the lesson pie's two legend entries.
    auto* chartPanel = control<QWidget>("PanelChart");
    auto* type = control<QComboBox>("ComboBoxType");
    EXPECT_EQ(type->currentText(), QStringLiteral("顯示圖表"));
    EXPECT_TRUE(chartPanel->isVisible());
    EXPECT_EQ(page->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^LegendText"))).size(), 2);

    // RB2 switches the pie to difficulty, four entries led by 易 at 40%.
    control<QRadioButton>("RB2")->click();
    EXPECT_EQ(page->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^LegendText"))).size(), 4);
    EXPECT_EQ(control<QLineEdit>("LegendText1")->text(), QStringLiteral("易 40%"));
    // The data view shows only the grid of the checked radio, so RB3 then swaps StringGrid2 for
    // StringGrid3.
    type->setCurrentText(QStringLiteral("顯示數據"));
    EXPECT_FALSE(chartPanel->isVisible());
    EXPECT_TRUE(control<QWidget>("StringGrid2")->isVisible());
    EXPECT_FALSE(control<QWidget>("StringGrid1")->isVisible());
    EXPECT_FALSE(control<QWidget>("StringGrid3")->isVisible());
    control<QRadioButton>("RB3")->click();
    EXPECT_TRUE(control<QWidget>("StringGrid3")->isVisible());
    EXPECT_FALSE(control<QWidget>("StringGrid2")->isVisible());
    type->setCurrentText(QStringLiteral("顯示圖表"));
    EXPECT_TRUE(chartPanel->isVisible());
    EXPECT_EQ(control<QLineEdit>("LegendText1")->text(), QStringLiteral("選擇題 60%"));
    EXPECT_EQ(control<PieChartView>("Chart1")->slices().size(), 3);
}

TEST_F(TFormQUES4Test, ScrollBarsTurnAndTiltThePie)
{
    handOver();
    auto* chart = control<PieChartView>("Chart1");
    auto* turn = control<QScrollBar>("ScrollBar1");
    auto* tilt = control<QScrollBar>("ScrollBar2");
    // Both bars stay hidden until the mouse is over the chart, and hide again once it moves onto
    // another panel.
    EXPECT_FALSE(turn->isVisible());
    EXPECT_FALSE(tilt->isVisible());
    QTest::mouseMove(chart, chart->rect().center());
    EXPECT_TRUE(turn->isVisible());
    EXPECT_TRUE(tilt->isVisible());
    QTest::mouseMove(control<QWidget>("PanelOutput"), QPoint(5, 5));
    EXPECT_FALSE(turn->isVisible());
    EXPECT_FALSE(tilt->isVisible());

    // The lesson pie: 80% in slice colour 1, 20% in colour 2, as the picture shows them.
    std::map<QRgb, int> colours = chartColours();
    // 80% against 20% should give an area ratio of about 4. The 3.6 to 4.4 window allows for edges
    // and the disc's visible side.
    const double ratio = double(colours[slice(1)]) / colours[slice(2)];
    EXPECT_GT(ratio, 3.6);
    EXPECT_LT(ratio, 4.4);
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [rgb, count] : colours)
        byCount.emplace_back(count, rgb);
    std::sort(byCount.rbegin(), byCount.rend());
    ASSERT_GE(byCount.size(), 3u);
    // In area, the white ground comes first, then slice 1, then slice 2.
    EXPECT_EQ(byCount[0].second, QColor(Qt::white).rgb());
    EXPECT_EQ(byCount[1].second, slice(1));
    EXPECT_EQ(byCount[2].second, slice(2));

    // Tilting: nearly from above the disc shows much more of its top than nearly from its edge.
    tilt->setValue(280);
    EXPECT_EQ(chart->elevation(), 280);
    colours = chartColours();
    const int fromAbove = colours[slice(1)] + colours[slice(2)];
    tilt->setValue(340);
    EXPECT_EQ(chart->elevation(), 340);
    colours = chartColours();
    const int fromEdge = colours[slice(1)] + colours[slice(2)];
    EXPECT_GT(fromAbove, 2 * fromEdge);

    // Turning: by the difference of the bar's positions, a step back going round the other way. The probe
    // left of the centre lies in slice 1 (0 to 288 degrees) until the pie has turned by 217 degrees.
    const int radius = std::min(chart->width(), chart->height()) * 69 / 200;
    const QPoint probe(chart->width() / 2 - 10 - radius / 2, chart->height() / 2 - 2);
    EXPECT_EQ(chart->grab().toImage().pixel(probe), slice(1));
    turn->setValue(180);
    // The rotation follows the bar's value exactly, both going back from 180 to 170 and down to 1.
    EXPECT_EQ(chart->rotation(), 180);
    turn->setValue(170);
    EXPECT_EQ(chart->rotation(), 170);
    turn->setValue(1);
    EXPECT_EQ(chart->rotation(), 1);
    turn->setValue(217);
    EXPECT_EQ(chart->rotation(), 217);
    EXPECT_EQ(chart->grab().toImage().pixel(probe), slice(2));
}

TEST_F(TFormQUES4Test, TheWindowKeepsItsMinimumAndTheGridsFollowItsWidth)
{
    handOver();
    page->showNormal();
    // A resize below 810 × 630 is held at that minimum.
    page->resize(700, 500);
    EXPECT_GE(page->width(), 810);
    EXPECT_GE(page->height(), 630);
    page->resize(1000, 700);
    // qWait(0) lets the page's queued layout run before widths are read. At 1000 wide, column 0 is
    // 390 and the file-name edit 820.
    QTest::qWait(0);
    for (const char* name : { "StringGrid1", "StringGrid2", "StringGrid3" })
        EXPECT_EQ(grid(name).colWidth(0), page->width() - 610) << name;
    EXPECT_EQ(control<QLineEdit>("EditFileName")->width(), page->width() - 180);
    // Every control lies inside the window at its minimum size.
    page->resize(810, 630);
    QTest::qWait(0);
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // Hidden widgets and those in other top-level windows, such as popups, are left out of the
        // bounds check.
        if (!child->isVisible() || child->window() != page.get())
            continue;
        const QRect shown(child->mapTo(page.get(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(page->rect().contains(shown)) << child->objectName().toStdString();
    }
}

TEST_F(TFormQUES4Test, TitleLineFromTheEdits)
{
    handOver();
    control<QLineEdit>("EditT1")->setText(QStringLiteral("中正"));
    control<QLineEdit>("EditT2")->setText(QStringLiteral("3"));
    control<QLineEdit>("EditT3")->setText(QStringLiteral("2"));
    // Variant index 2 gives the Ｂ卷 mark. Grade and class are written in full-width digits.
    page->BuildPaperTitle(page->PaperTitle, 2, TitleLine::kSameQuestions);
    EXPECT_EQ(page->PaperTitle, QStringLiteral("中正 國小 數學科 考試卷  Ｂ卷 ３ 年 ２ 班 座號：___ 姓名：__________"));
}

TEST_F(TFormQUES4Test, PaperNameCheck)
{
    handOver();
    auto* name = control<QLineEdit>("EditFileName");
    name->setText(QStringLiteral("三年級 期中考"));
    EXPECT_TRUE(page->CheckPaperName());
    control<QLineEdit>("EditT1")->setFocus();
    // A name with '/' is refused. The text is kept and focus returns to the name edit, even though
    // EditT1 had taken it.
    name->setText(QStringLiteral("期中考/第1次"));
    EXPECT_FALSE(page->CheckPaperName());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("試卷名稱不可包含下列字元: \\ / : * ? \" < > |"));
    EXPECT_EQ(name->text(), QStringLiteral("期中考/第1次"));
    EXPECT_TRUE(name->hasFocus());

    // A name of blanks only, or one that turns its text round, is refused as well.
    messages.clear();
    // Blanks alone, and a right-to-left override character, are each refused with their own
    // message.
    for (const QString& shown : { QStringLiteral("   "), QStringLiteral("期中考\u202Etxt.exe") }) {
        name->setText(shown);
        EXPECT_FALSE(page->CheckPaperName());
    }
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("試卷名稱必須包含看得見的文字!"));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("試卷名稱不可包含看不見的字元(零寬字元或文字方向控制字元)!"));
    messages.clear();
}

TEST_F(TFormQUES4Test, OutputFileNamesOfSavedAndUnsavedPapers)
{
    // Mode "8" with a fixed timestamp makes the report folder name predictable.
    handOver(QStringLiteral("8"));
    page->OutputTimestamp = QStringLiteral("20240305140709");
    const QDir temp(context().tempDir());
    EXPECT_EQ(page->OutputFileName(OutputFile::QuestionCardPaper),
        temp.filePath(QStringLiteral("1MA000001題目卷_答案卡.docx")));
    const QString report = temp.filePath(QStringLiteral("20240305140709"));
    EXPECT_FALSE(QDir(report).exists());
    // The first item-analysis name creates the timestamp folder in the temp directory, which did
    // not exist before the call.
    EXPECT_EQ(page->OutputFileName(OutputFile::ItemAnalysis), report + QStringLiteral("/1MA000001試題分析表.xlsx"));
    EXPECT_TRUE(QDir(report).exists());

    // A name already in MemoFileList is not reused; the next question paper gets "_1".
    page->MemoFileList << temp.filePath(QStringLiteral("1MA000001題目卷.docx"));
    EXPECT_EQ(page->OutputFileName(OutputFile::QuestionPaper), temp.filePath(QStringLiteral("1MA000001題目卷_1.docx")));

    const QString saved = QDir(appDir()).filePath(QStringLiteral("試卷管理/1MA000012"));
    // With OutputPrefix set, each name is the prefix plus its own suffix, with no temp folder or
    // numbering.
    page->OutputPrefix = saved;
    EXPECT_EQ(page->OutputFileName(OutputFile::BriefAnswers), saved + QStringLiteral("簡答卷.docx"));
    EXPECT_EQ(page->OutputFileName(OutputFile::QuizCsv), saved + QStringLiteral(".csv"));
}

TEST_F(TFormQUES4Test, VariantsRewriteTheSelectionAndTheTypeTable)
{
    using namespace PaperTypeTable;
    handOver();
    const QStringList original = page->MemoQuestion;
    // Shuffling only reorders lines within a type, so every position keeps its two-digit type
    // code.
    page->ShuffleQuestionsWithinTypes();
    // Type 01's three lines trade places; the single questions of 02 and 03 stay.
    EXPECT_NE(page->MemoQuestion, original);
    for (int i = 0; i < original.size(); ++i)
        EXPECT_EQ(page->MemoQuestion[i].left(2), original[i].left(2));
    EXPECT_EQ(page->MemoQuestion[2], original[2]);
    EXPECT_EQ(page->MemoQuestion[3], original[3]);

    page->MemoQuestion = original;
    ASSERT_TRUE(page->ReplaceQuestionsForVariant(50));
    const QStringList& replaced = page->MemoQuestion;
    ASSERT_EQ(replaced.size(), 5);
    EXPECT_EQ(replaced[0], original[0]); // 01 keeps 2 of 3 (1.5 + 0.5)
    EXPECT_EQ(replaced[1], original[1]);
    EXPECT_EQ(replaced[2], original[2]); // 02 and 03 keep their one question at 50
    EXPECT_EQ(replaced[3], original[3]);
    EXPECT_NE(replaced[4], original[4]);
    // The new line is of type 01, and its number is none of the three numbers the check rules out.
    EXPECT_TRUE(replaced[4].startsWith(QStringLiteral("01,1MA0")));
    const QString number = replaced[4].section(u',', 1, 1);
    EXPECT_FALSE(QStringList({ "1MA001", "1MA004", "1MA013" }).contains(number));
    // The replacement's line carries its own lesson, difficulty and answer count from the bank.
    const int n = number.mid(3).toInt();
    // The expected line is derived from the number n. For n = 7: lesson 01 (n ≤ 12), difficulty
    // letter A + 6 % 4 = C, and 7 % 3 + 1 = 2 answers, giving "01,1MA007,110101,C,02".
    EXPECT_EQ(replaced[4],
        QStringLiteral("01,%1,1101%2,%3,0%4")
            .arg(number,
                n <= 12       ? QStringLiteral("01")
                    : n <= 18 ? QStringLiteral("02")
                              : QStringLiteral("03"),
                QString(QChar(u'A' + (n - 1) % 4)))
            .arg(n % 3 + 1));
    EXPECT_EQ(typeTable.cell(ColQuesCount, 1), QStringLiteral("3"));
    // The type row keeps 3 questions. Its answer count is the two kept lines' 2 + 2 plus the new
    // line's, 6 for n = 7.
    EXPECT_EQ(typeTable.cell(ColAnsCount, 1), QString::number(2 + 2 + n % 3 + 1));
    EXPECT_EQ(typeTable.cell(ColAnsCount, 2), QStringLiteral("3"));

    // Type 03 has 3 questions in the range (1MA003, 006, ...): at 0 % with all of them on the paper, none is left.
    page->MemoQuestion = { QStringLiteral("03,1MA003,110101,C,01"), QStringLiteral("03,1MA006,110101,B,01"),
        QStringLiteral("03,1MA009,110101,A,01"), QStringLiteral("03,1MA012,110101,D,01"),
        QStringLiteral("03,1MA015,110102,C,01"), QStringLiteral("03,1MA018,110102,B,01") };
    // Every type-03 question of the range is already on the paper, so at 0% kept there is nothing
    // to draw and the call returns false.
    EXPECT_FALSE(page->ReplaceQuestionsForVariant(0));

    // Topic composition draws within the type/score page's class terms.
    page->Range.LessonList.clear();
    // With no lessons and an empty ClassTermList, topic drawing takes its class terms from the
    // type-score link: '1101' finds replacements and '1102' does not.
    page->Range.TopicList = QStringLiteral("'001'");
    page->Range.ClassTermList.clear();
    page->MemoQuestion = original;
    EXPECT_TRUE(page->ReplaceQuestionsForVariant(0));
    EXPECT_EQ(page->MemoQuestion.size(), 5);
    typeScoreClassTerms = QStringLiteral("'1102'");
    page->MemoQuestion = original;
    EXPECT_FALSE(page->ReplaceQuestionsForVariant(0));
}

TEST_F(TFormQUES4Test, HelpOpensTheDocumentOfTheComposition)
{
    const QString folder = QDir(appDir()).filePath(QStringLiteral("輔助說明"));
    // An empty document named for manual composition is written into the help folder, so the click
    // has a file to open.
    QDir().mkpath(folder);
    QFile doc(QDir(folder).filePath(QStringLiteral("手動命題4.docx")));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    handOver(QStringLiteral("3"));
    QTest::mouseClick(control<QLabel>("LabelHelp"), Qt::LeftButton);
    // One click asks the launcher once, with the document's full path.
    ASSERT_EQ(launcher->calls.size(), 1);
    EXPECT_EQ(launcher->calls[0].target, doc.fileName());
}
