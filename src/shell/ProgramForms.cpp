/*
 * Builds the program's forms as an ordered list of named steps. Each step makes one form, records
 * it in the shared FormRegistry and in PageLinks, and wires it to forms made by the steps above
 * it. The steps are listed so that each one dereferences only links that earlier steps have set.
 * Some later steps complete earlier pages, such as the hand-pick page's neighbours and the review
 * page's preview dialog. StartProgram adds the command-line argument and shows the menu, and
 * RunProgram runs the event loop and then clears the registry before it releases the forms.
 */
#include "shell/ProgramForms.h"

#include "browsers/FolderBrowser.h"
#include "browsers/TForm54.h"
#include "browsers/TForm55.h"
#include "common/ConnectionFailures.h"
#include "common/TFormOutForm.h"
#include "common/TypeGridColumns.h"
#include "compose/TFormQUES2.h"
#include "paper/TFormQUES4.h"
#include "platform/os/AppContext.h"
#include "platform/ui/StringGridView.h"
#include "platform/word/WordApplication.h"
#include "range/HandPickPageTarget.h"
#include "range/TFormRange.h"
#include "range/TypeScorePageTarget.h"
#include "records/TForm51.h"
#include "records/TForm52.h"
#include "records/TForm53.h"
#include "records/WorkPages.h"
#include "records/WorkResume.h"
#include "review/LayoutPageTarget.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "review/TFormQUES3Prev.h"
#include "shell/FormRegistry.h"
#include "shell/RangeIntensifyEntry.h"
#include "shell/RangePageEntry.h"
#include "shell/TFormMenu2.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

// Defined here, where the headers of the types that PageLinks holds are included.
PageLinks::PageLinks() = default;
PageLinks::~PageLinks() = default;

namespace {

/// The step that creates a folder browser and registers it in `slot`.
FormStep folderBrowserStep(const FolderBrowserTraits& traits, QWidget* FormRegistry::*slot)
{
    // The registry is a function-level static, so the reference that the lambda captures stays
    // valid after this function returns.
    FormRegistry& forms = Forms();
    return { QString::fromLatin1(traits.formName),
        [&forms, &traits, slot] {
            auto browser = std::make_unique<FolderBrowser>(traits);
            browser->setMainMenu(forms.menu);
            // forms.*slot writes the member that the caller named, so
            // &FormRegistry::materialLibrary sets forms.materialLibrary; this lets one helper
            // serve all three folder browsers.
            forms.*slot = browser.get();
            // The step hands ownership back as a QWidget, and the registry keeps only the raw
            // pointer.
            return std::unique_ptr<QWidget>(std::move(browser));
        },
        {} };
}

} // namespace

