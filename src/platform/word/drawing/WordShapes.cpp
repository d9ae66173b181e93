/*
 * Reads picture sizes from file headers and manages the inline pictures of a document's story.
 * PictureInfo::probe picks the format by its leading signature, then reads the pixel size and any
 * resolution from the PNG, JPEG, GIF or BMP header; widthEmu and heightEmu turn these into a
 * natural size. WordInlineShapes lists the inline-drawing atoms inside a live span and adds new
 * pictures. AddPicture probes the file (re-encoding a BMP as PNG), stores it as an image part
 * through the model, wraps it in a w:drawing built by inlineDrawing, and inserts it at the
 * selection or at the span start. WordInlineShape tracks one such atom: its size setters rewrite a
 * copy of the drawing XML and swap the atom through WordSpans::replace, and its scale accessors
 * compare the current extent with the natural size of the embedded picture, found through its
 * relationship.
 */
#include "platform/word/drawing/WordShapes.h"

#include "platform/word/WordDocument.h"
#include "platform/word/WordError.h"
#include "platform/word/WordRange.h"
#include "platform/word/WordSelection.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
#include "platform/word/model/WordMeasures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// EMU per inch; 12700 EMU per point is this divided by 72.
constexpr double kEmuPerInch = 914400.0;
constexpr double kEmuPerPoint = 12700.0;

// These readers have no bounds check of their own, so each caller keeps at plus the read width
// within d.
quint32 be32(const QByteArray& d, qsizetype at) { return qFromBigEndian<quint32>(d.constData() + at); }
quint16 be16(const QByteArray& d, qsizetype at) { return qFromBigEndian<quint16>(d.constData() + at); }
qint32 le32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<qint32>(d.constData() + at); }
quint16 le16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }

std::optional<PictureInfo> probePng(const QByteArray& d)
{
    // Width and height sit in the IHDR chunk, the first after the 8-byte signature, at bytes 16 to
    // 19 and 20 to 23.
    if (d.size() < 24 || d.mid(12, 4) != "IHDR")
        return std::nullopt;
    PictureInfo info { QStringLiteral("png"), QStringLiteral("image/png"), int(be32(d, 16)), int(be32(d, 20)) };
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so each step
    // advances 12 plus length.
    for (qsizetype at = 8; at + 8 <= d.size();) {
        const qsizetype length = be32(d, at);
        const QByteArray type = d.mid(at + 4, 4);
        // Unit 1 is the metre: 3780 px/m × 0.0254 gives 96.012 dpi. With no pHYs chunk, or with
        // unit 0, the 96 dpi default stays.
        if (type == "pHYs" && length >= 9 && at + 8 + 9 <= d.size() && d[at + 16] == 1) {
            // Pixels per metre.
            info.dpiX = be32(d, at + 8) * 0.0254;
            info.dpiY = be32(d, at + 12) * 0.0254;
        }
        // pHYs must come before the image data, so the walk stops at IDAT or IEND.
        if (type == "IDAT" || type == "IEND")
            break;
        at += 12 + length;
    }
    return info;
}

