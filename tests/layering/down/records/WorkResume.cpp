#include "records/WorkPages.h"
#include "range/TFormRange.h"
#include "browsers/FramedPage.h"
