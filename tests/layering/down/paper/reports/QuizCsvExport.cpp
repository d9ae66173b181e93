#include "paper/reports/QuizCsvExport.h"

#include "paper/OutputNaming.h"
#include "paper/reports/ExportPage.h"
