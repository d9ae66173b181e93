#include "common/TextHelpers.h"
#include "platform/db/Query.h"
