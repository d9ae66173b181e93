#include "platform/opc/OpcPackage.h"

#include "platform/opc/CompoundFile.h"
#include "platform/opc/OpcXml.h"
#include "platform/os/FileWriting.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <pugixml.hpp>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

namespace {

const char* const kContentTypesPart = "[Content_Types].xml";
const char* const kPackageRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
const QLatin1String kTransitionalTypes("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
const QLatin1String kStrictTypes("http://purl.oclc.org/ooxml/officeDocument/relationships/");

/// What follows the base of Office's own relationship types in either spelling ("footnotes"), or nothing for a type
/// of another base.
QStringView officeKind(const QString& type)
{
    if (type.startsWith(kTransitionalTypes))
        return QStringView(type).mid(kTransitionalTypes.size());
    if (type.startsWith(kStrictTypes))
        return QStringView(type).mid(kStrictTypes.size());
    return {};
}

QString extensionOf(const QString& partName)
{
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = partName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? partName.mid(dot + 1).toLower() : QString();
}

bool isRelationshipsPart(const QString& name)
{
    return name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive) && name.contains(QLatin1String("_rels/"));
}

/// A part name as the package rules compare it: percent-encoded characters decoded, case folded. "Media/IMAGE%31.PNG"
/// and "media/image1.png" name one part.
QString nameKey(const QString& name)
{
    const QString decoded
        = name.contains(QLatin1Char('%')) ? QString::fromUtf8(QByteArray::fromPercentEncoding(name.toUtf8())) : name;
    return decoded.toCaseFolded();
}

bool sameName(const QString& a, const QString& b)
{
    if (!a.contains(QLatin1Char('%')) && !b.contains(QLatin1Char('%')))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return nameKey(a) == nameKey(b);
}

/// The kinds of part that relationships and content types both name, by the content type's ending.
const std::pair<const char*, const char*> kPartKinds[] = { { "officeDocument", "main+xml" }, { "styles", "styles+xml" },
    { "numbering", "numbering+xml" }, { "theme", "theme+xml" }, { "settings", "settings+xml" },
    { "webSettings", "webSettings+xml" }, { "fontTable", "fontTable+xml" }, { "header", "header+xml" },
    { "footer", "footer+xml" }, { "footnotes", "footnotes+xml" }, { "endnotes", "endnotes+xml" },
    { "comments", "comments+xml" }, { "chart", "chart+xml" }, { "worksheet", "worksheet+xml" },
    { "sharedStrings", "sharedStrings+xml" }, { "drawing", "drawing+xml" } };

/// The last step of a relationship type: "styles" for ".../relationships/styles".
QStringView kindOf(const QString& type) { return QStringView(type).mid(type.lastIndexOf(QLatin1Char('/')) + 1); }

/// True unless a relationship of `type` names a part of `contentType` of another kind: a picture that is the main
/// document, styles that are a picture. A part of the kinds above is named by its own relationship only; a
/// picture by any relationship that names none of those kinds (an image, a thumbnail).
bool fitsRelationship(const QString& type, const QString& contentType)
{
    const QStringView relationKind = kindOf(type);
    for (const auto& [kind, ending] : kPartKinds) {
        const QLatin1String suffix(ending);
        if (contentType.endsWith(suffix, Qt::CaseInsensitive) && contentType.size() > suffix.size()
            && contentType[contentType.size() - suffix.size() - 1] == QLatin1Char('.'))
            return relationKind == QLatin1String(kind);
    }
    if (contentType.startsWith(QLatin1String("image/"), Qt::CaseInsensitive))
        return std::none_of(std::begin(kPartKinds), std::end(kPartKinds),
            [&](const auto& k) { return relationKind == QLatin1String(k.first); });
    return true;
}

/// True for a relationship of a kind whose target is read as XML (the kinds above), whatever the target's name or
/// declared content type.
bool namesXml(const QString& type)
{
    const QStringView relationKind = kindOf(type);
    return std::any_of(std::begin(kPartKinds), std::end(kPartKinds),
        [&](const auto& k) { return relationKind == QLatin1String(k.first); });
}

/// The part whose relationships `relsName` holds ("word/_rels/document.xml.rels" -> "word/document.xml";
/// "_rels/.rels" -> the package, empty).
QString sourceOfRelationships(const QString& relsName)
{
    const qsizetype at = relsName.lastIndexOf(QLatin1String("_rels/"));
    return relsName.left(at) + relsName.mid(at + 6).chopped(5);
}

} // namespace

