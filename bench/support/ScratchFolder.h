#pragma once

class QTemporaryDir;

/// The benchmark's temporary folder, removed when the program ends. A benchmark cannot run without it: when it
/// cannot be made, the program says so on standard error and ends with 1.
const QTemporaryDir& scratchFolder();
