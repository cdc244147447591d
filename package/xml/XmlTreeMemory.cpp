#include "package/xml/XmlTreeMemory.h"

#include <libxml/tree.h>

#include <limits>
#include <string_view>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/MemoryBudget.h"
#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlTextStart.h"

namespace {

// A unit that may begin an element's name: a letter, '_' or ':' in ASCII, or a byte of a character past it
// in UTF-8 or an 8-bit encoding.
bool beginsElementName(char32_t unit) {
    return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || unit == '_' || unit == ':' || unit >= 0x80;
}

}  // namespace

std::size_t countedXmlElements(const char* bytes, std::size_t size) {
    if (bytes == nullptr) return 0;
    const std::string_view text(bytes, size);
    if (xmlTextStartOf(text.substr(0, 4)).encoding != XmlTextEncoding::asciiBytes) return 0;
    // A part of hundreds of megabytes takes a while to count: Stop is asked as it goes.
    StopPollCounter stopPolls;
    return visitMarkupUnits(text, MarkupReach::toFirstNul, [&stopPolls](const auto& units) {
        MarkupWalker walker(units, MarkupDialect::xml);
        std::size_t elements = 0;
        for (MarkupConstruct construct = walker.next(); construct.kind != MarkupKind::end; construct = walker.next()) {
            stopPolls.step(__LINE__, unit::kXmlRead);
            if (construct.kind == MarkupKind::startTag && !construct.name.empty() &&
                beginsElementName(units.at(construct.name.begin)))
                ++elements;
        }
        return elements;
    });
}

std::size_t leastXmlTreeBytes(const char* bytes, std::size_t size) {
    const std::size_t elements = countedXmlElements(bytes, size);
    if (elements > std::numeric_limits<std::size_t>::max() / sizeof(xmlNode)) return std::numeric_limits<std::size_t>::max();
    return elements * sizeof(xmlNode);
}

bool xmlTreeFitsBudget(const char* bytes, std::size_t size) {
    return conversionCouldHold(leastXmlTreeBytes(bytes, size));
}