// ---------------------------------------------------------------- relationships

OpcRelationships OpcRelationships::parse(const QByteArray& xml)
{
    OpcRelationships rels;
    pugi::xml_document doc;
    if (!OpcXml::load(doc, xml))
        return rels;
    for (pugi::xml_node r : doc.document_element().children("Relationship")) {
        OpcRelationship rel;
        rel.id = QString::fromUtf8(r.attribute("Id").value());
        rel.type = QString::fromUtf8(r.attribute("Type").value());
        rel.target = QString::fromUtf8(r.attribute("Target").value());
        rel.external = QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External");
        rels.append(rel);
    }
    return rels;
}

QByteArray OpcRelationships::serialize() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Relationships");
    root.append_attribute("xmlns") = kPackageRelationshipsNs;
    for (const OpcRelationship& rel : m_items) {
        pugi::xml_node r = root.append_child("Relationship");
        r.append_attribute("Id") = rel.id.toUtf8().constData();
        r.append_attribute("Type") = rel.type.toUtf8().constData();
        r.append_attribute("Target") = rel.target.toUtf8().constData();
        if (rel.external)
            r.append_attribute("TargetMode") = "External";
    }
    return OpcXml::partBytes(doc);
}

const OpcRelationship* OpcRelationships::find(const QString& id) const
{
    if (!m_index) {
        m_index.emplace();
        for (size_t i = m_items.size(); i-- > 0;)
            m_index->insert(m_items[i].id, i); // the first of an id last, so it stays
    }
    const auto at = m_index->constFind(id);
    return at == m_index->cend() ? nullptr : &m_items[*at];
}

void OpcRelationships::append(const OpcRelationship& rel)
{
    if (m_index && !m_index->contains(rel.id))
        m_index->insert(rel.id, m_items.size());
    if (rel.id.startsWith(QLatin1String("rId")))
        m_largestId = std::max(m_largestId, rel.id.mid(3).toInt());
    m_items.push_back(rel);
}

const OpcRelationship* OpcRelationships::findByType(const QString& type) const
{
    for (const OpcRelationship& rel : m_items)
        if (sameType(rel.type, type))
            return &rel;
    return nullptr;
}

bool OpcRelationships::sameType(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QStringView kind = officeKind(a);
    return !kind.isEmpty() && kind == officeKind(b);
}

QString OpcRelationships::transitionalType(const QString& type)
{
    return type.startsWith(kStrictTypes) ? kTransitionalTypes + type.mid(kStrictTypes.size()) : type;
}

QString OpcRelationships::add(const QString& type, const QString& target, bool external)
{
    const OpcRelationship rel { QStringLiteral("rId%1").arg(m_largestId + 1), type, target, external };
    append(rel);
    return rel.id;
}

void OpcRelationships::remove(const QString& id)
{
    std::vector<OpcRelationship> items;
    std::swap(items, m_items);
    m_index.reset();
    m_largestId = 0;
    for (const OpcRelationship& rel : items)
        if (rel.id != id)
            append(rel);
}

// ---------------------------------------------------------------- package