std::optional<PictureInfo> probeJpeg(const QByteArray& d)
{
    // The pixel size comes from the frame header and the dpi from a JFIF APP0 segment; without
    // JFIF the 96 dpi default stays.
    PictureInfo info { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") };
    // Starts just past the 2-byte FF D8 start marker that probe has already matched.
    qsizetype at = 2;
    while (at + 4 <= d.size()) {
        // Any byte other than FF at a marker position means the stream is not a marker sequence,
        // so the probe fails.
        if (uchar(d[at]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(d[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // TEM and RST0 to RST7 stand alone with no length field, so only the two marker bytes are
        // skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The segment length counts its own two bytes but not the marker, hence the step of 2 plus
        // length.
        const qsizetype length = be16(d, at + 2);
        const qsizetype data = at + 4;
        // JFIF units: 1 is dots per inch and 2 is dots per centimetre (118 × 2.54 gives 299.72
        // dpi). Unit 0 gives only an aspect ratio, so the default stays.
        if (marker == 0xE0 && data + 12 <= d.size() && d.mid(data, 5) == QByteArray("JFIF\0", 5)) {
            const uchar units = uchar(d[data + 7]);
            const int x = be16(d, data + 8);
            const int y = be16(d, data + 10);
            if (units == 1 && x > 0 && y > 0) {
                info.dpiX = x;
                info.dpiY = y;
            } else if (units == 2 && x > 0 && y > 0) {
                info.dpiX = x * 2.54;
                info.dpiY = y * 2.54;
            }
        }
        // These are the start-of-frame markers C0 to CF, minus C4, C8 and CC, which share that
        // range but are not frames.
        const bool startOfFrame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (data + 5 > d.size())
                return std::nullopt;
            // The frame header is a precision byte, then the height, then the width.
            info.pixelHeight = be16(d, data + 1);
            info.pixelWidth = be16(d, data + 3);
            return info;
        }
        at += 2 + length;
    }
    // The data ran out before any frame header, so there is no size.
    return std::nullopt;
}

std::optional<PictureInfo> probeBmp(const QByteArray& d)
{
    if (d.size() < 26)
        return std::nullopt;
    PictureInfo info { QStringLiteral("bmp"), QStringLiteral("image/bmp") };
    // The DIB header size sits at offset 14, after the 14-byte file header, and selects the
    // layout.
    const qint32 headerSize = le32(d, 14);
    // A 12-byte core header holds 16-bit dimensions and no resolution, so 96 dpi stays.
    if (headerSize == 12) {
        info.pixelWidth = le16(d, 18);
        info.pixelHeight = le16(d, 20);
        return info;
    }
    if (headerSize < 40 || d.size() < 46)
        return std::nullopt;
    info.pixelWidth = le32(d, 18);
    info.pixelHeight = std::abs(le32(d, 22)); // negative: stored top-down
    // Pixels per metre: 2835 × 0.0254 gives 72.009 dpi. A zero or negative value leaves the
    // default.
    const qint32 xPerMetre = le32(d, 38);
    const qint32 yPerMetre = le32(d, 42);
    if (xPerMetre > 0 && yPerMetre > 0) {
        info.dpiX = xPerMetre * 0.0254;
        info.dpiY = yPerMetre * 0.0254;
    }
    return info;
}

/// Calls `visit` on every element of `e` with its parent's name.
template <class F> void walk(const XmlElement& e, const QString& parent, F&& visit)
{
    // Pre-order. The root is visited with the parent name its caller passes, and text nodes are
    // skipped.
    visit(e, parent);
    for (const XmlElement& c : e.children)
        if (!c.isText())
            walk(c, e.name, visit);
}

bool isInlinePicture(const Atom& a)
{
    // Only w:drawing objects with a wp:inline child count, so drawings placed any other way are
    // not listed or indexed.
    return a.kind == AtomKind::Object && a.xml && a.xml->name == QLatin1String("w:drawing")
        && a.xml->child(u"wp:inline");
}

XmlElement element(const char* name, std::initializer_list<std::pair<const char*, QString>> attributes = {},
    std::initializer_list<XmlElement> children = {})
{
    // Attributes are set in list order and the children are copied in as given.
    XmlElement e { QString::fromLatin1(name) };
    for (const auto& [n, v] : attributes)
        e.setAttribute(QString::fromLatin1(n), v);
    e.children.assign(children.begin(), children.end());
    return e;
}

XmlElement inlineDrawing(const QString& relationshipId, int id, const QString& name, qint64 cx, qint64 cy)
{
    // The same cx and cy go into both wp:extent and the picture's a:ext, so the inline frame and
    // the picture agree.
    const QString w = QString::number(cx);
    const QString h = QString::number(cy);
    const QString zero = QStringLiteral("0");
    XmlElement pic = element("pic:pic",
        { { "xmlns:pic", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture") } },
        { element("pic:nvPicPr", {},
              { element("pic:cNvPr", { { "id", QString::number(id) }, { "name", name } }), element("pic:cNvPicPr") }),
            element("pic:blipFill", {},
                { element("a:blip", { { "r:embed", relationshipId } }),
                    element("a:stretch", {}, { element("a:fillRect") }) }),
            element("pic:spPr", {},
                { element("a:xfrm", {},
                      { element("a:off", { { "x", zero }, { "y", zero } }),
                          element("a:ext", { { "cx", w }, { "cy", h } }) }),
                    element("a:prstGeom", { { "prst", QStringLiteral("rect") } }, { element("a:avLst") }) }) });
    XmlElement graphic = element("a:graphic",
        { { "xmlns:a", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main") } },
        { element("a:graphicData",
            { { "uri", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture") } }, { pic }) });
    XmlElement inlineShape = element("wp:inline",
        { { "distT", zero }, { "distB", zero }, { "distL", zero }, { "distR", zero } },
        { element("wp:extent", { { "cx", w }, { "cy", h } }),
            element("wp:effectExtent", { { "l", zero }, { "t", zero }, { "r", zero }, { "b", zero } }),
            element("wp:docPr", { { "id", QString::number(id) }, { "name", QStringLiteral("Picture %1").arg(id) } }),
            element("wp:cNvGraphicFramePr", {},
                { element("a:graphicFrameLocks",
                    { { "xmlns:a", QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main") },
                        { "noChangeAspect", QStringLiteral("1") } }) }),
            graphic });
    return element("w:drawing", {}, { inlineShape });
}

} // namespace

// ---------------------------------------------------------------- picture data

qint64 PictureInfo::widthEmu() const { return qRound64(pixelWidth / dpiX * kEmuPerInch); }

// Pixels over dpi gives inches, then EMU. 800 px at 96 dpi gives 7,620,000 EMU (600 pt); the same
// pixels at 300 dpi give 192 pt.
qint64 PictureInfo::heightEmu() const { return qRound64(pixelHeight / dpiY * kEmuPerInch); }

std::optional<PictureInfo> PictureInfo::probe(const QByteArray& data)
{
    std::optional<PictureInfo> info;
    // The choice is made by leading signature only: PNG, JPEG start marker, either GIF version, or
    // BM.
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        info = probePng(data);
    else if (data.startsWith("\xFF\xD8"))
        info = probeJpeg(data);
    else if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) {
        // The GIF logical screen size is little-endian at offsets 6 and 8. GIF states no
        // resolution, so 96 dpi applies.
        if (data.size() >= 10)
            info = PictureInfo { QStringLiteral("gif"), QStringLiteral("image/gif"), le16(data, 6), le16(data, 8) };
    } else if (data.startsWith("BM"))
        info = probeBmp(data);
    // Zero or negative pixels or dpi are rejected, so widthEmu and heightEmu never divide by zero.
    if (info && (info->pixelWidth <= 0 || info->pixelHeight <= 0 || info->dpiX <= 0 || info->dpiY <= 0))
        return std::nullopt;
    return info;
}

// ---------------------------------------------------------------- one shape

WordInlineShape::WordInlineShape(WordDocument& document, std::shared_ptr<LiveRange> at)
    : m_document(&document)
    , m_at(std::move(at))
{
}

qint64 WordInlineShape::extent(bool width) const
{
    const Atom& a = m_document->model().atom(m_at->start);
    const XmlElement* ext = a.xml->child(u"wp:inline")->child(u"wp:extent");
    // Reads the inline wp:extent. The result is 0 when that element is missing or the value does
    // not parse.
    return ext ? WordMeasures::emu(ext->attribute(width ? u"cx" : u"cy")).value_or(0) : 0;
}

void WordInlineShape::setExtent(bool width, qint64 emu)
{
    DocModel& model = m_document->model();
    const int pos = m_at->start;
    // Works on a copy of the drawing; the model atom is then replaced as a whole rather than
    // edited in place.
    XmlElement drawing = *model.atom(pos).xml;
    const QString attribute = width ? QStringLiteral("cx") : QStringLiteral("cy");
    const QString value = QString::number(emu);
    XmlElement* shape = drawing.child(u"wp:inline");
    if (XmlElement* extent = shape->child(u"wp:extent"))
        extent->setAttribute(attribute, value);
    // The frame of the shape the drawing holds (a picture, a shape, a group) takes the size; the shapes inside a
    // group keep theirs, which the group's child extent scales.
    XmlElement* graphic = shape->child(u"a:graphic");
    XmlElement* data = graphic ? graphic->child(u"a:graphicData") : nullptr;
    XmlElement* content = nullptr;
    if (data) {
        const auto first = std::find_if(
            data->children.begin(), data->children.end(), [](const XmlElement& c) { return !c.isText(); });
        if (first != data->children.end())
            content = &*first;
    }
    if (content) {
        // All three property names are tried, so whichever the content uses (picture, shape or
        // group) gets the new a:ext.
        for (const char16_t* properties : { u"pic:spPr", u"wps:spPr", u"wpg:grpSpPr" }) {
            XmlElement* props = content->child(QStringView(properties));
            XmlElement* frame = props ? props->child(u"a:xfrm") : nullptr;
            if (XmlElement* ext = frame ? frame->child(u"a:ext") : nullptr)
                ext->setAttribute(attribute, value);
        }
    }
    // The new atom keeps the old atom's run properties.
    std::vector<Atom> atoms { Atom::object(std::move(drawing), model.atom(pos).rp) };
    WordSpans::replace(model, pos, pos + 1, std::move(atoms));
    // Whatever the insert and erase did to the tracked range, it is set back to cover exactly the
    // one new atom.
    m_at->start = pos;
    m_at->end = pos + 1;
    m_document->markDirty();
}

std::optional<PictureInfo> WordInlineShape::natural() const
{
    const DocModel& model = m_document->model();
    QString embed;
    // The first a:blip in document order supplies the embed id; any later blips are ignored.
    walk(*model.atom(m_at->start).xml, QString(), [&](const XmlElement& e, const QString&) {
        if (embed.isEmpty() && e.name == QLatin1String("a:blip"))
            embed = e.attribute(u"r:embed");
    });
    const OpcRelationship* rel = model.relationships().find(embed);
    // A linked picture has no part in the package to read, so it has no natural size.
    if (!rel || rel->external)
        return std::nullopt;
    // The target is resolved relative to the main document part, and its bytes are probed like a
    // newly added file.
    return PictureInfo::probe(model.package().part(OpcPackage::resolveTarget(model.mainPart(), rel->target)));
}

// EMU over 12700: 7,620,000 EMU reads as 600 pt.
double WordInlineShape::Width() const { return extent(true) / kEmuPerPoint; }

double WordInlineShape::Height() const { return extent(false) / kEmuPerPoint; }

void WordInlineShape::Width(double points)
{
    // Zero or negative sizes throw before anything changes; the EMU value passes through
    // boundedEmu.
    if (points <= 0)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("數值超出範圍: Width = %1").arg(points));
    setExtent(true, WordMeasures::boundedEmu(points * kEmuPerPoint));
}

void WordInlineShape::Height(double points)
{
    if (points <= 0)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("數值超出範圍: Height = %1").arg(points));
    setExtent(false, WordMeasures::boundedEmu(points * kEmuPerPoint));
}

void WordInlineShape::ScaleWidth(double percent)
{
    if (percent <= 0)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("數值超出範圍: ScaleWidth = %1").arg(percent));
    const std::optional<PictureInfo> info = natural();
    // Scales against the natural width, or against the current width when no natural size can be
    // read. Natural 7,620,000 EMU at 50 gives 3,810,000 (300 pt).
    const qint64 base = info ? info->widthEmu() : extent(true);
    setExtent(true, WordMeasures::boundedEmu(base * percent / 100.0));
}

void WordInlineShape::ScaleHeight(double percent)
{
    if (percent <= 0)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("數值超出範圍: ScaleHeight = %1").arg(percent));
    const std::optional<PictureInfo> info = natural();
    const qint64 base = info ? info->heightEmu() : extent(false);
    setExtent(false, WordMeasures::boundedEmu(base * percent / 100.0));
}

double WordInlineShape::ScaleWidth() const
{
    const std::optional<PictureInfo> info = natural();
    // Current over natural: 3,810,000 against 7,620,000 reads as 50. It reads 100 when the natural
    // size is unknown.
    return info ? extent(true) * 100.0 / double(info->widthEmu()) : 100.0;
}

double WordInlineShape::ScaleHeight() const
{
    const std::optional<PictureInfo> info = natural();
    return info ? extent(false) * 100.0 / double(info->heightEmu()) : 100.0;
}

WordRange WordInlineShape::Range() const { return WordRange(*m_document, m_at); }

// ---------------------------------------------------------------- collection

WordInlineShapes::WordInlineShapes(WordDocument& document, std::shared_ptr<LiveRange> span, WordSelection* selection)
    : m_document(&document)
    , m_span(std::move(span))
    , m_selection(selection)
{
}

WordInlineShape WordInlineShapes::AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument)
{
    // Only embedded pictures are accepted: asking for a link, or for not saving with the document,
    // throws before the file is opened.
    if (linkToFile || !saveWithDocument)
        throw WordError(WordError::Reason::BadValue, QStringLiteral("不支援連結的圖片: ") + fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw WordError(WordError::Reason::FileNotFound, QStringLiteral("無法開啟圖片檔案: ") + fileName);
    QByteArray data = file.readAll();
    std::optional<PictureInfo> info = PictureInfo::probe(data);
    if (!info)
        throw WordError(WordError::Reason::BadFormat, QStringLiteral("不支援的圖片格式: ") + fileName);
    if (info->extension == QLatin1String("bmp")) {
        // Office stores BMP pictures as PNG; the natural size stays that of the bitmap.
        QImage image;
        if (!image.loadFromData(data, "BMP"))
            throw WordError(WordError::Reason::BadFormat, QStringLiteral("無法讀取圖片: ") + fileName);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        data = png;
        // Keeps the bitmap's resolution, because the re-encoded PNG's pHYs need not match it; this
        // is what keeps the natural size that of the BMP.
        const PictureInfo bitmap = *info;
        info = PictureInfo::probe(data);
        if (!info)
            throw WordError(WordError::Reason::BadFormat, QStringLiteral("無法轉換圖片: ") + fileName);
        info->dpiX = bitmap.dpiX;
        info->dpiY = bitmap.dpiY;
    }

    DocModel& model = m_document->model();
    // addImage stores the bytes with the given type and returns the relationship id that the blip
    // embeds.
    const QString relationship = model.addImage(data, info->extension, info->contentType);
    const int id = model.nextDrawingId();
    XmlElement drawing
        = inlineDrawing(relationship, id, QFileInfo(fileName).fileName(), info->widthEmu(), info->heightEmu());

    int at = 0;
    if (m_selection) {
        // At a selection the picture takes the typing format. insertAtoms leaves the insertion
        // point just past it, hence start() minus 1.
        const PropsPtr format = m_selection->typingFormat();
        m_selection->insertAtoms({ Atom::object(std::move(drawing), format) });
        at = m_selection->start() - 1;
    } else {
        // With no selection the picture goes at the span's start, carrying the format of the text
        // found there.
        at = m_span->start;
        model.insert(at, { Atom::object(std::move(drawing), model.formatAt(at)) });
    }
    m_document->markDirty();
    // The picture is tracked as a live range, so the returned shape follows later edits.
    return WordInlineShape(*m_document, model.track(at, at + 1));
}

std::vector<int> WordInlineShapes::pictures() const
{
    const DocModel& model = m_document->model();
    std::vector<int> found;
    // Bounded by the model's size as well, so a span reaching past the end is not read beyond it.
    for (int p = m_span->start; p < m_span->end && p < model.size(); ++p)
        if (isInlinePicture(model.atom(p)))
            found.push_back(p);
    return found;
}

int WordInlineShapes::Count() const { return int(pictures().size()); }

WordInlineShape WordInlineShapes::Item(int index)
{
    const std::vector<int> found = pictures();
    if (index < 1 || index > int(found.size()))
        throw WordError(WordError::Reason::NoSuchItem, QStringLiteral("圖片索引不存在: %1").arg(index));
    // Item is 1-based: index 1 is the first picture in story order within the span.
    const int p = found[size_t(index - 1)];
    return WordInlineShape(*m_document, m_document->model().track(p, p + 1));
}

WordInlineShapes WordSelection::InlineShapes()
{
    // The span is tracked fresh from the selection's current positions, and passing the selection
    // makes AddPicture insert at it.
    return WordInlineShapes(document(), model().track(start(), end()), this);
}

WordInlineShapes WordRange::InlineShapes() { return WordInlineShapes(*m_document, m_range, nullptr); }

WordInlineShapes WordDocument::InlineShapes()
{
    // Covers the whole model, from 0 to its size, and has no selection, so AddPicture inserts at
    // position 0.
    return WordInlineShapes(*this, m_model->track(0, m_model->size()), nullptr);
}
