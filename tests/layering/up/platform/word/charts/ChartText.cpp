#include "platform/word/charts/ChartText.h"

#include "platform/word/WordDocument.h"
#include "platform/word/format/WordFormat.h"
#include "platform/word/model/DocModel.h"
