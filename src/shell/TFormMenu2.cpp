/*
 * Implements the main menu window. The constructor lays out and scales the hot spots and wires
 * each one to its click handler. FormCreate runs once as the start-up creation handler. Showing
 * the window either defers the unattended remedial run or reads the deployment flag that picks the
 * visible panel. Click handlers share the Busy flag, the database connection with its single
 * query, and the eight preloaded mode banners. Composition entries drive the range page through
 * RangeEntry, side entries show another form and hide the menu, and sibling entries start external
 * programs, most of them closing the menu after a successful start.
 */
#include "shell/TFormMenu2.h"
#include "ui_TFormMenu2.h"

#include "common/Database.h"
#include "common/Geometry.h"
#include "common/OfficeHelpers.h"
#include "common/SiblingPrograms.h"
#include "platform/os/AppContext.h"
#include "platform/os/Launcher.h"
#include "platform/os/PathResolver.h"
#include "platform/ui/MessageService.h"
#include "platform/word/WordApplication.h"
#include "shell/FormRegistry.h"
#include "shell/MenuRules.h"
#include "shell/RangeEntry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

namespace {
const QString kTitle = QStringLiteral("Quellon命題系統");
const QString kNotice = QStringLiteral("注意");

/// The hourglass while a program starts.
struct Hourglass
{
    // The override cursor is set only when asked, and the destructor restores only what was set,
    // so the override-cursor stack stays balanced on every return path.
    explicit Hourglass(bool on)
        : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Hourglass()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    bool m_on;
};
} // namespace

TFormMenu2::TFormMenu2(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TFormMenu2>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("AR PL UMing TW"));
    font.setPixelSize(13);
    setFont(font);

    // The ratio comes from where the version label sits after setupUi; ScaleControls applies it to
    // the controls of the three listed kinds before the window size is fixed.
    ScaleRatio = ComputeScaleRatio(m_ui->LabelVer->x());
    ScaleControls(
        *this, ScaleRatio, { QStringLiteral("HotSpot"), QStringLiteral("QLabel"), QStringLiteral("QWidget") });
    // The panels are 640 high and two entries (the reading corner, the mail link) lie below the pictures:
    // the window shows the whole panel so that every entry can be reached.
    setFixedSize(808, 640);
    // Centres the fixed window in the primary screen's available area, and max(0, …) pins it to
    // the area's top-left on a smaller screen; e.g. an area 1920 wide at left 0 gives x = (1920 −
    // 808) / 2 = 556.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + std::max(0, (area.width() - width()) / 2),
            area.top() + std::max(0, (area.height() - height()) / 2));
    }
    // Index mode − 1 holds the banner of mode 1 to 8, so banner_1 is at 0 and banner_8 at 7; the
    // pictures are loaded once here and reused by every SetModeBanner.
    for (int mode = 1; mode <= 8; ++mode)
        m_banners[mode - 1] = QPixmap(QStringLiteral(":/menu/banner_%1.png").arg(mode));

    // Member-function pointers let one loop connect each hot spot's clicked signal; a hot spot
    // left out of this table stays inert.
    const std::pair<HotSpot*, void (TFormMenu2::*)()> handlers[] = {
        { m_ui->LabelVer, &TFormMenu2::LabelVerClick },
        { m_ui->lblExitMenu, &TFormMenu2::lblExitMenuClick },
        { m_ui->lblExamAuto, &TFormMenu2::lblExamAutoClick },
        { m_ui->lblExamHand, &TFormMenu2::lblExamHandClick },
        { m_ui->lblExamOther_01, &TFormMenu2::lblExamOther_01Click },
        { m_ui->lblExamOther_02, &TFormMenu2::lblExamOther_02Click },
        { m_ui->lblDBB, &TFormMenu2::lblDBBClick },
        { m_ui->lblWebUpd, &TFormMenu2::lblWebUpdClick },
        { m_ui->lblQA, &TFormMenu2::lblQAClick },
        { m_ui->lblHelp, &TFormMenu2::lblHelpClick },
        { m_ui->LblIntensify, &TFormMenu2::LblIntensifyClick },
        { m_ui->lblExamMobile, &TFormMenu2::lblExamMobileClick },
        { m_ui->lblExamAnalysis, &TFormMenu2::lblExamAnalysisClick },
        { m_ui->lblQuesList, &TFormMenu2::lblQuesListClick },
        { m_ui->lblGeoInfinite, &TFormMenu2::lblGeoInfiniteClick },
        { m_ui->lblPicGen, &TFormMenu2::lblPicGenClick },
        { m_ui->lblQuintaro, &TFormMenu2::lblQuintaroClick },
        { m_ui->lblTeamViewer, &TFormMenu2::lblTeamViewerClick },
        { m_ui->lblFontInstall, &TFormMenu2::lblFontInstallClick },
        { m_ui->lblPaperManage, &TFormMenu2::lblPaperManageClick },
        { m_ui->Label6, &TFormMenu2::Label6Click },
        { m_ui->lblRead, &TFormMenu2::lblReadClick },
        { m_ui->lblExit, &TFormMenu2::lblExitClick },
        { m_ui->lblInstall, &TFormMenu2::lblInstallClick },
        { m_ui->lblRunCD, &TFormMenu2::lblRunCDClick },
    };
    for (const auto& [spot, handler] : handlers)
        connect(spot, &HotSpot::clicked, this, handler);

    ShowStartPanel = true;
    Busy = false;
}

