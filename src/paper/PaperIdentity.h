#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

/// The identities a paper carries in the formats their readers know (the score QR code's paper identity, which
/// also names the remedial-analysis list, and the practice paper's code): each is made from the time to the
/// second, and papers made within one second must still each get their own.
namespace PaperIdentity {

/// The identity `make` gives for the first second from `time` on whose identity is not `taken`.
QString firstFree(const QDateTime& time, const std::function<QString(const QDateTime&)>& make,
    const std::function<bool(const QString&)>& taken);

} // namespace PaperIdentity
