/*
 * Keeps the section elements in a list with their story tags, and a map from element to list place
 * so that a look-up needs no search. Sections are added first, in document order;
 * inheritReferences then fills the gaps, and storiesOf gives the resulting tags.
 */
#include "import/wordml/sections/TSectionsArray.h"

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

void TSectionsArray::addSection(xmlNode* section, const SectionStoryTags& tags) {
    if (section == nullptr) return;
    raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] {
        sections.push_back(Section{section, tags});
        try {
            found[section] = sections.size() - 1;
        } catch (...) {
            // The map had no room: the section leaves the list too, so both still agree.
            sections.pop_back();
            throw;
        }
    });
}

// Sections are treated in order, so a section inherits through sections that inherited themselves.
void TSectionsArray::inheritReferences() {
    for (std::size_t k = 1; k < sections.size(); ++k) {
        for (int side = 0; side < 2; ++side) {
            for (int kind = 0; kind < sectionstory::kKinds; ++kind) {
                std::int32_t& tag = sections[k].stories[side][kind];
                // Header tags 7, 0, 9 in three successive sections become 7, 7, 9; zeros in the
                // first section stay.
                if (tag == 0) tag = sections[k - 1].stories[side][kind];
            }
        }
    }
}

// The pointer leads into the list, so a later addSection may invalidate it.
const SectionStoryTags* TSectionsArray::storiesOf(const xmlNode* section) const {
    const auto at = found.find(section);
    return at == found.end() ? nullptr : &sections[at->second].stories;
}

std::vector<xmlNode*> TSectionsArray::elements() const {
    std::vector<xmlNode*> elements;
    raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] {
        elements.reserve(sections.size());
        for (const Section& section : sections) elements.push_back(section.element);
    });
    return elements;
}
