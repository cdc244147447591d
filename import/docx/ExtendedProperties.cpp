/*
 * Estimates the length of the text from the character counts in the extended properties. Each
 * child is compared with a small table of names and percentages, and a positive count is raised by
 * its percentage and stored.
 */
#include "import/docx/ExtendedProperties.h"

#include <limits>

#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

struct CountElement {
    const char* name;
    std::int64_t percentAdded;
};

constexpr CountElement kCounts[] = {{"Characters", 40}, {"CharactersWithSpaces", 20}};

}  // namespace

void readExtendedProperties(const xmlNode* root, std::int32_t* expectedLength) {
    if (root == nullptr || expectedLength == nullptr) return;
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
        for (const CountElement& count : kCounts) {
            if (!xmlIsElementNamed(child, nullptr, count.name)) continue;
            const std::int64_t characters = xmlGetTextInt(child);
            if (characters <= 0) break;
            // In 64 bits, since the product can pass 32: 1000 at 40 gives 1400, and 2000000000
            // gives 2800000000, which is then held at 2147483647.
            const std::int64_t estimate = characters + characters * count.percentAdded / 100;
            *expectedLength = static_cast<std::int32_t>(
                std::min<std::int64_t>(estimate, std::numeric_limits<std::int32_t>::max()));
            break;
        }
    }
}
