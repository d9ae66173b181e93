#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QScrollArea;
class QTimer;
class QWidget;
class ThumbnailLoader;

/// The material library's thumbnails in its scroll box: one cell per shown file, with its tick box, its
/// picture (the picture itself, or the placeholder of Word, sound and PDF files) and its name. Pictures
/// arrive from the loader after the cells are shown.
class ThumbnailCells : public QObject
{
    Q_OBJECT

public:
    /// At most this many cells per listing.
    static constexpr int kMaxCells = 300;
    static constexpr int kPictureWidth = 135;
    static constexpr int kPictureHeight = 130;

    struct Cell
    {
        QString path;
        QString name;
        QString kind;
        QCheckBox* tick = nullptr;
        QLabel* picture = nullptr;
        QLabel* nameLabel = nullptr;
        bool loaded = false; ///< its picture (or the placeholder) is shown
        QImage early; ///< a picture that arrived before the cell's controls were made
    };

    /// `placeholderFolder` holds word.jpg, mp3.jpg and pdf.jpg.
    ThumbnailCells(QScrollArea& box, QString placeholderFolder, QObject* parent = nullptr);
    ~ThumbnailCells() override;

    /// Whether a file of this kind gets a cell.
    static bool showsKind(const QString& kind);

    /// Removes every cell.
    void clear();
    /// One cell per existing file of `paths` of a kind that shows, in order, up to kMaxCells.
    void build(const QStringList& paths);
    /// Lays the cells out in as many columns as the scroll box's width holds.
    void arrange();

    int count() const { return int(m_cells.size()); }
    const Cell& cell(int index) const { return m_cells.at(size_t(index)); }
    int columns() const;
    /// Cells whose controls are not made yet or whose pictures have not arrived.
    int pending() const;
    bool isTicked(int index) const;
    /// Ticks or unticks every cell (making the cells not made yet first).
    void setAllTicked(bool ticked);

    ThumbnailLoader& loader() { return *m_loader; }

signals:
    /// A cell's picture (or placeholder) is shown.
    void pictureShown(int index);

private:
    void showPicture(int ticket, const QImage& image, const QString& error);
    void showUnloadable(Cell& cell, const QString& source, const QString& error);
    void makeControls(Cell& cell, int index);
    /// Makes the controls of the next cells, up to `until`, and places them.
    void makeCells(int until);
    void place(int index, int columns);
    void resizeContent();

    QScrollArea& m_box;
    QWidget* m_content;
    QString m_placeholders;
    std::unique_ptr<ThumbnailLoader> m_loader;
    std::vector<Cell> m_cells;
    /// Cells whose controls are made: the first screen at once, the others a few at a time from the event
    /// loop, so that the window stays responsive while a large folder is listed.
    int m_made = 0;
    QTimer* m_makeMore;
};
