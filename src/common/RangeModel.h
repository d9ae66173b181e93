#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// Turns the ticks of the range page's trees into the range lists every later page reads.
/// Pure functions over a snapshot of the trees; book rows are asked through BookLookup.
namespace RangeModel
{

/// One node of a tree snapshot, in index order (display order, parents before children).
struct Node
{
    QString data;
    QString caption;
    int level = 0;
    bool checked = false;
};
using Tree = std::vector<Node>;

/// One row of the topic grid: the tick mark ("v" or empty) and the topic code.
struct TopicRow
{
    QString mark;
    QString code;
};

/// Answers whether the bank holds a book row (CodeBookNum) of the range's level and subject.
class BookLookup
{
public:
    virtual ~BookLookup() = default;
    virtual bool bookExists(const QString& classTerm) = 0;
};

/// The shared-test book: its row makes "#" keys possible.
inline constexpr char16_t kSharedTestBook[] = u"9907";

/// Appends "'entry'" to a range list, with a "," when the list is not empty; a quote inside the entry is
/// written twice, as RangeLists::items reads it back.
void appendEntry(QString& list, const QString& entry);

/// Whether `source` is a special source of `subject` (NA "2"/"4", MA "9"/"B", PE "B").
bool isSpecialSource(const QString& subject, QChar source);

/// The lesson list: every ticked lesson key crossed with every ticked source, checked against the books,
/// with shared-test copies for CH and EN.
QString buildRangeClassTerms(const Tree& sources, const Tree& lessons, const QString& subject, BookLookup& books);

/// The class-term list of topic composition: ticked books x ticked sources that exist as books;
/// "'9907'" when the source tree has no nodes.
QString buildLessonClassTerms(const Tree& subjects, const Tree& sources, BookLookup& books);

/// Ticked books x ticked sources without look-up; "'9907'" when the source tree has no nodes.
QString buildClassTermKeys(const Tree& subjects, const Tree& sources);

/// The quoted data of the ticked nodes of level exactly 1.
QString checkedLevel1Keys(const Tree& tree);

/// The quoted source code (character 3) of every ticked lesson node, duplicates included.
QString checkedLessonSources(const Tree& lessons);

/// The quoted data of every ticked node written one after another without separator ('k1''k2').
QString checkedKeys(const Tree& tree);

/// Whether the quoted data of a node occurs in a text of checkedKeys().
bool containsKey(const QString& keys, const QString& data);

/// Flags of the ticked sources.
struct SourceFlags
{
    bool have99 = false;      ///< a ticked source is "#"
    bool only99 = true;       ///< no ticked source other than "#"
    bool tasaTicked = false;  ///< a ticked source is "8"
    bool anyTicked = false;
};
SourceFlags sourceFlags(const Tree& sources);

/// The topic list: the codes of the ticked rows in grid order.
QString topicList(const std::vector<TopicRow>& rows);

} // namespace RangeModel
