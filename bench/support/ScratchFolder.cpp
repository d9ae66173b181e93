/*
 * A function-local static makes the folder once, on the first call; later calls reuse it.
 */
#include "support/ScratchFolder.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

const QTemporaryDir& scratchFolder()
{
    static const QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::exit(1);
    }
    return folder;
}
