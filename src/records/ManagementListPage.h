#pragma once

#include "browsers/FramedPage.h"

#include <span>

class StringGridView;
struct GridDrawState;

namespace db {
class Connection;
}

/// A list page of paper management (the records window, the paper list): one owner-drawn grid whose row 0
/// holds the column titles. It is reached from the subject page, whose placement it takes, goes back to it,
/// and shows the main menu when it closes.
class ManagementListPage : public FramedPage
{
    Q_OBJECT

public:
    /// A column of the grid: its title and its width (-1 hides it).
    struct Column
    {
        const char* header;
        int width;
    };

    ~ManagementListPage() override;

    /// The paper-management connection every listing and delete runs on.
    void setConnection(db::Connection* connection) { m_connection = connection; }
    /// The subject page (shown by the back button) and the main menu (shown on closing).
    void setNeighbourPages(QWidget* subjectPage, QWidget* mainMenu);

protected:
    explicit ManagementListPage(QWidget* parent = nullptr);

    /// Takes the page's grid and its columns: font, scroll bars, painting by `drawCell`, mouse releases to
    /// `StringGrid1MouseUp`.
    void setUpGrid(StringGridView* grid, std::span<const Column> columns);
    /// The column titles and widths, the title row alone; then the page's own column sizing.
    void writeTitleRow();
    /// Fills a cell's ground (the title row blue, the others white) and readies the painter for its text;
    /// returns the rectangle of the text, which starts 3 px lower below the title row.
    QRect paintCellGround(QPainter& painter, int row, const QRect& rect) const;
    /// The back button: the subject page takes this page's place and placement.
    void backToSubjectPage();

    virtual void drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state) = 0;
    /// Any mouse button released over the grid.
    virtual void StringGrid1MouseUp() = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    db::Connection* connection() const { return m_connection; }
    QWidget* subjectPage() const { return m_subjectPage; }
    QWidget* mainMenu() const { return m_mainMenu; }

    /// Height of the title row.
    static constexpr int kTitleHeight = 28;

private:
    StringGridView* m_grid = nullptr;
    std::span<const Column> m_columns;
    db::Connection* m_connection = nullptr;
    QWidget* m_subjectPage = nullptr;
    QWidget* m_mainMenu = nullptr;
};
