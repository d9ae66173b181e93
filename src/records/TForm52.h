#pragma once

#include "records/ManagementListPage.h"

#include <QPixmap>

#include <functional>
#include <memory>

class StringGridView;
struct GridDrawState;

namespace Ui {
class TForm52;
}

/// The records window: every saved composition with its save date, method, last page, question count and range;
/// a saved work is resumed from its "開啟" cell and deleted, with all its rows, from its "刪除" cell. Reached from
/// the paper-management subject page.
class TForm52 : public ManagementListPage
{
    Q_OBJECT

public:
    // Columns of the record grid.
    static constexpr int ColItem = 0;
    static constexpr int ColSaveDate = 1;
    static constexpr int ColMethod = 2;
    static constexpr int ColLastStep = 3;
    static constexpr int ColQuesCount = 4;
    static constexpr int ColSubject = 5;
    static constexpr int ColOpen = 6;
    static constexpr int ColDelete = 7;
    static constexpr int ColKey = 8;

    explicit TForm52(QWidget* parent = nullptr);
    ~TForm52() override;

    /// What opening a saved work does (resuming it onto the wizard), given its key.
    void setResume(std::function<void(const QString& key)> resume) { m_resume = std::move(resume); }

    /// The column titles and widths, the header row alone.
    void SetupGrid();
    /// Lists every saved work, oldest first.
    void LoadRecords();

    StringGridView* grid() const;

    // Handlers.
    /// Any mouse button released over the grid: opens or deletes the saved work of the current cell's row.
    void StringGrid1MouseUp() override;
    void Image3Click();
    void ImageHomeClick();
    void LabelHelpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void pageResized() override;

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state) override;
    void deleteRecord(const QString& key);

    const std::unique_ptr<Ui::TForm52> m_ui;
    std::function<void(const QString&)> m_resume;
};
