/*
 * Splits a comma-joined list of quoted SQL literals into plain strings, and builds an SQL
 * condition that matches a question's class term or lesson key against such a list. The list is
 * passed as a bound parameter that the condition reads back through json_each. A list holding '#'
 * adds a second test against quesrange under its own parameter.
 */
#include "common/RangeLists.h"

#include "common/TextHelpers.h"

namespace RangeLists {

// Example: 'a''b','c,d',e gives a'b, then c,d, then e. A trailing comma adds an empty last entry,
// and empty input gives no entries.
QStringList items(const QString& quotedList)
{
    QStringList entries;
    if (quotedList.isEmpty())
        return entries;
    // Each entry is 'text' with a quote inside written twice, so a comma inside the quotes belongs to the
    // entry; an entry written without quotes runs to the next comma.
    const qsizetype size = quotedList.size();
    qsizetype i = 0;
    while (true) {
        while (i < size && quotedList.at(i) == u' ')
            ++i;
        QString entry;
        if (i < size && quotedList.at(i) == u'\'') {
            for (++i; i < size; ++i) {
                if (quotedList.at(i) != u'\'') {
                    entry += quotedList.at(i);
                } else if (i + 1 < size && quotedList.at(i + 1) == u'\'') {
                    entry += u'\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            // Any text between a closing quote and the next comma is dropped.
            while (i < size && quotedList.at(i) != u',')
                ++i;
        } else {
            const qsizetype comma = quotedList.indexOf(u',', i);
            const qsizetype end = comma < 0 ? size : comma;
            entry = quotedList.mid(i, end - i).trimmed();
            i = end;
        }
        entries << entry;
        if (i >= size)
            break;
        ++i; // the comma
    }
    return entries;
}

SqlFragment keyCondition(const QString& list, Key key, bool quesrangeSubject)
{
    // Lesson and BookLesson both use the lesson parameters; only ClassTerm uses the term ones.
    const bool lessons = key != Key::ClassTerm;
    QString columns = QStringLiteral("%1.CLASS_TERM");
    if (key == Key::Lesson)
        columns = QStringLiteral("%1.CLASS_TERM || %1.LESN_NUM");
    else if (key == Key::BookLesson)
        columns = QStringLiteral("substr(%1.CLASS_TERM, 1, 2) || substr(%1.CLASS_TERM, 4, 1) || %1.LESN_NUM");
    const QString parameter = lessons ? QStringLiteral(":lessons") : QStringLiteral(":classTerms");
    const QString sharedParameter = lessons ? QStringLiteral(":sharedLessons") : QStringLiteral(":sharedTerms");

    SqlFragment fragment;
    fragment.values.append({ parameter, items(list) });
    // The opening parenthesis wraps the whole condition, and the end of the function closes it, so
    // the OR below stays grouped when a caller joins this text with AND.
    fragment.text = QStringLiteral("(%1 IN (SELECT value FROM json_each(%2))").arg(columns.arg(QStringLiteral("A")), parameter);
    if (list.contains(QLatin1Char('#'))) {
        fragment.values.append({ sharedParameter, items(HashToZero(list)) });
        fragment.text += QStringLiteral(" OR EXISTS (SELECT 1 FROM quesrange R WHERE R.QUES_NO = A.QUES_NO"
                                        " AND %1 IN (SELECT value FROM json_each(%2))")
                             .arg(columns.arg(QStringLiteral("R")), sharedParameter);
        // :subj is not added to fragment.values; the caller must bind it when quesrangeSubject is
        // set.
        if (quesrangeSubject)
            fragment.text += QStringLiteral(" AND R.SUBJ_CODE = :subj");
        // Closes the EXISTS subquery.
        fragment.text += QLatin1Char(')');
    }
    fragment.text += QLatin1Char(')');
    return fragment;
}

} // namespace RangeLists
