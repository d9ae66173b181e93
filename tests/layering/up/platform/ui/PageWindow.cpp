#include "common/TreeGridHelpers.h"
#include "app/main.h"