TFormMenu2::~TFormMenu2() = default;

bool TFormMenu2::FormCreate()
{
    // The check runs with a throwaway Word; MenuWordApp is filled only when the check passes, so
    // it stays empty otherwise and FormClose then has no Word to quit.
    std::unique_ptr<WordApplication> check;
    if (CheckFullWord(check))
        GetWordApp(MenuWordApp);

    const QString appDir = AppContext::current().appDir();
    NotBankOpener = !MenuRules::IsBankOpener(QCoreApplication::applicationFilePath());
    NoReadingFolders = !MenuRules::HasReadingFolders(appDir);
    // The reading-corner entry shows only when the running executable is not the bank opener and
    // the reading folders exist in the application folder.
    m_ui->lblRead->setVisible(NotBankOpener && !NoReadingFolders);

    // A refused path ends the start-up: CreateForms stops before the later forms are built, and
    // the program exits with code 0.
    if (!MenuRules::InstallationPathAccepted(AppContext::current().isChineseTaiwanLocale(), appDir)) {
        ShowPlainMessage(QStringLiteral("不支援此路徑，執行或安裝路徑，請使用半形英文數字或半形.-~_( )或空白"));
        return false;
    }
    return true;
}

void TFormMenu2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window system shows the window again after it was iconified: that is no showing of the menu.
    if (!event->spontaneous())
        FormShow();
}

void TFormMenu2::closeEvent(QCloseEvent* event)
{
    // FormClose releases the menu's Word and emits closed, which ends the program; the close is
    // accepted in every case.
    FormClose();
    event->accept();
}

void TFormMenu2::FormShow()
{
    // The range page may be absent; only when it exists and holds a remedy argument is the
    // remedial run deferred, and the deployment flag is then not read.
    RangeEntry* range = Forms().range;
    if (range && MenuRules::IsRemedyArgument(range->commandLineArg())) {
        // Run from the event loop, so that closing the menu at its end ends the program.
        QTimer::singleShot(0, this, &TFormMenu2::runRemedy);
        return;
    }
    // The flag is read only while no connection is open; readDeploymentFlag closes it at its end,
    // so each later showing reads the flag again.
    if (!m_connection.isConnected())
        readDeploymentFlag();
}

// Reached only from FormShow after the range page was found. It follows startComposition for mode
// 1, but without the Word and subject checks and without showing the page. remedyOutput may end
// the application itself; otherwise close() ends the program when the paper is done.
void TFormMenu2::runRemedy()
{
    RangeEntry* range = Forms().range;
    SetModeBanner(1);
    range->setComposeMode(QStringLiteral("1"));
    range->initRangeSelection();
    range->page().setWindowState(Qt::WindowMaximized);
    range->setFromRemedyFile(true);
    range->remedyOutput();
    close();
}

void TFormMenu2::readDeploymentFlag()
{
    // When the connection or the query fails, or the table has no row, NoInstallEdition keeps its
    // current value and the panels are still chosen from it.
    m_connection.setDatabasePath(DatabasePath());
    if (ConnectDatabase(m_connection)) {
        m_query.setSql(QStringLiteral("Select ver_easy From SelectTxt"));
        if (OpenQuery(m_query)) {
            if (!m_query.eof())
                NoInstallEdition = MenuRules::IsNoInstallValue(m_query.fieldString(QStringLiteral("ver_easy")));
            m_query.close();
        }
    }
    // ShowStartPanel is cleared by lblRunCDClick, so MenuRules can tell on a later showing that
    // the menu panel was already chosen.
    const bool startPanel = MenuRules::ShowsStartPanel(NoInstallEdition, ShowStartPanel);
    // The two panels are kept exclusive: exactly one of them is visible after each reading.
    m_ui->PanelMenu->setVisible(startPanel);
    m_ui->PanelMemu2->setVisible(!startPanel);
    m_connection.close();
}

