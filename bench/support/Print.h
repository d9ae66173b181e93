#pragma once

class QString;

/// Prints one line of figures on standard output, at once (a long run shows its progress).
void print(const QString& text);
