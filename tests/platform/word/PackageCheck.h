#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

/// What other office software needs of a saved package, checked independently of the stand-in's reader:
/// entry names that are part names (once each), one content-types part naming a type for every part,
/// strictly well-formed XML parts without document type declarations whose mc:Ignorable, mc:MustUnderstand and
/// mc:Choice's Requires list declared prefixes only, every internal relationship target
/// present under the name written (in its case, not percent-encoded), a main part, and field characters that
/// balance in every part (for a reader of the first alternatives of alternate content); and what makes office
/// software fetch a file from outside when it opens the package: no relationship to outside files but
/// hyperlinks, none of those named but by a hyperlink a reader clicks, no address outside the package in an
/// attribute but a VML shape's hyperlink, no field that includes or links a file, and no reference to a relationship
/// its part lacks. Returns the problems found; none when the package passes.
QStringList packageProblems(const QByteArray& zipBytes);
QStringList packageProblems(const QString& path);

/// A zip of the given entries, written as they are (names included), for tests that need packages the
/// stand-in would never write.
QByteArray rawZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries);
