/*
 * Walks the sections of a document and turns their inline headers and footers into pending
 * stories, noting for each section which tags belong to it. The shelf hands each section to
 * readSection, which appends to the caller's two node arrays and adds one entry to the section
 * list. Only after the whole walk are missing kinds filled in from earlier sections.
 */
#include "import/wordml/sections/SectionHeadersFooters.h"

#include <utility>

#include <cstdint>
#include <cstring>

#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "import/wordml/sections/TSectionsArray.h"
#include "import/wordml/text/TNodesArray.h"
#include "import/wordml/text/UniqueTags.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The story kind of a header's or footer's "type"; -1 for any other type, or none.
int storyKind(const xmlNode* element) {
    std::int16_t present = 0;
    const char* type = xmlGetAttrString(element, "w", "type", &present);
    if (type == nullptr) type = xmlGetAttrString(element, nullptr, "type", &present);
    if (type == nullptr) return -1;
    // These comparisons are exact, unlike the vocabularies' name rule: "First" gives -1 and the
    // story is skipped.
    if (std::strcmp(type, "first") == 0) return sectionstory::kFirstPage;
    if (std::strcmp(type, "odd") == 0) return sectionstory::kDefaultPages;
    if (std::strcmp(type, "even") == 0) return sectionstory::kEvenPages;
    return -1;
}

struct SectionWalk {
    TNodesArray& headers;
    TNodesArray& footers;
    UniqueTags& tags;
    // The list is owned by the walk, while the other members refer to the caller's objects.
    TSectionsArray sections;

    void readSection(xmlNode* section) {
        // Starts at zero, so a kind without a story here keeps tag 0.
        SectionStoryTags sideTags{};
        for (xmlNode* child = section->children; child != nullptr; child = child->next) {
            const bool isHeader = xmlIsElement(child, "w", "hdr") == 1;
            if (!isHeader && xmlIsElement(child, "w", "ftr") == 0) continue;
            const int kind = storyKind(child);
            if (kind < 0) continue;
            // The story's own tag: two stories of one section never share a mark.
            const std::int32_t tag = tags.tagOf(child);
            sideTags[isHeader ? 0 : 1][kind] = tag;
            (isHeader ? headers : footers).appendStory(child, kind, tag);
        }
        sections.addSection(section, sideTags);
    }
};

}  // namespace

TSectionsArray collectSectionHeadersFooters(xmlNode* first, SectionPropertiesShelf& sectionShelf, TNodesArray& headers,
                                            TNodesArray& footers, UniqueTags& tags) {
    SectionWalk walk{headers, footers, tags, {}};
    sectionShelf.forEachSection(first, [&walk](xmlNode* section) { walk.readSection(section); });
    walk.sections.inheritReferences();
    // A member is not moved implicitly on return, so std::move is what avoids a copy.
    return std::move(walk.sections);
}
