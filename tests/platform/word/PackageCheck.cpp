/*
 * Checks a zip package, given as bytes or read from a file, and returns one line of text per
 * problem it finds, or an empty list when it finds none. packageProblems reads every entry into
 * two maps keyed by lower-case name, one holding the bytes and one the name as written. It
 * requires exactly one content-types part, then checks that each part has a content type and
 * well-formed XML and that each internal relationship target exists under its exact name. It then
 * appends the outside-link and field checks, which read the same two maps. rawZip builds a zip in
 * memory from name and data pairs and applies none of these checks.
 */
#include "PackageCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// A name fails when it is empty, holds a backslash, has a colon in its first segment, or has an
// empty, "." or ".." segment, so "/word/a.xml" and "word//a.xml" both fail on their empty segment.
bool isPartName(const QString& name)
{
    // Only the first segment is tested for a colon: "c:/x.xml" fails, while "word/a:b.xml" passes.
    if (name.isEmpty() || name.contains(QLatin1Char('\\'))
        || name.section(QLatin1Char('/'), 0, 0).contains(QLatin1Char(':')))
        return false;
    for (const QString& segment : name.split(QLatin1Char('/')))
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

/// Empty when `xml` is well-formed for a strict reader (namespaces included), has no DTD, and every prefix that markup
/// compatibility lists (mc:Ignorable, mc:MustUnderstand, mc:Choice's Requires) is declared where it is listed, as
/// Word requires.
QString xmlProblem(const QByteArray& xml)
{
    static const QString mc = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");
    QXmlStreamReader reader(xml);
    // A listed prefix counts as declared when any open element declares it, including the element
    // that lists it, because its declarations are pushed before its attributes are read.
    std::vector<QStringList> declared; // per open element
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // A document type declaration is refused outright, before any other check.
        if (token == QXmlStreamReader::DTD)
            return QStringLiteral("DTD");
        if (token == QXmlStreamReader::EndElement)
            declared.pop_back();
        if (token != QXmlStreamReader::StartElement)
            continue;
        declared.emplace_back();
        for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
            declared.back() << d.prefix().toString();
        for (const QXmlStreamAttribute& a : reader.attributes()) {
            // Ignorable and MustUnderstand are themselves in the compatibility namespace, while
            // Requires is unqualified, so for Requires the element's namespace is tested instead
            // of the attribute's.
            const bool listsPrefixes
                = (a.namespaceUri() == mc
                      && (a.name() == QLatin1String("Ignorable") || a.name() == QLatin1String("MustUnderstand")))
                || (a.name() == QLatin1String("Requires") && reader.namespaceUri() == mc);
            if (!listsPrefixes)
                continue;
            // Each space-separated prefix must be declared, so mc:Ignorable="w14 wp14" needs both
            // w14 and wp14 in scope; the first missing prefix ends the check.
            for (const QString& prefix : a.value().toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (std::none_of(
                        declared.begin(), declared.end(), [&](const QStringList& p) { return p.contains(prefix); }))
                    return QStringLiteral("%1 lists undeclared prefix %2").arg(a.qualifiedName().toString(), prefix);
        }
    }
    // Any remaining problem is the reader's own, such as an undeclared prefix or a mismatched tag.
    return reader.hasError() ? reader.errorString() : QString();
}

/// The part an internal target names, or empty when it leaves the package.
QString resolve(const QString& sourcePart, const QString& target)
{
    // A relative target starts from the source part's folder, and a target starting with '/'
    // starts from the root. For example, source "word/document.xml" with target
    // "../customXml/item1.xml" gives "customXml/item1.xml". For the package's own relationships
    // the source part is empty, so targets start from the root.
    QStringList segments;
    if (!target.startsWith(QLatin1Char('/')) && sourcePart.contains(QLatin1Char('/')))
        segments = sourcePart.left(sourcePart.lastIndexOf(QLatin1Char('/'))).split(QLatin1Char('/'));
    for (const QString& segment : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            // A ".." that climbs above the root yields an empty name, which the caller reports as
            // a missing target.
            if (segments.isEmpty())
                return {};
            segments.removeLast();
        } else if (segment != QLatin1String(".")) {
            segments << segment;
        }
    }
    return segments.join(QLatin1Char('/'));
}

const QString kRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kVmlOfficeNs = QStringLiteral("urn:schemas-microsoft-com:office:office");
const QString kVmlNs = QStringLiteral("urn:schemas-microsoft-com:vml");

