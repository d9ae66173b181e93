#include "paper/answers/BriefAnswerPaper.h"

#include "paper/PaperPreamble.h"
#include "paper/TFormQUES4.h"
#include "paper/reports/ReportError.h"
