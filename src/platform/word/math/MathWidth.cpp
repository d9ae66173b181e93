#include "platform/word/math/MathWidth.h"

#include "platform/word/model/XmlElement.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>

namespace MathWidth {

namespace {

// Widths are reckoned in ems of the size an equation is set at.

/// The widths of the Latin letters and digits, in the order of kLettersAndDigits: the widest of LibreOffice's faces,
/// italic for letters as its variables are.
constexpr char kLettersAndDigits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::array<double, 62> kLetterWidths { 0.6, 0.64, 0.56, 0.64, 0.59, 0.36, 0.64, 0.65, 0.32, 0.31, 0.61, 0.32,
    0.95, 0.65, 0.6, 0.64, 0.64, 0.48, 0.52, 0.41, 0.65, 0.57, 0.86, 0.57, 0.57, 0.53, 0.72, 0.74, 0.77, 0.8, 0.73, 0.7,
    0.8, 0.87, 0.4, 0.45, 0.75, 0.67, 1.03, 0.88, 0.82, 0.68, 0.82, 0.75, 0.67, 0.69, 0.84, 0.72, 1.03, 0.71, 0.66, 0.7,
    0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64 };

/// The other printable ASCII characters with the room the formula module leaves about them as operators.
struct Sign
{
    char16_t ch;
    double width;
};
constexpr Sign kSigns[] = { { u' ', 0.15 }, { u'!', 0.62 }, { u'"', 0.3 }, { u'#', 0.69 }, { u'$', 0.86 },
    { u'%', 1.16 }, { u'&', 0.86 }, { u'\'', 0.51 }, { u'(', 0.45 }, { u')', 0.45 }, { u'*', 0.69 }, { u'+', 0.71 },
    { u',', 0.56 }, { u'-', 0.86 }, { u'.', 0.53 }, { u'/', 0.46 }, { u':', 0.56 }, { u';', 0.61 }, { u'<', 0.72 },
    { u'=', 0.86 }, { u'>', 0.72 }, { u'?', 0.81 }, { u'@', 1.22 }, { u'[', 0.45 }, { u'\\', 0.5 }, { u']', 0.45 },
    { u'^', 0.3 }, { u'_', 0.3 }, { u'`', 0.33 }, { u'{', 0.55 }, { u'|', 0.86 }, { u'}', 0.55 }, { u'~', 0.63 },
    // The arithmetic and relation signs of mathematics papers, and the narrow marks.
    { u'−', 1.06 }, { u'×', 1.06 }, { u'÷', 1.06 }, { u'±', 1.06 }, { u'≤', 1.06 }, { u'≥', 1.06 }, { u'≠', 1.06 },
    { u'≈', 1.06 }, { u'≡', 1.06 }, { u'∞', 1.06 }, { u'∩', 1.06 }, { u'⇒', 1.06 }, { u'∏', 1.06 }, { u'∑', 1.06 },
    { u'°', 0.72 }, { u'′', 0.55 }, { u'″', 0.71 }, { u'·', 0.54 }, { u'∫', 0.8 }, { u'√', 0.93 }, { u'∆', 0.97 },
    { u'∇', 0.97 }, { u'∂', 0.76 }, { u'∥', 0.96 } };

/// What an italic letter reaches past its width: the formula module measures a variable by its ink.
constexpr char16_t kOverhanging[] = u"fjJχ";
constexpr double kOverhang = 0.25;
/// A character of East Asian text, and the room between it and a Latin neighbour in one run.
constexpr double kWide = 1.0;
constexpr double kWideAfterLatin = 0.2;
constexpr double kGreekUpper = 0.88;
constexpr double kGreekLower = 0.82;
constexpr double kOtherLetter = 0.9;
/// The invisible operators (function application, times, separator) and the zero-width space.
constexpr double kInvisible = 0.3;
/// Any other sign: the widest the formula module was seen to set (arrows, set signs, full-width punctuation).
constexpr double kOtherSign = 1.25;
/// What an equation object adds to its content, and the room between two items set one after another.
constexpr double kMargin = 0.1;
constexpr double kGap = 0.04;
/// Scripts, limits and a root's degree are set at this share of their base's size.
constexpr double kScript = 0.6;
/// The rooms the structures add: a fraction's bar past its wider part, a linear fraction's slash, a root's sign, a
/// bracket, a separator between a bracket's elements, a large operator's sign, the space after a function's name and
/// between a matrix's columns, an accent, a script's offset.
constexpr double kFractionBar = 0.25;
constexpr double kSlash = 0.6;
constexpr double kRadical = 0.65;
constexpr double kBracket = 0.35;
constexpr double kSeparator = 0.7;
constexpr double kLargeOperator = 1.5;
constexpr double kLargeOperatorSpace = 0.2;
constexpr double kFunctionSpace = 0.25;
constexpr double kMatrixColumns = 1.0;
constexpr double kAccent = 0.05;
constexpr double kScriptOffset = 0.1;
/// The measure's margin over the prints it follows.
constexpr double kWider = 1.04;

bool isWide(char16_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F) || QChar::isSurrogate(c);
}

double character(char16_t c, char16_t before)
{
    double width = kOtherSign;
    if (const char* letter
        = c < 0x80 && c != 0 ? std::char_traits<char>::find(kLettersAndDigits, 62, char(c)) : nullptr)
        width = kLetterWidths[size_t(letter - kLettersAndDigits)];
    else if (const auto sign
             = std::find_if(std::begin(kSigns), std::end(kSigns), [c](const Sign& s) { return s.ch == c; });
             sign != std::end(kSigns))
        width = sign->width;
    else if (isWide(c))
        width = kWide + (before != 0 && !isWide(before) ? kWideAfterLatin : 0);
    else if (c >= 0x391 && c <= 0x3A9)
        width = kGreekUpper;
    else if (c >= 0x3B1 && c <= 0x3C9)
        width = kGreekLower;
    else if (c == 0x200B || (c >= 0x2061 && c <= 0x2064))
        width = kInvisible;
    else if (QChar::isLetter(c))
        width = kOtherLetter;
    if (std::char_traits<char16_t>::find(kOverhanging, 4, c))
        width += kOverhang;
    return width;
}

/// The width of a run's text. A surrogate pair is one wide character: its low half adds nothing.
double text(const QString& t)
{
    double width = 0;
    char16_t before = 0;
    for (const QChar ch : t) {
        if (!ch.isLowSurrogate())
            width += character(ch.unicode(), before);
        before = ch.unicode();
    }
    return width;
}

bool named(const XmlElement& e, QStringView local)
{
    return e.name.size() == local.size() + 2 && e.name.endsWith(local) && e.name.startsWith(u"m:");
}

/// A property element (m:fPr, m:ctrlPr, w:rPr, ...): it takes no room.
bool isProperties(const XmlElement& e) { return e.name.endsWith(u"Pr"); }

double item(const XmlElement& e);

/// Elements set one after another (an argument's content, an equation's).
double sequence(const XmlElement& parent)
{
    double width = 0;
    int items = 0;
    for (const XmlElement& c : parent.children)
        if (!c.isText() && !isProperties(c)) {
            width += item(c);
            ++items;
        }
    return width + kGap * std::max(0, items - 1);
}

const XmlElement* mathChild(const XmlElement& e, QStringView local)
{
    for (const XmlElement& c : e.children)
        if (named(c, local))
            return &c;
    return nullptr;
}

double argument(const XmlElement& e, QStringView local)
{
    const XmlElement* a = mathChild(e, local);
    return a ? sequence(*a) : 0;
}

/// The m:val of the property `name` within the properties `properties` of `e`, or `fallback` where it is not written;
/// a property written without a value is on.
QString property(const XmlElement& e, QStringView properties, QStringView name, const QString& fallback = {})
{
    const XmlElement* pr = mathChild(e, properties);
    const XmlElement* p = pr ? mathChild(*pr, name) : nullptr;
    return p ? p->attribute(u"m:val", QStringLiteral("1")) : fallback;
}

bool on(const QString& value) { return value == u"1" || value == u"on" || value == u"true"; }

double item(const XmlElement& e)
{
    if (e.name.endsWith(u":t"))
        return text(e.innerText());
    if (!e.name.startsWith(u"m:"))
        return sequence(e);
    const QStringView kind = QStringView(e.name).mid(2);
    if (kind == u"f") {
        if (property(e, u"fPr", u"type") == u"lin")
            return argument(e, u"num") + argument(e, u"den") + kSlash;
        return std::max(argument(e, u"num"), argument(e, u"den")) + kFractionBar;
    }
    if (kind == u"sSup" || kind == u"sSub")
        return argument(e, u"e") + kScript * (argument(e, u"sup") + argument(e, u"sub")) + kScriptOffset;
    if (kind == u"sSubSup" || kind == u"sPre")
        return argument(e, u"e") + kScript * std::max(argument(e, u"sub"), argument(e, u"sup")) + kScriptOffset;
    if (kind == u"rad")
        return argument(e, u"e") + kRadical
            + (on(property(e, u"radPr", u"degHide", QStringLiteral("0")))
                    ? 0
                    : kScript * argument(e, u"deg") + kScriptOffset);
    if (kind == u"d") {
        double width = 0;
        int elements = 0;
        for (const XmlElement& c : e.children)
            if (named(c, u"e")) {
                width += sequence(c);
                ++elements;
            }
        // A bracket written empty is none.
        const bool opens = !property(e, u"dPr", u"begChr", QStringLiteral("(")).isEmpty();
        const bool closes = !property(e, u"dPr", u"endChr", QStringLiteral(")")).isEmpty();
        return width + kSeparator * std::max(0, elements - 1) + kBracket * (int(opens) + int(closes));
    }
    if (kind == u"nary") {
        const double sub = on(property(e, u"naryPr", u"subHide", QStringLiteral("0"))) ? 0 : argument(e, u"sub");
        const double sup = on(property(e, u"naryPr", u"supHide", QStringLiteral("0"))) ? 0 : argument(e, u"sup");
        return std::max({ kLargeOperator, kScript * sub, kScript * sup }) + argument(e, u"e") + kLargeOperatorSpace;
    }
    if (kind == u"func")
        return argument(e, u"fName") + argument(e, u"e") + kFunctionSpace;
    if (kind == u"acc" || kind == u"bar" || kind == u"box" || kind == u"borderBox" || kind == u"groupChr"
        || kind == u"phant")
        return argument(e, u"e") + kAccent;
    if (kind == u"limLow" || kind == u"limUpp")
        return std::max(argument(e, u"e"), kScript * argument(e, u"lim"));
    if (kind == u"m") {
        std::vector<double> columns;
        for (const XmlElement& mr : e.children) {
            if (!named(mr, u"mr"))
                continue;
            size_t column = 0;
            for (const XmlElement& cell : mr.children)
                if (named(cell, u"e")) {
                    if (column == columns.size())
                        columns.push_back(0);
                    columns[column] = std::max(columns[column], sequence(cell));
                    ++column;
                }
        }
        double width = 0;
        for (double column : columns)
            width += column;
        return width + kMatrixColumns * std::max(0, int(columns.size()) - 1);
    }
    if (kind == u"eqArr") {
        double width = 0;
        for (const XmlElement& c : e.children)
            if (named(c, u"e"))
                width = std::max(width, sequence(c));
        return width;
    }
    if (kind == u"oMathPara") {
        double width = 0;
        for (const XmlElement& c : e.children)
            if (named(c, u"oMath"))
                width = std::max(width, sequence(c) + kMargin);
        return width;
    }
    if (kind == u"oMath")
        return sequence(e) + kMargin;
    // A run, an argument, or what the formula module does not know (set as its content, erring wide).
    return sequence(e);
}

} // namespace

double of(const XmlElement& omml, double size) { return item(omml) * size * kWider; }

double row(const std::vector<XmlElement>& items, double size)
{
    double width = 0;
    int count = 0;
    for (const XmlElement& c : items)
        if (!c.isText() && !isProperties(c)) {
            width += item(c);
            ++count;
        }
    return (width + kGap * std::max(0, count - 1) + kMargin) * size * kWider;
}

double margin(double size) { return kMargin * size * kWider; }

double gap(double size) { return kGap * size * kWider; }

} // namespace MathWidth
