#include "platform/word/model/DocxReader.h"

#include "platform/word/drawing/DrawingSizes.h"
#include "platform/word/model/DocModel.h"
