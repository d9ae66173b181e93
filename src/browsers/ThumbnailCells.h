#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QScrollArea;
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
    /// Cells whose pictures have not arrived yet.
    int pending() const;
    void setAllTicked(bool ticked);

    ThumbnailLoader& loader() { return *m_loader; }

signals:
    /// A cell's picture (or placeholder) is shown.
    void pictureShown(int index);

private:
    void showPicture(int ticket, const QImage& image, const QString& error);
    void showUnloadable(Cell& cell, const QString& source, const QString& error);

    QScrollArea& m_box;
    QWidget* m_content;
    QString m_placeholders;
    std::unique_ptr<ThumbnailLoader> m_loader;
    std::vector<Cell> m_cells;
};