/// A zip archive read from bytes that outlive it.
class OpcPackage::Reader
{
public:
    Reader(const QByteArray& bytes, int flags)
    {
        zip_error_init(&m_error);
        zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &m_error);
        m_zip = source ? zip_open_from_source(source, flags, &m_error) : nullptr;
        if (!m_zip && source)
            zip_source_free(source);
    }
    ~Reader()
    {
        if (m_zip)
            zip_discard(m_zip);
        zip_error_fini(&m_error);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    zip_t* zip() const { return m_zip; }

    /// Decompresses entry `index`, which must hold exactly `size` bytes; with `crc`, their checksum must
    /// match it too. Into *data when given, else only checked. False when the entry does not hold what
    /// its directory says.
    bool read(quint64 index, qint64 size, std::optional<quint32> crc, QByteArray* data) const
    {
        zip_file_t* file = zip_fopen_index(m_zip, index, 0);
        if (!file)
            return false;
        QByteArray buffer;
        if (data)
            buffer.resize(qsizetype(size));
        else
            buffer.resize(qsizetype(std::min<qint64>(size, 1 << 16)));
        uLong sum = crc32(0, nullptr, 0);
        qint64 done = 0;
        bool ok = true;
        while (ok && done < size) {
            const qint64 want = data ? size - done : std::min<qint64>(size - done, buffer.size());
            char* into = data ? buffer.data() + done : buffer.data();
            const zip_int64_t got = zip_fread(file, into, zip_uint64_t(want));
            if (got <= 0) {
                ok = false;
                break;
            }
            sum = crc32(sum, reinterpret_cast<const Bytef*>(into), uInt(got));
            done += got;
        }
        // Nothing may follow the declared size.
        char extra = 0;
        if (ok && zip_fread(file, &extra, 1) != 0)
            ok = false;
        if (zip_fclose(file) != 0)
            ok = false;
        if (ok && crc && sum != *crc)
            ok = false;
        if (ok && data)
            *data = buffer;
        return ok;
    }

private:
    zip_t* m_zip = nullptr;
    zip_error_t m_error;
};

/// The compressed file a package was read from, opened once: the package and its copies read their parts through
/// it, one read at a time, as opening a large archive again for each part would cost its whole directory each time.
struct OpcPackage::Archive
{
    explicit Archive(const QByteArray& bytes)
        : file(bytes)
        , reader(file, ZIP_RDONLY | ZIP_CHECKCONS)
    {
    }
    const QByteArray file;
    const Reader reader;
    std::mutex lock;
};

OpcPackage::OpcPackage() = default;
OpcPackage::~OpcPackage() = default;
OpcPackage::OpcPackage(const OpcPackage&) = default;
OpcPackage& OpcPackage::operator=(const OpcPackage&) = default;

std::unique_ptr<OpcPackage> OpcPackage::open(const QString& path, QString* error, const OpcLimits& limits)
{
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("檔案不存在:") + path;
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error
                = QStringLiteral("無法開啟檔案:") + path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
        return nullptr;
    }
    if (file.size() > limits.maxTotalBytes) {
        if (error)
            *error = QStringLiteral("檔案已損毀，無法讀取（檔案過大）:") + path;
        return nullptr;
    }
    return fromBytes(file.readAll(), path, error, limits);
}

