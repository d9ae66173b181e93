#include "records/TForm52.h"
#include "review/TFormQUES3.h"
#include "common/Database.h"
#include "platform/ui/PageWindow.h"
