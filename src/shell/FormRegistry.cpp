#include "shell/FormRegistry.h"

FormRegistry& Forms()
{
    static FormRegistry forms;
    return forms;
}
