/*
 * Builds the first page of a mobile-marking paper at Word's selection: run() always inserts the
 * card, then for the paper with answers the scoring QR code and the remedial-analysis list. The
 * steps share state and must run in this order: the card sets m_cardLine, which places the QR
 * code's page break, and the QR step picks m_paperId, which names the list. Each step catches its
 * own std::exception and reports it by message box, so the paper continues without that part.
 */
#include "paper/answers/AnswerCardOutput.h"

#include "paper/PaperIdentity.h"
#include "paper/answers/AnswerCardPicture.h"
#include "paper/answers/RemedialList.h"
#include "paper/answers/ScoreQrText.h"
#include "platform/media/Picture.h"
#include "platform/media/QrCode.h"
#include "platform/os/AppContext.h"
#include "platform/os/FileWriting.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "platform/word/drawing/WordShapes.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/format/WordTables.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("注意");
const QString kCardCaption = QStringLiteral("正確答案卡 (QuellonScorviaAPP掃描用)\r\n");
const QString kQrCaption = QStringLiteral("配分Qrcode (QuellonScorviaAPP掃描用)\r\n");
/// The QR symbol's picture, as the Part's component drew it: 200 x 200 pixels.
constexpr int kQrPixels = 200;

} // namespace

// outputKind "4" is the paper with answers; layout codes "4" and "5" are the vertical layouts.
AnswerCardOutput::AnswerCardOutput(AnswerCardStage& stage, const AnswerCardContext& context)
    : m_stage(stage)
    , m_context(context)
    , m_withAnswers(stage.outputKind == u"4")
    , m_vertical(stage.layoutCode == u"4" || stage.layoutCode == u"5")
{
}

void AnswerCardOutput::run()
{
    InsertAnswerCard();
    if (!m_withAnswers)
        return;
    InsertScoreQrCode();
    SaveRemedialAnalysisList();
}

void AnswerCardOutput::reportPicture(const QString& path, const QString& text)
{
    // Without a shared set every call shows its message; with one, each path is reported once per
    // output run.
    if (m_context.reportedPictures) {
        if (m_context.reportedPictures->contains(path))
            return;
        m_context.reportedPictures->insert(path);
    }
    ShowMsgBox(kCaption, text, 64);
}

QString AnswerCardOutput::BuildAnswerCardImage(bool seventy)
{
    const AppContext& app = AppContext::current();
    QImage pictures[2];
    const QString names[2] = { AnswerCardPicture::blankPicture(seventy), AnswerCardPicture::filledPicture(seventy) };
    // The blank card is read first, then the filled one; the first picture that fails stops the
    // build.
    for (int i = 0; i < 2; ++i) {
        const QString path = app.appPath(names[i]);
        QString why;
        pictures[i] = media::readPicture(path, &why);
        if (pictures[i].isNull()) {
            // The message tells an unreadable file from a missing one by whether the path exists.
            reportPicture(path,
                (QFileInfo::exists(path) ? QStringLiteral("答案卡圖檔無法讀取:") : QStringLiteral("找不到答案卡圖檔:"))
                    + path);
            return {};
        }
    }
    // The row count must match the card chosen, or the bubbles copied would fall off their rows.
    const QImage card = AnswerCardPicture::fillAnswers(
        pictures[0], pictures[1], m_stage.inputs.cardAnswers, AnswerCardPicture::rowsPerColumn(seventy));
    // tempFolder ends with "/", so plain concatenation gives the file path.
    const QString target = m_stage.tempFolder + AnswerCardPicture::answersPictureName(seventy);
    QString why;
    if (!media::writePicture(card, target, "JPEG", 100, &why)) {
        reportPicture(target, QStringLiteral("答案卡圖檔無法儲存:") + target + QLatin1Char('\n') + why);
        return {};
    }
    return target;
}

void AnswerCardOutput::standAlone(WordSelection& sel)
{
    // Only a selection inside a table is split; elsewhere nothing changes.
    if (sel.Tables().Count() > 0)
        sel.SplitTable();
}

