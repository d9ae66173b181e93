#include "browsers/IntensifyTarget.h"
