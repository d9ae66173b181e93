#include "compose/TypeScoreNext.h"
  #include "range/RangeModel.h"
# include "records/WorkPages.h"