void AnswerCardOutput::InsertAnswerCard()
{
    WordSelection& sel = m_stage.word.Selection();
    sel.HomeKey(wdStory);
    // For example, 40 answers keep the 40-question card and 41 take the 70-question one.
    const bool seventy = AnswerCardPicture::seventyCard(m_stage.inputs.cardAnswerCount);
    // The card with the answers is made for both kinds, as the question paper's card is the same card blank.
    const QString answers = BuildAnswerCardImage(seventy);
    const QString picture
        = m_withAnswers ? answers : AppContext::current().appPath(AnswerCardPicture::blankPicture(seventy));
    // Both cases were already reported by BuildAnswerCardImage, which reads the same blank
    // picture.
    if (picture.isEmpty() || !QFileInfo(picture).isFile())
        return;
    try {
        standAlone(sel);
        if (m_vertical) {
            // An empty paragraph is typed and the selection goes back above it, so the card lands
            // before that line; m_cardLine records it for the QR step.
            sel.TypeText(QStringLiteral("\r\n"));
            sel.HomeKey(wdStory);
            m_cardLine = true;
        }
        if (m_withAnswers) {
            sel.Font().ColorIndex(wdGray25);
            sel.ParagraphFormat().Alignment(wdAlignParagraphLeft);
            sel.TypeText(kCardCaption);
            sel.Font().ColorIndex(wdAuto);
        }
        // Inserted as an embedded picture (not linked, saved with the document).
        WordInlineShape shape = sel.InlineShapes().AddPicture(picture, false, true);
        sel.ParagraphFormat().Alignment(wdAlignParagraphCenter);
        if (m_withAnswers) {
            // Only the answer paper's card is halved, leaving room for the QR code on the same
            // page.
            shape.ScaleWidth(50);
            shape.ScaleHeight(50);
        }
        sel.TypeText(QStringLiteral("\r\n"));
        sel.ParagraphFormat().Alignment(wdAlignParagraphLeft);
        if (!m_withAnswers) {
            // The paper starts on page 2. A vertical paper has the paragraph typed above after the card's: the
            // break goes into it, as the QR code's does, so that page 2 does not begin with an empty line.
            if (m_vertical)
                sel.MoveRight(wdCharacter, 1);
            // Only the question paper breaks here; the answer paper's break follows its QR code.
            sel.InsertBreak(wdPageBreak);
        }
    } catch (const std::exception& error) {
        // Reported under the picture path, so a card that keeps failing is said once per run.
        reportPicture(picture,
            QStringLiteral("答案卡無法放入試卷:") + picture + QLatin1Char('\n') + QString::fromUtf8(error.what()));
    }
}

void AnswerCardOutput::InsertScoreQrCode()
{
    const AnswerCardInputs& in = m_stage.inputs;
    const AppContext& app = AppContext::current();
    // An identity is taken when this run already issued it or a remedial list with its file name
    // exists; firstFree then tries the next second.
    m_paperId = PaperIdentity::firstFree(
        app.now(),
        [this](const QDateTime& time) { return ScoreQrText::paperId(m_context.subjCode, m_context.schoGrd, time); },
        [this, &app](const QString& id) {
            return (m_context.issuedIdentities && m_context.issuedIdentities->contains(id))
                || QFileInfo::exists(app.appPath(RemedialList::fileName(id)));
        });
    // Recorded so that later papers of the same run skip it.
    if (m_context.issuedIdentities)
        m_context.issuedIdentities->insert(m_paperId);
    const QString text = ScoreQrText::scoreText(
        m_paperId, ScoreQrText::scoreRuns(in.questionScoreList, in.scoredHeading, in.printedQuestions));
    const QString file = m_stage.tempFolder + QStringLiteral("QRCode.png");
    QString why;
    const auto symbol = media::encodeQr(text, &why);
    // Any earlier QR file is removed before writing.
    QFile::remove(file);
    // An encoding failure and a write failure share one message, each with its reason in `why`.
    if (!symbol || !media::writePicture(media::renderQr(*symbol, QSize(kQrPixels, kQrPixels)), file, "PNG", -1, &why)) {
        ShowMsgBox(kCaption, QStringLiteral("配分QR Code 無法產生:") + why, 64);
        return;
    }
    WordSelection& sel = m_stage.word.Selection();
    try {
        standAlone(sel);
        sel.Font().ColorIndex(wdGray25);
        sel.ParagraphFormat().Alignment(wdAlignParagraphLeft);
        sel.TypeText(kQrCaption);
        sel.Font().ColorIndex(wdAuto);
        sel.InlineShapes().AddPicture(file, false, true);
        sel.ParagraphFormat().Alignment(wdAlignParagraphCenter);
        sel.TypeText(QStringLiteral("\r\n"));
        sel.ParagraphFormat().Alignment(wdAlignParagraphLeft);
        // The page break goes after the line the card opened in a vertical paper; without the card, right here (a
        // step to the right would put it into the score-range table or the title).
        if (m_cardLine)
            sel.MoveRight(wdCharacter, 1);
        sel.InsertBreak(wdPageBreak);
        // Back to the start of the story after the break.
        sel.HomeKey(wdStory);
    } catch (const std::exception& error) {
        ShowMsgBox(kCaption, QStringLiteral("配分QR Code 無法放入試卷:") + QString::fromUtf8(error.what()), 64);
    }
}

void AnswerCardOutput::SaveRemedialAnalysisList()
{
    // The no-install edition writes no list and says so instead.
    if (m_context.noInstallEdition) {
        ShowMsgBox(kCaption, QStringLiteral("免安裝版電腦命題系統，將不支援【補救分析】功能!"), 64);
        return;
    }
    const QString path = AppContext::current().appPath(RemedialList::fileName(m_paperId));
    QString why;
    // The failure text names the list's path with the reason.
    if (!RemedialList::save(path, m_stage.inputs.remedialLines, &why))
        ShowMsgBox(kCaption, FileWriting::failureText(path, why), 64);
}
