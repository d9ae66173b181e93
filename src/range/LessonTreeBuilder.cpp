/*
 * Turns lesson query rows into LessonTree nodes. buildLessonList makes a flat list with one node
 * per lesson name. buildChapterTree groups lessons under chapter nodes, and both chapter and
 * lesson captions are worded by subject and by the source character at index 2 of the class term.
 * While the tree grows, nodes live in a Pool addressed by index, so a lesson can be added to a
 * chapter found earlier. Lookups by caption search the whole pool, so equal captions share one
 * node.
 */
#include "range/LessonTreeBuilder.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <functional>

namespace LessonTreeBuilder
{

namespace
{

const QString kIdeoSpace = QStringLiteral("\u3000");

bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

/// The decimal value of a part of a lesson number without leading zeros; a part that is not a number
/// keeps its own text.
QString numberText(const QString& part)
{
    // Strips leading zeros but keeps the last character: "007" gives "7", "00" gives "0", and "1A"
    // stays as it is.
    if (!isDigits(part))
        return part;
    QString value = part;
    while (value.size() > 1 && value.startsWith(QLatin1Char('0')))
        value.remove(0, 1);
    return value;
}

QString paddedNumber(const QString& part)
{
    const QString value = numberText(part);
    return isDigits(value) ? ZeroPad(value.toInt(), 2) : value;
}

QString chineseNumber(const QString& part)
{
    const QString value = numberText(part);
    return isDigits(value) ? NumberToChineseText(value, QStringLiteral("2")) : value;
}

// Past the end gives a null QChar, which matches no digit or letter in the checks that use it.
QChar charAt(const QString& text, int index)
{
    return index < text.size() ? text.at(index) : QChar();
}

bool isOneOf(QChar c, const char16_t* set)
{
    for (const char16_t* p = set; *p; ++p) {
        if (c == QChar(*p))
            return true;
    }
    return false;
}

/// Sources whose lessons keep their own names as chapters (NA 2/4/B, MA 9/B).
bool isOwnNameSource(const QString& subject, QChar src)
{
    return (subject == u"NA" && isOneOf(src, u"24B")) || (subject == u"MA" && isOneOf(src, u"9B"));
}

/// Trims the characters up to the blank from both ends (the ideographic space stays).
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Everything up to U+0020, control characters included, is trimmed; the ideographic space
    // U+3000 lies above that and stays.
    while (start < end && text.at(start) <= u' ')
        ++start;
    while (end > start && text.at(end - 1) <= u' ')
        --end;
    return text.mid(start, end - start);
}

QString withoutThird(const QString& text)
{
    // Removes the character at index 2, the source in a key built as classTerm + lessonNum, so
    // "AB1C0102" gives "ABC0102".
    QString out = text;
    if (out.size() >= 3)
        out.remove(2, 1);
    return out;
}

/// Nodes addressed by index while the tree grows; turned into the nested tree at the end.
struct Pool
{
    struct Item
    {
        QString caption;
        QString data;
        std::vector<int> children;
    };
    std::vector<Item> items;
    std::vector<int> roots;

    int add(int parent, const QString& caption, const QString& data)
    {
        items.push_back({caption, data, {}});
        const int index = int(items.size()) - 1;
        (parent < 0 ? roots : items[parent].children).push_back(index);
        return index;
    }

    /// The first node in index order (parents before children) that satisfies `match`, or -1.
    int find(const std::function<bool(const Item&)>& match) const
    {
        // The lambda is wrapped in a std::function so it can call itself; the walk is depth first
        // and checks each node before its children.
        std::function<int(const std::vector<int>&)> walk = [&](const std::vector<int>& level) {
            for (int index : level) {
                if (match(items[index]))
                    return index;
                const int below = walk(items[index].children);
                if (below >= 0)
                    return below;
            }
            return -1;
        };
        return walk(roots);
    }

    LessonTree tree() const
    {
        std::function<LessonTree(const std::vector<int>&)> build = [&](const std::vector<int>& level) {
            LessonTree out;
            for (int index : level)
                out.push_back({items[index].caption, items[index].data, build(items[index].children)});
            return out;
        };
        return build(roots);
    }
};

} // namespace

// Keeps the first row of each lesson name, with its range code as data; later rows of that name
// are dropped.
LessonTree buildLessonList(const std::vector<LessonListRow>& rows)
{
    LessonTree tree;
    for (const LessonListRow& row : rows) {
        const bool known = std::any_of(tree.begin(), tree.end(),
                                       [&](const LessonTreeNode& node) { return node.caption == row.lessonName; });
        if (!known)
            tree.push_back({row.lessonName, row.rangeCode, {}});
    }
    return tree;
}

QString chapterData(const QString& classTerm, const QString& lessonNum)
{
    // Drops the last two digits of the lesson number, so "0305" gives classTerm + "03"; a number
    // of two or fewer characters is kept whole.
    return classTerm + (lessonNum.size() > 2 ? lessonNum.left(lessonNum.size() - 2) : lessonNum);
}

