#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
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
    /// The first relationship of `type`, or null.
    const OpcRelationship* findByType(const QString& type) const;
    /// Adds a relationship under a fresh id ("rIdN", N one more than the largest in use) and returns the id.
    QString add(const QString& type, const QString& target, bool external = false);
    /// Adds a relationship under its own id (the caller keeps ids unique).
    void append(const OpcRelationship& rel) { m_items.push_back(rel); }
    void remove(const QString& id);
    bool isEmpty() const { return m_items.empty(); }

private:
    std::vector<OpcRelationship> m_items;
};

/// An Office Open XML package held in memory: parts by name, their content types and relationships.
/// Part names have no leading slash ("word/document.xml"). Saving is deterministic: parts keep the order
/// they were read in (new parts follow in the order they were added) and every entry has the same timestamp.
class OpcPackage
{
public:
    static constexpr const char* kRelOfficeDocument
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

    OpcPackage();
    ~OpcPackage();
    OpcPackage(const OpcPackage&);
    OpcPackage& operator=(const OpcPackage&);

    /// Reads the whole package. Returns null and sets *error (naming the file) when the file is missing,
    /// is not a zip package (a legacy binary Word file included) or has no content-types part.
    static std::unique_ptr<OpcPackage> open(const QString& path, QString* error = nullptr);
    /// As open(), from the bytes of a package.
    static std::unique_ptr<OpcPackage> fromBytes(
        const QByteArray& bytes, const QString& nameForErrors, QString* error = nullptr);

    bool hasPart(const QString& name) const;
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

    /// The part name a relative `target` of a relationship of `sourcePart` points to.
    static QString resolveTarget(const QString& sourcePart, const QString& target);
    /// The relative target from `sourcePart` to `partName` (for parts in or below the source's folder).
    static QString relativeTarget(const QString& sourcePart, const QString& partName);
    /// The relationships part that belongs to `partName` ("word/_rels/document.xml.rels").
    static QString relationshipsPartName(const QString& partName);

    /// Writes the package to a temporary file beside `path` and renames it over `path`, so a failed
    /// save never leaves a half-written file. Returns false and sets *error otherwise.
    bool save(const QString& path, QString* error = nullptr) const;
    /// The package as zip bytes (the same bytes save() writes).
    QByteArray toBytes(QString* error = nullptr) const;

private:
    struct ContentTypes
    {
        std::map<QString, QString> defaults; ///< extension (lower case) -> type
        std::map<QString, QString> overrides; ///< part name -> type
    };
    QByteArray contentTypesXml() const;
    bool readContentTypes(const QByteArray& xml);

    std::vector<std::pair<QString, QByteArray>> m_parts; ///< package order
    ContentTypes m_types;
};
