// output_run_bench [--bank DIR] [--out DIR] [--runs N]
//                  [--variants N] [--replace PERCENT] [--score-range] [--kind K] [--practice] [--unsaved]
//                  [--outputs LIST] [--name TEXT] [--layout L]
//
// Runs the whole output run in process, as the layout page's output button does, for a 50-question mathematics
// paper of a mobile-marking composition on the sample installation: the question paper, the question-and-answer
// paper, the blank answer card, the brief and detailed answer papers and the blank answer sheet (the Word outputs),
// then the quiz CSV and the two Excel reports, for one paper and for five same-questions variants, not saved. Prints
// each builder's wall and processor time (medians of the runs), the Word outputs' total, the whole run's time and
// the process's peak memory. Without --bank the sample installation is written into a temporary folder first, or,
// with --out, into DIR/installation, where it stays with what the run wrote there (saved and practice papers,
// ExamIndex copies, remedial-analysis lists). With --out the documents of the last run are left in DIR (the run's
// temporary folder), named as the run names them.
//
// The options of the second line choose one run instead, to produce a case and look at its documents: N variants
// (same-questions variants, or partial-replacement variants that keep PERCENT % of each type), 增加組距, the question
// paper of kind K alone in place of kinds 1 and 2 (3 and 4 with the answer card), the strengthening-practice paper,
// only the outputs LIST names (comma-separated: paper, brief, detailed, sheet, blankcard, csv, analysis, twoway;
// "paper" stands for the question papers above). Such a paper is named and saved under 試卷管理 unless --unsaved;
// it runs once unless --runs says otherwise. --name gives the paper its name (輸出測試 by default); a name the
// layout page refuses is said, exit status 1, as is a --bank folder that holds no database/Examine.db. --layout
// chooses the layout (1 橫書單欄, 2 橫書雙欄, 4 直書單欄, 5 直書雙欄) in place of the one the page selects for the
// subject, whether or not the page offers it.

#include "common/PaperTypeTable.h"
#include "common/RangeBlock.h"
#include "paper/TFormQUES4.h"
#include "platform/db/Connection.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/ui/StringGridModel.h"

#include "support/BenchBanks.h"
#include "support/BenchPaper.h"
#include "support/Memory.h"
#include "support/Print.h"
#include "support/QuietMessages.h"
#include "support/Samples.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace {

