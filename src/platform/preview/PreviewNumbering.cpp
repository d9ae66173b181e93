/*
 * Reads the numbering part that the main document's relationships point to, once, into lists of
 * nine levels each, and then hands out list labels in the order paragraphs ask for them. Each
 * w:num is stored with the levels of its abstract definition, adjusted by its start overrides. Its
 * counts live in a counter that is shared, through a counter key, with the other lists of that
 * abstract definition, unless it restarts. A label is built by replacing the level text's "%n"
 * placeholders with counts written in each level's number format.
 */
#include "platform/preview/PreviewNumbering.h"

#include "platform/preview/PreviewGeometry.h"
#include "platform/word/model/DocModel.h"

#include <pugixml.hpp>

namespace {

/// The ideograph counting of Chinese documents: 十一, 二十, 一百零一, 一千二百三十四.
QString counting(int n)
{
    // Each digit's character sits at the index equal to its value, so mid(n, 1) picks it.
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    if (n <= 0)
        return QString::number(n);
    // Values outside 1 to 9999 fall back to decimal digits, since the loop below covers only four
    // places.
    if (n >= 10000)
        return QString::number(n);
    if (n < 10)
        return digits.mid(n, 1);
    // From 10 to 19 the leading one is dropped: 10 gives only the ten sign, and 15 gives the ten
    // sign followed by five.
    if (n < 20)
        return QStringLiteral("十") + (n % 10 ? digits.mid(n % 10, 1) : QString());
    static const QString units[] = { QString(), QStringLiteral("十"), QStringLiteral("百"), QStringLiteral("千") };
    QString text;
    bool zero = false;
    // Walks thousands down to units. A zero digit only sets `zero` once something has been
    // written, so 1001 gives one-thousand, zero, one, with a single zero mark for the two zero
    // places, while trailing zeros (1100, 20) write nothing.
    for (int place = 3; place >= 0; --place) {
        int power = 1;
        for (int i = 0; i < place; ++i)
            power *= 10;
        const int digit = n / power % 10;
        if (digit == 0) {
            zero = !text.isEmpty();
            continue;
        }
        if (zero)
            text += QStringLiteral("零");
        zero = false;
        text += digits.mid(digit, 1) + units[place];
    }
    return text;
}

QString roman(int n)
{
    // Values outside 1 to 3999 are written in decimal, since no letter stands for 5000.
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const std::pair<int, const char*> parts[]
        = { { 1000, "M" }, { 900, "CM" }, { 500, "D" }, { 400, "CD" }, { 100, "C" }, { 90, "XC" }, { 50, "L" },
              { 40, "XL" }, { 10, "X" }, { 9, "IX" }, { 5, "V" }, { 4, "IV" }, { 1, "I" } };
    QString text;
    // Greedy subtraction from the largest value down: 1994 takes M, CM, XC and IV to give MCMXCIV.
    for (const auto& [value, letters] : parts) {
        while (n >= value) {
            text += QLatin1String(letters);
            n -= value;
        }
    }
    return text;
}

std::optional<double> twips(const pugi::xml_node& node, const char* attribute)
{
    const pugi::xml_attribute found = node.attribute(attribute);
    if (!found)
        return std::nullopt;
    // Returns nullopt for a missing attribute, so an indent that is not set can be told apart from
    // one set to 0.
    return found.as_double() / kTwipsPerPoint;
}

} // namespace

