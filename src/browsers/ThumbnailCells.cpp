/*
 * Lays out thumbnail cells, each a tick box, a picture and a name label, on a content widget
 * inside a QScrollArea. build keeps up to kMaxCells files of the shown kinds and requests every
 * picture from the ThumbnailLoader at once, using the cell index as the ticket. It makes controls
 * for about the first screen at once, and the rest kCellsPerPass at a time from a zero-interval
 * single-shot timer. m_made counts the cells whose controls exist. showPicture takes the loader's
 * results: it sets the picture, shows a failure text, or keeps the image in early until
 * makeControls runs.
 */
#include "browsers/ThumbnailCells.h"

#include "browsers/FolderListing.h"
#include "browsers/ThumbnailLoader.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Example: with 4 columns, cell 7 is in column 3 and row 1, so its picture goes to (25 + 480, 60 +
// 215) = (505, 275).
constexpr int kLeft = 25;
constexpr int kTop = 60;
constexpr int kColumnStep = 160;
constexpr int kRowStep = 215;
constexpr int kNameHeight = 70;
/// Cells made in one pass of the event loop after the first screen.
constexpr int kCellsPerPass = 24;

/// The placeholder picture of a kind that is not a picture itself; empty for pictures.
QString placeholderName(const QString& kind)
{
    if (kind == QLatin1String("DOC"))
        return QStringLiteral("word.jpg");
    if (kind == QLatin1String("WAV") || kind == QLatin1String("MP3"))
        return QStringLiteral("mp3.jpg");
    if (kind == QLatin1String("PDF"))
        return QStringLiteral("pdf.jpg");
    return {};
}

} // namespace

ThumbnailCells::ThumbnailCells(QScrollArea& box, QString placeholderFolder, QObject* parent)
    : QObject(parent)
    , m_box(box)
    , m_content(new QWidget)
    , m_placeholders(std::move(placeholderFolder))
    , m_loader(std::make_unique<ThumbnailLoader>(QSize(kPictureWidth, kPictureHeight)))
{
    m_content->setObjectName(QStringLiteral("ScrollBox1Content"));
    m_content->setAutoFillBackground(false);
    m_box.setWidget(m_content);
    m_box.setWidgetResizable(false);
    // The columns are counted from the box's width, so the cells always fit across it.
    m_box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A zero-interval single shot runs the next pass after the event loop has had its turn, so the
    // page stays responsive while a long list is built.
    m_makeMore = new QTimer(this);
    m_makeMore->setSingleShot(true);
    m_makeMore->setInterval(0);
    connect(m_makeMore, &QTimer::timeout, this, [this] { makeCells(m_made + kCellsPerPass); });
    connect(m_loader.get(), &ThumbnailLoader::loaded, this, &ThumbnailCells::showPicture);
}

ThumbnailCells::~ThumbnailCells() = default;

bool ThumbnailCells::showsKind(const QString& kind)
{
    static const QStringList kinds = { QStringLiteral("DOC"), QStringLiteral("BMP"), QStringLiteral("JPG"),
        QStringLiteral("WAV"), QStringLiteral("MP3"), QStringLiteral("PDF") };
    return kinds.contains(kind);
}

void ThumbnailCells::clear()
{
    // The loader is cancelled and the timer stopped before the cells go, since both refer to cells
    // by index.
    m_loader->cancel();
    m_makeMore->stop();
    m_made = 0;
    // The controls are children of m_content but are deleted here, so they disappear together with
    // the list.
    for (Cell& cell : m_cells) {
        delete cell.tick;
        delete cell.picture;
        delete cell.nameLabel;
    }
    m_cells.clear();
    m_content->resize(0, 0);
}

void ThumbnailCells::build(const QStringList& paths)
{
    clear();
    for (const QString& path : paths) {
        // The cap counts only kept cells; files skipped by kind, or because they are not files, do
        // not use it up.
        if (count() >= kMaxCells)
            break;
        const QString name = QFileInfo(path).fileName();
        const QString kind = FolderListing::fileKind(name);
        if (!showsKind(kind) || !QFileInfo(path).isFile())
            continue;
        Cell cell;
        cell.path = path;
        cell.name = name;
        cell.kind = kind;
        m_cells.push_back(std::move(cell));
    }
    // The pictures are asked for first, in cell order, so that they are decoded while the cells are made.
    for (int i = 0; i < count(); ++i) {
        const Cell& cell = m_cells[size_t(i)];
        const QString placeholder = placeholderName(cell.kind);
        // Non-picture kinds request their placeholder image as "folder/name" instead of the file
        // itself.
        m_loader->request(i, placeholder.isEmpty() ? cell.path : m_placeholders + QLatin1Char('/') + placeholder);
    }
    resizeContent();
    // Example: a viewport 430 pixels high gives 4 rows, and with 4 columns 16 cells are made at
    // once.
    const int visibleRows = m_box.viewport()->height() / kRowStep + 2;
    makeCells(columns() * visibleRows);
}

void ThumbnailCells::makeCells(int until)
{
    const int cols = columns();
    const int last = std::min(until, count());
    // Making resumes at m_made, so repeated passes never make a cell twice, and cells are placed
    // using the column count of the moment.
    for (; m_made < last; ++m_made) {
        makeControls(m_cells[size_t(m_made)], m_made);
        place(m_made, cols);
    }
    // The timer is restarted until every cell has its controls.
    if (m_made < count())
        m_makeMore->start();
}