/// Relationships to outside files other than hyperlinks, references to relationships a part lacks, and fields
/// that fetch a file: what makes office software reach outside the package, or trip over a reference.
QStringList outsideLinkProblems(const std::map<QString, QByteArray>& entries, const std::map<QString, QString>& names)
{
    QStringList problems;
    // Keys are the source part derived from the relationships part's name, for example
    // "word/_rels/document.xml.rels" becomes "word/document.xml", in the same lower case as the
    // entries.
    std::map<QString, std::set<QString>> ids; // lower-case source part -> relationship ids
    std::map<QString, std::set<QString>> outsideIds; // lower-case source part -> ids of outside relationships
    for (const auto& [lower, data] : entries) {
        if (!lower.endsWith(QLatin1String(".rels")) || !lower.contains(QLatin1String("_rels/")))
            continue;
        const qsizetype at = lower.lastIndexOf(QLatin1String("_rels/"));
        std::set<QString>& ofSource = ids[lower.left(at) + lower.mid(at + 6).chopped(5)];
        for (QXmlStreamReader reader(data); !reader.atEnd();) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Relationship"))
                continue;
            const auto attributes = reader.attributes();
            // Every Id is recorded, internal or external, so the second pass can tell a dangling
            // reference from a good one.
            ofSource.insert(attributes.value(QLatin1String("Id")).toString());
            const QString type = attributes.value(QLatin1String("Type")).toString();
            if (attributes.value(QLatin1String("TargetMode")) != QLatin1String("External"))
                continue;
            outsideIds[lower.left(at) + lower.mid(at + 6).chopped(5)].insert(
                attributes.value(QLatin1String("Id")).toString());
            // An external relationship of any type but hyperlink is reported at once, named by the
            // last segment of its type, for example "image".
            if (!type.endsWith(QLatin1String("/hyperlink")))
                problems << QStringLiteral("%1: outside link %2").arg(names.at(lower), type.section(u'/', -1));
        }
    }
    // The codes are matched case-insensitively as whole words, so "includepicture" matches while
    // "LINKS" does not.
    static const QRegularExpression fetching(
        QStringLiteral("\\b(INCLUDEPICTURE|INCLUDETEXT|INCLUDE|IMPORT|LINK|DDE|DDEAUTO)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const auto& [lower, data] : entries) {
        if (!lower.endsWith(QLatin1String(".xml")) || lower.contains(QLatin1String("_rels/")))
            continue;
        // A part without relationships gets empty sets here, so any non-empty relationship
        // reference it holds is reported as missing.
        const std::set<QString>& known = ids[lower];
        const std::set<QString>& outside = outsideIds[lower];
        QString codes;
        bool inCode = false;
        for (QXmlStreamReader reader(data); !reader.atEnd();) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Only text directly inside instrText counts as a field code; any end tag clears
                // the flag.
                inCode = reader.name() == QLatin1String("instrText");
                // Only a hyperlink a reader clicks may name an outside relationship, or hold an address outside the
                // package: a VML shape's, not its picture's source.
                const bool clickable = reader.name() == QLatin1String("hyperlink")
                    || reader.name() == QLatin1String("hlinkClick") || reader.name() == QLatin1String("hlinkHover");
                // Picture elements are matched by local name in any namespace; every other element
                // in the VML namespace counts as a shape.
                const bool picture = reader.name() == QLatin1String("imagedata")
                    || reader.name() == QLatin1String("fill") || reader.name() == QLatin1String("stroke");
                const bool shape = reader.namespaceUri() == kVmlNs && !picture;
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    // A reference is any attribute in the relationships namespace, or o:relid.
                    const bool reference = a.namespaceUri() == kRelationshipsNs
                        || (a.namespaceUri() == kVmlOfficeNs && a.name() == QLatin1String("relid"));
                    const bool href = a.name() == QLatin1String("href");
                    // A reference to an external relationship is allowed only as an href on a
                    // non-picture element, or as the id of hyperlink, hlinkClick or hlinkHover.
                    // For example, r:id on w:hyperlink may name an external target, while r:embed
                    // on a blip may not.
                    if (reference && outside.count(a.value().toString())
                        && !((href && !picture) || (clickable && a.name() == QLatin1String("id"))))
                        problems << QStringLiteral("%1: %2 fetches outside link %3")
                                        .arg(names.at(lower), reader.name().toString(), a.value().toString());
                    const QString value = a.value().trimmed().toString();
                    // An href, src or althref that is not a reference and is neither empty nor a
                    // '#' anchor counts as an outside address. The one exception is an unqualified
                    // href on a VML shape, so a shape's href passes while imagedata's src does
                    // not.
                    if (!reference && (href || a.name() == QLatin1String("src") || a.name() == QLatin1String("althref"))
                        && !value.isEmpty() && !value.startsWith(QLatin1Char('#'))
                        && !(shape && href && a.namespaceUri().isEmpty()))
                        problems << QStringLiteral("%1: %2 holds outside address %3")
                                        .arg(names.at(lower), reader.name().toString(), value);
                    // An empty reference names none (Word writes r:blip="" on every shape of a diagram's layout).
                    if (a.namespaceUri() == kRelationshipsNs && !a.value().isEmpty()
                        && !known.count(a.value().toString()))
                        problems << QStringLiteral("%1: reference %2 missing").arg(names.at(lower), a.value().toString());
                    // Codes held in an instr attribute are padded with spaces so that word
                    // boundaries hold between pieces gathered from different places.
                    if (a.name() == QLatin1String("instr"))
                        codes += QLatin1Char(' ') + a.value().toString() + QLatin1Char(' ');
                }
            } else if (token == QXmlStreamReader::EndElement) {
                inCode = false;
            } else if (token == QXmlStreamReader::Characters && inCode) {
                codes += reader.text();
            }
        }
        // Only the first fetching code found in a part is reported.
        if (const auto match = fetching.match(codes); match.hasMatch())
            problems << QStringLiteral("%1: field %2").arg(names.at(lower), match.captured(1));
    }
    return problems;
}

