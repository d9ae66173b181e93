#pragma once

#include <QString>

/// The range the range page builds and every later page reads: copied from page to page in one assignment.
/// The lists are comma-joined SQL literals without blanks ('k1','k2'), possibly with duplicates and, in
/// LessonList, the empty entry ''; they only ever reach SQL as one bound parameter each.
struct RangeBlock
{
    QString ComposeMode;   ///< "1" automatic, "2" computer, "3" manual, "4" topic, "7" booklets, "8" mobile marking
    QString QuesDocPath;   ///< question-document folder: application folder + "quesdoc" + level + subject + "/Single/"
    QString SchoGrd;       ///< school level SCHO_GRD
    QString SubjCode;      ///< subject SUBJ_CODE
    QString LessonList;    ///< quoted lesson keys CLASS_TERM+LESN_NUM; empty in topic composition
    QString TopicList;     ///< quoted topic codes QUES_TOPIC; empty outside topic composition
    QString ClassTermList; ///< quoted class terms of the range
    bool Have99 = false;   ///< some ticked source is the shared-test source "#"
    bool Only99 = false;   ///< no ticked source other than "#" (also true with no ticked source)

    bool operator==(const RangeBlock&) const = default;
};

/// The question-document folder of a level and subject inside the application folder (given with or
/// without its trailing "/"): <app>/quesdoc<level><subject>/Single/.
inline QString QuesDocFolder(QString appDir, const QString& schoGrd, const QString& subjCode)
{
    if (!appDir.endsWith(QLatin1Char('/')))
        appDir += QLatin1Char('/');
    return appDir + QStringLiteral("quesdoc") + schoGrd + subjCode + QStringLiteral("/Single/");
}
