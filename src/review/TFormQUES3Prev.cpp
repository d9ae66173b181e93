/*
 * Builds and runs the paged paper preview. LoadPage turns the plan that PaperPreviewPlan makes
 * from MemoList and MemoQuestion into one page of yellow type headings and numbered tick boxes,
 * each beside a framed DocumentView of its question, and records every built item with the index
 * of its line. The two page-indicator labels are the only record of the current page and the page
 * count, so the paging handlers load first and then rewrite the label. Deleting removes the ticked
 * lines from MemoQuestion, logs them in MemoDelQuestion and rebuilds the page. The opener fills
 * the public fields and the page count before each showing, which loads page 1.
 */
#include "review/TFormQUES3Prev.h"
#include "ui_TFormQUES3Prev.h"

#include "common/Database.h"
#include "common/SiblingPrograms.h"
#include "common/TextHelpers.h"
#include "platform/db/Query.h"
#include "platform/os/AppContext.h"
#include "platform/preview/DocumentView.h"
#include "platform/ui/PageWindow.h"
#include "review/PaperPreviewPlan.h"
#include "review/QuestionPreview.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kHeadingHeight = 25;
constexpr int kFrameLeft = 50;
} // namespace

TFormQUES3Prev::TFormQUES3Prev(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormQUES3Prev>())
    , m_connection(DatabasePath())
{
    m_ui->setupUi(this);
    setMinimumSize(845, 630);
    // The progress panel is visible only while LoadPage builds a page.
    m_ui->PanelProgess->hide();
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(16);
    m_ui->ScrollBox1->setFont(font);
    // Wheel events on the viewport are taken over by eventFilter so the scroll step is fixed.
    m_ui->ScrollBox1->viewport()->installEventFilter(this);
    m_ui->LabelHelp->installEventFilter(this);
    connect(m_ui->Image20, &QToolButton::clicked, this, &TFormQUES3Prev::ButtonFirstClick);
    connect(m_ui->Image21, &QToolButton::clicked, this, &TFormQUES3Prev::ButtonUpClick);
    connect(m_ui->Image22, &QToolButton::clicked, this, &TFormQUES3Prev::ButtonNextClick);
    connect(m_ui->Image23, &QToolButton::clicked, this, &TFormQUES3Prev::ButtonLastClick);
    connect(m_ui->Image3, &QToolButton::clicked, this, &TFormQUES3Prev::Image3Click);
    connect(m_ui->Image10, &QToolButton::clicked, this, &TFormQUES3Prev::Image10Click);
    connect(m_ui->Image2, &QToolButton::clicked, this, &TFormQUES3Prev::Image2Click);
    connect(m_ui->Image7, &QToolButton::clicked, this, &TFormQUES3Prev::Image7Click);
    // Adding questions happens on the review page: it closes the preview as leaving without changes does.
    connect(m_ui->Image11, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_ui->ImageOk, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_ui->ImageCancel, &QToolButton::clicked, this, &QDialog::reject);
}

TFormQUES3Prev::~TFormQUES3Prev()
{
    // Removes the filters the constructor installed, so no event reaches eventFilter while the
    // dialog is being destroyed.
    m_ui->ScrollBox1->viewport()->removeEventFilter(this);
    m_ui->LabelHelp->removeEventFilter(this);
}

void TFormQUES3Prev::setPages(int page, int pageCount)
{
    m_ui->LabelPage->setText(QString::number(page));
    m_ui->LabelTPage->setText(QString::number(pageCount));
}

int TFormQUES3Prev::page() const
{
    // The labels hold the only copy of the page state; text that is not a number reads as 0.
    return m_ui->LabelPage->text().toInt();
}

int TFormQUES3Prev::pageCount() const
{
    return m_ui->LabelTPage->text().toInt();
}

std::vector<QCheckBox*> TFormQUES3Prev::tickBoxes() const
{
    std::vector<QCheckBox*> boxes;
    // Items are in build order, which follows the plan's entries for the page.
    for (const PageItem& item : m_items)
        boxes.push_back(item.checkBox);
    return boxes;
}

std::vector<QLabel*> TFormQUES3Prev::headings() const
{
    return m_headers;
}

void TFormQUES3Prev::setPicturesEnabled(bool on)
{
    // Switched off while LoadPage runs, because its processEvents calls would otherwise let a
    // click start another load or a delete over the half-built page.
    for (QWidget* picture : std::initializer_list<QWidget*> { m_ui->Image20, m_ui->Image21, m_ui->Image22, m_ui->Image23,
             m_ui->Image3, m_ui->Image10, m_ui->Image2, m_ui->Image11, m_ui->Image7 })
        picture->setEnabled(on);
}

void TFormQUES3Prev::ClearPageControls()
{
    for (QLabel* header : m_headers)
        delete header;
    // Deleting the frame also deletes the DocumentView created as its child; the vectors are
    // emptied afterwards so they hold no deleted pointers.
    for (const PageItem& item : m_items) {
        delete item.checkBox;
        delete item.frame;
    }
    m_headers.clear();
    m_items.clear();
}

