#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

/// One relationship of a part (or of the package when the source is the root).
struct OpcRelationship
{
    QString id;
    QString type;
    QString target; ///< as written: relative to the source part's folder unless external
    bool external = false; ///< TargetMode="External": the target is a URL or a file outside the package
};

/// The relationships of one source part, in the order they were read or added.
class OpcRelationships
{
public:
    static OpcRelationships parse(const QByteArray& xml);
    QByteArray serialize() const;

    const std::vector<OpcRelationship>& items() const { return m_items; }
    const OpcRelationship* find(const QString& id) const;
    /// The first relationship of `type` in either spelling (see sameType), or null.
    const OpcRelationship* findByType(const QString& type) const;
    /// True when `a` and `b` name one relationship type. A Strict package spells the types of Office's own parts
    /// under "http://purl.oclc.org/ooxml/officeDocument/relationships/" where a transitional one writes
    /// "http://schemas.openxmlformats.org/officeDocument/2006/relationships/": either stands for the other.
    static bool sameType(const QString& a, const QString& b);
    /// `type` in the transitional spelling, which the program writes: a Strict type becomes its transitional twin.
    static QString transitionalType(const QString& type);
    /// Adds a relationship under a fresh id ("rIdN", N one more than the largest in use) and returns the id.
    QString add(const QString& type, const QString& target, bool external = false);
    /// Adds a relationship under its own id (the caller keeps ids unique).
    void append(const OpcRelationship& rel);
    void remove(const QString& id);
    bool isEmpty() const { return m_items.empty(); }

private:
    std::vector<OpcRelationship> m_items;
    /// Where the first of each id stands (made on the first look-up), and the largest N of the ids "rIdN": a part
    /// may hold thousands, each looked up and added one by one.
    mutable std::optional<QHash<QString, size_t>> m_index;
    int m_largestId = 0;
};

/// What a package may hold before it is refused: files a teacher downloads may be built to exhaust memory.
struct OpcLimits
{
    qint64 maxPartBytes = qint64(256) << 20; ///< one part, uncompressed
    qint64 maxTotalBytes = qint64(512) << 20; ///< every part together, uncompressed (and the file itself)
    qint64 maxRatio = 200; ///< uncompressed to compressed size of one part ...
    qint64 ratioFromBytes = qint64(1) << 20; ///< ... once the part is larger than this
    int maxEntries = 10000;
    /// One part read as XML, uncompressed: a relationships part, a part named or typed as XML, or a part that
    /// a relationship of a kind read as XML names (the main document, styles, a worksheet), whatever its name.
    qint64 maxXmlPartBytes = qint64(256) << 20;
    int maxElements = 50'000'000; ///< the elements of every XML part together
    qint64 maxMediaBytes = qint64(256) << 20; ///< one other part (a picture, an embedded object), uncompressed

    /// The caps of a template (a Word document or an Excel workbook that a run copies and fills): many times
    /// what a template holds, far below what costs a run its time or memory.
    static OpcLimits forTemplate();
};

/// An Office Open XML package: parts by name, their content types and relationships.
/// Part names have no leading slash ("word/document.xml"). Opening checks the whole package (names,
/// sizes, checksums, XML, relationships) but keeps only the compressed file in memory: a part is
/// decompressed when it is asked for. Saving is deterministic: parts keep the order they were read in
/// (new parts follow in the order they were added) and every entry has the same timestamp.
class OpcPackage
{
public:
    static constexpr const char* kRelOfficeDocument
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

    OpcPackage();
    ~OpcPackage();
    OpcPackage(const OpcPackage&);
    OpcPackage& operator=(const OpcPackage&);

    /// Opens and checks the package. Returns null and sets *error (naming the file and the reason) when
    /// the file is missing, is not a zip package (a legacy binary Word file included), has no content-types
    /// part, or is damaged or hostile: an entry name that is not a part name (see isPartName) or comes
    /// twice, a part beyond the limits, a checksum that does not match, XML that is not well-formed,
    /// nests too deeply or does not decode as it says, a part without a content type, a relationship
    /// target that leaves the package or names its root, or a part of another kind than its relationship
    /// says (a picture that is the main document). Characters XML does not allow are dropped from XML parts, and
    /// their namespaces are brought to the prefixes the program uses (OpcXml::normalized).
    static std::unique_ptr<OpcPackage> open(
        const QString& path, QString* error = nullptr, const OpcLimits& limits = OpcLimits());
    /// As open(), from the bytes of a package.
    static std::unique_ptr<OpcPackage> fromBytes(const QByteArray& bytes, const QString& nameForErrors,
        QString* error = nullptr, const OpcLimits& limits = OpcLimits());