/// Field characters that do not balance in a part, for a reader that takes the first alternative of alternate
/// content (as Word does): a separator or end without its field, a field left open. Office software takes
/// whatever follows an open field as its code, so that the rest of the story does not show.
QStringList fieldProblems(const std::map<QString, QByteArray>& entries, const std::map<QString, QString>& names)
{
    QStringList problems;
    for (const auto& [lower, data] : entries) {
        if (!lower.endsWith(QLatin1String(".xml")) || lower.contains(QLatin1String("_rels/")))
            continue;
        int open = 0;
        // Fields nest, for example begin, begin, separate, end, end, so the stack records for each
        // open field whether its separator has been seen.
        std::vector<bool> separators; // of the open fields, innermost last: whether each has its separator
        int fallback = 0; // depth inside an alternative a reader of the first one skips
        bool stray = false;
        for (QXmlStreamReader reader(data); !reader.atEnd();) {
            const auto token = reader.readNext();
            // The depth counter is lowered before the start-element test, so the end tag of
            // mc:Fallback brings it back to zero and checking resumes after it.
            if (token == QXmlStreamReader::EndElement && fallback > 0)
                --fallback;
            if (token != QXmlStreamReader::StartElement)
                continue;
            // The Fallback element itself raises the depth to one, and each element inside it
            // raises it further, so no fldChar within it is ever counted.
            if (fallback > 0 || reader.qualifiedName() == QLatin1String("mc:Fallback")) {
                ++fallback;
                continue;
            }
            if (reader.name() != QLatin1String("fldChar"))
                continue;
            const auto type = reader.attributes().value(QLatin1String("w:fldCharType"));
            if (type == QLatin1String("begin")) {
                ++open;
                separators.push_back(false);
            } else if (type == QLatin1String("separate") && open > 0 && !separators.back()) {
                separators.back() = true;
            } else if (type == QLatin1String("end") && open > 0) {
                --open;
                separators.pop_back();
            } else {
                stray = true;
            }
        }
        // Stray characters are reported once per part, however many there are, and open fields by
        // their count.
        if (stray)
            problems << QStringLiteral("%1: field character without its field").arg(names.at(lower));
        if (open > 0)
            problems << QStringLiteral("%1: %2 fields left open").arg(names.at(lower)).arg(open);
    }
    return problems;
}

} // namespace

