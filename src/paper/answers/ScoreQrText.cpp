/*
 * Builds the score QR code's text: paperId names the paper, scoreRuns turns the per-question
 * scores into runs of equal scores, and scoreText joins the two with a comma.
 */
#include "paper/answers/ScoreQrText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ScoreQrText {

QString paperId(const QString& subjCode, const QString& schoGrd, const QDateTime& time)
{
    return subjCode + schoGrd + time.toString(QStringLiteral("yyMMddhhmmss"));
}

QString scoreRuns(const QString& scoreList, bool scored, int count)
{
    QString working;
    if (scored) {
        working = scoreList;
    } else if (count > 0) {
        // Cut, not rounded, to two decimals: 7 questions get 14.28 each.
        const double share = std::trunc((100.0 / count) * 100) * 0.01;
        working = (QString::number(share, 'g', 15) + QLatin1Char(',')).repeated(count);
    }
    // The last score's "," goes; an empty text has no score at all.
    const QString body = working.chopped(std::min<qsizetype>(1, working.size()));
    // Unscored with a count of 0, or an empty scored list, gives no runs.
    if (body.isEmpty())
        return {};
    const QStringList items = body.split(u',');

    QStringList runs;
    int start = 1;
    // p runs one past the last score so that the final run is closed: a single score "4" gives
    // "1:1-4".
    for (int p = 2; p <= items.size() + 1; ++p) {
        if (p <= items.size() && items[p - 1] == items[p - 2])
            continue;
        runs << QStringLiteral("%1:%2-%3").arg(start).arg(p - 1).arg(items[p - 2]);
        start = p;
    }
    return runs.join(u',');
}

QString scoreText(const QString& paperId, const QString& runs) { return paperId + QLatin1Char(',') + runs; }

} // namespace ScoreQrText