PreviewNumbering::PreviewNumbering(DocModel& model)
{
    const OpcRelationship* rel = model.relationships().findByType(
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering"));
    // With no numbering part, an external one, or one that does not parse, `m_lists` stays empty,
    // and `next` returns nullopt for every list.
    if (!rel || rel->external)
        return;
    const QByteArray xml = model.package().part(OpcPackage::resolveTarget(model.mainPart(), rel->target));
    pugi::xml_document numbering;
    if (xml.isEmpty() || !numbering.load_buffer(xml.constData(), size_t(xml.size())))
        return;
    const pugi::xml_node root = numbering.document_element();
    QHash<QString, Levels> abstracts;
    for (const pugi::xml_node abstract : root.children("w:abstractNum")) {
        Levels levels;
        for (const pugi::xml_node lvl : abstract.children("w:lvl")) {
            const int index = lvl.attribute("w:ilvl").as_int(-1);
            // Only levels 0 to 8 fit the fixed array of nine, so any other w:ilvl is ignored.
            // Levels the definition omits keep the defaults: start 1, decimal, empty text.
            if (index < 0 || index > 8)
                continue;
            Level& level = levels[size_t(index)];
            level.start = lvl.child("w:start").attribute("w:val").as_int(1);
            if (const pugi::xml_node format = lvl.child("w:numFmt"))
                level.format = QString::fromUtf8(format.attribute("w:val").value());
            level.text = QString::fromUtf8(lvl.child("w:lvlText").attribute("w:val").value());
            const QByteArray suffix = lvl.child("w:suff").attribute("w:val").value();
            // A missing or unknown w:suff is 0, meaning a tab.
            level.suffix = suffix == "space" ? 1 : suffix == "nothing" ? 2 : 0;
            const pugi::xml_node ind = lvl.child("w:pPr").child("w:ind");
            level.left = twips(ind, "w:left");
            if (!level.left)
                level.left = twips(ind, "w:start");
            // A hanging indent takes precedence over w:firstLine and is stored negated. For
            // example, 360 twips of hanging becomes a negative firstLine.
            if (const std::optional<double> hanging = twips(ind, "w:hanging"))
                level.firstLine = -*hanging;
            else
                level.firstLine = twips(ind, "w:firstLine");
            level.font = QString::fromUtf8(lvl.child("w:rPr").child("w:rFonts").attribute("w:ascii").value());
        }
        abstracts.insert(QString::fromUtf8(abstract.attribute("w:abstractNumId").value()), levels);
    }
    for (const pugi::xml_node num : root.children("w:num")) {
        const QString id = QString::fromUtf8(num.attribute("w:numId").value());
        const QString abstractId = QString::fromUtf8(num.child("w:abstractNumId").attribute("w:val").value());
        const auto abstract = abstracts.constFind(abstractId);
        // A w:num with no id, or one whose abstract definition is unknown, is skipped. A later
        // w:num with the same id replaces the earlier one in the hash.
        if (id.isEmpty() || abstract == abstracts.constEnd())
            continue;
        // By default the counter key is the abstract id, so every w:num built on it continues the
        // same counts.
        List list { QStringLiteral("a") + abstractId, *abstract };
        for (const pugi::xml_node override : num.children("w:lvlOverride")) {
            const int index = override.attribute("w:ilvl").as_int(-1);
            const pugi::xml_node start = override.child("w:startOverride");
            if (index < 0 || index > 8 || !start)
                continue;
            list.levels[size_t(index)].start = start.attribute("w:val").as_int(1);
            // Only a w:lvlOverride that carries a w:startOverride gives this list its own counter,
            // keyed by its numId. It therefore starts afresh at the overridden start instead of
            // continuing its siblings.
            list.counterKey = QStringLiteral("n") + id;
        }
        m_lists.insert(id, list);
    }
}

std::optional<PreviewNumbering::Label> PreviewNumbering::next(const QString& numId, int level)
{
    const auto found = m_lists.constFind(numId);
    if (found == m_lists.constEnd() || level < 0 || level > 8)
        return std::nullopt;
    const Levels& levels = found->levels;
    // operator[] creates a zeroed counter, with nothing started, the first time a key is used.
    Counter& counter = m_counters[found->counterKey];
    const size_t at = size_t(level);
    // A level seen for the first time, or since a shallower level last advanced, begins at its
    // start value; otherwise it counts on by one.
    counter.counts[at] = counter.started[at] ? counter.counts[at] + 1 : levels[at].start;
    counter.started[at] = true;
    // Advancing a level marks all deeper levels as not started, so after 1.1 and 1.2, the next
    // level-0 item makes level 1 begin again at its start.
    for (size_t deeper = at + 1; deeper < 9; ++deeper)
        counter.started[deeper] = false;

    const Level& own = levels[at];
    Label label;
    label.suffix = own.suffix;
    label.left = own.left;
    label.firstLine = own.firstLine;
    label.font = own.font;
    // Bullets print their level text as it stands, with no placeholders replaced.
    if (own.format == QLatin1String("bullet")) {
        label.text = own.text;
        return label;
    }
    const QString& text = own.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only "%" followed by a digit from 1 to 9 is a placeholder; any other character is
        // copied.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            const size_t of = size_t(text[i + 1].unicode() - u'1');
            // A placeholder for this level or a shallower started one shows its current count.
            // Otherwise it shows that level's start. With level 0 at 3 and level 1 just started at
            // 1, "%1.%2" gives "3.1".
            const int count = of <= at && counter.started[of] ? counter.counts[of] : levels[of].start;
            label.text += format(count, levels[of].format);
            ++i;
        } else {
            label.text += text[i];
        }
    }
    return label;
}

