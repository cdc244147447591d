#include "package/xml/XmlTreeMemory.h"

#include <libxml/tree.h>

#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/MemoryBudget.h"

namespace {

// What follows a '<' that opens no element, and the text that ends it.
struct PassedOverMarkup {
    std::string_view opening;
    std::string_view closing;
};
constexpr PassedOverMarkup kPassedOver[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
constexpr std::string_view kDocumentType = "<!DOCTYPE";

// A byte that may begin an element's name: a letter, '_' or ':' in ASCII, or the first byte of a character
// past it in UTF-8 or an 8-bit encoding. A text in UTF-16 has a zero byte beside every '<' and is counted
// as holding none, which bounds nothing.
bool beginsName(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z') || value == '_' || value == ':' ||
           value >= 0x80;
}

}  // namespace

std::size_t countedXmlElements(const char* bytes, std::size_t size) {
    if (bytes == nullptr) return 0;
    const std::string_view text(bytes, size);
    std::size_t elements = 0;
    std::size_t at = text.find('<');
    // A part of hundreds of megabytes takes a while to count: Stop is asked as it goes.
    StopPollCounter stopPolls;
    while (at != std::string_view::npos && at + 1 < text.size()) {
        stopPolls.step(__LINE__, unit::kXmlRead);
        const std::string_view rest = text.substr(at);
        if (rest.starts_with(kDocumentType)) return 0;
        std::size_t next = at + 1;
        for (const PassedOverMarkup& markup : kPassedOver) {
            if (!rest.starts_with(markup.opening)) continue;
            const std::size_t end = text.find(markup.closing, at + markup.opening.size());
            if (end == std::string_view::npos) return elements;
            next = end + markup.closing.size();
            break;
        }
        if (next == at + 1 && beginsName(rest[1])) ++elements;
        at = text.find('<', next);
    }
    return elements;
}

std::size_t leastXmlTreeBytes(const char* bytes, std::size_t size) {
    const std::size_t elements = countedXmlElements(bytes, size);
    if (elements > std::numeric_limits<std::size_t>::max() / sizeof(xmlNode)) return std::numeric_limits<std::size_t>::max();
    return elements * sizeof(xmlNode);
}

bool xmlTreeFitsBudget(const char* bytes, std::size_t size) {
    return conversionCouldHold(leastXmlTreeBytes(bytes, size));
}
