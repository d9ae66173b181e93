#include "platform/word/charts/ChartText.h"

#include "platform/word/charts/ChartPoints.h"
#include "platform/word/model/DocModel.h"