void TFormMenu2::FormClose()
{
    if (MenuWordApp) {
        try {
            // Marking the normal template saved before Quit follows Word's object model, where an
            // unsaved normal template can make quitting ask to save it.
            MenuWordApp->NormalTemplate().Saved(true);
            MenuWordApp->Quit();
        } catch (const std::exception&) {
            // The program is ending: a Word that does not quit cleanly changes nothing for the teacher.
        }
        // Reset even when quitting threw, so the wrapper is never used again and FormClose on a
        // later close finds nothing to quit.
        MenuWordApp.reset();
    }
    emit closed();
}

QPixmap TFormMenu2::modeBanner(int mode) const
{
    // Precondition: mode from 1 to 8, checked only by the debug assertion; any other value indexes
    // past the array.
    Q_ASSERT(mode >= 1 && mode <= 8);
    return m_banners[mode - 1];
}

void TFormMenu2::SetModeBanner(int mode)
{
    const FormRegistry& forms = Forms();
    QWidget* rangePage = forms.range ? &forms.range->page() : nullptr;
    // A mode read back from saved work may be anything: only the eight banners exist, and the pages keep
    // theirs for any other mode.
    if (mode >= 1 && mode <= 8) {
        // Pages not yet created are null and are skipped, as is any page without a child named
        // Image1; the lookup is by object name on each call.
        for (QWidget* page : { rangePage, forms.typeScorePage, forms.reviewPage, forms.layoutPage }) {
            if (!page)
                continue;
            if (auto* picture = page->findChild<QLabel*>(QStringLiteral("Image1")))
                picture->setPixmap(m_banners[mode - 1]);
        }
    }
    // This part runs for every mode, even one outside 1 to 8: e.g. mode 0 leaves every banner
    // unchanged but still shows Image2Label, while mode 1 hides it.
    if (rangePage) {
        if (auto* label = rangePage->findChild<QWidget*>(QStringLiteral("Image2Label")))
            label->setVisible(mode != 1);
    }
}

bool TFormMenu2::CheckWordReady()
{
    std::unique_ptr<WordApplication> word;
    // Nothing is kept: the Word handed to CheckFullWord is released when this returns; only
    // FormCreate keeps one in MenuWordApp.
    return CheckFullWord(word);
}

// Counts all rows of CodeBookNum for an empty subject, otherwise those whose SUBJ_CODE equals the
// bound parameter; 0 when the query cannot be opened.
int TFormMenu2::countBooks(const QString& subject)
{
    int count = 0;
    if (subject.isEmpty()) {
        m_query.setSql(QStringLiteral("Select Count(*) As Cnt From CodeBookNum "));
    } else {
        m_query.setSql(QStringLiteral("Select Count(*) As Cnt From CodeBookNum  Where SUBJ_CODE = :subj "));
        m_query.bind(QStringLiteral(":subj"), subject);
    }
    if (OpenQuery(m_query)) {
        count = m_query.fieldInt(QStringLiteral("Cnt"));
        m_query.close();
    }
    return count;
}

bool TFormMenu2::OnlyActivitySubject()
{
    // Two queries on the shared m_query: the total must be exactly 1, then that single row's
    // SUBJ_CODE is read; e.g. one AC row gives true, while AC and MA rows give false at the count.
    if (countBooks(QString()) != 1)
        return false;
    QString subject;
    m_query.setSql(QStringLiteral("Select SUBJ_CODE From CodeBookNum "));
    if (OpenQuery(m_query)) {
        if (!m_query.eof())
            subject = m_query.fieldString(QStringLiteral("SUBJ_CODE"));
        m_query.close();
    }
    return subject == QLatin1String("AC");
}

bool TFormMenu2::HasMaterialLibrary() const
{
    // The folder name is resolved against the application folder by PathResolver before the
    // directory test; a file of that name does not count.
    return QFileInfo(PathResolver::resolve(AppContext::current().appDir(), QStringLiteral("圖庫素材/"))).isDir();
}

void TFormMenu2::LabelVerClick() { ShowMsgBox(kTitle, QStringLiteral("程式版本:1.1.1.2"), 0); }

