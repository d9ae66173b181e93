#pragma once

#include "browsers/FramedPage.h"

#include <memory>

namespace Ui {
class TForm55;
}

/// The practice-paper folder browser: the subject folders of 練習成卷 beside the program, in which every
/// strengthening practice paper is filed; the files of the chosen folder open with their programs, and the
/// folder itself in the file manager.
class TForm55 : public FramedPage
{
    Q_OBJECT

public:
    explicit TForm55(QWidget* parent = nullptr);
    ~TForm55() override;

    /// The main menu, shown by the home button and when the window is closed.
    void setMainMenu(QWidget* menu) { m_mainMenu = menu; }

    QString RootFolder;

    void FormShow();
    void TreeView1MouseDown(const QPoint& pos);
    void TreeView3MouseDown(const QPoint& pos);
    void Image26Click();
    void Image25Click();
    void Image7Click();
    void imgOpenDirClick();
    void LabelHelpClick();
    void ImageHomeClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void pageActivated() override;

private:
    void goHome();

    const std::unique_ptr<Ui::TForm55> m_ui;
    QWidget* m_mainMenu = nullptr;
};
