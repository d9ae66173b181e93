#pragma once

#include "browsers/FolderBrowserTraits.h"
#include "browsers/FramedPage.h"

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class ThumbnailCells;
class WordApplication;

namespace Ui {
class FolderBrowser;
}

/// A browser of ready-made teaching files beside the program (the auxiliary papers, the material library,
/// the reading corner): a tree of the subject and volume folders, a one-tick list of the unit folders of the
/// ticked volume and the content of the ticked unit folder, whose ticked files open with their programs.
/// The material library shows that content as thumbnails and copies ticked pictures and documents into Word.
class FolderBrowser : public FramedPage
{
    Q_OBJECT

public:
    explicit FolderBrowser(const FolderBrowserTraits& traits, QWidget* parent = nullptr);
    ~FolderBrowser() override;

    const FolderBrowserTraits& traits() const { return m_traits; }
    /// The main menu, shown by the home button and when the window is closed.
    void setMainMenu(QWidget* menu) { m_mainMenu = menu; }

    QString RootFolder;
    QString CheckedSubject;
    QString CheckedPath;
    QString ListedPath;
    QString VolumeFolder;
    QString CheckedUnit;
    int CheckedUnitIndex = 0;

    // Event handlers.
    void FormShow();
    void TreeView1MouseDown(const QPoint& pos);
    void TreeView1MouseMove(const QPoint& pos);
    void TreeView1Click();
    void TreeView2Click();
    void TreeView3MouseDown(const QPoint& pos);
    void cboFLDRClick();
    void Image7Click();
    void imgOpenDirClick();
    void imgCopyClick();
    void Image26Click();
    void Image25Click();
    void imgAllOpenClick();
    void imgAllCloseClick();
    void LabelHelpClick();
    void ImageHomeClick();

    /// The material library's thumbnails (null in the other browsers).
    ThumbnailCells* thumbnails() const { return m_thumbnails.get(); }
    /// The Word applications holding the copies made into Word (they stay open, as Word kept them).
    int wordCopies() const { return int(m_wordCopies.size()); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void pageActivated() override;
    void pageResized() override;

private:
    void ListSubfolders(const QString& folder);
    void listUnitFolder(const QString& unitFolder);
    void listLibraryUnit(const QString& unitFolder);
    void listLibraryFolder(const QString& folder);
    void buildThumbnails();
    void clearFileList();
    void goHome();

    const FolderBrowserTraits& m_traits;
    const std::unique_ptr<Ui::FolderBrowser> m_ui;
    std::unique_ptr<ThumbnailCells> m_thumbnails;
    std::vector<std::unique_ptr<WordApplication>> m_wordCopies;
    QWidget* m_mainMenu = nullptr;
    /// The subject or volume node under the pointer at its last movement over the subject tree.
    QTreeWidgetItem* m_hoverNode = nullptr;
};
