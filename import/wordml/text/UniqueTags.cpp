/*
 * Gathers the tags a tree already carries, then answers or draws the tag of a single element.
 * collectFrom has to run over the whole document before the first tagOf that draws, or a drawn
 * number could equal a tag written further on.
 */
#include "import/wordml/text/UniqueTags.h"

#include <climits>
#include <optional>

#include "foundation/CRandom.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr std::int32_t kLowestTag = 0x7fff;

}  // namespace

// Every element of the document is looked at: Stop is asked on the way.
void UniqueTags::collectFrom(const xmlNode* root) {
    for (const xmlNode* node = root; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (node->type != XML_ELEMENT_NODE) continue;
        if (const std::optional<std::int32_t> tag = xmlWrittenUniqueTag(node)) inUse.insert(*tag);
        // Siblings, the root's own included, are walked by the loop and only children by
        // recursion, so the stack grows with the tree's depth, not its width.
        collectFrom(node->children);
    }
}

std::int32_t UniqueTags::tagOf(xmlNode* element) {
    if (const std::optional<std::int32_t> written = xmlWrittenUniqueTag(element)) {
        inUse.insert(*written);
        return *written;
    }
    if (const std::int32_t given = xmlGivenTag(element); given != 0) return given;
    std::int32_t drawn = randomInRange(kLowestTag, INT32_MAX);
    while (inUse.count(drawn) != 0) drawn = randomInRange(kLowestTag, INT32_MAX);
    inUse.insert(drawn);
    xmlGiveTag(element, drawn);
    return drawn;
}
