#pragma once

#include "common/RangeBlock.h"
#include "compose/TFormQUES2.h"
#include "paper/TFormQUES4.h"
