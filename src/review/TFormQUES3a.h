#pragma once

#include "common/RangeBlock.h"
#include "platform/preview/PreviewContent.h"
#include "review/ReviewLists.h"

#include <QDialog>

#include <memory>
#include <vector>

class TFormQUES3;
class StringGridView;
struct GridDrawState;
namespace db {
class Connection;
}

namespace Ui {
class TFormQUES3a;
}

/// The keyword search 關鍵字搜尋 of the review page: every question of the paper's range and types whose first
/// text part holds the keyword, ticked when it is on the paper; the teacher ticks and unticks and looks at each
/// question's document; OK hands back the rows whose tick changed.
class TFormQUES3a : public QDialog
{
    Q_OBJECT

public:
    /// Columns of the result grid.
    enum Column
    {
        ColTick = 0, ///< "V" while ticked
        ColType = 1,
        ColDifficulty = 2,
        ColText = 3,
        ColFound = 4, ///< "V" when the question was on the paper when found
        ColDoc = 5,
        ColQuesNo = 6,
        ColAnsNum = 7,
        ColDifficultyCode = 8,
        ColTypeCode = 9,
        ColLessonKey = 10,
        ColumnCount = 11,
    };

    explicit TFormQUES3a(QWidget* parent = nullptr);
    ~TFormQUES3a() override;

    /// The range searched: QuesDocPath, SchoGrd, SubjCode, LessonList of the review page, TopicList and
    /// ClassTermList of the type/score page.
    RangeBlock& range() { return m_range; }
    /// The review page (its type table and selection list, its placement) and the connection to search on.
    void setOwner(TFormQUES3* owner, db::Connection* connection);
    void setKeyword(const QString& keyword);
    /// Where the previews show a question's footnotes (the review page's choice).
    void setNotes(PreviewNotes notes) { m_notes = notes; }

    /// Searches the keyword box's text and fills the grid; false, after the teacher has been told, when
    /// nothing was found.
    bool SearchKeyword(const QString& keyword);
    /// The type codes searched, quoted and comma-separated, as the last search built them.
    QString searchTypeList() const { return m_searchTypeList; }
    /// The rows whose tick differs from what the search found, in grid order.
    std::vector<SearchChange> changes() const;
    StringGridView* grid() const;

    void LabelSearchClick();
    void LabelHelpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridMouseUp();
    void drawCell(QPainter& painter, int col, int row, const QRect& rect, const GridDrawState& state);

    const std::unique_ptr<Ui::TFormQUES3a> m_ui;
    RangeBlock m_range;
    TFormQUES3* m_owner = nullptr;
    db::Connection* m_connection = nullptr;
    QString m_searchTypeList;
    PreviewNotes m_notes = PreviewNotes::InText;
};
