#include "package/xml/StoppableXmlRead.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstring>

#include "foundation/CFail.h"
#include "foundation/StopPoll.h"

namespace {

constexpr const char* kUnit = "BXmlRead";

// What is left of the bytes, and whether the read was ended for Stop.
struct MemorySource {
    const char* next;
    std::size_t left;
    bool stopped = false;
};

// The parser's read callback: the next block of bytes, or -1 (an input error that ends the parse) once
// Stop was asked for. It only records the request: nothing unwinds through the parser.
int readBlock(void* context, char* buffer, int room) {
    auto* source = static_cast<MemorySource*>(context);
    if (stopPollRequested()) {
        source->stopped = true;
        return -1;
    }
    const std::size_t count = std::min(source->left, static_cast<std::size_t>(std::max(room, 0)));
    std::memcpy(buffer, source->next, count);
    source->next += count;
    source->left -= count;
    return static_cast<int>(count);
}

int closeNothing(void*) {
    return 0;
}

}  // namespace

xmlDoc* readXmlStoppably(const char* bytes, int size, const char* url, const char* encoding, int options) {
    MemorySource source{bytes, bytes != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0};
    xmlDoc* document = xmlReadIO(readBlock, closeNothing, &source, url, encoding, options);
    if (source.stopped) {
        if (document != nullptr) xmlFreeDoc(document);
        throwFail(result::kStopQuietly, __LINE__, kUnit);
    }
    return document;
}
