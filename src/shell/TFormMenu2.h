#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>

class WordApplication;

namespace Ui {
class TFormMenu2;
}

/// The main menu: the first form created and the only one whose closing ends the program. It shows the start
/// panel (no-install edition) or the menu panel, whose hot spots start compositions, open the side pages,
/// start sibling programs and open the help documents.
class TFormMenu2 : public QWidget
{
    Q_OBJECT

public:
    explicit TFormMenu2(QWidget* parent = nullptr);
    ~TFormMenu2() override;

    bool NoInstallEdition = false;
    bool ShowStartPanel = true;
    bool NotBankOpener = true;
    bool NoReadingFolders = true;
    float ScaleRatio = 1.0f;
    /// Keeps a second click from starting a composition (or the two guarded side entries) while one runs.
    bool Busy = false;
    /// The Word kept while the menu lives (empty when the start-up check failed).
    std::unique_ptr<WordApplication> MenuWordApp;

    /// The creation handler: the Word check, the reading-corner entry and the installation path. False when
    /// the path is refused: its notice has been shown and the program ends at once.
    bool FormCreate();

    /// Puts the banner of `mode` (1 to 8) on the range, type/score, review and layout pages; the range page's
    /// second header picture shows for every mode but 1.
    void SetModeBanner(int mode);
    /// The banner picture of a mode (1 to 8).
    QPixmap modeBanner(int mode) const;

    /// CheckFullWord with a temporary Word.
    bool CheckWordReady();
    /// True when the bank holds exactly one book row and its subject is the integrated activities ("AC").
    bool OnlyActivitySubject();
    /// True when the folder 圖庫素材 lies beside the program.
    bool HasMaterialLibrary() const;

    // Hot spots of the start panel and the menu frame.
    void LabelVerClick();
    void lblExitMenuClick();
    void lblExitClick();
    void lblRunCDClick();
    // Composition entries.
    void lblExamAutoClick() { startComposition(QStringLiteral("2")); }
    void lblExamHandClick() { startComposition(QStringLiteral("3")); }
    void lblQuesListClick() { startComposition(QStringLiteral("7")); }
    void lblExamMobileClick() { startComposition(QStringLiteral("8")); }
    // Side pages.
    void LblIntensifyClick();
    void lblExamOther_01Click();
    void lblExamOther_02Click();
    void lblReadClick();
    void lblPaperManageClick();
    // Sibling programs, the mail link and the help documents.
    void lblInstallClick();
    void lblWebUpdClick();
    void lblExamAnalysisClick();
    void lblQuintaroClick();
    void lblFontInstallClick();
    void lblDBBClick();
    void lblTeamViewerClick();
    void lblGeoInfiniteClick();
    void lblPicGenClick();
    void Label6Click();
    void lblHelpClick();
    void lblQAClick();

    /// The remote-support module in the folder exe, its vendor's download page and the customer-service mail.
    static QString remoteSupportModule();
    static QString remoteSupportDownloadPage();
    static QString customerServiceMail();

signals:
    /// The menu was closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void runRemedy();
    void readDeploymentFlag();
    void startComposition(const QString& mode);
    /// Shows a side page and hides the menu; nothing when the page is not there.
    void showSidePage(QWidget* page);
    /// Starts the first runnable program of `names`; when none is, shows `missing` (caption Quellon命題系統).
    /// Returns whether a start happened.
    bool startSibling(const QStringList& names, bool hidden, bool hourglass, const QString& missing);
    void refuse(const QString& text);
    int countBooks(const QString& subject);

    const std::unique_ptr<Ui::TFormMenu2> m_ui;
    std::array<QPixmap, 8> m_banners;
    db::Connection m_connection;
    db::Query m_query { m_connection };
};
