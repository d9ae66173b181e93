#include "shell/ProgramForms.h"