void TFormMenu2::lblExitMenuClick()
{
    // The menu closes only when the box returns IdOk.
    if (ShowMsgBox(kTitle, QStringLiteral("您確定要離開本系統嗎 ?"), 33) == IdOk)
        close();
}

void TFormMenu2::lblExitClick() { close(); }

// Switches from the start panel to the menu panel and clears ShowStartPanel, which
// readDeploymentFlag hands to MenuRules on later showings.
void TFormMenu2::lblRunCDClick()
{
    m_ui->PanelMemu2->setVisible(true);
    m_ui->PanelMenu->setVisible(false);
    ShowStartPanel = false;
}

// The entries pass "2", "3", "7" or "8"; e.g. "7" gives banner index 6. A non-numeric mode gives
// toInt() 0, which changes no banner.
void TFormMenu2::startComposition(const QString& mode)
{
    RangeEntry* range = Forms().range;
    if (Busy || !range)
        return;
    Busy = true;
    // The scope guard clears Busy on every return, the early refusals included; the flag only
    // blocks clicks that arrive while this call is still running, since the page is shown without
    // waiting.
    const auto release = qScopeGuard([this] { Busy = false; });
    // The Word and subject checks come before the banner and the mode are set, so a refused click
    // leaves the range page as it was.
    if (!CheckWordReady())
        return;
    if (OnlyActivitySubject()) {
        ShowMsgBox(kNotice, QStringLiteral("僅安裝【綜合活動】科目無法使用此功能!"), 64);
        return;
    }
    SetModeBanner(mode.toInt());
    range->setComposeMode(mode);
    range->initRangeSelection();
    range->page().setWindowState(Qt::WindowMaximized);
    range->page().show();
}

void TFormMenu2::refuse(const QString& text) { ShowMsgBox(kNotice, text, 64); }

void TFormMenu2::showSidePage(QWidget* page)
{
    if (!page)
        return;
    page->show();
    hide();
}

// Shares Busy with the composition entries and the reading-analysis entry, so it is refused while
// one of them runs.
void TFormMenu2::LblIntensifyClick()
{
    QWidget* page = Forms().practicePage;
    if (Busy || !page)
        return;
    Busy = true;
    const auto release = qScopeGuard([this] { Busy = false; });
    if (!CheckWordReady())
        return;
    showSidePage(page);
}

void TFormMenu2::lblExamOther_01Click() { showSidePage(Forms().auxiliaryPapers); }

void TFormMenu2::lblExamOther_02Click()
{
    QWidget* page = Forms().materialLibrary;
    if (!page)
        return;
    // The form must exist and the material folder must lie in the application folder; otherwise a
    // notice is shown and the menu stays.
    if (!HasMaterialLibrary()) {
        refuse(QStringLiteral("您安裝的科目無提供【素材庫】資料!"));
        return;
    }
    showSidePage(page);
}

void TFormMenu2::lblReadClick() { showSidePage(Forms().readingCorner); }

// Unlike the composition entries this is not guarded by Busy; the checks run in the order Word,
// subject, edition, and the first failing one shows its notice.
void TFormMenu2::lblPaperManageClick()
{
    const FormRegistry& forms = Forms();
    if (!forms.paperManagement)
        return;
    if (!CheckWordReady())
        return;
    if (OnlyActivitySubject()) {
        refuse(QStringLiteral("僅安裝【綜合活動】科目無法使用此功能!"));
        return;
    }
    if (NoInstallEdition) {
        refuse(QStringLiteral("免安裝版不提供【試卷管理】功能!"));
        return;
    }
    // preparePaperManagement is optional and runs before the form is shown maximised and the menu
    // hidden.
    if (forms.preparePaperManagement)
        forms.preparePaperManagement();
    forms.paperManagement->show();
    forms.paperManagement->setWindowState(Qt::WindowMaximized);
    hide();
}

bool TFormMenu2::startSibling(const QStringList& names, bool hidden, bool hourglass, const QString& missing)
{
    // The names are tried in order and the first runnable one is used; an empty result means none
    // was found.
    const QString program = SiblingPrograms::findProgram(names);
    if (program.isEmpty()) {
        ShowMsgBox(kTitle, missing, 64);
        return false;
    }
    // The hourglass covers only the start call and goes on return; it is never set when no program
    // was found.
    const Hourglass wait(hourglass);
    return SiblingPrograms::start(program, hidden);
}

// The menu closes only after a successful start; the install, update, reading-analysis, MA-subject
// and font entries close it, while the blackboard, remote-support, geometry and picture entries
// keep the menu open.
void TFormMenu2::lblInstallClick()
{
    if (startSibling({ QStringLiteral("Exe\\Start.exe") }, true, false, QStringLiteral("安裝檔案不存在!")))
        close();
}