    /// Part names compare as the package rules say: percent-encoded characters decoded, in any case.
    bool hasPart(const QString& name) const;
    /// The name the part that `name` names has in the package ("word/media/image1.png" for
    /// "word/Media/IMAGE%31.PNG"); empty when there is none.
    QString partName(const QString& name) const;
    /// The bytes of a part; empty when there is no such part.
    QByteArray part(const QString& name) const;
    /// Adds or replaces a part; a non-empty `contentType` is recorded as an override for it.
    void setPart(const QString& name, const QByteArray& data, const QString& contentType = {});
    /// Removes a part with its relationships part and content-type override.
    void removePart(const QString& name);
    /// Every part in package order, [Content_Types].xml and relationship parts excluded.
    QStringList partNames() const;

    /// The content type of a part: its override, else the default of its extension, else empty.
    QString contentType(const QString& name) const;
    void setDefaultContentType(const QString& extension, const QString& contentType);
    bool hasDefaultContentType(const QString& extension) const;

    /// The relationships whose source is `partName` (empty name: the package itself).
    OpcRelationships relationships(const QString& partName) const;
    /// Replaces them; an empty set removes the relationships part.
    void setRelationships(const QString& partName, const OpcRelationships& rels);

    /// The part that the package relationship "officeDocument" names, or empty.
    QString mainPartName() const;
    /// Starts a new package: the default content types of .rels and .xml parts, the main part `name` with its
    /// data and content type, and the package relationship "officeDocument" to it. The package has no main
    /// part yet.
    void addMainPart(const QString& name, const QByteArray& data, const QString& contentType);

    /// The part name an internal `target` of a relationship of `sourcePart` points to; empty when the
    /// target is no part name: empty, the package root, above the root, or a URI with a scheme.
    static QString resolveTarget(const QString& sourcePart, const QString& target);
    /// True for a name that can be a part of a package: relative, "/"-separated, no empty, "." or ".."
    /// segment, no backslash, colon before the first slash or control character.
    static bool isPartName(const QString& name);
    /// The relative target from `sourcePart` to `partName` (for parts in or below the source's folder).
    static QString relativeTarget(const QString& sourcePart, const QString& partName);
    /// The relationships part that belongs to `partName` ("word/_rels/document.xml.rels").
    static QString relationshipsPartName(const QString& partName);

    /// Writes the package to a temporary file beside `path` and renames it over `path`, so a failed
    /// save never leaves a half-written file. Returns false and sets *error otherwise.
    bool save(const QString& path, QString* error = nullptr) const;
    /// The package as zip bytes (the same bytes save() writes).
    QByteArray toBytes(QString* error = nullptr) const;

    /// About how many bytes of memory the package holds (the compressed file and the parts set since).
    qint64 memoryBytes() const;

private:
    struct ContentTypes
    {
        std::map<QString, QString> defaults; ///< extension (lower case) -> type
        std::map<QString, QString> overrides; ///< part name -> type
    };
    /// A part: its bytes when set (or changed on reading), else where they lie in the compressed file.
    struct Part
    {
        QString name;
        QByteArray data;
        bool inMemory = true;
        quint64 index = 0; ///< entry of the compressed file
        qint64 size = 0; ///< uncompressed size of that entry
    };
    class Reader;
    struct Archive;

    QByteArray contentTypesXml() const;
    bool readContentTypes(const QByteArray& xml);
    const Part* find(const QString& name) const;
    Part* find(const QString& name);
    QByteArray bytesOf(const Part& part) const;

    std::vector<Part> m_parts; ///< package order
    /// Each part's place in m_parts by its name as the package rules compare names; built when first asked for after
    /// parts went.
    mutable std::optional<QHash<QString, size_t>> m_index;
    std::shared_ptr<Archive> m_archive; ///< the compressed file the package was read from
    ContentTypes m_types;
};
