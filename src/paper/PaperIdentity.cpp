/*
 * Gives the identity of the first second, counting from `time`, whose result from `make` is not
 * `taken`.
 */
#include "paper/PaperIdentity.h"

namespace PaperIdentity {

QString firstFree(const QDateTime& time, const std::function<QString(const QDateTime&)>& make,
    const std::function<bool(const QString&)>& taken)
{
    QDateTime at = time;
    QString identity = make(at);
    // Each taken identity pushes the time one second later, so identities made within one second
    // still differ.
    while (taken(identity)) {
        at = at.addSecs(1);
        identity = make(at);
    }
    return identity;
}

} // namespace PaperIdentity
