#include "range/TFormRange.h"
#include "ui_TFormRange.h"

#include "common/Database.h"
#include "common/TFormOutForm.h"
#include "paper/TFormQUES4.h"
#include "platform/db/DbError.h"
#include "platform/os/AppContext.h"
#include "platform/os/RegularFile.h"
#include "platform/ui/MessageService.h"
#include "range/OneStepDraw.h"
#include "range/PracticeRange.h"
#include "range/RangeQueries.h"
#include "range/RemedyFile.h"

namespace {
const QString kTitle = QStringLiteral("Quellon命題系統");
const QString kSystemData = QStringLiteral("讀取系統資料有誤!");
} // namespace

void TFormRange::DirectOutput(int n)
{
    Q_ASSERT(m_oneStep.layoutPage);
    std::optional<QString> level;
    try {
        level = RangeQueries::subjectLevel(m_connection, SubjCode);
    } catch (const db::DbError& error) {
        ShowQueryFailure(error);
        return;
    }
    if (!level) {
        ShowMsgBox(kTitle, kSystemData, 16);
        return;
    }
    SchoGrd = *level;

    TFormQUES4& layout = *m_oneStep.layoutPage;
    m_ui->ImageOut->setEnabled(false);
    // Emptied once for the run, so that the documents of later copies get names of their own.
    layout.MemoFileList.clear();

    OneStep::DrawRequest request;
    request.picker = OneStep::Picker::Direct;
    request.schoGrd = SchoGrd;
    request.subjCode = SubjCode;
    request.lessonList = LessonList;
    // A remedial file names books without their question source; the practice page names whole lessons.
    request.bookKeys = !FromIntensify;
    request.mobileMarking = ComposeMode == QLatin1String("8");
    request.scorePerQuestion = FromIntensify ? QStringLiteral("10") : QStringLiteral("5");
    request.questionCount = n;
    const StatementRunner run = QueryRunner(m_connection);
    const auto pump = [] { AppContext::current().processEvents(); };

    for (int copy = 1; copy <= m_ui->ComboBoxCount->currentText().toInt(); ++copy) {
        const OneStep::Draw draw = OneStep::DrawPaper(run, request, pump);
        setMemoQuestion(draw.lines);
        switch (draw.outcome) {
        case OneStep::DrawOutcome::Drawn:
            break;
        case OneStep::DrawOutcome::NoShares:
            ShowMsgBox(kTitle, kSystemData, 16);
            [[fallthrough]];
        case OneStep::DrawOutcome::Failed:
            closeProgress();
            m_ui->ImageOut->setEnabled(true);
            return;
        case OneStep::DrawOutcome::Short:
            ShowMsgBox(kTitle, QStringLiteral("因答案數量問題，此範圍不適合做自動出題；請考慮加大選擇範圍!"), 64);
            if (copy > 1) {
                closeProgress();
                for (const QString& file : std::as_const(layout.MemoFileList))
                    layout.OpenWordDocument(file);
                show();
                ShowMsgBox(kTitle, QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。"), 64);
            }
            return;
        }
        Q_ASSERT(layout.paperTypeTable());
        OneStep::WritePaperTypeTable(*layout.paperTypeTable(), draw.table);

        RangeBlock range = rangeBlock();
        // The remedial paper is an automatic paper; the practice paper keeps the layout page's mode.
        range.ComposeMode = FromRemedyFile ? QStringLiteral("1") : layout.Range.ComposeMode;
        OneStep::HandToLayoutPage(layout, range, draw.lines);
        const QString layoutCode = OneStep::ChooseLayoutCode(run, SchoGrd, SubjCode);

        hide();
        if (m_oneStep.progress)
            m_oneStep.progress->ResetProgress(2 * int(draw.lines.size()));
        const QList<OneStep::Document> documents = FromIntensify
            ? QList<OneStep::Document> { { true, QStringLiteral("2") }, { false, QStringLiteral("1") } }
            : QList<OneStep::Document> { { false, QStringLiteral("3") }, { false, QStringLiteral("4") } };
        if (!OneStep::WriteDocuments(m_oneStep, layoutCode, documents)) {
            closeProgress();
            m_ui->ImageOut->setEnabled(true);
            return;
        }
    }
    closeProgress();
    m_ui->ImageOut->setEnabled(true);
    // The unattended remedial run ends the program here: no notice is left waiting for a teacher.
    if (!FromRemedyFile)
        ShowMsgBox(kTitle, QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。"), 64);
}

void TFormRange::RemedyOutput()
{
    ClassTermList.clear();
    const QString argument = CommandLineArg;
    // The argument names a regular file of the remedial program's folder and nothing outside it: a link is not
    // followed, a FIFO not waited on.
    QByteArray bytes;
    if (RemedyFile::IsPlainFileName(argument)) {
        const auto read
            = RegularFile::read(AppContext::current().appPath(QString::fromLatin1(RemedyFile::kFolder) + argument));
        bytes = read.value_or(QByteArray());
    }
    // A file that is missing, unreadable or empty names no paper: the program ends after the notice.
    if (bytes.isEmpty()) {
        ShowMsgBox(QStringLiteral("錯誤"), QStringLiteral("無法開啟補救分析檔案:") + argument, 64);
        hide();
        return;
    }

    const RemedyFile::Range range = RemedyFile::Parse(RemedyFile::Decode(bytes));
    SubjCode = range.subjCode;
    LessonList = range.lessonList;
    ClassTermList = range.classTermList;
    if (ClassTermList.isEmpty()) {
        ShowMsgBox(QStringLiteral("錯誤"), QStringLiteral("補救分析檔案無冊別"), 64);
        hide();
        return;
    }
    // A subject that is not two letters is no subject of the bank.
    if (SubjCode.isEmpty()) {
        ShowMsgBox(kTitle, kSystemData, 16);
        hide();
        return;
    }
    DirectOutput(20);
    hide();
}

void TFormRange::IntensifyOutput(const StringGridModel& practiceGrid)
{
    const PracticeRange range = PracticeRange::fromGrid(practiceGrid);
    SubjCode = range.subjCode;
    ClassTermList = range.classTermList;
    LessonList = range.lessonList;
    DirectOutput(10);
}
