#include "records/WorkPages.h"
#include "shell/FormRegistry.h"