QString TFormQUES3Prev::lessonKeyOf(const QString& line)
{
    // CLASS_TERM and LESN_NUM are concatenated in SQL into the key under which QuestionPreview
    // finds the document.
    db::Query query(m_connection,
        QStringLiteral("SELECT CLASS_TERM || LESN_NUM AS path FROM QuesMaster WHERE QUES_NO = :no"));
    query.bind(QStringLiteral(":no"), GetCsvField(line, 2));
    query.open();
    // When the bank has no row for the number, the key is taken from field 3 of the line.
    return query.eof() ? GetCsvField(line, 3) : query.fieldString(QStringLiteral("path"));
}

void TFormQUES3Prev::LoadPage(int page)
{
    setPicturesEnabled(false);
    m_ui->ScrollBox1->hide();
    // Centred by hand, since the panel floats over the hidden scroll box.
    m_ui->PanelProgess->move((width() - m_ui->PanelProgess->width()) / 2, (height() - m_ui->PanelProgess->height()) / 2);
    m_ui->PanelProgess->show();
    m_ui->PanelProgess->raise();
    ClearPageControls();

    const std::vector<PaperPreviewPlan::Entry> plan = PaperPreviewPlan::entries(MemoList, MemoQuestion);
    // Pages count from 1. Page p covers plan entries (p-1)*kPerPage up to, but not including,
    // p*kPerPage, cut at the plan's end. A page of 0 or below gives first = last = 0, so an empty
    // page is built; Image7Click relies on this when every line has been deleted.
    const int first = std::max(0, (page - 1) * PaperPreviewPlan::kPerPage);
    const int last = page < 1 ? 0 : std::min(int(plan.size()), first + PaperPreviewPlan::kPerPage);
    // The maximum is at least 1, so an empty page still gets a determinate bar and not Qt's busy
    // indicator for a 0..0 range.
    m_ui->ProgressBar1->setRange(0, std::max(1, last - first));
    m_ui->ProgressBar1->setValue(0);

    QWidget* content = m_ui->ScrollContent;
    const int width = m_ui->ScrollBox1->viewport()->width();
    int y = 0;
    for (int i = first; i < last; ++i) {
        // Lets the progress bar and panel repaint while the page is being built.
        AppContext::current().processEvents();
        const PaperPreviewPlan::Entry& entry = plan[size_t(i)];
        // An entry with a heading starts a type. The heading spans the viewport width and pushes
        // the question below it.
        if (!entry.heading.isEmpty()) {
            auto* header = new QLabel(entry.heading, content);
            header->setAutoFillBackground(true);
            header->setStyleSheet(QStringLiteral("background-color: yellow;"));
            QFont font(QStringLiteral("新細明體"), 14);
            font.setBold(true);
            header->setFont(font);
            header->setGeometry(0, y, width, kHeadingHeight);
            header->show();
            m_headers.push_back(header);
            y += kHeadingHeight;
        }
        // A question whose document is missing is left out of the page; its number stays taken. One that the
        // outputs would leave out for another reason says why in its place.
        const QString& line = MemoQuestion[entry.line];
        const QString lessonKey = lessonKeyOf(line);
        const QString quesNo = GetCsvField(line, 2);
        // Only questions whose document exists get a tick box and frame, so m_items can be shorter
        // than the page's entries.
        if (QuestionPreview::document(QuesDocPath, lessonKey, quesNo)) {
            auto* box = new QCheckBox(QString::number(entry.number) + QLatin1Char('.'), content);
            box->move(0, y);
            auto* frame = new QFrame(content);
            frame->setStyleSheet(QStringLiteral("QFrame { background-color: red; }"));
            auto* view = new DocumentView(frame);
            view->setDocument(QuestionPreview::shown(QuesDocPath, lessonKey, quesNo, Notes));
            const QSize size = view->documentSize();
            // The view sits 1 px inside the frame, so the red frame shows as a 1 px border around
            // the document.
            view->setGeometry(1, 1, size.width(), size.height());
            frame->setGeometry(kFrameLeft, y, size.width() + 2, size.height() + 2);
            box->show();
            frame->show();
            // Leaves a 10 px gap before the next heading or question.
            y += frame->height() + 10;
            // The line index is kept, not the item's position, so Image7Click can remove the line
            // from MemoQuestion.
            m_items.push_back({ entry.line, box, frame });
        }
        m_ui->ProgressBar1->setValue(i - first + 1);
    }
    // A height of at least 1 keeps the content widget non-empty when nothing was built.
    content->resize(width, std::max(y, 1));
    // Every newly built page opens at its top.
    m_ui->ScrollBox1->verticalScrollBar()->setValue(0);
    m_ui->ScrollBox1->show();
    m_ui->PanelProgess->hide();
    setPicturesEnabled(true);
}

void TFormQUES3Prev::ButtonFirstClick()
{
    LoadPage(1);
    m_ui->LabelPage->setText(QStringLiteral("1"));
}

