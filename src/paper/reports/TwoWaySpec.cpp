/*
 * Computes the two-way table apart from Excel. Cells are kept as decimal strings: every addition
 * parses the cell with number, adds, and writes it back through decimalText, so a cell that is no
 * number throws ReportError. accumulate builds rows in record order and marks subtotal rows in a
 * parallel vector. closeLesson sums the rows since the previous subtotal, columnTotal skips
 * subtotal rows, and totalText formats the total row.
 */
#include "paper/reports/TwoWaySpec.h"

#include "common/TextHelpers.h"

#include <cmath>

namespace {

QString unescaped(QString text) { return text.replace(QStringLiteral(" && "), QStringLiteral(" & ")); }

long double number(const QString& text)
{
    bool ok = false;
    // The text is trimmed first; an empty or non-numeric text throws, which is why add reads an
    // empty cell as 0.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ReportError(QStringLiteral("「%1」不是有效的數值").arg(text));
    return value;
}

void add(QString& cell, long double value)
{
    // Example: a cell holding "2.5" plus 1 becomes "3.5".
    cell = TwoWaySpec::decimalText(number(cell.isEmpty() ? QStringLiteral("0") : cell) + value);
}

void zeros(TwoWaySpec::Row& row)
{
    for (int c = 2; c <= 15; ++c)
        row[size_t(c)] = QStringLiteral("0");
}

/// The count cell of a cognitive level; its score cell is the one before it.
int countCell(const QString& level)
{
    // Levels 1 and 2 share cells 2/3; levels 3, 4 and 5 use 4/5, 6/7 and 8/9; level 6 uses 12/13;
    // any other level, empty included, falls into 10/11.
    if (level == QLatin1String("1") || level == QLatin1String("2"))
        return 3;
    if (level == QLatin1String("3"))
        return 5;
    if (level == QLatin1String("4"))
        return 7;
    if (level == QLatin1String("5"))
        return 9;
    if (level == QLatin1String("6"))
        return 13;
    return 11;
}

/// Turns the table's last row into the subtotal of the rows since the previous subtotal.
void closeLesson(TwoWaySpec::Table& table)
{
    // Walks back from the last row until the row before is a subtotal or row 0 is reached. With
    // rows 0 and 1 as data and row 2 last, rows 0 and 1 are summed into row 2, and row 2's own
    // values are overwritten rather than added.
    const size_t last = table.rows.size() - 1;
    size_t first = last;
    while (first > 0 && !table.subtotal[first - 1])
        --first;
    TwoWaySpec::Row& row = table.rows[last];
    row[1] = QStringLiteral("小計");
    for (int c = 2; c <= 15; ++c) {
        long double sum = 0;
        for (size_t r = first; r < last; ++r)
            sum += number(table.rows[r][size_t(c)]);
        row[size_t(c)] = TwoWaySpec::decimalText(sum);
    }
    table.subtotal[last] = true;
}

void addRow(TwoWaySpec::Table& table, bool withZeros)
{
    // Keeps rows and subtotal the same length, since closeLesson and columnTotal index them
    // together.
    table.rows.emplace_back();
    if (withZeros)
        zeros(table.rows.back());
    table.subtotal.push_back(false);
}

} // namespace