std::unique_ptr<OpcPackage> OpcPackage::fromBytes(
    const QByteArray& bytes, const QString& nameForErrors, QString* error, const OpcLimits& limits)
{
    auto fail = [&](const QString& text) -> std::unique_ptr<OpcPackage> {
        if (error)
            *error = text;
        return nullptr;
    };
    auto damagedText = [&](const QString& reason) {
        return QStringLiteral("檔案已損毀，無法讀取（%1）:%2").arg(reason, nameForErrors);
    };
    auto tooLargeText = [&](const QString& reason) {
        return QStringLiteral("檔案內容超過上限，無法讀取（%1）:%2").arg(reason, nameForErrors);
    };
    auto damaged = [&](const QString& reason) { return fail(damagedText(reason)); };
    auto tooLarge = [&](const QString& reason) { return fail(tooLargeText(reason)); };
    // A package protected by a password is kept in the compound file of the old formats: it is no legacy file.
    // Either is named in the terms of the file the name says (a workbook's, a Word document's).
    const bool workbook = nameForErrors.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
    if (CompoundFile::isEncryptedPackage(bytes)) {
        return fail(QStringLiteral("檔案設有密碼保護，請取消密碼後另存為%1:%2")
                        .arg(workbook ? QStringLiteral(".xlsx") : QStringLiteral(".docx"), nameForErrors));
    }
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0")))
        return fail((workbook ? QStringLiteral("不支援舊版Excel格式(.xls)，請另存為.xlsx:")
                              : QStringLiteral("不支援舊版Word格式(.doc)，請另存為.docx:"))
            + nameForErrors);
    if (!bytes.startsWith("PK"))
        return fail(QStringLiteral("不是Word文件(.docx):") + nameForErrors);
    if (bytes.size() > limits.maxTotalBytes)
        return damaged(QStringLiteral("檔案過大"));

    auto package = std::make_unique<OpcPackage>();
    package->m_archive = std::make_shared<Archive>(bytes);
    const Reader& reader = package->m_archive->reader;
    if (!reader.zip())
        return damaged(QStringLiteral("不是完整的壓縮檔"));

    // The directory first: names, sizes and ratios, before anything is decompressed.
    struct Entry
    {
        QString name;
        quint64 index;
        qint64 size;
        quint32 crc;
    };
    std::vector<Entry> entries;
    std::set<QString> seen;
    const zip_int64_t count = zip_get_num_entries(reader.zip(), 0);
    if (count > limits.maxEntries)
        return damaged(QStringLiteral("項目超過 %1 個").arg(limits.maxEntries));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC
            | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if (zip_stat_index(reader.zip(), zip_uint64_t(i), 0, &st) != 0 || (st.valid & needed) != needed)
            return damaged(QStringLiteral("壓縮檔目錄不完整"));
        const QString name = QString::fromUtf8(st.name);
        if (!seen.insert(nameKey(name)).second)
            return damaged(QStringLiteral("項目名稱重複: ") + name);
        const bool folder = name.endsWith(QLatin1Char('/'));
        if (!isPartName(folder ? name.chopped(1) : name))
            return damaged(QStringLiteral("項目名稱不合法: ") + name);
        if (folder)
            continue;
        if (st.encryption_method != ZIP_EM_NONE || !zip_compression_method_supported(st.comp_method, 0))
            return damaged(QStringLiteral("項目無法解壓縮: ") + name);
        const qint64 size = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(limits.maxTotalBytes) + 1));
        if (size > limits.maxPartBytes)
            return damaged(QStringLiteral("項目過大: ") + name);
        // A size out of all proportion to the compressed bytes is a bomb or a lie, whatever the caps.
        if (size > limits.ratioFromBytes && zip_uint64_t(size) / std::max<zip_uint64_t>(st.comp_size, 1)
                >= zip_uint64_t(limits.maxRatio))
            return damaged(QStringLiteral("壓縮比例異常: ") + name);
        total += size;
        if (total > limits.maxTotalBytes)
            return tooLarge(QStringLiteral("內容總量過大: 超過 %1")
                                .arg(QLocale::c().formattedDataSize(limits.maxTotalBytes, 0)));
        entries.push_back(Entry { name, zip_uint64_t(i), size, st.crc });
    }

    // The content types, which tell the XML parts.
    const auto types = std::find_if(
        entries.begin(), entries.end(), [](const Entry& e) { return sameName(e.name, QLatin1String(kContentTypesPart)); });
    QByteArray typesXml;
    QString reason;
    if (types == entries.end())
        return fail(QStringLiteral("不是Word文件(.docx):") + nameForErrors);
    if (!reader.read(types->index, types->size, types->crc, &typesXml))
        return damaged(QStringLiteral("檢查碼不符: ") + types->name);
    // Held to what every XML part is held to, and said as for them; what is sound XML but no content types is no
    // package.
    typesXml = OpcXml::normalized(typesXml, &reason);
    if (typesXml.isEmpty())
        return damaged(reason + QStringLiteral(": ") + types->name);
    if (!package->readContentTypes(typesXml))
        return fail(QStringLiteral("不是Word文件(.docx):") + nameForErrors);

    // An XML part is checked against the caps by its declared size before it is decompressed (and the reading
    // stops where that size ends), then its elements are counted. Its bytes are kept only when reading changed them.
    qint64 elements = 0;
    struct XmlRead
    {
        QByteArray bytes;
        bool changed = false;
    };
    const auto readXml = [&](const Entry& e, XmlRead* read) -> QString {
        if (e.size > limits.maxXmlPartBytes)
            return tooLargeText(QStringLiteral("XML 超過 %1: %2")
                                    .arg(QLocale::c().formattedDataSize(limits.maxXmlPartBytes, 0), e.name));
        QByteArray data;
        if (!reader.read(e.index, e.size, e.crc, &data))
            return damagedText(QStringLiteral("檢查碼不符: ") + e.name);
        int partElements = 0;
        read->bytes = OpcXml::normalized(data, &reason, &partElements);
        if (read->bytes.isEmpty())
            return damagedText(reason + QStringLiteral(": ") + e.name);
        elements += partElements;
        if (elements > limits.maxElements)
            return tooLargeText(QStringLiteral("XML 元素超過 %1 個").arg(limits.maxElements));
        read->changed = read->bytes != data;
        return {};
    };

    // Only what relationships reach from the package's root is read, each relationships part once its source is
    // reached. A part that nothing reaches is checked as any picture is (its cap and checksum) and left out of the
    // package, unread, with its relationships. A part that a relationship of a kind read as XML names (styles, the
    // main document) is an XML part whatever its name or declared type.
    std::map<QString, const Entry*> byName; ///< by nameKey
    for (const Entry& e : entries)
        byName.emplace(nameKey(e.name), &e);
    std::map<quint64, XmlRead> relationshipParts; ///< by entry
    std::set<QString> reached; ///< part names as compared (nameKey)
    std::set<QString> xmlTargets; ///< part names as compared (nameKey)
    std::vector<QString> sources { QString() }; ///< reached and not yet followed; empty: the package
    while (!sources.empty()) {
        const QString source = sources.back();
        sources.pop_back();
        const auto relsEntry = byName.find(nameKey(relationshipsPartName(source)));
        if (relsEntry == byName.end())
            continue;
        const Entry& e = *relsEntry->second;
        XmlRead& read = relationshipParts[e.index];
        if (const QString why = readXml(e, &read); !why.isEmpty())
            return fail(why);
        pugi::xml_document rels;
        OpcXml::load(rels, read.bytes);
        for (pugi::xml_node r : rels.document_element().children("Relationship")) {
            if (QByteArray(r.attribute("TargetMode").value()) == "External")
                continue;
            const QString type = QString::fromUtf8(r.attribute("Type").value());
            const QString target = resolveTarget(source, QString::fromUtf8(r.attribute("Target").value()));
            // A target of another kind (a picture named as styles) is refused below, as the relationship says.
            if (namesXml(type) && fitsRelationship(type, package->contentType(target)))
                xmlTargets.insert(nameKey(target));
            const auto part = byName.find(nameKey(target));
            if (!target.isEmpty() && part != byName.end() && !isRelationshipsPart(target)
                && reached.insert(nameKey(target)).second)
                sources.push_back(part->second->name);
        }
    }

    // Every other entry is decompressed once to check it; any part not read as XML (a picture, an embedded object,
    // whatever nothing reaches) is held to a cap of its own before that.
    for (const Entry& e : entries) {
        if (&e == &*types)
            continue;
        Part part { e.name, QByteArray(), false, e.index, e.size };
        XmlRead read;
        const auto followed = relationshipParts.find(e.index);
        const bool kept
            = isRelationshipsPart(e.name) ? followed != relationshipParts.end() : reached.count(nameKey(e.name)) != 0;
        if (kept && isRelationshipsPart(e.name)) {
            read = std::move(followed->second);
        } else if (kept
            && (extensionOf(e.name) == QLatin1String("xml")
                || package->contentType(e.name).endsWith(QLatin1String("xml"), Qt::CaseInsensitive)
                || xmlTargets.count(nameKey(e.name)))) {
            if (const QString why = readXml(e, &read); !why.isEmpty())
                return fail(why);
        } else {
            if (e.size > limits.maxMediaBytes)
                return tooLarge(QStringLiteral("圖片或內嵌物件超過 %1: %2")
                                    .arg(QLocale::c().formattedDataSize(limits.maxMediaBytes, 0), e.name));
            if (!reader.read(e.index, e.size, e.crc, nullptr))
                return damaged(QStringLiteral("檢查碼不符: ") + e.name);
        }
        if (read.changed) {
            part.data = read.bytes;
            part.inMemory = true;
        }
        if (!kept)
            continue;
        // What nothing reaches is no part of the document, whatever it is named (Word for the web's
        // "[trash]/0000.dat", an owner file "~$x.docx"): only a part that is read needs a content type.
        if (!isRelationshipsPart(e.name) && package->contentType(e.name).isEmpty())
            return damaged(QStringLiteral("缺少內容類型: ") + e.name);
        package->m_parts.push_back(std::move(part));
        package->m_index.reset();
    }

    // Relationship targets must stay inside the package and name parts, not the root or package files.
    for (const Part& part : package->m_parts) {
        if (!isRelationshipsPart(part.name))
            continue;
        pugi::xml_document rels;
        OpcXml::load(rels, package->bytesOf(part));
        if (QByteArray(rels.document_element().name()) != "Relationships")
            return damaged(QStringLiteral("關聯格式錯誤: ") + part.name);
        const QString source = sourceOfRelationships(part.name);
        for (pugi::xml_node r : rels.document_element().children("Relationship")) {
            if (QByteArray(r.attribute("TargetMode").value()) == "External")
                continue;
            const QString target = QString::fromUtf8(r.attribute("Target").value());
            const QString resolved = resolveTarget(source, target);
            if (resolved.isEmpty() || isRelationshipsPart(resolved) || sameName(resolved, QLatin1String(kContentTypesPart)))
                return damaged(QStringLiteral("關聯目標不合法: %1 → %2").arg(part.name, target));
            if (package->find(resolved)
                && !fitsRelationship(QString::fromUtf8(r.attribute("Type").value()), package->contentType(resolved)))
                return damaged(QStringLiteral("關聯目標類型不符: %1 → %2").arg(part.name, target));
        }
    }
    return package;
}

