/*
 * Shares grid setup, the title row, cell-ground painting and page hand-offs among the paper
 * management list pages. A subclass calls setUpGrid with its column table and then writeTitleRow;
 * the grid's paint and mouse-up callbacks come back to its drawCell and StringGrid1MouseUp
 * overrides. Showing the page copies the subject page's placement, the back button gives the
 * placement back, and closing shows the main menu.
 */
#include "records/ManagementListPage.h"

#include "platform/ui/StringGridModel.h"
#include "platform/ui/StringGridView.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>

namespace {

const QColor kTitleColor(128, 128, 255);

} // namespace

ManagementListPage::ManagementListPage(QWidget* parent)
    : FramedPage(parent)
{
}

ManagementListPage::~ManagementListPage() = default;

void ManagementListPage::setNeighbourPages(QWidget* subjectPage, QWidget* mainMenu)
{
    m_subjectPage = subjectPage;
    m_mainMenu = mainMenu;
}

void ManagementListPage::setUpGrid(StringGridView* grid, std::span<const Column> columns)
{
    m_grid = grid;
    // Only the span is kept, not a copy, so the column table must stay alive as long as the page.
    m_columns = columns;
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(15);
    grid->setFont(font);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setDrawCellHandler([this](QPainter& painter, int col, int row, const QRect& rect, GridDrawState state) {
        drawCell(painter, col, row, rect, state);
    });
    connect(grid, &StringGridView::gridMouseUp, this, &ManagementListPage::StringGrid1MouseUp);
}

void ManagementListPage::writeTitleRow()
{
    StringGridModel& grid = m_grid->grid();
    const StringGridModel::UpdateBatch batch(grid);
    const int columns = int(m_columns.size());
    grid.setColCount(columns);
    // Setting the row count to 1 drops any listed rows and leaves the title row alone.
    grid.setRowCount(1);
    for (int col = 0; col < columns; ++col) {
        grid.setCell(col, 0, QString::fromUtf8(m_columns[size_t(col)].header));
        grid.setColWidth(col, m_columns[size_t(col)].width);
    }
    grid.setRowHeight(0, kTitleHeight);
    pageResized();
}

QRect ManagementListPage::paintCellGround(QPainter& painter, int row, const QRect& rect) const
{
    painter.fillRect(rect, row == 0 ? kTitleColor : QColor(Qt::white));
    painter.setFont(m_grid->font());
    painter.setPen(Qt::black);
    QRect textRect = rect;
    if (row > 0)
        textRect.setTop(textRect.top() + 3);
    return textRect;
}

void ManagementListPage::backToSubjectPage()
{
    if (!m_subjectPage)
        return;
    m_subjectPage->show();
    hide();
    // After the swap the subject page takes this page's placement, so it reappears where this one
    // stood.
    CopyFormPlacement(*this, *m_subjectPage);
}

void ManagementListPage::showEvent(QShowEvent* event)
{
    // Only a show requested by the program copies the subject page's placement; a spontaneous show
    // coming from the window system leaves the page where it is.
    if (!event->spontaneous() && m_subjectPage)
        CopyFormPlacement(*m_subjectPage, *this);
    FramedPage::showEvent(event);
}

void ManagementListPage::closeEvent(QCloseEvent* event)
{
    // Closing any list page brings the main menu back, whether or not a subject page was set.
    if (m_mainMenu)
        m_mainMenu->show();
    FramedPage::closeEvent(event);
}
