#pragma once
// The sections of a Word document in document order, with the header and footer stories each shows.
// A section names its stories by tag (0 for none), which the section reader copies into the page
// record; a section that does not name a story of some kind shows the one of the nearest earlier section
// that has it. Both formats come here: a .docx section by its header and footer references
// (HeaderFooterReferences), a Word 2003 section by the headers and footers it holds
// (SectionHeadersFooters). The section elements belong to the document tree; the list only points at
// them, and keeps the tags beside them rather than on them: six attributes on every section's element
// cost more than the section's own XML in a document of many sections.
#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/CBase.h"

// The story kinds of headers and footers, as their stories' types.
namespace sectionstory {
constexpr int kFirstPage = 0;
constexpr int kDefaultPages = 1;  // "default" in a .docx, "odd" in Word 2003
constexpr int kEvenPages = 2;
constexpr int kKinds = 3;
constexpr int kHeaders = 0;
constexpr int kFooters = 1;
}  // namespace sectionstory

// The tags of a section's stories by side (0 headers, 1 footers) and kind; 0 for none.
using SectionStoryTags = std::array<std::array<std::int32_t, sectionstory::kKinds>, 2>;

class TSectionsArray : public CBase {
public:
    // A section with its stories' tags.
    void addSection(xmlNode* section, const SectionStoryTags& tags);
    // For each section after the first and each of the six tags: a tag of 0 becomes the nearest earlier
    // section's.
    void inheritReferences();

    // The tags of the section element; null for an element that is no section of the list.
    const SectionStoryTags* storiesOf(const xmlNode* section) const;
    std::size_t count() const { return sections.size(); }
    // The section elements in order.
    std::vector<xmlNode*> elements() const;

private:
    struct Section {
        xmlNode* element;
        SectionStoryTags stories;
    };

    std::vector<Section> sections;
    std::unordered_map<const xmlNode*, std::size_t> found;  // each element's last place in the list
};
