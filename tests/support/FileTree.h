#pragma once

#include <QString>

/// Copies the folder tree `from` to `to`: every file and every folder, empty ones too. A failure is a test
/// failure naming what could not be copied, and returns false.
bool copyTree(const QString& from, const QString& to);
