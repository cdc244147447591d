#include "package/xml/CountedXmlMemory.h"

#include <libxml/xmlmemory.h>

#include "foundation/memory/CountedBlocks.h"

bool installCountedXmlMemory() {
    static const bool installed = xmlMemSetup(countedFree, countedMalloc, countedRealloc, countedStrdup) == 0;
    return installed;
}