/// Opens nothing: the benchmark times the run, not the desktop.
class QuietLauncher : public Launcher
{
public:
    bool openDocument(const QString&) override { return true; }
    bool startProgram(const QString&, const QStringList&, bool) override { return true; }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption bankOption(
        QStringLiteral("bank"), QStringLiteral("The sample installation."), QStringLiteral("dir"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Where the last run's documents are left."), QStringLiteral("dir"));
    const QCommandLineOption runsOption(
        QStringLiteral("runs"), QStringLiteral("Runs of each set-up."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption variantsOption(QStringLiteral("variants"),
        QStringLiteral("One run of N paper variants (1 to 5), same-questions unless --replace."), QStringLiteral("n"));
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
        QStringLiteral("Partial-replacement variants keeping PERCENT (0, 25, 50 or 75) of each type."),
        QStringLiteral("percent"));
    const QCommandLineOption scoreRangeOption(QStringLiteral("score-range"), QStringLiteral("Tick 增加組距."));
    const QCommandLineOption kindOption(QStringLiteral("kind"),
        QStringLiteral(
            "The question paper of kind K (1 to 4; 3 and 4 with the answer card) in place of kinds 1 and 2."),
        QStringLiteral("k"));
    const QCommandLineOption practiceOption(QStringLiteral("practice"), QStringLiteral("Tick 強化練習成卷."));
    const QCommandLineOption unsavedOption(
        QStringLiteral("unsaved"), QStringLiteral("Leave the chosen paper unnamed and not saved."));
    const QCommandLineOption outputsOption(QStringLiteral("outputs"),
        QStringLiteral("Only these outputs: paper, brief, detailed, sheet, blankcard, csv, analysis, twoway."),
        QStringLiteral("list"));
    const QCommandLineOption nameOption(
        QStringLiteral("name"), QStringLiteral("The chosen paper's name (輸出測試 by default)."), QStringLiteral("text"));
    const QCommandLineOption layoutOption(QStringLiteral("layout"),
        QStringLiteral("The layout: 1 橫書單欄, 2 橫書雙欄, 4 直書單欄, 5 直書雙欄."), QStringLiteral("l"));
    parser.addHelpOption();
    parser.addOption(nameOption);
    parser.addOption(layoutOption);
    parser.addOptions({ bankOption, outOption, runsOption, variantsOption, replaceOption, scoreRangeOption, kindOption,
        practiceOption, unsavedOption, outputsOption });
    parser.process(app);

    // The boxes of the outputs --outputs names; the question papers' boxes follow --kind.
    const std::map<QString, const char*> outputBoxes = { { QStringLiteral("brief"), "CheckBoxQ3" },
        { QStringLiteral("detailed"), "CheckBoxQ4" }, { QStringLiteral("sheet"), "CheckBoxQ5" },
        { QStringLiteral("blankcard"), "CheckBoxM3" }, { QStringLiteral("csv"), "CheckBoxQ6" },
        { QStringLiteral("analysis"), "CheckBoxQ7" }, { QStringLiteral("twoway"), "CheckBoxQ8" } };
    const QStringList namedOutputs = parser.value(outputsOption).split(u',', Qt::SkipEmptyParts);
    bool outputsKnown = parser.isSet(outputsOption) ? !namedOutputs.isEmpty() : true;
    for (const QString& name : namedOutputs)
        outputsKnown = outputsKnown && (name == u"paper" || outputBoxes.count(name) > 0);

    // One chosen run, or the two timed set-ups.
    bool chosen = false;
    for (const QCommandLineOption* option : { &variantsOption, &replaceOption, &scoreRangeOption, &kindOption,
             &practiceOption, &unsavedOption, &outputsOption, &nameOption, &layoutOption })
        chosen = chosen || parser.isSet(*option);
    const int chosenVariants = parser.isSet(variantsOption) ? parser.value(variantsOption).toInt() : 1;
    const int keptPercent = parser.isSet(replaceOption) ? parser.value(replaceOption).toInt() : -1;
    const int kind = parser.isSet(kindOption) ? parser.value(kindOption).toInt() : 0;
    const bool practice = parser.isSet(practiceOption);
    const bool saved = chosen && !parser.isSet(unsavedOption);
    const auto refuse = [](const QString& why) {
        print(QStringLiteral("output_run_bench: ") + why);
        return 2;
    };
    if (chosenVariants < 1 || chosenVariants > 5)
        return refuse(QStringLiteral("--variants takes 1 to 5"));
    if (parser.isSet(replaceOption) && (!QList<int> { 0, 25, 50, 75 }.contains(keptPercent) || chosenVariants < 2))
        return refuse(QStringLiteral("--replace takes 0, 25, 50 or 75, with --variants of 2 or more"));
    if (parser.isSet(kindOption) && (kind < 1 || kind > 4))
        return refuse(QStringLiteral("--kind takes 1 to 4"));
    if (practice && !saved)
        return refuse(QStringLiteral("a practice paper is named and saved: --practice goes without --unsaved"));
    if (!outputsKnown)
        return refuse(
            QStringLiteral("--outputs takes paper, brief, detailed, sheet, blankcard, csv, analysis or twoway,"
                           " separated by commas"));
    if (parser.isSet(nameOption) && !saved)
        return refuse(QStringLiteral("an unsaved paper has no name: --name goes without --unsaved"));
    const std::map<QString, const char*> layoutRadios
        = { { QStringLiteral("1"), "RadioButton8" }, { QStringLiteral("2"), "RadioButton9" },
              { QStringLiteral("4"), "RadioButton6" }, { QStringLiteral("5"), "RadioButton7" } };
    if (parser.isSet(layoutOption) && layoutRadios.count(parser.value(layoutOption)) == 0)
        return refuse(QStringLiteral("--layout takes 1, 2, 4 or 5"));

    QTemporaryDir scratch;
    QString error;
    const auto installation = BenchBanks::installation(parser.value(bankOption), QStringLiteral("sample"), 0,
        parser.isSet(outOption) ? QDir(parser.value(outOption)).absoluteFilePath(QStringLiteral("installation"))
                                : scratch.filePath(QStringLiteral("sample")),
        &error);
    if (!installation) {
        print(QStringLiteral("output_run_bench: ") + error);
        return 1;
    }
    const QString root = *installation;
    const QString out = parser.isSet(outOption) ? QDir(parser.value(outOption)).absolutePath()
                                                : scratch.filePath(QStringLiteral("temp"));
    QDir().mkpath(out);
    AppContext context(root, out, std::make_unique<QuietLauncher>());
    AppContext::setCurrent(&context);
    // The paper is not recorded; the run's closing reminder is expected.
    const QuietMessages messages({ QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。") });

    // The paper: ten mathematics questions of each of five types of the first two books.
    const BenchPaper paper = [&root] {
        db::Connection bank(root + QStringLiteral("/database/Examine.db"));
        const auto scored = [](const char* perQuestion, const char* perAnswer) {
            return BenchPaper::Scoring { QString::fromLatin1(perQuestion), QString::fromLatin1(perAnswer), true };
        };
        return BenchPaper::ofTypes(bank, QStringLiteral("MA"), { QStringLiteral("0301"), QStringLiteral("0302") },
            { { QStringLiteral("38"), scored("2", "") }, { QStringLiteral("37"), scored("2", "") },
                { QStringLiteral("31"), scored("", "2") }, { QStringLiteral("41"), scored("4", "") },
                { QStringLiteral("51"), scored("5", "") } },
            10);
    }();
    StringGridModel typeTable;
    typeTable.setColCount(PaperTypeTable::ColumnCount);
    typeTable.setRowCount(int(paper.typeTable.size()));
    for (int r = 0; r < typeTable.rowCount(); ++r)
        typeTable.setRowTexts(r, paper.typeTable[size_t(r)]);
    const QStringList& selection = paper.selection;

    TFormQUES4 page;
    page.setPaperTypeTable(&typeTable);
    page.Range.ComposeMode = QStringLiteral("8");
    page.Range.SchoGrd = QStringLiteral("1");
    page.Range.SubjCode = QStringLiteral("MA");
    page.Range.LessonList = paper.lessons.join(u',');
    page.MemoQuestion = selection;
    page.RecountPaperTypeTable();
    page.ResetOutputOptions();
    page.BuildAnalysisGrids();
    page.show();

    // Each builder timed under the name of its output, in the run under way.
    std::map<QString, Samples> spent;
    int run = 0;
    const auto timePaper = [&spent, &run](const QString& name, PaperBuilder builder) -> PaperBuilder {
        return [&spent, &run, name, builder](
                   const QString& size, const QString& layout, WordApplication& word, const QString& kind, bool range) {
            const Stopwatch timer;
            const bool done = builder(size, layout, word, kind, range);
            spent[name + kind].addTo(run, timer);
            return done;
        };
    };
    page.Builders.questionPaper = timePaper(QStringLiteral("question paper "), page.Builders.questionPaper);
    page.Builders.briefAnswerPaper = timePaper(QStringLiteral("brief answers "), page.Builders.briefAnswerPaper);
    page.Builders.detailedAnswerPaper
        = timePaper(QStringLiteral("detailed answers "), page.Builders.detailedAnswerPaper);
    const auto sheet = page.Builders.blankAnswerSheet;
    page.Builders.blankAnswerSheet
        = [&spent, &run, sheet](const QString& size, const QString& layout, WordApplication& word, bool range) {
              const Stopwatch timer;
              const bool done = sheet(size, layout, word, range);
              spent[QStringLiteral("blank answer sheet")].addTo(run, timer);
              return done;
          };
    const WordDocumentBuilder card = page.Builders.blankAnswerCard;
    page.Builders.blankAnswerCard = [&spent, &run, card](WordApplication& word) {
        const Stopwatch timer;
        const bool done = card(word);
        spent[QStringLiteral("blank answer card")].addTo(run, timer);
        return done;
    };
    for (auto [name, slot] : { std::pair { QStringLiteral("quiz CSV"), &OutputBuilders::quizCsv },
             std::pair { QStringLiteral("item analysis table"), &OutputBuilders::itemAnalysisTable },
             std::pair { QStringLiteral("two-way table"), &OutputBuilders::twoWaySpecTable } }) {
        const ExcelBuilder report = page.Builders.*slot;
        page.Builders.*slot = [&spent, &run, name, report](ExcelApplication* excel) {
            const Stopwatch timer;
            const bool done = report(excel);
            spent[name].addTo(run, timer);
            return done;
        };
    }
    const QStringList wordOutputs = { QStringLiteral("question paper 1"), QStringLiteral("question paper 2"),
        QStringLiteral("question paper 3"), QStringLiteral("question paper 4"), QStringLiteral("blank answer card"),
        QStringLiteral("brief answers 1"), QStringLiteral("detailed answers 2"), QStringLiteral("blank answer sheet") };

    const auto tick
        = [&page](const char* name, bool on) { page.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(on); };
    for (const char* name : { "CheckBoxQ1", "CheckBoxQ2", "CheckBoxM3", "CheckBoxQ3", "CheckBoxQ4", "CheckBoxQ5",
             "CheckBoxQ6", "CheckBoxQ7", "CheckBoxQ8" })
        tick(name, true);
    for (const char* name : { "CheckBoxM1", "CheckBoxM2" })
        tick(name, false);
    const char* const kindBoxes[] = { "CheckBoxQ1", "CheckBoxQ2", "CheckBoxM1", "CheckBoxM2" };
    if (kind > 0) {
        for (int k = 1; k <= 4; ++k)
            tick(kindBoxes[k - 1], k == kind);
    }
    if (parser.isSet(outputsOption)) {
        if (!namedOutputs.contains(QStringLiteral("paper"))) {
            for (const char* name : kindBoxes)
                tick(name, false);
        }
        for (const auto& [name, box] : outputBoxes)
            tick(box, namedOutputs.contains(name));
    }
    tick("CheckBoxTRange", parser.isSet(scoreRangeOption));
    if (parser.isSet(layoutOption)) {
        auto* radio = page.findChild<QRadioButton*>(QString::fromLatin1(layoutRadios.at(parser.value(layoutOption))));
        radio->setEnabled(true);
        radio->setChecked(true);
    }
    tick("CheckBoxQ10", practice);
    if (saved)
        page.findChild<QLineEdit*>(QStringLiteral("EditFileName"))
            ->setText(parser.isSet(nameOption) ? parser.value(nameOption) : QStringLiteral("輸出測試"));

    const int runs = std::max(1, chosen && !parser.isSet(runsOption) ? 1 : parser.value(runsOption).toInt());
    const QString papers = kind > 0 ? QStringLiteral("question paper of kind %1").arg(kind)
                                    : QStringLiteral("question paper, question-and-answer paper");
    const QString outputs = parser.isSet(outputsOption)
        ? QStringList(namedOutputs).replaceInStrings(QStringLiteral("paper"), papers).join(QStringLiteral(", "))
        : papers
            + QStringLiteral(", blank answer card, brief and detailed answer papers, blank answer sheet, quiz CSV,"
                             " item analysis and two-way tables");
    print(QStringLiteral("output_run_bench: %1 questions; %2%3%4%5; %6 runs")
              .arg(selection.size())
              .arg(outputs, parser.isSet(scoreRangeOption) ? QStringLiteral(", with the score range") : QString(),
                  practice ? QStringLiteral(", the strengthening-practice paper") : QString(),
                  saved ? QStringLiteral(", saved") : QString())
              .arg(runs));
    const std::vector<int> setUps = chosen ? std::vector<int> { chosenVariants } : std::vector<int> { 1, 5 };
    for (const int variants : setUps) {
        const bool replacing = keptPercent >= 0;
        page.findChild<QCheckBox*>(QStringLiteral("CheckBox16"))->setChecked(variants > 1 && !replacing);
        page.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentText(QString::number(variants));
        page.findChild<QCheckBox*>(QStringLiteral("CheckBox17"))->setChecked(variants > 1 && replacing);
        if (replacing) {
            page.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentText(QString::number(keptPercent));
            page.findChild<QComboBox*>(QStringLiteral("ComboBox3"))->setCurrentText(QString::number(variants));
        }
        spent.clear();
        const Samples whole = timeRuns(
            runs, [&page](int) { page.Image28Click(); },
            [&](int i) {
                run = i;
                page.MemoQuestion = selection;
            });
        // The Word outputs of each run together.
        Samples word;
        for (int i = 0; i < runs; ++i) {
            double wall = 0;
            double cpu = 0;
            for (const auto& [name, times] : spent) {
                if (wordOutputs.contains(name) && i < times.count()) {
                    wall += times.wall()[size_t(i)];
                    cpu += times.cpu()[size_t(i)];
                }
            }
            word.add(wall, cpu);
        }
        const auto line = [](const QString& name, const Samples& times) {
            print(QStringLiteral("   %1 %2 ms wall %3 ms processor (first run %4 ms wall)")
                      .arg(name, -22)
                      .arg(times.medianWall(), 7, 'f', 1)
                      .arg(times.medianCpu(), 7, 'f', 1)
                      .arg(times.firstWall(), 0, 'f', 1));
        };
        print(QStringLiteral("-- %1 %2variant(s), medians:")
                  .arg(variants)
                  .arg(replacing ? QStringLiteral("partial-replacement ") : QString()));
        for (const auto& [name, times] : spent)
            line(name, times);
        line(QStringLiteral("Word outputs"), word);
        line(QStringLiteral("whole run"), whole);
    }
    print(QStringLiteral("peak memory: %1 MiB").arg(Memory::peakMiB(), 0, 'f', 1));
    if (!messages.unexpected().isEmpty())
        print(QStringLiteral("output_run_bench: the run said: ") + messages.unexpected().join(QStringLiteral(" / ")));
    if (parser.isSet(outOption))
        print(QStringLiteral("output_run_bench: the documents of the last run are in %1").arg(out));
    if (parser.isSet(outOption) && !parser.isSet(bankOption))
        print(QStringLiteral("output_run_bench: the installation, with the saved and practice papers, the ExamIndex"
                             " copies and the remedial-analysis lists, is in %1")
                  .arg(root));
    AppContext::setCurrent(nullptr);
    return messages.unexpected().isEmpty() ? 0 : 1;
}