bool OpcPackage::readContentTypes(const QByteArray& xml)
{
    pugi::xml_document doc;
    if (!OpcXml::load(doc, xml))
        return false;
    pugi::xml_node root = doc.document_element();
    if (QString::fromUtf8(root.name()) != QLatin1String("Types"))
        return false;
    for (pugi::xml_node d : root.children("Default"))
        m_types.defaults[QString::fromUtf8(d.attribute("Extension").value()).toLower()]
            = QString::fromUtf8(d.attribute("ContentType").value());
    for (pugi::xml_node o : root.children("Override")) {
        QString part = QString::fromUtf8(o.attribute("PartName").value());
        if (part.startsWith(QLatin1Char('/')))
            part.remove(0, 1);
        m_types.overrides[part] = QString::fromUtf8(o.attribute("ContentType").value());
    }
    return true;
}

OpcLimits OpcLimits::forTemplate()
{
    OpcLimits limits;
    limits.maxTotalBytes = qint64(64) << 20;
    limits.maxXmlPartBytes = qint64(16) << 20;
    limits.maxMediaBytes = qint64(16) << 20;
    limits.maxElements = 1'000'000;
    return limits;
}

QByteArray OpcPackage::contentTypesXml() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Types");
    root.append_attribute("xmlns") = kContentTypesNs;
    // Every relationships part needs its type, which packages from elsewhere may state only per part.
    std::map<QString, QString> defaults = m_types.defaults;
    defaults.emplace(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    for (const auto& [ext, type] : defaults) {
        pugi::xml_node d = root.append_child("Default");
        d.append_attribute("Extension") = ext.toUtf8().constData();
        d.append_attribute("ContentType") = type.toUtf8().constData();
    }
    // Overrides in package order, so the bytes do not depend on how the map sorts; each under the name its part has,
    // however the file wrote it.
    std::map<QString, QString> overrides;
    for (const auto& [name, type] : m_types.overrides)
        overrides.emplace(nameKey(name), type);
    for (const Part& part : m_parts) {
        const QString& name = part.name;
        auto it = overrides.find(nameKey(name));
        if (it == overrides.end())
            continue;
        pugi::xml_node o = root.append_child("Override");
        o.append_attribute("PartName") = (QLatin1Char('/') + name).toUtf8().constData();
        o.append_attribute("ContentType") = it->second.toUtf8().constData();
    }
    return OpcXml::partBytes(doc);
}

