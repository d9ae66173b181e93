#pragma once

#include <QString>

struct WorkPages;

namespace db {
class Connection;
}

/// Brings the saved work `key` back onto the wizard: the mode and its banner, the range page's ticks, and as far
/// as the work had come the type/score page with the percentage dialog's grids; then shows the page it was saved
/// on, maximised, and hides the records window. A saved work that no longer exists changes nothing; one whose
/// method or page is unknown is refused with a notice before anything changes. Saved lessons and topics that
/// are no longer in the bank are passed over.
void ResumeWork(db::Connection& connection, const QString& key, const WorkPages& pages);
