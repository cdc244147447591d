#include "import/wordml/sections/TSectionsArray.h"

#include <string>

#include "package/xml/XmlNodeHelpers.h"

namespace {

// The attributes, by side (header, footer) and kind (first, default, even).
constexpr const char* kTagAttributes[2][sectionstory::kKinds] = {
    {"firstHeaderRefTag", "defaultHeaderRefTag", "evenHeaderRefTag"},
    {"firstFooterRefTag", "defaultFooterRefTag", "evenFooterRefTag"},
};
// Written in this order on each section.
constexpr int kWriteOrder[sectionstory::kKinds] = {sectionstory::kEvenPages, sectionstory::kDefaultPages,
                                                   sectionstory::kFirstPage};

std::int32_t referenceOf(const xmlNode* section, const char* attribute) {
    std::int16_t present = 0;
    return xmlGetAttrInt(section, nullptr, attribute, &present);
}

void setReference(xmlNode* section, const char* attribute, std::int32_t tag) {
    const std::string text = std::to_string(tag);
    xmlSetProp(section, reinterpret_cast<const xmlChar*>(attribute), reinterpret_cast<const xmlChar*>(text.c_str()));
}

}  // namespace

void TSectionsArray::addSection(xmlNode* section) {
    if (section != nullptr) sections.push_back(section);
}

void TSectionsArray::addSection(xmlNode* section, const SectionStoryTags& tags) {
    if (section == nullptr) return;
    for (int side = 0; side < 2; ++side) {
        for (const int kind : kWriteOrder) setReference(section, kTagAttributes[side][kind], tags[side][kind]);
    }
    sections.push_back(section);
}

// Sections are treated in order, so a section inherits through sections that inherited themselves.
void TSectionsArray::inheritReferences() {
    for (std::size_t k = 1; k < sections.size(); ++k) {
        for (const auto& side : kTagAttributes) {
            for (const char* attribute : side) {
                if (referenceOf(sections[k], attribute) != 0) continue;
                setReference(sections[k], attribute, referenceOf(sections[k - 1], attribute));
            }
        }
    }
}