const OpcPackage::Part* OpcPackage::find(const QString& name) const
{
    // By an index: a hostile package has its reader ask for each of thousands of parts.
    if (!m_index) {
        m_index.emplace();
        for (size_t i = m_parts.size(); i-- > 0;)
            m_index->insert(nameKey(m_parts[i].name), i); // the first of a name, as a search in order finds it
    }
    const auto it = m_index->constFind(nameKey(name));
    return it == m_index->constEnd() ? nullptr : &m_parts[*it];
}

OpcPackage::Part* OpcPackage::find(const QString& name)
{
    return const_cast<Part*>(std::as_const(*this).find(name));
}

QByteArray OpcPackage::bytesOf(const Part& part) const
{
    if (part.inMemory || !m_archive)
        return part.data;
    // Checked when the package was opened; copies of a package may be read from several threads.
    const std::lock_guard<std::mutex> reading(m_archive->lock);
    QByteArray data;
    if (!m_archive->reader.zip() || !m_archive->reader.read(part.index, part.size, std::nullopt, &data))
        return {};
    return data;
}

bool OpcPackage::hasPart(const QString& name) const { return find(name) != nullptr; }

QString OpcPackage::partName(const QString& name) const
{
    const Part* p = find(name);
    return p ? p->name : QString();
}

