#include "platform/opc/OpcPackage.h"

#include "platform/opc/OpcXml.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>

namespace {

const char* const kContentTypesPart = "[Content_Types].xml";
const zip_uint64_t kMaxPartSize = zip_uint64_t(1) << 30;
const char* const kRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";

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

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// ---------------------------------------------------------------- relationships

OpcRelationships OpcRelationships::parse(const QByteArray& xml)
{
    OpcRelationships rels;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
        return rels;
    for (pugi::xml_node r : doc.document_element().children("Relationship")) {
        OpcRelationship rel;
        rel.id = QString::fromUtf8(r.attribute("Id").value());
        rel.type = QString::fromUtf8(r.attribute("Type").value());
        rel.target = QString::fromUtf8(r.attribute("Target").value());
        rel.external = QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External");
        rels.m_items.push_back(rel);
    }
    return rels;
}

QByteArray OpcRelationships::serialize() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Relationships");
    root.append_attribute("xmlns") = kRelationshipsNs;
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
    for (const OpcRelationship& rel : m_items)
        if (rel.id == id)
            return &rel;
    return nullptr;
}

const OpcRelationship* OpcRelationships::findByType(const QString& type) const
{
    for (const OpcRelationship& rel : m_items)
        if (rel.type == type)
            return &rel;
    return nullptr;
}

QString OpcRelationships::add(const QString& type, const QString& target, bool external)
{
    int largest = 0;
    for (const OpcRelationship& rel : m_items)
        if (rel.id.startsWith(QLatin1String("rId")))
            largest = std::max(largest, rel.id.mid(3).toInt());
    OpcRelationship rel { QStringLiteral("rId%1").arg(largest + 1), type, target, external };
    m_items.push_back(rel);
    return rel.id;
}

void OpcRelationships::remove(const QString& id)
{
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [&](const OpcRelationship& r) { return r.id == id; }),
        m_items.end());
}

// ---------------------------------------------------------------- package

OpcPackage::OpcPackage() = default;
OpcPackage::~OpcPackage() = default;
OpcPackage::OpcPackage(const OpcPackage&) = default;
OpcPackage& OpcPackage::operator=(const OpcPackage&) = default;

std::unique_ptr<OpcPackage> OpcPackage::open(const QString& path, QString* error)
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
    return fromBytes(file.readAll(), path, error);
}

std::unique_ptr<OpcPackage> OpcPackage::fromBytes(const QByteArray& bytes, const QString& nameForErrors, QString* error)
{
    auto fail = [&](const QString& text) -> std::unique_ptr<OpcPackage> {
        if (error)
            *error = text;
        return nullptr;
    };
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0")))
        return fail(QStringLiteral("不支援舊版Word格式(.doc)，請另存為.docx:") + nameForErrors);
    if (!bytes.startsWith("PK"))
        return fail(QStringLiteral("不是Word文件(.docx):") + nameForErrors);

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerr);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        zip_error_fini(&zerr);
        return fail(QStringLiteral("檔案已損毀，無法讀取:") + nameForErrors);
    }

    auto package = std::make_unique<OpcPackage>();
    bool ok = true;
    QByteArray contentTypes;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        // A damaged directory can claim any size; no part of a document comes near this one.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartSize) {
            ok = false;
            break;
        }
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry) {
            ok = false;
            break;
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(entry, data.data(), st.size);
        zip_fclose(entry);
        if (read != zip_int64_t(st.size)) {
            ok = false;
            break;
        }
        if (sameName(name, QLatin1String(kContentTypesPart)))
            contentTypes = data;
        else
            package->m_parts.emplace_back(name, data);
    }
    zip_discard(archive);
    zip_error_fini(&zerr);
    if (!ok)
        return fail(QStringLiteral("檔案已損毀，無法讀取:") + nameForErrors);
    if (contentTypes.isEmpty() || !package->readContentTypes(contentTypes))
        return fail(QStringLiteral("不是Word文件(.docx):") + nameForErrors);
    return package;
}

