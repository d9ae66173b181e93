#pragma once

#include "browsers/FramedPage.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <functional>
#include <memory>

class IntensifyTarget;
class QLabel;

namespace Ui {
class TForm54;
}

/// The strengthening-practice lookup: lists the questions of a practice paper found by its code (a paper of
/// the question bank, or one this system produced earlier and kept in ExamIndex), lets the teacher tick
/// some and has a new strengthening paper built from their lessons. It also opens the practice-paper
/// browser and starts the program that updates the practice papers.
class TForm54 : public FramedPage
{
    Q_OBJECT

public:
    /// `connection`: the paper-management connection, which the lookup queries through; without one the lookup
    /// opens a connection of its own.
    explicit TForm54(db::Connection* connection = nullptr, QWidget* parent = nullptr);
    ~TForm54() override;

    /// The main menu: shown when the window closes, closed (ending the program) after the update program
    /// started. `noInstallEdition` tells whether this is the no-install edition.
    void setMainMenu(QWidget* menu, std::function<bool()> noInstallEdition);
    /// The practice-paper browser opened by ImageOpen.
    void setPracticeBrowser(QWidget* browser) { m_practiceBrowser = browser; }
    /// The range page that builds the strengthening paper.
    void setIntensifyTarget(IntensifyTarget* target) { m_intensify = target; }

    /// The row remembered for a tick; -1 none.
    int ClickedRow = -1;

    void SetupGrid();
    void FormShow();
    void ImageExamQueryClick();
    void ImageOutputClick();
    void ImageUpdateClick();
    void ImageOpenClick();
    void ImageHomeClick();
    void LabelHelpClick();
    void StringGrid1MouseUp();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void pageResized() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookUpBankPaper(const QString& code);
    void lookUpDocument(const QString& code);
    void drawCell(QPainter& painter, int col, int row, const QRect& rect);

    const std::unique_ptr<Ui::TForm54> m_ui;
    std::unique_ptr<db::Connection> m_ownConnection;
    db::Connection& m_connection;
    db::Query m_query { m_connection };
    QWidget* m_mainMenu = nullptr;
    std::function<bool()> m_noInstallEdition;
    QWidget* m_practiceBrowser = nullptr;
    IntensifyTarget* m_intensify = nullptr;
};