std::vector<FormStep> ProgramFormSteps(PageLinks& links)
{
    FormRegistry& forms = Forms();
    // Order matters here: Form32 uses links.rangePage from FormRange, FormQUES2 calls
    // links.handPickPage, and FormOutForm reaches the range, type/score and layout pages.
    return {
        { QStringLiteral("FormMenu2"),
            [&forms] {
                auto menu = std::make_unique<TFormMenu2>();
                // The menu is registered first because every later step hands forms.menu to its
                // page.
                forms.menu = menu.get();
                return std::unique_ptr<QWidget>(std::move(menu));
            },
            [&forms] { return forms.menu->FormCreate(); } },
        folderBrowserStep(FolderBrowserTraits::auxiliaryPapers(), &FormRegistry::auxiliaryPapers),
        { QStringLiteral("FormRange"),
            [&forms, &links] {
                auto page = std::make_unique<TFormRange>();
                page->setMainMenu(forms.menu);
                links.rangePage = page.get();
                // The range page is reached through two handles: the raw page is used for wiring,
                // and the RangePageEntry wrapper is what the registry keeps as forms.range.
                links.range = std::make_unique<RangePageEntry>(*page);
                forms.range = links.range.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("Form32"),
            [&forms, &links] {
                auto page = std::make_unique<TForm32>();
                // The type/score page does not exist yet, so null is passed; the FormQUES2 step
                // repeats this call with the real page.
                page->setNeighbours(links.rangePage, nullptr, forms.menu);
                links.handPick = std::make_unique<HandPickPageTarget>(*page);
                links.rangePage->setHandPickPage(links.handPick.get());
                links.handPickPage = page.get();
                forms.handPickPage = page.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("Form52"),
            [&forms, &links] {
                auto page = std::make_unique<TForm52>();
                links.records = page.get();
                forms.recordsWindow = page.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        // The type/score page makes the difficulty and percentage dialogs it works with.
        { QStringLiteral("FormQUES2"),
            [&forms, &links] {
                auto page = std::make_unique<TFormQUES2>();
                page->setNeighbourPages(links.rangePage, links.handPickPage, forms.menu);
                links.handPickPage->setNeighbours(links.rangePage, page.get(), forms.menu);
                links.typeScore = std::make_unique<TypeScorePageTarget>(*page);
                links.rangePage->setTypeScorePage(links.typeScore.get());
                links.typeScorePage = page.get();
                forms.typeScorePage = page.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("FormQUES4"),
            [&forms, &links] {
                auto page = std::make_unique<TFormQUES4>();
                // static_cast relies on the FormQUES2 step having stored a TFormQUES2 in
                // typeScorePage.
                auto* typeScore = static_cast<TFormQUES2*>(forms.typeScorePage);
                LayoutPageLinks neighbours;
                neighbours.mainMenu = forms.menu;
                neighbours.typeScorePage = typeScore;
                // Returns the teacher to the type grid at the answer-count column, row 1, and then
                // to the EditScore box when the page has one.
                neighbours.resumeTypeScoreEntry = [typeScore] {
                    typeScore->typeGrid()->setFocus();
                    typeScore->StringGrid1SelectCell(TypeGrid::ColAnsCount, 1);
                    if (auto* score = typeScore->findChild<QLineEdit*>(QStringLiteral("EditScore")))
                        score->setFocus();
                };
                // These lambdas capture pointers rather than values, so each call reads the menu's
                // or range page's flag as it stands at that moment.
                neighbours.noInstallEdition = [menu = forms.menu] { return menu->NoInstallEdition; };
                neighbours.checkedLessonSources = [range = links.rangePage] { return range->CheckedLessonSources(); };
                neighbours.typeScoreClassTerms = [typeScore] { return typeScore->range().ClassTermList; };
                neighbours.tasaSourceTicked = [range = links.rangePage] { return range->TasaSourceTicked; };
                // Takes a snapshot of the subject tree TreeView1 and keeps only its checked
                // first-level keys.
                neighbours.checkedBookKeys = [range = links.rangePage] {
                    return RangeModel::checkedLevel1Keys(
                        TFormRange::snapshot(range->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))));
                };
                neighbours.hasMainQuesType = [range = links.rangePage] { return range->HasMainQuesType; };
                // The progress window is made after this page: it is looked up when a run shows it.
                neighbours.showProgress = [&forms] {
                    // Each progress callback does nothing while forms.outForm is still null.
                    if (forms.outForm)
                        forms.outForm->show();
                };
                neighbours.stepProgress = [&forms] {
                    if (forms.outForm)
                        forms.outForm->StepIt();
                };
                neighbours.resetProgress = [&forms](int total) {
                    if (forms.outForm)
                        forms.outForm->ResetProgress(total);
                };
                neighbours.progressPart = [&forms](const QString& text) {
                    if (forms.outForm)
                        forms.outForm->SetPartText(text);
                };
                neighbours.closeProgress = [&forms] {
                    if (forms.outForm)
                        forms.outForm->close();
                };
                neighbours.subjectTree = [range = links.rangePage] {
                    return TFormRange::snapshot(range->findChild<QTreeWidget*>(QStringLiteral("TreeView1")));
                };
                neighbours.sourceTree = [range = links.rangePage] {
                    return TFormRange::snapshot(range->findChild<QTreeWidget*>(QStringLiteral("TreeView2")));
                };
                // The links are set here without a review page; the copy kept in links.layoutLinks
                // gets reviewPage in the FormQUES3 step, which then sets the links again.
                page->setLinks(neighbours);
                links.layoutLinks = std::make_unique<LayoutPageLinks>(neighbours);
                links.layoutPage = page.get();
                links.layout = std::make_unique<LayoutPageTarget>(*page);
                forms.layoutPage = page.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("FormQUES3"),
            [&forms, &links] {
                auto page = std::make_unique<TFormQUES3>();
                // No preview dialog exists yet, so null is passed; the FormQUES3Prev step repeats
                // this call with the dialog.
                page->setNeighbours(links.typeScorePage, forms.menu, nullptr, links.layout.get());
                links.typeScorePage->setNextPages(page.get(), links.layout.get());
                // The layout page reads the paper's type table and goes back to this page.
                links.layoutPage->setPaperTypeTable(&page->paperTypeTable());
                links.layoutLinks->reviewPage = page.get();
                links.layoutPage->setLinks(*links.layoutLinks);
                links.reviewPage = page.get();
                forms.reviewPage = page.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("FormQUES3Prev"),
            [&forms, &links] {
                auto dialog = std::make_unique<TFormQUES3Prev>();
                // Same neighbours as before, now with the preview dialog made in this step.
                links.reviewPage->setNeighbours(links.typeScorePage, forms.menu, dialog.get(), links.layout.get());
                return std::unique_ptr<QWidget>(std::move(dialog));
            },
            {} },
        { QStringLiteral("FormOutForm"),
            [&forms, &links] {
                auto window = std::make_unique<TFormOutForm>();
                forms.outForm = window.get();
                // One set of output links is copied to both the range page and the type/score
                // page, so a one-step run from either page uses the same layout page, progress
                // window and links.oneStepWords.
                OneStep::OutputLinks oneStep;
                oneStep.layoutPage = links.layoutPage;
                oneStep.progress = window.get();
                oneStep.openWords = &links.oneStepWords;
                links.rangePage->setOneStepLinks(oneStep);
                links.typeScorePage->setOneStepLinks(oneStep);
                return std::unique_ptr<QWidget>(std::move(window));
            },
            {} },
        // The subject page opens the paper-management connection, which the records window and resuming share.
        { QStringLiteral("Form51"),
            [&forms, &links] {
                auto page = std::make_unique<TForm51>();
                TForm51* subjects = page.get();
                links.paperSubjects = subjects;
                forms.paperManagement = subjects;
                forms.preparePaperManagement = [subjects] { subjects->PrepareTrees(); };
                // This is a pointer into the subject page, and it stays valid while that page
                // lives; RunProgram's release clears the registry before the forms go.
                forms.paperManagementConnection = &subjects->connection();
                links.records->setConnection(&subjects->connection());
                links.records->setNeighbourPages(subjects, forms.menu);
                // Resuming reads the subject page's connection at call time and gets the pages
                // through WorkPages::fromForms, which the registry's first use tied to the pages
                // registered there.
                links.records->setResume(
                    [subjects](const QString& key) { ResumeWork(subjects->connection(), key, WorkPages::fromForms()); });
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("Form53"),
            [&forms, &links] {
                auto page = std::make_unique<TForm53>();
                page->setConnection(&links.paperSubjects->connection());
                page->setNeighbourPages(links.paperSubjects, forms.menu);
                // The subject page is joined to its neighbours only now, because the records
                // window and this page both exist at this point.
                links.paperSubjects->setNeighbourPages(forms.menu, links.records, page.get());
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        folderBrowserStep(FolderBrowserTraits::materialLibrary(), &FormRegistry::materialLibrary),
        folderBrowserStep(FolderBrowserTraits::readingCorner(), &FormRegistry::readingCorner),
        { QStringLiteral("Form54"),
            [&forms, &links] {
                // The lookup queries through the paper-management connection.
                auto page = std::make_unique<TForm54>(&links.paperSubjects->connection());
                page->setMainMenu(forms.menu, [&forms] { return forms.menu->NoInstallEdition; });
                // The lookup's intensify target is a RangeIntensifyEntry over the range page, kept
                // alive in links.
                links.intensify = std::make_unique<RangeIntensifyEntry>(*links.rangePage);
                page->setIntensifyTarget(links.intensify.get());
                links.practicePage = page.get();
                forms.practicePage = page.get();
                return std::unique_ptr<QWidget>(std::move(page));
            },
            {} },
        { QStringLiteral("Form55"),
            [&forms, &links] {
                auto browser = std::make_unique<TForm55>();
                browser->setMainMenu(forms.menu);
                // The practice page keeps the browser made right after it, so the Form54 step must
                // stay above this step.
                links.practicePage->setPracticeBrowser(browser.get());
                return std::unique_ptr<QWidget>(std::move(browser));
            },
            {} },
    };
}

bool StartProgram(PageLinks& links, FormSet& forms)
{
    // Every form of the start-up opens the one bank: a bank that does not open is said once.
    const ConnectionFailuresSaidOnce once;
    // The guard lasts until StartProgram returns, so it covers the creation of every form and the
    // lines below.
    if (!CreateForms(ProgramFormSteps(links), forms))
        return false;
    // Set only after every form exists, because the range page is itself made by a step.
    links.rangePage->CommandLineArg = AppContext::current().commandLineArg();
    // Only closing the main menu ends the program.
    QObject::connect(Forms().menu, &TFormMenu2::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Because the quit connection above is queued, quit runs only after the menu's close handling
    // has returned to the event loop.
    Forms().menu->show();
    return true;
}

int RunProgram()
{
    PageLinks links;
    FormSet forms;
    // Resets the registry first, so nothing that reads Forms() finds a page that has been freed,
    // and then removes the forms from the back, the last one added going first.
    const auto release = [&forms] {
        Forms() = FormRegistry {};
        while (!forms.empty())
            forms.pop_back();
    };
    if (!StartProgram(links, forms)) {
        release();
        // A failed start also returns 0, the same as a normal exit.
        return 0;
    }
    // Blocks until quit is called, which happens when the menu closes.
    QApplication::exec();
    release();
    return 0;
}
