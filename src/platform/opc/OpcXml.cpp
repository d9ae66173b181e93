#include "platform/opc/OpcXml.h"

#include "platform/opc/AlternateContent.h"
#include "platform/opc/XmlNamespaces.h"

#include <QRegularExpression>

#include <expat.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

bool isLegal(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

/// The length of the well-formed UTF-8 sequence at `s` (at most `n` bytes) with its code point, or 0.
int decodeUtf8(const uchar* s, qsizetype n, char32_t* codePoint)
{
    const uchar lead = s[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (n < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (s[k] & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *codePoint = c;
    return length;
}

/// The length of the character reference ("&#65;", "&#x41;") at `s` with the code point it names, or 0
/// when `s` holds none.
int characterReference(const uchar* s, qsizetype n, char32_t* codePoint)
{
    if (n < 4 || s[0] != '&' || s[1] != '#')
        return 0;
    const bool hex = s[2] == 'x';
    qsizetype i = hex ? 3 : 2;
    quint64 value = 0;
    const qsizetype digitsStart = i;
    for (; i < n && i < 16; ++i) {
        const uchar d = s[i];
        int digit = -1;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + quint64(digit);
    }
    if (i == digitsStart || i >= n || s[i] != ';')
        return 0;
    *codePoint = value > 0x10FFFF ? char32_t(0xFFFFFFFF) : char32_t(value);
    return int(i + 1);
}

/// Where the comment, processing instruction or CDATA section that starts at `at` (on its "<") ends, past its closing
/// delimiter (the end of the bytes when it is never closed); `at` itself when none starts there. Its text is no
/// markup: a character reference in it is plain text.
qsizetype endOfPlainText(const QByteArray& xml, qsizetype at)
{
    const QByteArrayView rest = QByteArrayView(xml).sliced(at);
    QByteArrayView close;
    if (rest.startsWith("<!--"))
        close = "-->";
    else if (rest.startsWith("<?"))
        close = "?>";
    else if (rest.startsWith("<![CDATA["))
        close = "]]>";
    else
        return at;
    const qsizetype end = xml.indexOf(close, at + 2);
    return end < 0 ? xml.size() : end + close.size();
}

/// True when every byte sequence of `bytes` is well-formed UTF-8 and none is NUL.
bool isUtf8(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = 0;
        const int length = decodeUtf8(s + i, n - i, &c);
        if (length == 0 || c == 0)
            return false;
        i += length;
    }
    return true;
}

/// The encoding that the declaration at the start of `bytes` names, read as ASCII (as any encoding a declaration may
/// name spells it); empty without one.
QString declaredEncoding(const QByteArray& bytes)
{
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.mid(start, 5) != "<?xml")
        return {};
    const qsizetype end = bytes.indexOf("?>", start);
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._-]*)[\"']"));
    const QRegularExpressionMatch m
        = encoding.match(QString::fromLatin1(bytes.mid(start, end < 0 ? -1 : end - start)));
    return m.hasMatch() ? m.captured(1) : QString();
}

/// The UTF-16 code units of `bytes` as text; nullopt when they are no UTF-16 (an odd byte, a lone surrogate).
std::optional<QString> utf16Text(const QByteArray& bytes, bool littleEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto* s = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(littleEndian ? char16_t(s[2 * i] | s[2 * i + 1] << 8) : char16_t(s[2 * i] << 8 | s[2 * i + 1]));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return text;
}

/// One strict reading of a part: its depth held to the cap, no document type declaration, the encoding it declares
/// held to the one its bytes were read in, its elements counted and its namespaces surveyed.
struct StrictReading
{
    XML_Parser parser = nullptr;
    bool fromUtf16 = false; ///< the bytes read are UTF-16 made UTF-8, their declaration as it was
    int depth = 0;
    int elements = 0;
    /// False when the part holds what its later readers must not meet: a comment or a processing instruction (which
    /// would split the character data around it into pieces), a CDATA section, or a declaration naming another
    /// encoding than the UTF-8 it is kept in.
    bool plain = true;
    /// True when alternate content offers a Choice that requires what the program may not know.
    bool unknownChoice = false;
    QString reason;
    XmlNamespaces::Survey survey;

