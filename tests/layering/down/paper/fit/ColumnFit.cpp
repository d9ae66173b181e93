#include "paper/fit/ColumnFit.h"

#include "common/NarrowTables.h"
#include "paper/PaperPreamble.h"
#include "paper/fit/QuestionBreaks.h"
#include "platform/word/WordDocument.h"
#include "platform/word/model/DocModel.h"
