/*
 * Writes the text in the local 8-bit encoding and flushes straight away.
 */
#include "support/Print.h"

#include <QString>

#include <cstdio>

void print(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}