QByteArray OpcPackage::part(const QString& name) const
{
    const Part* p = find(name);
    return p ? bytesOf(*p) : QByteArray();
}

void OpcPackage::setPart(const QString& name, const QByteArray& data, const QString& contentType)
{
    Part* p = find(name);
    QString stored = name;
    if (p) {
        p->data = data;
        p->inMemory = true;
        stored = p->name;
    } else {
        m_parts.push_back(Part { name, data, true, 0, 0 });
        if (m_index)
            m_index->insert(nameKey(name), m_parts.size() - 1);
    }
    if (!contentType.isEmpty())
        m_types.overrides[stored] = contentType;
}

void OpcPackage::removePart(const QString& name)
{
    const QString relsName = relationshipsPartName(name);
    m_parts.erase(std::remove_if(m_parts.begin(), m_parts.end(),
                      [&](const Part& p) { return sameName(p.name, name) || sameName(p.name, relsName); }),
        m_parts.end());
    m_index.reset();
    for (auto it = m_types.overrides.begin(); it != m_types.overrides.end();) {
        if (sameName(it->first, name))
            it = m_types.overrides.erase(it);
        else
            ++it;
    }
}

QStringList OpcPackage::partNames() const
{
    QStringList names;
    for (const Part& part : m_parts)
        if (!isRelationshipsPart(part.name))
            names << part.name;
    return names;
}

QString OpcPackage::contentType(const QString& name) const
{
    for (const auto& [n, type] : m_types.overrides)
        if (sameName(n, name))
            return type;
    auto it = m_types.defaults.find(extensionOf(nameKey(name)));
    return it == m_types.defaults.end() ? QString() : it->second;
}

void OpcPackage::setDefaultContentType(const QString& extension, const QString& contentType)
{
    m_types.defaults[extension.toLower()] = contentType;
}

bool OpcPackage::hasDefaultContentType(const QString& extension) const
{
    return m_types.defaults.count(extension.toLower()) != 0;
}

OpcRelationships OpcPackage::relationships(const QString& partName) const
{
    return OpcRelationships::parse(part(relationshipsPartName(partName)));
}

void OpcPackage::setRelationships(const QString& partName, const OpcRelationships& rels)
{
    const QString name = relationshipsPartName(partName);
    if (rels.isEmpty()) {
        m_parts.erase(
            std::remove_if(m_parts.begin(), m_parts.end(), [&](const Part& p) { return sameName(p.name, name); }),
            m_parts.end());
        m_index.reset();
        return;
    }
    setPart(name, rels.serialize());
}

QString OpcPackage::mainPartName() const
{
    const OpcRelationships rels = relationships(QString());
    const OpcRelationship* rel = rels.findByType(QLatin1String(kRelOfficeDocument));
    if (!rel)
        return {};
    const QString part = resolveTarget(QString(), rel->target);
    const QString named = partName(part);
    return named.isEmpty() ? part : named;
}

