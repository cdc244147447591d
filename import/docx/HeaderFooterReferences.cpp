#include "import/docx/HeaderFooterReferences.h"

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/NameCompare.h"
#include "import/wordml/MainPartTree.h"
#include "import/wordml/PartRelationships.h"
#include "import/wordml/text/AlternateContent.h"
#include "import/wordml/text/TextSpaceDirective.h"
#include "import/wordml/text/TNodesArray.h"
#include "import/wordml/text/UniqueTags.h"
#include "package/CRelationshipsTable.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "resources/UIStringIds.h"

namespace {

// The kind of the reference's "type"; a reference without one is the default one. -1 for another word.
std::int32_t referenceKind(const xmlNode* reference) {
    std::int16_t present = 0;
    const char* type = xmlGetAttrString(reference, nullptr, "type", &present);
    if (type == nullptr) return sectionstory::kDefaultPages;
    if (compareNames(type, "even") == 0) return sectionstory::kEvenPages;
    if (compareNames(type, "default") == 0) return sectionstory::kDefaultPages;
    if (compareNames(type, "first") == 0) return sectionstory::kFirstPage;
    return -1;
}

}  // namespace

HeaderFooterReferences::HeaderFooterReferences(CRelationshipsTable& package, TNodesArray& headers,
                                               TNodesArray& footers, UniqueTags& tags,
                                               std::vector<PartDocument>& partDocuments)
    : package(package), headers(headers), footers(footers), tags(tags), partDocuments(partDocuments) {}

void HeaderFooterReferences::collect(MainPartTree& mainPart) {
    mainPart.forEachSection([this](xmlNode* section) { readSection(section); });
}

void HeaderFooterReferences::readSection(xmlNode* section) {
    SectionStoryTags sideTags{};
    for (xmlNode* child = section->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "headerReference")) readReference(child, true, sideTags[0].data());
        else if (xmlIsElement(child, "w", "footerReference")) readReference(child, false, sideTags[1].data());
    }
    sections.addSection(section, sideTags);
}

void HeaderFooterReferences::readReference(xmlNode* reference, bool isHeader, std::int32_t* kindTags) {
    const std::int32_t kind = referenceKind(reference);
    if (kind < 0) return;
    // The reference's own tag: unique in the document, so two stories never share a mark.
    const std::int32_t tag = tags.tagOf(reference);
    kindTags[kind] = tag;
    std::int16_t present = 0;
    const char* idText = xmlGetAttrString(reference, nullptr, "id", &present);
    if (idText == nullptr) return;
    const std::string id(idText);
    // A header or footer holds text: an id that names no relationship, a part that is missing and one
    // that is there but damaged each fail the file. A target outside the package is no part of it.
    if (package.findById(id.c_str()) == nullptr) raiseMissingRelationship(id, partHolding(reference), __LINE__, unit::kHeaderFooter);
    const std::optional<std::string> part = package.targetPart(id.c_str());
    if (!part) return;
    // Sections that name one part for one kind share its story: a document of thousands of sections
    // that all name one header (a logo in it, say) is read, stored and held once, not once a section.
    const auto [earlier, first] = raisingOutOfMemory(__LINE__, unit::kHeaderFooter, [&] {
        return storyOfPart.try_emplace(StoryOfPartKey{*part, isHeader, kind}, tag);
    });
    if (!first) {
        kindTags[kind] = earlier->second;
        return;
    }
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t code = package.parsePartTellingElementEnds(part->c_str(), &parsed, &root, {}, textSpaceDirective());
    switch (partStateOf(code)) {
    case PartState::read:
        break;
    case PartState::missing:
        raiseMissingPart(code, isHeader ? uistring::kMissingHeaderPart : uistring::kMissingFooterPart, *part, __LINE__,
                         unit::kHeaderFooter);
    case PartState::damaged:
        raiseDamagedPart(package, code, *part, __LINE__, unit::kHeaderFooter);
    }
    if (parsed == nullptr) return;
    PartDocument document(parsed);
    keepAlternateFallbacks(root);
    // A part of the other side, or of another kind altogether, is no story of this one.
    if (!xmlIsElementNamed(root, "w", isHeader ? "hdr" : "ftr")) return;
    partDocuments.push_back(std::move(document));
    (isHeader ? headers : footers).appendStory(root, kind, tag);
}

void HeaderFooterReferences::inheritTags() {
    sections.inheritReferences();
}