    bool read(const QByteArray& xml)
    {
        // The bytes are UTF-8 by now, whatever the declaration says: the declaration is judged below, and the rest
        // of the part read as what it is.
        parser = XML_ParserCreateNS("UTF-8", XmlNamespaces::kSeparator);
        XML_SetReturnNSTriplet(parser, 1);
        XML_SetUserData(parser, this);
        XML_SetXmlDeclHandler(parser, onXmlDeclaration);
        XML_SetStartDoctypeDeclHandler(parser, onDocumentType);
        XML_SetStartNamespaceDeclHandler(parser, onDeclaration);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCommentHandler(parser, onComment);
        XML_SetProcessingInstructionHandler(parser, onInstruction);
        XML_SetStartCdataSectionHandler(parser, onCdata);
        const bool parsed = XML_Parse(parser, xml.constData(), int(xml.size()), 1) == XML_STATUS_OK;
        if (!parsed && reason.isEmpty())
            reason
                = QStringLiteral("XML 格式錯誤 (%1)").arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))));
        XML_ParserFree(parser);
        return parsed;
    }

    void stop(const QString& why)
    {
        reason = why;
        XML_StopParser(parser, XML_FALSE);
    }

    static void XMLCALL onXmlDeclaration(void* self, const XML_Char* version, const XML_Char* encoding, int)
    {
        StrictReading& r = *static_cast<StrictReading*>(self);
        if (!version || !encoding)
            return;
        // The declaration as this reading sees it decides, wherever it stands in its bytes.
        const QString declared = QString::fromUtf8(encoding);
        if (r.fromUtf16) {
            if (!declared.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive))
                r.stop(QStringLiteral("編碼與宣告不符 (UTF-16 宣告為 %1)").arg(declared));
            r.plain = false;
        } else if (declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
            r.stop(QStringLiteral("不支援的編碼 ") + declared);
        }
    }
    static void XMLCALL onDocumentType(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<StrictReading*>(self)->stop(QStringLiteral("XML 含有文件類型宣告"));
    }
    static void XMLCALL onDeclaration(void* self, const XML_Char* prefix, const XML_Char* uri)
    {
        StrictReading& r = *static_cast<StrictReading*>(self);
        r.survey.declaration(prefix ? prefix : "", uri ? uri : "", r.depth + 1);
    }
    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        StrictReading& r = *static_cast<StrictReading*>(self);
        ++r.elements;
        if (++r.depth > OpcXml::kMaxDepth) {
            r.stop(OpcXml::tooDeepReason());
            return;
        }
        r.survey.element(name, attributes, r.depth);
        if (!r.unknownChoice && isChoice(name))
            for (const XML_Char** a = attributes; *a; a += 2)
                if (std::strcmp(*a, "Requires") == 0 && !AlternateContent::readable(a[1]))
                    r.unknownChoice = true;
    }
    static bool isChoice(const XML_Char* name)
    {
        static const std::string choice = std::string("http://schemas.openxmlformats.org/markup-compatibility/2006")
            + XmlNamespaces::kSeparator + "Choice" + XmlNamespaces::kSeparator;
        return std::strncmp(name, choice.c_str(), choice.size()) == 0;
    }
    static void XMLCALL onEnd(void* self, const XML_Char*) { --static_cast<StrictReading*>(self)->depth; }
    static void XMLCALL onComment(void* self, const XML_Char*) { static_cast<StrictReading*>(self)->plain = false; }
    static void XMLCALL onInstruction(void* self, const XML_Char*, const XML_Char*)
    {
        static_cast<StrictReading*>(self)->plain = false;
    }
    static void XMLCALL onCdata(void* self) { static_cast<StrictReading*>(self)->plain = false; }
};

} // namespace

