#pragma once

#include "paper/TFormQUES4.h"
#include "review/LayoutTarget.h"
#include "common/RangeBlock.h"