void ThumbnailCells::makeControls(Cell& cell, int index)
{
    cell.tick = new QCheckBox(cell.name, m_content);
    cell.tick->setObjectName(QStringLiteral("CheckBox%1").arg(index));
    cell.tick->setFixedSize(17, 20);
    cell.tick->setToolTip(cell.name);
    cell.picture = new QLabel(m_content);
    cell.picture->setObjectName(QStringLiteral("Image%1").arg(index));
    cell.picture->setFixedSize(kPictureWidth, kPictureHeight);
    cell.picture->setScaledContents(true);
    cell.picture->setAlignment(Qt::AlignCenter);
    cell.picture->setWordWrap(true);
    cell.nameLabel = new QLabel(cell.name, m_content);
    cell.nameLabel->setObjectName(QStringLiteral("Label%1").arg(index));
    cell.nameLabel->setFixedSize(kPictureWidth, kNameHeight);
    cell.nameLabel->setWordWrap(true);
    cell.nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cell.nameLabel->setToolTip(cell.name);
    // An image that arrived before the controls existed is shown now and then dropped from the
    // cell.
    if (!cell.early.isNull()) {
        cell.picture->setPixmap(QPixmap::fromImage(cell.early));
        cell.early = QImage();
    }
}

// Example: a box 700 wide gives (700 - 25) / 160 = 4 columns; a box narrower than 185 still gets
// 1.
int ThumbnailCells::columns() const { return std::max(1, (m_box.width() - kLeft) / kColumnStep); }

void ThumbnailCells::place(int index, int columns)
{
    const Cell& cell = m_cells[size_t(index)];
    const int left = kLeft + (index % columns) * kColumnStep;
    const int top = kTop + (index / columns) * kRowStep;
    cell.picture->move(left, top);
    const QString upper = cell.name.toUpper();
    // ".DOC" also matches ".DOCX", so Word files of both extensions get the 25-pixel indent.
    const bool indented = upper.contains(QLatin1String(".DOC")) || upper.contains(QLatin1String(".MP3"));
    cell.tick->move(indented ? left + 25 : left, top + kPictureHeight + 5);
    // The label starts 17 pixels right of the tick box, which is the tick box's fixed width.
    cell.nameLabel->move(cell.tick->x() + 17, cell.tick->y());
    // Controls created after m_content is already visible stay hidden until shown.
    cell.tick->show();
    cell.picture->show();
    cell.nameLabel->show();
}

void ThumbnailCells::resizeContent()
{
    const int cols = columns();
    // Example: 10 cells in 4 columns need 3 rows, giving a height of 60 + 645 = 705; with no cells
    // the content height is 0.
    const int rows = (count() + cols - 1) / cols;
    m_content->resize(m_box.viewport()->width(), count() == 0 ? 0 : kTop + rows * kRowStep);
}

void ThumbnailCells::arrange()
{
    const int cols = columns();
    // Only cells that already have controls are re-placed; the rest are placed when they are made,
    // using the column count of that moment.
    for (int i = 0; i < m_made; ++i)
        place(i, cols);
    resizeContent();
}

int ThumbnailCells::pending() const
{
    // A cell counts as pending until its picture result has arrived and its controls exist.
    return int(
        std::count_if(m_cells.begin(), m_cells.end(), [](const Cell& cell) { return !cell.loaded || !cell.picture; }));
}

bool ThumbnailCells::isTicked(int index) const
{
    const Cell& cell = m_cells.at(size_t(index));
    // A cell whose controls are not made yet counts as unticked; at() throws for an index out of
    // range.
    return cell.tick && cell.tick->isChecked();
}

void ThumbnailCells::setAllTicked(bool ticked)
{
    // Every tick box is made first, since a cell has no tick box until then.
    makeCells(count());
    for (Cell& cell : m_cells)
        cell.tick->setChecked(ticked);
}

void ThumbnailCells::showPicture(int ticket, const QImage& image, const QString& error)
{
    // A ticket outside the current list, such as one from before a clear, is ignored.
    if (ticket < 0 || ticket >= count())
        return;
    Cell& cell = m_cells[size_t(ticket)];
    if (!cell.picture) {
        // Only a picture already decoded comes before the cell's controls are made.
        Q_ASSERT(!image.isNull());
        cell.early = image;
    } else if (image.isNull()) {
        const QString placeholder = placeholderName(cell.kind);
        // The failure text names the placeholder for non-picture kinds and the file name for
        // pictures; the loader's error goes into the tooltip.
        showUnloadable(cell, placeholder.isEmpty() ? cell.name : placeholder, error);
    } else {
        cell.picture->setPixmap(QPixmap::fromImage(image));
    }
    // loaded is set and pictureShown emitted in all three cases, including an image kept for
    // later.
    cell.loaded = true;
    emit pictureShown(ticket);
}

void ThumbnailCells::showUnloadable(Cell& cell, const QString& source, const QString& error)
{
    cell.picture->setStyleSheet(
        QStringLiteral("QLabel { background: #eeeeee; color: #555555; border: 1px solid #aaaaaa; }"));
    // Scaling is turned off so the label lays out the text instead of scaling a pixmap.
    cell.picture->setScaledContents(false);
    cell.picture->setText(QStringLiteral("無法載入圖片\n") + source);
    cell.picture->setToolTip(error);
}