namespace OpcXml
{

QByteArray withLegalCharacters(const QByteArray& xml)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    const auto* s = reinterpret_cast<const uchar*>(xml.constData());
    const qsizetype n = xml.size();
    QByteArray out;
    bool changed = false;
    qsizetype copiedUpTo = 0; // bytes before this are in `out` (once changed)
    auto change = [&](qsizetype at, qsizetype skip, bool replace) {
        if (!changed) {
            out.reserve(n);
            changed = true;
        }
        out.append(xml.constData() + copiedUpTo, at - copiedUpTo);
        if (replace)
            out.append(replacement, 3);
        copiedUpTo = at + skip;
    };
    qsizetype plainUntil = 0; // bytes before this are a comment's, an instruction's or a CDATA section's
    for (qsizetype i = 0; i < n;) {
        char32_t c = 0;
        if (s[i] == '<' && i >= plainUntil)
            plainUntil = endOfPlainText(xml, i);
        if (s[i] == '&' && i >= plainUntil) {
            const int length = characterReference(s + i, n - i, &c);
            if (length > 0 && !isLegal(c)) {
                change(i, length, false);
                i += length;
                continue;
            }
        }
        const int length = decodeUtf8(s + i, n - i, &c);
        if (length == 0) {
            change(i, 1, true);
            ++i;
        } else {
            if (!isLegal(c))
                change(i, length, false);
            i += length;
        }
    }
    if (!changed)
        return xml;
    out.append(xml.constData() + copiedUpTo, n - copiedUpTo);
    return out;
}

QByteArray partBytes(const pugi::xml_document& doc)
{
    struct Writer : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void* data, size_t size) override
        {
            bytes.append(static_cast<const char*>(data), qsizetype(size));
        }
    } writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n")
        + withLegalCharacters(writer.bytes);
}

QByteArray normalized(const QByteArray& xml, QString* reason, int* elements)
{
    QByteArray utf8 = xml;
    StrictReading reading;
    // UTF-32's byte order marks begin as UTF-16's: read as UTF-16, its text would lose characters.
    if (xml.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || xml.startsWith(QByteArray("\0\0\xFE\xFF", 4))) {
        *reason = QStringLiteral("不支援的編碼 UTF-32");
        return {};
    }
    const bool littleEndian = xml.startsWith("\xFF\xFE");
    if (littleEndian || xml.startsWith("\xFE\xFF")) {
        // Office may write UTF-16; what is kept is UTF-8, read strictly as any part is.
        const std::optional<QString> text = utf16Text(xml.mid(2), littleEndian);
        if (!text) {
            *reason = QStringLiteral("編碼與宣告不符 (UTF-16)");
            return {};
        }
        utf8 = text->toUtf8();
        reading.fromUtf16 = true;
    } else if (!isUtf8(xml)) {
        // Bytes in an encoding the program does not read (Big5, cp950) that say so are refused for it.
        const QString declared = declaredEncoding(xml);
        *reason = declared.isEmpty() || declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("編碼與宣告不符 (UTF-8)")
            : QStringLiteral("不支援的編碼 ") + declared;
        return {};
    }
    utf8 = XmlNamespaces::uncrowded(withLegalCharacters(utf8));

    // A strict reader decides what is well-formed, namespaces included, as other office software would; it takes
    // time in proportion to the part however many attributes or namespace declarations an element holds.
    if (!reading.read(utf8)) {
        *reason = reading.reason;
        return {};
    }
    if (elements)
        *elements = reading.elements;
    // Every later reader of the part finds the namespaces under the prefixes the program uses, the character data of
    // an element as one text, and the encoding the bytes are in.
    const QByteArray kept = reading.plain && reading.survey.canonical() ? utf8 : XmlNamespaces::rewritten(utf8);
    // Of alternate content, what Word would read is kept, and nothing of a namespace the program does not know.
    return reading.unknownChoice ? AlternateContent::chosen(kept) : kept;
}

QString tooDeepReason(int maxDepth) { return QStringLiteral("XML 巢狀層次超過 %1 層").arg(maxDepth); }

bool nestsTooDeeply(const pugi::xml_node& node, int maxDepth)
{
    int depth = 1;
    pugi::xml_node at = node.first_child();
    while (at) {
        if (at.type() == pugi::node_element && depth > maxDepth)
            return true;
        if (at.first_child()) {
            at = at.first_child();
            ++depth;
            continue;
        }
        while (!at.next_sibling()) {
            at = at.parent();
            --depth;
            if (at == node)
                return false;
        }
        at = at.next_sibling();
    }
    return false;
}

bool load(pugi::xml_document& doc, const QByteArray& bytes, unsigned options, QString* reason)
{
    // What the package's reading keeps is UTF-8, whatever a declaration in it might say.
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_utf8)) {
        doc.reset();
        if (reason)
            *reason = QStringLiteral("XML 格式錯誤");
        return false;
    }
    if (nestsTooDeeply(doc)) {
        doc.reset();
        if (reason)
            *reason = tooDeepReason();
        return false;
    }
    return true;
}

} // namespace OpcXml