void OpcPackage::addMainPart(const QString& name, const QByteArray& data, const QString& contentType)
{
    Q_ASSERT(mainPartName().isEmpty());
    setDefaultContentType(
        QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    setDefaultContentType(QStringLiteral("xml"), QStringLiteral("application/xml"));
    OpcRelationships root = relationships(QString());
    root.add(QLatin1String(kRelOfficeDocument), name);
    setRelationships(QString(), root);
    setPart(name, data, contentType);
}

QString OpcPackage::resolveTarget(const QString& sourcePart, const QString& target)
{
    // A scheme ("file:", "http:") or an authority ("//host") makes a URI that names no part.
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    const qsizetype slash = target.indexOf(QLatin1Char('/'));
    if (target.isEmpty() || (colon >= 0 && (slash < 0 || colon < slash)) || target.startsWith(QLatin1String("//"))
        || target.contains(QLatin1Char('\\')))
        return {};
    // Views into the names, not copies: a package may hold tens of thousands of relationships.
    QList<QStringView> segments;
    if (!target.startsWith(QLatin1Char('/'))) {
        const qsizetype folderEnd = sourcePart.lastIndexOf(QLatin1Char('/'));
        if (folderEnd > 0)
            segments = QStringView(sourcePart).left(folderEnd).split(QLatin1Char('/'));
    }
    for (const QStringView seg : QStringView(target).split(QLatin1Char('/'))) {
        if (seg == QLatin1String("..")) {
            if (segments.isEmpty())
                return {}; // above the package root
            segments.removeLast();
        } else if (!seg.isEmpty() && seg != QLatin1String(".")) {
            segments << seg;
        }
    }
    QString name;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            name += QLatin1Char('/');
        name += segments[i];
    }
    return isPartName(name) ? name : QString(); // empty: the root itself
}

bool OpcPackage::isPartName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        return false;
    const QList<QStringView> segments = QStringView(name).split(QLatin1Char('/'));
    if (segments.first().contains(QLatin1Char(':')))
        return false; // "C:", "file:"
    for (const QStringView seg : segments)
        if (seg.isEmpty() || seg == QLatin1String(".") || seg == QLatin1String(".."))
            return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

QString OpcPackage::relativeTarget(const QString& sourcePart, const QString& partName)
{
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    if (!folder.isEmpty() && partName.startsWith(folder))
        return partName.mid(folder.size());
    return QLatin1Char('/') + partName;
}

QString OpcPackage::relationshipsPartName(const QString& partName)
{
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : partName.left(slash + 1);
    return folder + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
}

QByteArray OpcPackage::toBytes(QString* error) const
{
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr) : nullptr;
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        zip_error_fini(&zerr);
        if (error)
            *error = QStringLiteral("無法建立壓縮檔");
        return {};
    }
    zip_source_keep(buffer);

    // Every entry gets 1980-01-01 00:00 (the DOS epoch), so equal documents give equal bytes.
    const zip_uint16_t dosTime = 0;
    const zip_uint16_t dosDate = (1 << 5) | 1;
    // The bytes stay alive until the archive is closed, which is when they are compressed.
    std::vector<std::pair<QString, QByteArray>> entries;
    entries.emplace_back(QString::fromLatin1(kContentTypesPart), contentTypesXml());
    for (const Part& part : m_parts)
        entries.emplace_back(part.name, bytesOf(part));

    bool ok = true;
    for (const auto& [name, data] : entries) {
        // A name that is no part name never leaves: it could point outside the folder of whoever unzips it.
        if (!isPartName(name) || (&data != &entries.front().second && sameName(name, QLatin1String(kContentTypesPart)))) {
            ok = false;
            break;
        }
        zip_source_t* src = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = src ? zip_file_add(archive, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            ok = false;
            break;
        }
        zip_file_set_dostime(archive, zip_uint64_t(index), dosTime, dosDate, 0);
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        zip_error_fini(&zerr);
        if (error)
            *error = QStringLiteral("無法寫入壓縮檔");
        return {};
    }

    QByteArray bytes;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(st.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (read != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    zip_error_fini(&zerr);
    if (bytes.isEmpty() && error)
        *error = QStringLiteral("無法寫入壓縮檔");
    return bytes;
}

bool OpcPackage::save(const QString& path, QString* error) const
{
    QString zipError;
    const QByteArray bytes = toBytes(&zipError);
    if (bytes.isEmpty()) {
        if (error)
            *error = zipError + QLatin1Char(':') + path;
        return false;
    }
    // A temporary file beside the target, renamed over it once complete.
    QString reason;
    if (!FileWriting::writeAtomically(path, bytes, &reason)) {
        if (error)
            *error = FileWriting::failureText(path, reason);
        return false;
    }
    return true;
}

qint64 OpcPackage::memoryBytes() const
{
    qint64 bytes = m_archive ? m_archive->file.size() : 0;
    for (const Part& part : m_parts)
        bytes += part.data.size() + qint64(sizeof(Part));
    return bytes;
}