QString PreviewNumbering::format(int n, const QString& format)
{
    if (format == QLatin1String("none"))
        return {};
    if (format == QLatin1String("decimalZero"))
        return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    if (format == QLatin1String("upperRoman"))
        return roman(n);
    if (format == QLatin1String("lowerRoman"))
        return roman(n).toLower();
    if (format == QLatin1String("upperLetter") || format == QLatin1String("lowerLetter")) {
        if (n <= 0)
            return QString::number(n);
        // Word repeats the letter after Z: AA, BB, ...
        const QChar letter(char16_t((format == QLatin1String("upperLetter") ? u'A' : u'a') + (n - 1) % 26));
        // The letter cycles every 26 and is repeated once more per cycle. For 28, (28-1)%26 is 1
        // and (28-1)/26+1 is 2, which gives "BB".
        return QString((n - 1) / 26 + 1, letter);
    }
    if (format == QLatin1String("decimalFullWidth") || format == QLatin1String("decimalFullWidth2")) {
        QString text = QString::number(n);
        for (QChar& c : text) {
            // Only the digits are shifted into the full-width block, so a minus sign stays as it
            // is.
            if (c.isDigit())
                c = QChar(char16_t(u'０' + (c.unicode() - u'0')));
        }
        return text;
    }
    if (format.startsWith(QLatin1String("decimalEnclosedCircle")))
        return n >= 1 && n <= 20 ? QString(QChar(char16_t(u'①' + n - 1))) : QString::number(n);
    if (format == QLatin1String("ideographDigital")) {
        static const QString digits = QStringLiteral("〇一二三四五六七八九");
        QString text = QString::number(n);
        for (QChar& c : text) {
            if (c.isDigit())
                c = digits[c.unicode() - u'0'];
        }
        return text;
    }
    if (format == QLatin1String("chineseCounting") || format == QLatin1String("chineseCountingThousand")
        || format == QLatin1String("taiwaneseCounting") || format == QLatin1String("taiwaneseCountingThousand")
        || format == QLatin1String("japaneseCounting"))
        return counting(n);
    if (format == QLatin1String("ideographTraditional")) {
        static const QString stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
        // The stems cycle every 10 and the branches every 12, so 11 shows the same stem as 1.
        return n >= 1 ? stems.mid((n - 1) % 10, 1) : QString::number(n);
    }
    if (format == QLatin1String("ideographZodiac")) {
        static const QString branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
        return n >= 1 ? branches.mid((n - 1) % 12, 1) : QString::number(n);
    }
    // Any format not matched above, plain "decimal" included, prints in decimal.
    return QString::number(n);
}
