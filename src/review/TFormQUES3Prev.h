#pragma once

#include "platform/db/Connection.h"
#include "platform/preview/PreviewContent.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;

namespace Ui {
class TFormQUES3Prev;
}

/// The paper preview 試卷預覽 of the review page: the paper's questions in paper order, 20 to a page, each as
/// its document under numbered type headings; the teacher pages through, ticks and deletes questions, and OK
/// hands the shortened selection back.
class TFormQUES3Prev : public QDialog
{
    Q_OBJECT

public:
    explicit TFormQUES3Prev(QWidget* parent = nullptr);
    ~TFormQUES3Prev() override;

    // Filled by the opener before each showing.
    QString QuesDocPath;
    QStringList MemoQuestion; ///< the paper's selection lines, in paper order
    QStringList MemoList; ///< "type code,type name,heading name" per type of the paper, in paper order
    QStringList MemoDelQuestion; ///< the lines deleted during the showing, in the order of deletion
    QWidget* OwnerForm = nullptr;
    PreviewNotes Notes = PreviewNotes::InText; ///< where the questions' footnotes show

    /// Sets the page indicator: the page shown and the page count.
    void setPages(int page, int pageCount);
    int page() const;
    int pageCount() const;

    /// Builds page `page` (1 and on; 0 builds an empty page).
    void LoadPage(int page);
    /// Removes the headings and items of the page shown.
    void ClearPageControls();

    // Handlers.
    void ButtonFirstClick();
    void ButtonUpClick();
    void ButtonNextClick();
    void ButtonLastClick();
    void Image3Click();
    void Image10Click();
    void Image2Click();
    void Image7Click();
    void LabelHelpClick();

    /// The page's tick boxes, in the order they were built.
    std::vector<QCheckBox*> tickBoxes() const;
    /// The page's headings, in order.
    std::vector<QLabel*> headings() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageItem
    {
        int line = 0; ///< index of its line in MemoQuestion
        QCheckBox* checkBox = nullptr;
        QWidget* frame = nullptr;
    };
    void setPicturesEnabled(bool on);
    /// The lesson key (CLASS_TERM + LESN_NUM) of a selection line's question: from the bank, else from the line.
    QString lessonKeyOf(const QString& line);

    const std::unique_ptr<Ui::TFormQUES3Prev> m_ui;
    db::Connection m_connection;
    std::vector<QLabel*> m_headers;
    std::vector<PageItem> m_items;
};
