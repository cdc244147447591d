#include "import/wordml/fonts/DeclaredFonts.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <tuple>
#include <vector>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/tables/CFontArray.h"

namespace {

// The name as the table keys it: what lies inside the record's field.
std::string nameOf(const XFont& font) {
    return std::string(font.fontPCName, strnlen(font.fontPCName, kFontNameBytes - 1));
}

}  // namespace

void DeclaredFonts::declare(const XFont& font, const CFontArray& table) {
    const std::string name = nameOf(font);
    if (table.findByName(name.c_str()) != 0) return;
    raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] {
        if (declared.try_emplace(name, Declared{font.fontCharset, font.fontFamily, nextPlace}).second) ++nextPlace;
    });
}

std::int16_t DeclaredFonts::carry(const XFont& font, CFontArray& table) {
    const std::string name = nameOf(font);
    if (const std::int16_t found = table.findByName(name.c_str())) return found;
    XFont record = font;
    std::int32_t place = nextPlace;
    if (const auto known = declared.find(name); known != declared.end()) {
        // The name as declared, whatever case the use spells it in.
        std::memcpy(record.fontPCName, known->first.c_str(), known->first.size() + 1);
        record.fontCharset = known->second.charset;
        record.fontFamily = known->second.family;
        place = known->second.place;
    } else {
        ++nextPlace;
    }
    const std::int16_t id = table.add(record);
    raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { placeById[id] = place; });
    return id;
}

void DeclaredFonts::putInOrder(CFontArray& table) const {
    raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] {
        // Each font's place, then its position in the table, which orders the fonts without a place.
        std::vector<std::tuple<std::int32_t, std::int32_t, XFont*>> fonts;
        fonts.reserve(static_cast<std::size_t>(table.getCount()));
        for (std::int32_t i = 1; i <= table.getCount(); ++i) {
            XFont* font = table.get(i);
            const auto known = font != nullptr ? placeById.find(font->fontUniqueID) : placeById.end();
            fonts.emplace_back(known != placeById.end() ? known->second : INT32_MAX, i, font);
        }
        std::sort(fonts.begin(), fonts.end());
        const bool placesFit = nextPlace <= kMaxFontId + 1;
        std::vector<XFont*> ordered;
        ordered.reserve(fonts.size());
        for (const auto& [place, position, font] : fonts) {
            // A font added elsewhere, without a place, follows the others and is numbered after them.
            const bool numbered = placesFit && place != INT32_MAX;
            if (font != nullptr) font->fontRTFNumber = numbered ? static_cast<std::int16_t>(place) : 0;
            ordered.push_back(font);
        }
        if (!ordered.empty()) table.storeItems(1, ordered.data(), static_cast<std::int32_t>(ordered.size()));
    });
    table.numberFonts();
}

void DeclaredFonts::clear() {
    declared.clear();
    placeById.clear();
    nextPlace = 0;
}
