#pragma once

#include "browsers/FramedPage.h"
#include "platform/db/Connection.h"

#include <memory>

class QTreeWidget;
class TForm52;
class TForm53;

namespace Ui {
class TForm51;
}

/// The paper-management subject page: one subject (a tick that behaves as a single choice) and its volumes;
/// Next lists the saved papers of the ticked volumes, and the records button opens the saved compositions.
/// Its connection, opened at start-up, serves paper management, the records window and resuming.
class TForm51 : public FramedPage
{
    Q_OBJECT

public:
    explicit TForm51(QWidget* parent = nullptr);
    ~TForm51() override;

    QString SchoGrd; ///< the school level of paper management
    QString SubjCode; ///< the chosen subject; kept from one visit to the next

    db::Connection& connection() { return m_connection; }
    void setNeighbourPages(QWidget* mainMenu, TForm52* records, TForm53* paperList);

    /// Empties both trees and loads the subjects; the main menu calls it before showing the page.
    void PrepareTrees();

    // Handlers.
    void TreeView1MouseDown(const QPoint& pos);
    void TreeView1Click();
    void TreeView3MouseDown(const QPoint& pos);
    void Image26Click();
    void Image25Click();
    void Image7Click();
    void Image3Click();
    void ImageHomeClick();
    void LabelHelpClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// Fills the volume tree with every book and source of the subject (every source a volume of its own).
    void LoadClassTermTree();

    const std::unique_ptr<Ui::TForm51> m_ui;
    db::Connection m_connection;
    QWidget* m_mainMenu = nullptr;
    TForm52* m_records = nullptr;
    TForm53* m_paperList = nullptr;
};
