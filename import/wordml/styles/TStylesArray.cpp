/*
 * Owns the sheet's styles in a vector and answers look-ups through tables of plain pointers to
 * them. appendStyle() fills the tables together and undoes its entries when it throws, so a new
 * table needs a place in both paths. findStyle() tries the cheapest test first: the last answers,
 * the exact spelling, then the case-folded map.
 */
#include "import/wordml/styles/TStylesArray.h"

#include <limits>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

TStylesArray::TStylesArray() {
    docDefaults.name = "docDefaults";
}

std::int16_t TStylesArray::appendStyle(std::unique_ptr<TStyle>& style) {
    if (style == nullptr || style->styleId.empty()) return 0;
    // Indexes travel as 32-bit numbers; a sheet that large keeps the styles it has.
    if (styles.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1)) return 0;
    return raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&]() -> std::int16_t {
        const auto [slot, added] = byId.try_emplace(style->styleId, style.get());
        if (!added) return 0;
        TStyle* taken = style.get();
        try {
            styles.push_back(std::move(style));
            bySpeltId.try_emplace(taken->styleId, taken);
            if (taken->isDefault == 1) firstDefaults.try_emplace(taken->type, taken);
        } catch (...) {
            // A style that could not be added stays the caller's, and no table names it.
            if (!styles.empty() && styles.back().get() == taken) {
                // Needed only when a later table threw: if push_back itself throws, the pointer
                // has not been moved and the caller still holds it.
                style = std::move(styles.back());
                styles.pop_back();
            }
            bySpeltId.erase(taken->styleId);
            byId.erase(slot);
            throw;
        }
        taken->index = static_cast<std::int32_t>(styles.size());
        // A kept chain may have ended at an identifier that named no style until this one arrived.
        chains.clear();
        return 1;
    });
}

TStyle* TStylesArray::findStyle(const char* styleId) const {
    if (styleId == nullptr) return nullptr;
    const std::string_view id(styleId);
    // A slot not yet filled has an empty identifier, so the null test keeps it from answering.
    for (const FoundAsSpelt& found : recentlyFound) {
        if (found.style != nullptr && found.id == id) return found.style;
    }
    const auto spelt = bySpeltId.find(id);
    if (spelt != bySpeltId.end()) {
        // The view is taken from the map's key, not from the caller's text, which may be gone by
        // the next call; rehashing does not move the key.
        recentlyFound[nextFound] = {spelt->first, spelt->second};
        nextFound = (nextFound + 1) % std::size(recentlyFound);
        return spelt->second;
    }
    // Reached for another spelling, such as "heading1" where the sheet has "Heading1", and for
    // unknown identifiers; neither result is remembered.
    const auto found = raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { return byId.find(std::string(styleId)); });
    return found != byId.end() ? found->second : nullptr;
}

const char* TStylesArray::defaultStyleId(std::int16_t type) const {
    const auto found = firstDefaults.find(type);
    return found != firstDefaults.end() ? found->second->styleId.c_str() : nullptr;
}

std::int32_t TStylesArray::styleIndex(const char* styleId) const {
    const TStyle* style = findStyle(styleId);
    return style != nullptr ? style->index : -1;
}

StyleChain TStylesArray::chainOf(const char* styleId) {
    return chains.chainOf(*this, findStyle(styleId));
}

TStyle* TStylesArray::styleAt(std::int32_t index) const {
    if (index < 1 || static_cast<std::size_t>(index) > styles.size()) return nullptr;
    return styles[static_cast<std::size_t>(index) - 1].get();
}