bool OpcPackage::readContentTypes(const QByteArray& xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size())))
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

QByteArray OpcPackage::contentTypesXml() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Types");
    root.append_attribute("xmlns") = kContentTypesNs;
    for (const auto& [ext, type] : m_types.defaults) {
        pugi::xml_node d = root.append_child("Default");
        d.append_attribute("Extension") = ext.toUtf8().constData();
        d.append_attribute("ContentType") = type.toUtf8().constData();
    }
    // Overrides in package order, so the bytes do not depend on how the map sorts.
    for (const auto& [name, data] : m_parts) {
        auto it = m_types.overrides.find(name);
        if (it == m_types.overrides.end())
            continue;
        pugi::xml_node o = root.append_child("Override");
        o.append_attribute("PartName") = (QLatin1Char('/') + name).toUtf8().constData();
        o.append_attribute("ContentType") = it->second.toUtf8().constData();
    }
    return OpcXml::partBytes(doc);
}

bool OpcPackage::hasPart(const QString& name) const
{
    return std::any_of(m_parts.begin(), m_parts.end(), [&](const auto& p) { return sameName(p.first, name); });
}

QByteArray OpcPackage::part(const QString& name) const
{
    for (const auto& [n, data] : m_parts)
        if (sameName(n, name))
            return data;
    return {};
}

void OpcPackage::setPart(const QString& name, const QByteArray& data, const QString& contentType)
{
    auto it = std::find_if(m_parts.begin(), m_parts.end(), [&](const auto& p) { return sameName(p.first, name); });
    QString stored = name;
    if (it != m_parts.end()) {
        it->second = data;
        stored = it->first;
    } else {
        m_parts.emplace_back(name, data);
    }
    if (!contentType.isEmpty())
        m_types.overrides[stored] = contentType;
}

void OpcPackage::removePart(const QString& name)
{
    const QString relsName = relationshipsPartName(name);
    m_parts.erase(std::remove_if(m_parts.begin(), m_parts.end(),
                      [&](const auto& p) { return sameName(p.first, name) || sameName(p.first, relsName); }),
        m_parts.end());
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
    for (const auto& [name, data] : m_parts)
        if (!isRelationshipsPart(name))
            names << name;
    return names;
}

QString OpcPackage::contentType(const QString& name) const
{
    for (const auto& [n, type] : m_types.overrides)
        if (sameName(n, name))
            return type;
    auto it = m_types.defaults.find(extensionOf(name));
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
            std::remove_if(m_parts.begin(), m_parts.end(), [&](const auto& p) { return sameName(p.first, name); }),
            m_parts.end());
        return;
    }
    setPart(name, rels.serialize());
}

QString OpcPackage::mainPartName() const
{
    const OpcRelationships rels = relationships(QString());
    const OpcRelationship* rel = rels.findByType(QLatin1String(kRelOfficeDocument));
    if (!rel)
        rel = rels.findByType(QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument"));
    return rel ? resolveTarget(QString(), rel->target) : QString();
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
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    QStringList segments = slash < 0 ? QStringList() : sourcePart.left(slash).split(QLatin1Char('/'));
    for (const QString& seg : target.split(QLatin1Char('/'))) {
        if (seg == QLatin1String(".."))
            segments.removeLast();
        else if (!seg.isEmpty() && seg != QLatin1String("."))
            segments << seg;
    }
    return segments.join(QLatin1Char('/'));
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
    const QByteArray types = contentTypesXml();
    std::vector<std::pair<QString, const QByteArray*>> entries;
    entries.emplace_back(QString::fromLatin1(kContentTypesPart), &types);
    for (const auto& [name, data] : m_parts)
        entries.emplace_back(name, &data);

    bool ok = true;
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(archive, data->constData(), zip_uint64_t(data->size()), 0);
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
    // QSaveFile writes a temporary file beside the target and renames it over the target on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error
                = QStringLiteral("無法儲存檔案:") + path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
        return false;
    }
    return true;
}
