#include "paper/reports/QuizCsvExport.h"

#include "paper/OutputBuilders.h"
#include "paper/answers/RemedialList.h"
#include "paper/reports/ExportPage.h"
