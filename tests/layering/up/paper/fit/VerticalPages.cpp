#include "paper/fit/VerticalPages.h"

#include "paper/QuestionPaperBuilder.h"
#include "paper/TFormQUES4.h"
#include "paper/fit/TextRoom.h"