void TFormMenu2::lblWebUpdClick()
{
    if (NoInstallEdition) {
        refuse(QStringLiteral("免安裝版不提供【線上更新】功能!"));
        return;
    }
    if (startSibling({ QStringLiteral("Exe\\WebUpd.exe") }, false, false, QStringLiteral("【線上更新】程式不存在!")))
        close();
}

void TFormMenu2::lblExamAnalysisClick()
{
    // Guarded by Busy like the compositions; the Word check comes before the edition refusal.
    if (Busy)
        return;
    Busy = true;
    const auto release = qScopeGuard([this] { Busy = false; });
    if (!CheckWordReady())
        return;
    if (NoInstallEdition) {
        refuse(QStringLiteral("免安裝版不提供【閱卷分析】功能!"));
        return;
    }
    if (startSibling({ QStringLiteral("exe\\閱卷分析.exe"), QStringLiteral("..\\exe\\閱卷分析.exe") }, false, true,
            QStringLiteral("【閱卷分析】檔案不存在!")))
        close();
}

void TFormMenu2::lblQuintaroClick()
{
    // At least one book of subject MA must be in the bank before the program is looked for.
    if (countBooks(QStringLiteral("MA")) < 1) {
        refuse(QStringLiteral("您安裝的科目無提供【數學 Quintaro 無限出題】資料!"));
        return;
    }
    if (startSibling({ QStringLiteral("Quintaro\\Portiko.exe"), QStringLiteral("..\\Quintaro\\Portiko.exe") }, false,
            false, QStringLiteral("Quintaro執行檔案不存在!")))
        close();
}

void TFormMenu2::lblFontInstallClick()
{
    if (startSibling({ QStringLiteral("字型安裝\\SetupFont.exe"), QStringLiteral("..\\字型安裝\\SetupFont.exe") }, true,
            false, QStringLiteral("安裝字型檔案不存在!")))
        close();
}

void TFormMenu2::lblDBBClick()
{
    startSibling({ QStringLiteral("exe\\VexloStarter.exe") }, true, true, QStringLiteral("【數位黑板】檔案不存在!"));
}

QString TFormMenu2::remoteSupportModule() { return QStringLiteral("TeamViewerQS"); }

QString TFormMenu2::remoteSupportDownloadPage()
{
    return QStringLiteral("https://www.teamviewer.com/tw/download/linux/");
}

QString TFormMenu2::customerServiceMail() { return QStringLiteral("mailto:客服信箱<service@quellon.com.tw>"); }

void TFormMenu2::lblTeamViewerClick()
{
    const QString module = QStringLiteral("exe\\") + remoteSupportModule();
    // When the module is missing, the notice is followed by opening the download page and nothing
    // is started; an empty `missing` is passed below only after the module was found here.
    if (SiblingPrograms::findProgram({ module }).isEmpty()) {
        ShowMsgBox(kTitle, QStringLiteral("【遠端連線】檔案不存在，請自行下載..."), 64);
        AppContext::current().launcher().openDocument(remoteSupportDownloadPage());
        return;
    }
    startSibling({ module }, true, true, QString());
}

void TFormMenu2::lblGeoInfiniteClick()
{
    startSibling({ QStringLiteral("Quellon幾何形體無限出題\\Quellon幾何形體無限出題.exe"),
                     QStringLiteral("..\\Quellon幾何形體無限出題\\Quellon幾何形體無限出題.exe") },
        true, true, QStringLiteral("【幾何形體無限出題】檔案不存在!"));
}

void TFormMenu2::lblPicGenClick()
{
    startSibling({ QStringLiteral("圖片產生器\\圖片產生器.exe"), QStringLiteral("..\\圖片產生器\\圖片產生器.exe") },
        true, true, QStringLiteral("【圖形產生器】檔案不存在!"));
}

void TFormMenu2::Label6Click()
{
    // The link holds Chinese text and angle brackets: handed over percent-encoded, as a valid URL.
    const QUrl link(customerServiceMail(), QUrl::TolerantMode);
    AppContext::current().launcher().openDocument(QString::fromLatin1(link.toEncoded()));
}

void TFormMenu2::lblHelpClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("使用手冊.doc")); }

void TFormMenu2::lblQAClick() { SiblingPrograms::ShowHelpDoc(QStringLiteral("Quellon國小題庫問題QA.htm")); }
