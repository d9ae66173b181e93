#include "platform/os/AppContext.h"
#include <QWidget>
