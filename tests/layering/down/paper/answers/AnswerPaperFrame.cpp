#include "paper/answers/AnswerPaperFrame.h"

#include "paper/PaperPreamble.h"
#include "paper/WorkingCopy.h"
#include "paper/answers/BriefAnswerPaper.h"
#include "paper/fit/ColumnFit.h"
