// The output button of the layout page: the run that turns the page's options into papers, reports and
// records, variant by variant, with one Word for all its documents.

#include "paper/TFormQUES4.h"
#include "ui_TFormQUES4.h"

#include "common/Database.h"
#include "common/ListedItems.h"
#include "common/NarrowTables.h"
#include "common/OfficeHelpers.h"
#include "common/OverflowingBoxes.h"
#include "common/TextHelpers.h"
#include "common/WideEquations.h"
#include "paper/BuildError.h"
#include "paper/OutputRunRules.h"
#include "paper/PaperIdentity.h"
#include "paper/PaperPreamble.h"
#include "paper/PaperRecord.h"
#include "paper/QuestionCheck.h"
#include "paper/RemovedLinks.h"
#include "paper/TitleLine.h"
#include "paper/WorkingCopy.h"
#include "paper/fit/ColumnFit.h"
#include "paper/fit/EquationFit.h"
#include "paper/reports/QuizCsvExport.h"
#include "platform/db/DbError.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StringGridModel.h"
#include "platform/word/WordApplication.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <memory>
#include <vector>

namespace {

const QString kNotice = QStringLiteral("注意");
/// The most questions' notices one box of the run lists: each lists a few of its own items.
constexpr qsizetype kNoticesShown = 3;

/// Runs one builder; an error it raises is shown once in the standard error box with the builder's name, and
/// the run goes on.
template <typename Call> void guarded(const QString& name, Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        ShowExceptionBox(name + QStringLiteral("：") + QString::fromUtf8(error.what()));
    } catch (...) {
        ShowExceptionBox(name + QStringLiteral("：") + QStringLiteral("發生未知的錯誤"));
    }
}

} // namespace

