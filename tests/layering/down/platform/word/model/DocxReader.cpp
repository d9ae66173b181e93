#include "platform/word/model/DocxReader.h"

#include "platform/opc/OpcPackage.h"
#include "platform/word/model/TrackedChanges.h"