namespace TwoWaySpec {

QString examRangeText(const std::vector<Lesson>& lessons, bool tasaSourceTicked)
{
    QString text;
    QString previous;
    for (const Lesson& lesson : lessons) {
        const QString& content = lesson.content;
        // Unless the source box is ticked or the content holds one of the two markers, the title
        // drops the content's first two characters.
        const QString title = tasaSourceTicked || content.contains(QStringLiteral("統整活動"))
                || content.contains(QStringLiteral("學習地圖"))
            ? content
            : content.mid(2);
        if (!lesson.lessonName.isEmpty()) {
            if (lesson.lessonName != previous) {
                if (!text.isEmpty())
                    text += QStringLiteral("、");
                // Example: with text "A、B", a returning A first gets "、" appended, finds "A、" in
                // the text and chops that separator again, leaving "A、B".
                const QString name = unescaped(lesson.lessonName);
                // A unit that comes back after another is named once.
                if (text.contains(name + QStringLiteral("、")))
                    text.chop(1);
                else
                    text += name;
            }
            // previous holds a lesson name here and a title in the other branch, so only
            // consecutive rows of the same kind collapse.
            previous = lesson.lessonName;
        } else {
            if (title != previous) {
                if (!text.isEmpty())
                    text += QStringLiteral("、");
                text += unescaped(content.contains(QStringLiteral("年度")) ? content : title);
            }
            previous = title;
        }
    }
    return text;
}

Table accumulate(const std::vector<Record>& records, const std::vector<Lesson>& lessons, const ScoreLookup& scores,
    bool tasaSourceTicked)
{
    Table table;
    addRow(table, true);
    QString previousType;
    QString previousLesson;
    QString label;
    for (const Record& record : records) {
        const Lesson* lesson = nullptr;
        for (const Lesson& l : lessons)
            if (l.code == record.lessonKey) {
                lesson = &l;
                break;
            }
        if (!lesson) {
            // Counted all the same, into the row being filled.
            ++table.outOfRange;
        } else {
            const QString lessonText = unescaped(lesson->content);
            // A new row opens when the type or the lesson text changes; records of the same lesson
            // and type that differ only in level add into one row.
            if (record.type != previousType || lessonText != previousLesson) {
                previousType = record.type;
                // A row that already carries a type description is full, so a new row is added; a
                // row still without number cells gets its zeros.
                if (!table.rows.back()[1].isEmpty())
                    addRow(table, false);
                if (table.rows.back()[2].isEmpty())
                    zeros(table.rows.back());
                if (lessonText == previousLesson) {
                    // Only the first row of a lesson carries its label; the sheet merges column A
                    // from there down to the next label.
                    label.clear();
                } else {
                    // Trace: lesson L1 with types T1 and T2 fills rows 0 and 1. A record of L2
                    // then adds row 2, which closeLesson turns into L1's subtotal, and row 3 opens
                    // for L2.
                    if (table.rows.size() >= 2) {
                        closeLesson(table);
                        addRow(table, true);
                    }
                    previousLesson = lessonText;
                    label = tasaSourceTicked || lessonText.contains(QStringLiteral("學習地圖")) ? lessonText
                                                                                                : lessonText.mid(2);
                    if (label.startsWith(QLatin1Char('-')))
                        label = label.mid(3);
                }
            }
        }

        const TypeScore score = scores(record.type);
        const int count = countCell(record.level);
        Row& row = table.rows.back();
        row[0] = label;
        row[1] = record.typeDesc;
        if (!score.perAnswer.isEmpty()) {
            // Example: 5 answers at a per-answer score of "2" add 5 to the count cell and 10 to
            // the score cell and to cell 14; cell 15 gets the question count under either kind of
            // score.
            const long double points = record.answers * number(score.perAnswer);
            add(row[size_t(count)], record.answers);
            add(row[size_t(count - 1)], points);
            add(row[14], points);
        } else {
            add(row[size_t(count)], record.questions);
            if (!score.perQuestion.isEmpty()) {
                const long double points = record.questions * number(score.perQuestion);
                add(row[size_t(count - 1)], points);
                add(row[14], points);
            }
        }
        add(row[15], record.questions);
    }
    if (!records.empty()) {
        // A final row is added and closed as the last lesson's subtotal; with no records, the
        // table is only its first row.
        addRow(table, true);
        closeLesson(table);
    }
    return table;
}

long double columnTotal(const Table& table, int cell)
{
    long double sum = 0;
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (!table.subtotal[r])
            sum += number(table.rows[r][size_t(cell)]);
    return sum;
}

QString totalText(long double value)
{
    // Rounded to tenths, half away from zero, as the "####.#" pattern shows a number.
    const long double tenths = std::round(value * 10);
    // Example: 12.34 gives 123 tenths and "12.3"; 0.5 gives ".5"; 0.04 rounds to 0 and gives an
    // empty text; -0.5 gives "-.5".
    if (tenths == 0)
        return {};
    const bool negative = tenths < 0;
    const long long whole = std::llabs(static_cast<long long>(tenths));
    QString text = whole / 10 ? QString::number(whole / 10) : QString();
    if (whole % 10)
        text += QLatin1Char('.') + QString::number(whole % 10);
    return negative ? QLatin1Char('-') + text : text;
}

QString decimalText(long double value)
{
    // The number is printed with ten fixed decimals, then trailing zeros and a bare point are
    // stripped: 2.5 gives "2.5", 12 gives "12", and a tiny negative printed as "-0" becomes "0".
    QString text = QString::number(double(value), 'f', 10);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Example: 1 September 2024 gives 2024 − 1911 = 113, and 1 March 2025 gives 114 − 1 = 113.
int schoolYear(const QDate& date) { return date.year() - 1911 - (date.month() < 8 ? 1 : 0); }

QString gradeText(const QString& schoGrd, const QString& subjCode, const QString& clasGrd, const QString& lastVolume)
{
    const QString g = clasGrd.left(1);
    // The digit check runs only when the grade is needed as a number, so a subject answered from
    // its table never throws.
    auto digit = [&]() {
        if (g.isEmpty() || g.at(0).unicode() < '0' || g.at(0).unicode() > '9')
            throw ReportError(QStringLiteral("書冊年級「%1」不是數字").arg(clasGrd));
        return g.toInt();
    };
    // School grade 2, unless CLAS_GRD is 99, adds 6 to the first digit, so "12" gives 7.
    if (schoGrd == QLatin1String("2") && clasGrd != QLatin1String("99"))
        return NumberToChineseText(QString::number(digit() + 6), QStringLiteral("2")) + QStringLiteral("年級");
    // Volumes 1–2, 3–4 and 5–6 choose bands 0, 1 and 2; any other value, empty included, chooses
    // band 3.
    const int band = lastVolume == QLatin1String("1") || lastVolume == QLatin1String("2") ? 0
        : lastVolume == QLatin1String("3") || lastVolume == QLatin1String("4")            ? 1
        : lastVolume == QLatin1String("5") || lastVolume == QLatin1String("6")            ? 2
                                                                                          : 3;
    const char* const evl[] = { "六年級", "四年級", "五年級", "六年級" };
    const char* const enz[] = { "三年級", "四年級", "五年級", "六年級" };
    const char* const esz[] = { "三年級", "四年級", "五年級", "五年級" };
    if (subjCode == QLatin1String("EVL"))
        return QString::fromUtf8(evl[band]);
    if (subjCode == QLatin1String("EAP"))
        return QStringLiteral("三年級");
    if (subjCode == QLatin1String("ENZ"))
        return QString::fromUtf8(enz[band]);
    if (subjCode == QLatin1String("ESZ"))
        return QString::fromUtf8(esz[band]);
    return NumberToChineseText(QString::number(digit()), QStringLiteral("2")) + QStringLiteral("年級");
}

QString termText(const QString& clasGrd)
{
    const QString s = clasGrd.mid(1, 1);
    if (s.isEmpty() || s.at(0).unicode() < '0' || s.at(0).unicode() > '9')
        throw ReportError(QStringLiteral("書冊學期「%1」不是數字").arg(clasGrd));
    return QStringLiteral("第") + NumberToChineseText(s, QStringLiteral("1")) + QStringLiteral("學期");
}

QString lastVolumeOf(const QString& classTermList)
{
    if (classTermList.size() < 2 || !classTermList.endsWith(QLatin1Char('\'')))
        return {};
    return classTermList.at(classTermList.size() - 2);
}

} // namespace TwoWaySpec
