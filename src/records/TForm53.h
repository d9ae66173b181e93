#pragma once

#include "records/ManagementListPage.h"

#include <QStringList>

#include <memory>

struct GridDrawState;

namespace Ui {
class TForm53;
}

/// Which saved papers the paper list shows: those of a level and subject whose class-term list holds one of the
/// ticked volumes.
struct PaperFilter
{
    QString schoGrd;
    QString subjCode;
    QStringList volumes; ///< class terms of the ticked volumes

    bool operator==(const PaperFilter&) const = default;
};

/// The paper list: one row per file of each saved paper of the chosen volumes, with tick boxes; the ticked files
/// are opened with their programs or deleted. A paper whose files are all gone loses its record.
class TForm53 : public ManagementListPage
{
    Q_OBJECT

public:
    // Columns of the paper grid.
    static constexpr int ColTick = 0;
    static constexpr int ColKind = 1;
    static constexpr int ColName = 2;
    static constexpr int ColVolumes = 3;
    static constexpr int ColDate = 4;
    static constexpr int ColPath = 5;
    static constexpr int ColPaperNo = 6;

    explicit TForm53(QWidget* parent = nullptr);
    ~TForm53() override;

    PaperFilter Filter; ///< the filter the list was last built with
    int ClickedRow = -1; ///< the row whose tick cell was pressed, -1 = none

    /// The column titles and widths, the header row alone.
    void SetupGrid();
    /// Lists the files of every paper of `filter` in the folder 試卷管理 and deletes the record of each paper that
    /// has no file left there. False (after "儲存試卷路徑不存在!") when the folder cannot be read: then no record
    /// is touched and the list stays empty.
    bool LoadPapers(const PaperFilter& filter);

    // Handlers.
    void ImageOpenClick();
    void ImageDelClick();
    void Image2Click();
    void ImageHomeClick();
    void LabelHelpClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pageResized() override;

private:
    void drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state) override;
    void StringGrid1MouseUp() override;
    QList<int> tickedRows() const;

    const std::unique_ptr<Ui::TForm53> m_ui;
};
