// The page a picture container is laid out on: the size and margins of the section that holds it, for
// the shapes aligned against the page or its margins. A container in the body (a text box's text
// included) belongs to the section whose properties come next; one in a header or footer part to the
// first section that shows that header or footer; without either, the body's last section.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "import/wordml/CWordMLImporter.h"
#include "model/params/XParamBlock.h"
#include "model/story/StoryKinds.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

std::int32_t twipsAttribute(const xmlNode* element, const char* name, std::int32_t otherwise) {
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, name, &present);
    return present != 0 ? value : otherwise;
}

// A negative top or bottom margin keeps the text from moving up to a long header: its size is the same.
std::int32_t marginAttribute(const xmlNode* element, const char* name) {
    const std::int64_t value = twipsAttribute(element, name, 0);
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(value), INT32_MAX));
}

// The page of a section's properties; none when they give neither size nor margins.
std::optional<PageFrame> pageOfSection(xmlNode* properties) {
    if (properties == nullptr) return std::nullopt;
    const xmlNode* size = xmlFindElement(properties->children, "w", "pgSz", 0);
    const xmlNode* margins = xmlFindElement(properties->children, "w", "pgMar", 0);
    if (size == nullptr && margins == nullptr) return std::nullopt;
    // A section that leaves its size out is a letter page, as the section reader takes it.
    PageFrame page{12240, 15840, 0, 0, 0, 0};
    if (size != nullptr) {
        page.width = twipsAttribute(size, "w", page.width);
        page.height = twipsAttribute(size, "h", page.height);
    }
    if (margins != nullptr) {
        page.top = marginAttribute(margins, "top");
        page.bottom = marginAttribute(margins, "bottom");
        page.left = marginAttribute(margins, "left");
        page.right = marginAttribute(margins, "right");
    }
    return page;
}

bool isSectionWrapper(const xmlNode* node) {
    return xmlIsElement(node, "wx", "sect") != 0 || xmlIsElement(node, "wx", "sub-section") != 0;
}

bool showsStory(const SectionStoryTags* stories, std::int32_t tag) {
    if (stories == nullptr) return false;
    for (const auto& side : *stories) {
        if (std::find(side.begin(), side.end(), tag) != side.end()) return true;
    }
    return false;
}

}  // namespace

std::optional<PageFrame> CWordMLImporter::sectionPageOf(xmlNode* container) {
    const xmlNode* body = mainTree.body();
    if (container == nullptr || body == nullptr) return std::nullopt;
    // The element of the body (or of a Word 2003 section) the container lies in.
    xmlNode* top = container;
    while (top->parent != nullptr && top->parent != body && !isSectionWrapper(top->parent)) top = top->parent;
    xmlNode* properties = nullptr;
    if (top->parent != nullptr) {
        properties = sectionPropertiesOf(findSectionNode(top));
    } else if (block != nullptr && (block->storyNumber == storykind::kHeader || block->storyNumber == storykind::kFooter)) {
        properties = headerFooterSectionProperties();
    }
    if (properties == nullptr) properties = sectionPropertiesOf(findSectionNode(nullptr));
    return pageOfSection(properties);
}

// The first section that shows the header or footer being imported (its tag is the story's mark). The
// sections are told apart by their keys, and only the one that shows it is given back.
xmlNode* CWordMLImporter::headerFooterSectionProperties() {
    SectionPropertiesShelf& shelf = mainTree.shelf();
    for (xmlNode* child = mainTree.body()->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "sectPr") != 0) {
            if (showsStory(sections.storiesOf(child), block->storyMark)) return child;
        } else if (xmlIsElement(child, "w", "p") != 0) {
            xmlNode* holder = shelf.firstHolderFrom(child->children);
            const xmlNode* key = shelf.keyOf(holder);
            if (key != nullptr && showsStory(sections.storiesOf(key), block->storyMark))
                return shelf.sectionOf(holder);
        }
    }
    return nullptr;
}
