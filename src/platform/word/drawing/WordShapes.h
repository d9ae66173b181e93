#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class WordDocument;
class WordRange;
class WordSelection;
struct LiveRange;

/// What a picture file holds, read from its content (not its name).
struct PictureInfo
{
    QString extension; ///< "png", "jpeg", "gif" or "bmp"
    QString contentType; ///< "image/png", ...
    int pixelWidth = 0;
    int pixelHeight = 0;
    double dpiX = 96; ///< 96 when the file states no resolution
    double dpiY = 96;

    /// The natural size in EMU (914400 per inch).
    qint64 widthEmu() const;
    qint64 heightEmu() const;

    /// Null for content that is none of the supported formats (or is truncated).
    static std::optional<PictureInfo> probe(const QByteArray& data);
};

/// One inline picture of a document (InlineShapes(i), or the result of AddPicture).
class WordInlineShape
{
public:
    WordInlineShape(WordDocument& document, std::shared_ptr<LiveRange> at);

    /// Points.
    double Width() const;
    double Height() const;
    void Width(double points);
    void Height(double points);
    /// Percent of the picture's natural size.
    void ScaleWidth(double percent);
    void ScaleHeight(double percent);
    double ScaleWidth() const;
    double ScaleHeight() const;
    /// The picture's one position.
    WordRange Range() const;

private:
    qint64 extent(bool width) const;
    void setExtent(bool width, qint64 emu);
    std::optional<PictureInfo> natural() const;
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_at; ///< the picture's one position
};

/// Word's InlineShapes of a selection, a range or a document.
class WordInlineShapes
{
public:
    WordInlineShapes(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection);

    /// Embeds the picture file as a media part of the document and inserts it at the selection (after which
    /// the insertion point stands) or at the start of the span, at its natural size: pixels over the file's
    /// resolution, 96 dpi when it states none. The type comes from the content; a BMP is stored as PNG.
    /// Linked pictures are not supported (WordError when LinkToFile is true or SaveWithDocument false).
    WordInlineShape AddPicture(const QString& fileName, bool linkToFile = false, bool saveWithDocument = true);
    int Count() const;
    /// 1-based, in story order.
    WordInlineShape Item(int index);

private:
    std::vector<int> pictures() const;
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
    WordSelection* m_selection;
};
