#include "common/RangeLists.h"

#include "common/TextHelpers.h"

namespace RangeLists {

QStringList items(const QString& quotedList)
{
    QStringList entries;
    if (quotedList.isEmpty())
        return entries;
    for (QString entry : quotedList.split(QLatin1Char(','))) {
        entry = entry.trimmed();
        if (entry.size() >= 2 && entry.startsWith(QLatin1Char('\'')) && entry.endsWith(QLatin1Char('\'')))
            entry = entry.mid(1, entry.size() - 2);
        entries << entry.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return entries;
}

SqlFragment keyCondition(const QString& list, Key key, bool quesrangeSubject)
{
    const bool lessons = key == Key::Lesson;
    const QString columns = lessons ? QStringLiteral("%1.CLASS_TERM || %1.LESN_NUM") : QStringLiteral("%1.CLASS_TERM");
    const QString parameter = lessons ? QStringLiteral(":lessons") : QStringLiteral(":classTerms");
    const QString sharedParameter = lessons ? QStringLiteral(":sharedLessons") : QStringLiteral(":sharedTerms");

    SqlFragment fragment;
    fragment.values.append({ parameter, items(list) });
    fragment.text = QStringLiteral("(%1 IN (SELECT value FROM json_each(%2))").arg(columns.arg(QStringLiteral("A")), parameter);
    if (list.contains(QLatin1Char('#'))) {
        fragment.values.append({ sharedParameter, items(HashToZero(list)) });
        fragment.text += QStringLiteral(" OR EXISTS (SELECT 1 FROM quesrange R WHERE R.QUES_NO = A.QUES_NO"
                                        " AND %1 IN (SELECT value FROM json_each(%2))")
                             .arg(columns.arg(QStringLiteral("R")), sharedParameter);
        if (quesrangeSubject)
            fragment.text += QStringLiteral(" AND R.SUBJ_CODE = :subj");
        fragment.text += QLatin1Char(')');
    }
    fragment.text += QLatin1Char(')');
    return fragment;
}

} // namespace RangeLists