QStringList packageProblems(const QByteArray& zipBytes)
{
    QStringList problems;
    zip_error_t error;
    zip_error_init(&error);
    // With a free flag of 0 the source does not take the bytes, so zipBytes must outlive the
    // archive; ZIP_CHECKCONS asks libzip to check the archive's consistency on opening.
    zip_source_t* source = zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // When opening fails, the source still belongs to the caller and is freed here.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return { QStringLiteral("not a zip package") };
    }
    std::map<QString, QByteArray> entries; // lower-case name -> bytes
    std::map<QString, QString> names; // lower-case name -> name as written
    int contentTypesParts = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        const QString name = QString::fromUtf8(st.name);
        // Entries ending in '/' are folders and are skipped.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if (!isPartName(name))
            problems << QStringLiteral("entry name %1").arg(name);
        // Names that differ only in case are duplicates, and the later entry replaces the earlier
        // one in both maps.
        if (names.count(name.toLower()))
            problems << QStringLiteral("entry %1 twice").arg(name);
        if (name.compare(QLatin1String("[Content_Types].xml"), Qt::CaseInsensitive) == 0)
            ++contentTypesParts;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        // A short or failed read is reported, but the entry is still stored, so the later checks
        // still see it.
        if (!file || zip_fread(file, data.data(), st.size) != zip_int64_t(st.size))
            problems << QStringLiteral("entry %1 unreadable").arg(name);
        if (file)
            zip_fclose(file);
        entries[name.toLower()] = data;
        names[name.toLower()] = name;
    }
    // The archive owns the source once opened, and discarding it releases both without writing
    // anything.
    zip_discard(archive);
    zip_error_fini(&error);
    // Without exactly one content-types part nothing further is checked, and the problems found so
    // far are returned with the count.
    if (contentTypesParts != 1)
        return problems << QStringLiteral("%1 content-types parts").arg(contentTypesParts);

    // Content types.
    std::map<QString, QString> defaults;
    std::map<QString, QString> overrides;
    const QByteArray types = entries[QStringLiteral("[content_types].xml")];
    if (const QString problem = xmlProblem(types); !problem.isEmpty())
        return problems << QStringLiteral("[Content_Types].xml: ") + problem;
    for (QXmlStreamReader reader(types); !reader.atEnd();) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = reader.attributes();
        // Defaults are keyed by lower-case extension, and overrides by part name with its leading
        // '/' dropped, so "/word/document.xml" becomes "word/document.xml".
        if (reader.name() == QLatin1String("Default"))
            defaults[attributes.value(QLatin1String("Extension")).toString().toLower()]
                = attributes.value(QLatin1String("ContentType")).toString();
        else if (reader.name() == QLatin1String("Override"))
            overrides[attributes.value(QLatin1String("PartName")).toString().mid(1).toLower()]
                = attributes.value(QLatin1String("ContentType")).toString();
    }
    // An override wins over a default. The extension counts only when its dot follows the last
    // '/', so "_rels/.rels" has the extension "rels" and "word/a.d/x" has none; with no match the
    // type is empty.
    auto typeOf = [&](const QString& lowerName) {
        if (overrides.count(lowerName))
            return overrides[lowerName];
        const qsizetype dot = lowerName.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > lowerName.lastIndexOf(QLatin1Char('/')) ? lowerName.mid(dot + 1) : QString();
        return defaults.count(extension) ? defaults[extension] : QString();
    };

    for (const auto& [lower, data] : entries) {
        if (lower == QLatin1String("[content_types].xml"))
            continue;
        const QString name = names[lower];
        const QString type = typeOf(lower);
        if (type.isEmpty())
            problems << QStringLiteral("%1 has no content type").arg(name);
        // A part is parsed as XML when its name ends in .xml or .rels, or its type ends in "xml",
        // such as a "+xml" type.
        if (lower.endsWith(QLatin1String(".xml")) || lower.endsWith(QLatin1String(".rels"))
            || type.endsWith(QLatin1String("xml"))) {
            if (const QString problem = xmlProblem(data); !problem.isEmpty())
                problems << QStringLiteral("%1: %2").arg(name, problem);
        }
        if (!lower.endsWith(QLatin1String(".rels")) || !lower.contains(QLatin1String("_rels/")))
            continue;
        const qsizetype at = name.lastIndexOf(QLatin1String("_rels/"));
        // The source part is built from the name as written, for example
        // "word/_rels/document.xml.rels" becomes "word/document.xml".
        const QString sourcePart = name.left(at) + name.mid(at + 6).chopped(5);
        for (QXmlStreamReader reader(data); !reader.atEnd();) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Relationship"))
                continue;
            const auto attributes = reader.attributes();
            if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            const QString target = attributes.value(QLatin1String("Target")).toString();
            const QString part = resolve(sourcePart, target);
            // A target must exist and must match its entry's case exactly, so "word/Styles.xml" is
            // reported as naming "word/styles.xml".
            if (part.isEmpty() || !entries.count(part.toLower()))
                problems << QStringLiteral("%1: target %2 missing").arg(name, target);
            else if (names[part.toLower()] != part) // stricter readers look names up as written
                problems << QStringLiteral("%1: target %2 names %3").arg(name, target, names[part.toLower()]);
        }
    }
    if (!entries.count(QStringLiteral("_rels/.rels")))
        problems << QStringLiteral("no package relationships");
    // The outside-link and field checks run only when the content-types part was present once and
    // well-formed.
    return problems << outsideLinkProblems(entries, names) << fieldProblems(entries, names);
}

QStringList packageProblems(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields a single problem naming its path.
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("cannot read ") + path };
    return packageProblems(file.readAll());
}

QByteArray rawZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // The writable buffer starts empty, and ZIP_TRUNCATE makes the archive begin with no entries.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // Keeping the buffer lets it outlive zip_close, which writes the archive into it and then
    // releases the archive.
    zip_source_keep(buffer);
    for (const auto& [name, data] : entries) {
        // Each entry refers to its data without copying it, so entries must stay alive until
        // zip_close has run; names are added as given and flagged as UTF-8.
        zip_source_t* part = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(archive, name.constData(), part, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    QByteArray bytes;
    zip_stat_t st;
    // If the buffer cannot be stat'ed or opened, an empty array is returned.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(st.size));
        zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}