void TFormQUES3Prev::ButtonUpClick()
{
    // page() is read again after LoadPage, which leaves the label unchanged. From page 3 this
    // loads page 2 and then writes 2.
    if (page() > 1) {
        LoadPage(page() - 1);
        m_ui->LabelPage->setText(QString::number(page() - 1));
    }
}

void TFormQUES3Prev::ButtonNextClick()
{
    if (page() < pageCount()) {
        LoadPage(page() + 1);
        m_ui->LabelPage->setText(QString::number(page() + 1));
    }
}

void TFormQUES3Prev::ButtonLastClick()
{
    // With a page count of 0 this builds the empty page 0.
    LoadPage(pageCount());
    m_ui->LabelPage->setText(m_ui->LabelTPage->text());
}

void TFormQUES3Prev::Image3Click()
{
    for (const PageItem& item : m_items)
        item.checkBox->setChecked(true);
}

void TFormQUES3Prev::Image10Click()
{
    for (const PageItem& item : m_items)
        item.checkBox->setChecked(false);
}

void TFormQUES3Prev::Image2Click()
{
    for (const PageItem& item : m_items)
        item.checkBox->setChecked(!item.checkBox->isChecked());
}

void TFormQUES3Prev::Image7Click()
{
    // The ticked questions, from the last item of the page to the first.
    std::vector<int> ticked;
    // Walks the page from back to front, so the deleted lines are appended to MemoDelQuestion in
    // that order.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        if (it->checkBox->isChecked()) {
            ticked.push_back(it->line);
            MemoDelQuestion << MemoQuestion[it->line];
        }
    }
    std::sort(ticked.rbegin(), ticked.rend());
    for (const int line : ticked)
        MemoQuestion.removeAt(line);
    // m_items still holds the old indexes here; LoadPage below rebuilds it against the shortened
    // list. If every line was deleted the indicator drops to 0; if the current page no longer
    // exists, it moves to the new last page.
    const int pages = PaperPreviewPlan::pageCount(int(MemoQuestion.size()));
    m_ui->LabelTPage->setText(QString::number(pages));
    if (pages == 0)
        m_ui->LabelPage->setText(QStringLiteral("0"));
    else if (pages < page())
        m_ui->LabelPage->setText(QString::number(pages));
    LoadPage(page());
}

void TFormQUES3Prev::LabelHelpClick()
{
    SiblingPrograms::ShowHelpDoc(QStringLiteral("試卷預覽.doc"));
}

void TFormQUES3Prev::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimised, keeps the page that is shown. Only a
    // show by the program places the dialog over its owner and starts at page 1.
    if (event->spontaneous())
        return;
    if (OwnerForm)
        CopyFormPlacement(*OwnerForm, *this);
    LoadPage(1);
}

void TFormQUES3Prev::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_ui->Panel1->setGeometry(0, 0, w, 60);
    m_ui->LabelHelp->move(w - m_ui->LabelHelp->width() - 8, m_ui->LabelHelp->y());
    m_ui->Panel2->setGeometry(8, 60, w - 16, 30);
    // The buttons are placed right to left from the panel's right edge with 8 px gaps, Image7
    // outermost.
    int x = w - 16 - 4;
    for (QWidget* picture : std::initializer_list<QWidget*> { m_ui->Image7, m_ui->Image11, m_ui->Image2, m_ui->Image10,
             m_ui->Image3 }) {
        x -= picture->width();
        picture->move(x, picture->y());
        x -= 8;
    }
    m_ui->PanelButton->setGeometry(0, h - 43, w, 43);
    m_ui->ImageCancel->move(w - m_ui->ImageCancel->width() - 12, 4);
    m_ui->ImageOk->move(m_ui->ImageCancel->x() - m_ui->ImageOk->width() - 8, 4);
    m_ui->Panel3->setGeometry(0, h - 43 - 51, w, 51);
    // The scroll box fills the space between the 90 px of top panels and the 43 + 51 px of bottom
    // panels.
    m_ui->ScrollBox1->setGeometry(8, 90, w - 16, h - 90 - 43 - 51);
    const int viewport = m_ui->ScrollBox1->viewport()->width();
    m_ui->ScrollContent->resize(viewport, m_ui->ScrollContent->height());
    // Headings follow the new viewport width; question frames keep their document size.
    for (QLabel* header : m_headers)
        header->resize(viewport, header->height());
    m_ui->PanelProgess->move((w - m_ui->PanelProgess->width()) / 2, (h - m_ui->PanelProgess->height()) / 2);
}

bool TFormQUES3Prev::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        // One wheel notch reports an angleDelta of 120 and scrolls 5 units: +120 gives steps 1, so
        // the value falls by 5 and the view moves up. Deltas under 120 truncate to 0 steps.
        const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        QScrollBar* bar = m_ui->ScrollBox1->verticalScrollBar();
        bar->setValue(bar->value() - steps * 5);
        // The event is consumed so the scroll area does not also scroll by its own step.
        return true;
    }
    if (watched == m_ui->LabelHelp && event->type() == QEvent::MouseButtonPress)
        LabelHelpClick();
    return QDialog::eventFilter(watched, event);
}
