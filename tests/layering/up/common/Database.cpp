#include "common/Database.h"
#include "review/ReviewLists.h"
