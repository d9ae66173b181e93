#include "platform/word/format/WordTables.h"

#include "platform/word/WordDocument.h"
#include "platform/word/drawing/WordShapes.h"
