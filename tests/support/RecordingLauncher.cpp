/*
 * Appends each openDocument or startProgram call to calls, marking which of the two it was, and
 * reports succeed.
 */
#include "support/RecordingLauncher.h"

bool RecordingLauncher::openDocument(const QString& target)
{
    calls.append({ target, {}, false, false });
    return succeed;
}

bool RecordingLauncher::startProgram(const QString& program, const QStringList& arguments, bool hidden)
{
    calls.append({ program, arguments, true, hidden });
    return succeed;
}