QString chapterCaption(const QString& subject, const QString& classTerm, const QString& lessonNum,
                       const QString& chapterName)
{
    const QChar src = charAt(classTerm, 2);
    const QChar c4 = charAt(classTerm, 3);
    const QString n1 = numberText(lessonNum.left(2));
    const bool bookOfFour = c4 >= u'1' && c4 <= u'4';
    // The checks run in order, so an own-name source, PE with source B, or source 8 shows the bare
    // chapter name before any subject rule applies.
    if (isOwnNameSource(subject, src) || (subject == u"PE" && src == u'B') || src == u'8')
        return chapterName;
    if (subject == u"LI" && bookOfFour && src == u'B')
        return QStringLiteral("第  ") + c4 + QStringLiteral(" 冊　") + chapterName;
    if (subject == u"LI" && bookOfFour)
        return QStringLiteral("第  ") + n1 + QStringLiteral(" 主題　") + chapterName;
    if (subject == u"SO" || subject == u"MA" || subject == u"NA")
        return QStringLiteral("第  ") + n1 + QStringLiteral(" 單元　") + chapterName;
    if (subject == u"PE")
        return QStringLiteral("單元") + chineseNumber(lessonNum.left(2)) + kIdeoSpace + chapterName;
    return QStringLiteral("第 ") + n1 + QStringLiteral(" 章　") + chapterName;
}

QString lessonCaption(const QString& subject, const QString& classTerm, const QString& lessonNum,
                      const QString& lessonName)
{
    // A number that is not four characters long is shown as its value without leading zeros, "012"
    // giving "12", whatever the subject.
    if (lessonNum.size() != 4)
        return numberText(lessonNum) + kIdeoSpace + lessonName;
    const QChar src = charAt(classTerm, 2);
    const QString n1 = numberText(lessonNum.left(2));
    const QString n3 = numberText(lessonNum.mid(2, 2));
    if (isOwnNameSource(subject, src))
        return QStringLiteral(" 第  ") + n3 + QStringLiteral(" 單元　") + lessonName;
    if (subject == u"SO")
        return QStringLiteral("第 ") + n3 + QStringLiteral(" 課　") + lessonName;
    if (subject == u"PE" && src == u'B')
        return QStringLiteral(" 單元") + chineseNumber(lessonNum.mid(2, 2)) + kIdeoSpace + lessonName;
    if (subject == u"PE")
        return QStringLiteral("第 ") + n3 + QStringLiteral(" 課　") + lessonName;
    if (subject == u"MA")
        return paddedNumber(lessonNum.left(2)) + QLatin1Char('-') + paddedNumber(lessonNum.mid(2, 2)) + kIdeoSpace
               + lessonName;
    if (subject == u"LI" && src == u'B')
        return n3 + kIdeoSpace + lessonName;
    // By default the chapter and lesson values are joined by a full-width dot, so "0305" gives
    // "3．5".
    return n1 + QStringLiteral("．") + n3 + kIdeoSpace + lessonName;
}

LessonTree buildChapterTree(const QString& subject, const std::vector<ChapterRow>& rows)
{
    Pool pool;
    QString lastChapterName;
    QString lastLessonName;
    QString lastPrefix;
    QString lastSource;
    int chapter = -1;
    for (const ChapterRow& row : rows) {
        // Only a row repeating both names of the row just before it is skipped; a repeat further
        // back reaches the lookups below.
        if (row.chapterName == lastChapterName && row.lessonName == lastLessonName)
            continue;
        lastChapterName = row.chapterName;
        lastLessonName = row.lessonName;

        const QString src = row.classTerm.mid(2, 1);
        const QString& ln = row.lessonNum;
        // A new chapter starts on the first row kept, a change in the first two digits of the
        // lesson number, a number ending in "00", or a change of source.
        if (chapter < 0 || ln.left(2) != lastPrefix || ln.right(2) == u"00" || src != lastSource) {
            lastSource = src;
            lastPrefix = ln.left(2);
            const QString caption = chapterCaption(subject, row.classTerm, ln, row.chapterName);
            // Any node already captioned the same is reused as the chapter, so rows of one chapter
            // that are separated by others gather under one node.
            chapter = pool.find([&](const Pool::Item& item) { return item.caption == caption; });
            if (chapter < 0)
                chapter = pool.add(-1, caption, chapterData(row.classTerm, ln));
        }

        const QString t = trimBlanks(row.lessonName).left(1);
        // A lesson name that is blank or starts with the ideographic space adds no lesson node,
        // though its row may still have opened a chapter.
        if (t.isEmpty() || t == kIdeoSpace)
            continue;
        const QString data = row.classTerm + ln;
        if (isOneOf(t.at(0), u"★◆●■")) {
            // Marked names become root nodes captioned by the chapter name, one for each caption
            // and key once the source character is ignored.
            const QString sameRange = withoutThird(data);
            const int known = pool.find([&](const Pool::Item& item) {
                return item.caption == row.chapterName && withoutThird(item.data) == sameRange;
            });
            if (known < 0)
                pool.add(-1, row.chapterName, data);
            continue;
        }
        const QString caption = lessonCaption(subject, row.classTerm, ln, row.lessonName);
        // Lessons captioned by their own-name source row (four-character numbers only) are told apart by
        // their keys as well; every other lesson caption stands for one node.
        const bool matchData = ln.size() == 4 && isOwnNameSource(subject, charAt(row.classTerm, 2));
        const int known = pool.find([&](const Pool::Item& item) {
            return item.caption == caption && (!matchData || item.data == data);
        });
        // chapter is never negative here, because a row that passes the skip opens a chapter when
        // none is open; every other lesson therefore hangs under one.
        if (known < 0)
            pool.add(chapter, caption, data);
    }
    return pool.tree();
}

} // namespace LessonTreeBuilder
