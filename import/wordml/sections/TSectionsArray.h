#pragma once
// The sections of a Word document in document order, with the header and footer stories each shows.
// A section names its stories by tag in the six attributes "evenHeaderRefTag" ... "firstFooterRefTag"
// ("0" for none), which the section reader copies into the page record; a section that does not name a
// story of some kind shows the one of the nearest earlier section that has it. Both formats come here:
// a .docx section by its header and footer references (HeaderFooterReferences), a Word 2003 section by
// the headers and footers it holds (SectionHeadersFooters). The section elements belong to the document
// tree; the list only points at them.
#include <libxml/tree.h>

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/CBase.h"

// The story kinds of headers and footers, as their stories' types.
namespace sectionstory {
constexpr int kFirstPage = 0;
constexpr int kDefaultPages = 1;  // "default" in a .docx, "odd" in Word 2003
constexpr int kEvenPages = 2;
constexpr int kKinds = 3;
}  // namespace sectionstory

// The tags of a section's stories by side (0 headers, 1 footers) and kind; 0 for none.
using SectionStoryTags = std::array<std::array<std::int32_t, sectionstory::kKinds>, 2>;

class TSectionsArray : public CBase {
public:
    // A section whose reference attributes are written already.
    void addSection(xmlNode* section);
    // A section, with its stories' tags written as its six reference attributes.
    void addSection(xmlNode* section, const SectionStoryTags& tags);
    // For each section after the first and each of the six reference attributes: a value that is absent or
    // 0 becomes the nearest earlier section's non-zero value, written back on the element as decimal text.
    void inheritReferences();

    std::size_t count() const { return sections.size(); }
    const std::vector<xmlNode*>& elements() const { return sections; }

private:
    std::vector<xmlNode*> sections;
};
