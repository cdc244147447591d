#include "import/wordml/SidePartCensuses.h"

#include <utility>

#include "import/wordml/WordMLParsing.h"

void SidePartCensuses::keep(ElementNameCensus census, const xmlDoc* document) {
    parts.push_back(Part{std::move(census), document, std::nullopt});
}

const SidePartCensuses::Part* SidePartCensuses::partOf(const xmlNode* inside) const {
    if (inside == nullptr || inside->doc == nullptr) return nullptr;
    for (const Part& part : parts) {
        if (part.document == inside->doc) return &part;
    }
    return nullptr;
}

const ElementNameCensus* SidePartCensuses::of(const xmlNode* inside) const {
    const Part* part = partOf(inside);
    return part != nullptr ? &part->census : nullptr;
}

bool SidePartCensuses::rulesOutPictures(const xmlNode* inside) const {
    const Part* part = partOf(inside);
    if (part == nullptr) return false;
    if (!part->noPictures) part->noPictures = ::rulesOutPictures(part->census, inside);
    return *part->noPictures;
}