void TFormQUES4::Image28Click()
{
    AppContext& app = AppContext::current();
    const LayoutChoices chosen = choices();
    OutputPrefix.clear();
    AudioFolder.clear();
    MemoFileList.clear();
    m_reportedCardPictures.clear();
    Range.QuesDocPath = QuesDocFolder(app.appDir(), Range.SchoGrd, Range.SubjCode);

    // The paper name, and whether the paper is saved. Without the name edit (the no-install edition) nothing is
    // asked and nothing is recorded.
    bool savePaper = false;
    if (chosen.paperNameShown) {
        if (!CheckPaperName())
            return;
        const bool askSave = !OutputRunRules::onlyBlankCard(chosen);
        if (chosen.paperName.isEmpty() && askSave) {
            if (chosen.practicePaper) {
                ShowMsgBox(kNotice, QStringLiteral("強化練習卷必需輸入試卷名稱!"), 64);
                m_ui->EditFileName->setFocus();
                return;
            }
            if (ShowMsgBox(QStringLiteral("試卷存檔"), QStringLiteral("是否存檔此份試卷?"), 68) == IdYes) {
                ShowMsgBox(kNotice, QStringLiteral("請輸入試卷名稱!"), 64);
                m_ui->EditFileName->setFocus();
                return;
            }
        } else {
            if (chosen.practicePaper && !QFileInfo(app.appPath(QStringLiteral("練習成卷"))).isDir()) {
                ShowMsgBox(kNotice, QStringLiteral("練習成卷路徑不存在!"), 64);
                return;
            }
            if (!QFileInfo(app.appPath(QStringLiteral("試卷管理"))).isDir()) {
                ShowMsgBox(kNotice, QStringLiteral("儲存試卷路徑不存在!"), 64);
                return;
            }
            savePaper = true;
        }
    }
    if (OutputRunRules::onlyBlankCard(chosen))
        savePaper = false;
    if (OutputRunRules::nothingTicked(chosen)) {
        ShowMsgBox(kNotice, QStringLiteral("請先選擇出卷方式！"), 0);
        return;
    }

    // What a killed run left in the folders this run writes to: the working copies and temporary files that no
    // running run holds.
    WorkingCopy::removeLeftovers(app.tempDir());
    if (savePaper)
        WorkingCopy::removeLeftovers(app.appPath(QStringLiteral("試卷管理")));

    // The run works on its own copy of the paper type table: a variant's recount is the variant's, and the review
    // page's counters, which only the teacher's moves change, are as they were when the run ends.
    StringGridModel runTable;
    StringGridModel* const pageTable = m_paperTypeTable;
    if (pageTable) {
        runTable.setColCount(pageTable->columnCount());
        runTable.setRowCount(pageTable->rowCount());
        for (int row = 0; row < pageTable->rowCount(); ++row)
            runTable.setRowTexts(row, pageTable->rowTexts(row));
        m_paperTypeTable = &runTable;
    }
    const auto givenBack = qScopeGuard([this, pageTable] {
        m_paperTypeTable = pageTable;
        QuestionsChecked.reset();
    });

    const OutputRunRules::Variants variants = OutputRunRules::variants(chosen);
    const bool sameQuestions = variants.style == TitleLine::kSameQuestions;
    const bool replacement = variants.style == TitleLine::kPartialReplacement;
    const QString shortfall = QStringLiteral("您所選擇的百分比（") + m_ui->ComboBox2->currentText()
        + QStringLiteral(" %），不足以輸出 ") + m_ui->ComboBox3->currentText() + QStringLiteral(" 卷！");
    // Tries each replacement on the list before anything is written, so a percentage that cannot give every
    // variant is refused at once. A database error is shown as such.
    const auto replace = [this]() {
        try {
            return ReplaceQuestionsForVariant(choices().keptPercent);
        } catch (const db::DbError& failure) {
            ShowQueryFailure(failure);
            return false;
        }
    };
    if (replacement) {
        const QStringList saved = MemoQuestion;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bool enough = true;
        for (int k = 1; k <= variants.last && enough; ++k) {
            app.processEvents();
            enough = replace();
        }
        MemoQuestion = saved;
        RecountPaperTypeTable();
        QApplication::restoreOverrideCursor();
        if (!enough) {
            ShowMsgBox(kNotice, shortfall, 64);
            return;
        }
    }

    const int variantCount = variants.last - variants.first + 1;
    const int total = OutputRunRules::progressTotal(chosen, int(MemoQuestion.size()), variantCount);
    PaperSize = chosen.paperSize;
    LayoutCode = chosen.layoutCode;
    UseLayoutTemplate = chosen.layoutTemplate;
    ContinuousNumbering = chosen.continuousNumbering;
    BracketFirst = chosen.bracketFirst;
    const bool addScoreRange = chosen.scoreRange;

    hide();
    if (m_links.resetProgress)
        m_links.resetProgress(total);
    std::unique_ptr<WordApplication> word;
    guarded(QStringLiteral("Word"), [&] { ConnectWord(word); });
    OutputTimestamp = app.now().toString(QStringLiteral("yyyyMMddhhmmss"));
    UnreadTrueFalse.clear();

    bool anyOutput = false;
    int wordOutputs = 0;
    std::vector<std::unique_ptr<ExcelApplication>> reports;
    QStringList linksRemoved; ///< the workbooks whose links to outside files went
    PaperRecord::RunPapers papers;
    // A Word builder runs only with a Word to write in ("Unable to find Word application." has been said).
    const auto wordBuilder = [&](bool ticked, const QString& name, bool counts, auto&& call) {
        if (!ticked || !word)
            return;
        ++wordOutputs;
        anyOutput = anyOutput || counts;
        guarded(name, [&] {
            if (call() && counts)
                papers.documentMade();
        });
    };
    const auto excelBuilder = [&](bool ticked, const QString& name, const ExcelBuilder& builder, bool shown,
                                  const std::function<void()>& before) {
        if (!ticked)
            return;
        anyOutput = true;
        guarded(name, [&] {
            if (before)
                before();
            std::unique_ptr<ExcelApplication> excel;
            ConnectExcel(excel);
            const bool made = builder(excel.get());
            if (excel)
                linksRemoved += excel->linksRemoved();
            if (made)
                papers.documentMade();
            if (shown && excel)
                reports.push_back(std::move(excel));
        });
    };

    // A variant's own steps (title, record, reordering) can fail too: the run then ends its variants there, and
    // the closing steps still give the teacher the page back.
    QSet<QString> placementSaid;
    QSet<QString> narrowSaid;
    guarded(QStringLiteral("輸出試卷"), [&] {
        for (int v = variants.first; v <= variants.last; ++v) {
            const QString label = TitleLine::variantLabel(v, variants.style);
            BuildPaperTitle(PaperTitle, v, variants.style);
            if (m_links.progressPart)
                m_links.progressPart(label);
            if (v > 1 && sameQuestions)
                ShuffleQuestionsWithinTypes();
            if (v > 1 && replacement) {
                // The variant is replaced before it is recorded: one whose replacement fails leaves no number.
                const QStringList previous = MemoQuestion;
                if (!replace()) {
                    MemoQuestion = previous;
                    RecountPaperTypeTable();
                    ShowMsgBox(kNotice, shortfall, 64);
                    break;
                }
                BuildAnalysisGrids();
            }
            if (savePaper) {
                PaperRecord::Paper paper;
                paper.schoGrd = Range.SchoGrd;
                paper.subjCode = Range.SubjCode;
                paper.name = chosen.paperName + label;
                paper.range = PaperRecord::rangeNames(m_links.subjectTree ? m_links.subjectTree() : RangeModel::Tree(),
                    m_links.sourceTree ? m_links.sourceTree() : RangeModel::Tree());
                paper.time = app.now();
                const auto number = PaperRecord::recordPaper(m_connection, paper);
                if (!number)
                    break;
                papers.recorded(*number);
                OutputPrefix = app.appPath(QStringLiteral("試卷管理")) + QLatin1Char('/') + *number;
            }
            PaperCode.clear();
            // Which questions cannot be printed is known before the variant's first output, so every output heads,
            // counts and numbers the same printed questions whatever is ticked. An output that prints questions
            // says at its place which it leaves out; without one, the run says so itself.
            QuestionsChecked = std::make_shared<const QuestionCheck::Result>(
                QuestionCheck::check(m_connection, Range.QuesDocPath, typeTableRows(), MemoQuestion));
            LeftOutQuestions = QuestionsChecked->leftOut;
            // What the papers cannot print in a question's place is said once a run, however many variants and
            // papers print the question.
            QStringList unplaced;
            for (const QString& line : MemoQuestion) {
                const QString no = GetCsvField(line, 2);
                const std::optional<QString>& notice = QuestionsChecked->questions.value(no).placementNotice;
                if (notice && !placementSaid.contains(no)) {
                    placementSaid.insert(no);
                    unplaced << *notice;
                }
                // So is a table this layout's column narrows past reading.
                const QuestionCheck::Question question = QuestionsChecked->questions.value(no);
                if (question.printable() && !narrowSaid.contains(no)) {
                    narrowSaid.insert(no);
                    if (const auto narrow = NarrowTables::notice(*question.path, no, question.shownPath,
                            ColumnFit::columnWidth(PaperSize, LayoutCode), PaperPreamble::isTwoColumn(LayoutCode)))
                        unplaced << *narrow;
                    // And an equation wider than the paper's room that no break divides enough.
                    if (const auto wide = WideEquations::notice(*question.path, no, question.shownPath,
                            EquationFit::room(PaperSize, LayoutCode), !PaperPreamble::isVerticalText(LayoutCode)))
                        unplaced << *wide;
                    // And a text box holding more than it shows, which a vertical paper prints at its size.
                    if (PaperPreamble::isVerticalText(LayoutCode))
                        if (const auto boxes = OverflowingBoxes::notice(*question.path, no, question.shownPath))
                            unplaced << *boxes;
                }
            }
            if (!unplaced.isEmpty())
                ShowMsgBox(
                    QStringLiteral("輸出試卷"), ListedItems::summed(unplaced, QStringLiteral("\n"), kNoticesShown), 64);
            if (!OutputRunRules::printsQuestions(chosen) && !LeftOutQuestions.isEmpty()) {
                QStringList notices;
                for (const QString& no : LeftOutQuestions)
                    notices << QuestionsChecked->questions.value(no).notice();
                ShowMsgBox(
                    QStringLiteral("輸出試卷"), ListedItems::summed(notices, QStringLiteral("\n"), kNoticesShown), 64);
            }

            const PaperBuilder& paper = Builders.questionPaper;
            const std::pair<bool, const char*> kinds[] = { { chosen.questionPaper, "1" },
                { chosen.questionAnswerPaper, "2" }, { chosen.cardPaper, "3" }, { chosen.cardAnswerPaper, "4" } };
            const QString kindNames[] = { QStringLiteral("題目卷"), QStringLiteral("題目卷 + 答案卷"),
                QStringLiteral("題目卷 + 答案卡"), QStringLiteral("題目卷 + 答案卷 + 答案卡答案") };
            for (int k = 0; k < 4; ++k) {
                wordBuilder(kinds[k].first, kindNames[k], true, [&] {
                    return paper(PaperSize, LayoutCode, *word, QString::fromLatin1(kinds[k].second), addScoreRange);
                });
            }
            wordBuilder(
                chosen.blankCard, QStringLiteral("空白答案卡"), false, [&] { return Builders.blankAnswerCard(*word); });
            wordBuilder(chosen.briefAnswers, QStringLiteral("答案卷 (簡答)"), true, [&] {
                return Builders.briefAnswerPaper(PaperSize, LayoutCode, *word, QStringLiteral("1"), addScoreRange);
            });
            wordBuilder(chosen.detailedAnswers, QStringLiteral("答案卷 (詳答)"), true, [&] {
                return Builders.detailedAnswerPaper(PaperSize, LayoutCode, *word, QStringLiteral("2"), addScoreRange);
            });
            wordBuilder(chosen.answerSheet, QStringLiteral("空白作答卷"), true,
                [&] { return Builders.blankAnswerSheet(PaperSize, LayoutCode, *word, addScoreRange); });
            excelBuilder(chosen.quizCsv, QStringLiteral("匯出CSV"), Builders.quizCsv, false, {});
            excelBuilder(chosen.itemAnalysis, QStringLiteral("試題分析表"), Builders.itemAnalysisTable, true, {});
            // The two-way table reads the by-lesson grid, which must show this variant's questions.
            excelBuilder(chosen.twoWaySpec, QStringLiteral("雙向細目表"), Builders.twoWaySpecTable, true, [&] {
                if (v > 1)
                    BuildAnalysisGrids();
            });

            if (chosen.practicePaper && word) {
                const QString name = QStringLiteral("強化練習成卷");
                wordOutputs += 2;
                anyOutput = true;
                QString folder;
                guarded(name, [&] {
                    const auto inside = PathResolver::resolveInside(
                        app.appDir(), QStringLiteral("練習成卷/") + SubjDesc + QLatin1Char('/') + chosen.paperName);
                    if (!inside)
                        throw BuildError(QStringLiteral("試卷名稱不可用於檔名"));
                    const QString examIndex = app.appPath(QStringLiteral("ExamIndex"));
                    const auto copyOf = [&examIndex](const QString& code) {
                        return examIndex + QLatin1Char('/') + code + QStringLiteral(".docx");
                    };
                    // Every practice paper has a code of its own, also two made within one second: the lookup
                    // finds a paper by its code.
                    PaperCode = PaperIdentity::firstFree(
                        app.now(),
                        [this](const QDateTime& time) { return PaperRecord::practiceCode(Range.SubjCode, time); },
                        [this, &copyOf](const QString& code) {
                            return m_issuedIdentities.contains(code) || QFileInfo::exists(copyOf(code));
                        });
                    m_issuedIdentities.insert(PaperCode);
                    OutputPrefix = *inside;
                    const QString practiceFolder = QFileInfo(*inside).absolutePath();
                    if (!QDir().mkpath(practiceFolder) || !QDir().mkpath(examIndex))
                        throw BuildError(QStringLiteral("無法建立資料夾 ") + practiceFolder);
                    folder = practiceFolder;
                    WorkingCopy::removeLeftovers(practiceFolder);
                    LastOutputFile.clear();
                    if (paper(PaperSize, LayoutCode, *word, QStringLiteral("1"), addScoreRange))
                        papers.documentMade();
                    // The practice lookup finds the paper's questions in this copy, named by the paper's code.
                    const QString copy = copyOf(PaperCode);
                    if (!LastOutputFile.isEmpty() && !QFile::copy(LastOutputFile, copy))
                        ShowMsgBox(QStringLiteral("輸出試卷"),
                            QStringLiteral("複製檔案") + copy + QStringLiteral(" 失敗!"), 16);
                });
                // Both papers belong in the practice folder: without it, neither is made.
                if (!folder.isEmpty()) {
                    guarded(name, [&] {
                        if (paper(PaperSize, LayoutCode, *word, QStringLiteral("2"), addScoreRange))
                            papers.documentMade();
                    });
                    app.launcher().openDocument(folder);
                }
            }
        }
    });

    // The closing steps run whatever happened above.
    papers.removeUnmade(m_connection, app.appPath(QStringLiteral("試卷管理")));
    if (chosen.quizCsv || chosen.itemAnalysis || chosen.twoWaySpec) {
        app.launcher().openDocument(OutputNaming::reportFolder(app.tempDir(), OutputTimestamp));
        app.processEvents();
    }
    show();
    if (m_links.closeProgress)
        m_links.closeProgress();
    ShowRemovedLinks((word ? word->linksRemoved() : QStringList()) + linksRemoved);
    if (word)
        ShowEmbeddedContent(word->embeddedRemoved());
    QuizCsvExport::showUnreadTrueFalse(UnreadTrueFalse);
    for (std::unique_ptr<ExcelApplication>& excel : reports)
        guarded(QStringLiteral("Excel"), [&] { excel->Visible(true); });
    reports.clear();
    if (word) {
        if (wordOutputs == 0) {
            try {
                word->NormalTemplate().Saved(true);
            } catch (const std::exception&) {
                // Quitting follows all the same.
            }
            word->Quit();
        } else {
            guarded(QStringLiteral("Word"), [&] { word->Visible(true); });
        }
    }
    if (!AudioFolder.isEmpty() && anyOutput) {
        app.launcher().openDocument(AudioFolder);
        app.processEvents();
    }
    // Releasing Word ends the run: its documents are no longer held open.
    word.reset();
    ShowMsgBox(
        QStringLiteral("Quellon命題系統"), QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。"), 64);
}
