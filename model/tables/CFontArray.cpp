#include "model/tables/CFontArray.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/CFail.h"
#include "foundation/CRandom.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextCompare.h"

namespace {

// Random draws before the free ids are searched for directly: with a nearly full table a draw rarely
// hits a free id.
constexpr int kRandomDraws = 64;
constexpr const char16_t* kTooManyFontsReason =
    u"the document uses more than 32,767 fonts, the most its font table can hold";

}  // namespace

CFontArray::CFontArray() : CIndexedArray(unit::kCommon) {}

CFontArray::~CFontArray() {
    freeOwnedBlocks();
}

std::int16_t CFontArray::add(const XFont& font) {
    XFont given;
    copyXFont(&given, &font);
    terminateFontTexts(&given);
    const std::int16_t found = findByName(given.fontPCName);
    if (found != 0) return found;
    given.fontUniqueID = drawFreeId();
    auto* copy = static_cast<XFont*>(allocMemory(static_cast<std::int32_t>(sizeof(XFont))));
    throwIfNull(copy, __LINE__, unit::kCommon);
    copyXFont(copy, &given);
    appendOwnedBlock(copy);
    return given.fontUniqueID;
}

// A record read from elsewhere may fill its name field to the end: only what lies inside is its name.
void CFontArray::indexItem(void* item, std::int32_t) const {
    auto* font = static_cast<XFont*>(item);
    const std::string name(font->fontPCName, strnlen(font->fontPCName, kFontNameBytes - 1));
    fontsByName.try_emplace(name, font);
    fontsById.try_emplace(font->fontUniqueID, font);
    if (font->fontUniqueID > 0) {
        if (takenIds.empty()) takenIds.resize(std::size_t{kMaxFontId} + 1, false);
        takenIds[static_cast<std::size_t>(font->fontUniqueID)] = true;
    }
}

void CFontArray::clearIndexes() const {
    fontsByName.clear();
    fontsById.clear();
    takenIds.clear();
}

std::int16_t CFontArray::findByName(const char* name) const {
    if (name == nullptr) return 0;
    ensureIndexed();
    const auto found = raisingOutOfMemory(__LINE__, unit::kCommon, [&] { return fontsByName.find(name); });
    return found != fontsByName.end() ? found->second->fontUniqueID : 0;
}

XFont* CFontArray::findById(std::int16_t id) const {
    ensureIndexed();
    const auto found = fontsById.find(id);
    return found != fontsById.end() ? found->second : nullptr;
}

// Numbers rise along the table, and a font keeps a larger number it holds: a table numbered with places
// left free keeps them, and a font appended later takes the number after the last. Where that would pass
// the largest number, every font takes its place, which always fits.
std::int32_t CFontArray::numberFonts() {
    std::int32_t previous = -1;
    for (std::int32_t i = 1; i <= count; ++i) {
        XFont* font = pointerAt<XFont>(i);
        if (font == nullptr) continue;
        const std::int32_t number = std::max<std::int32_t>(font->fontRTFNumber, previous + 1);
        if (number > kMaxFontId) return numberByPlace();
        font->fontRTFNumber = static_cast<std::int16_t>(number);
        previous = number;
    }
    return count;
}

std::int32_t CFontArray::numberByPlace() {
    for (std::int32_t i = 1; i <= count; ++i) {
        XFont* font = pointerAt<XFont>(i);
        if (font != nullptr) font->fontRTFNumber = static_cast<std::int16_t>(i - 1);
    }
    return count;
}

XFont* CFontArray::get(std::int32_t index) const {
    return pointerAt<XFont>(index);
}

// A random id that no font has. After a few unlucky draws the free ids are looked for from the last
// draw on, so a full table fails instead of drawing forever: ids are 16-bit, and a document whose fonts
// need more than there are cannot be carried whole.
std::int16_t CFontArray::drawFreeId() const {
    ensureIndexed();
    std::int16_t id = 1;
    for (int draw = 0; draw < kRandomDraws; ++draw) {
        id = static_cast<std::int16_t>(randomInRange(1, kMaxFontId));
        if (!isTaken(id)) return id;
    }
    for (std::int32_t step = 0; step < kMaxFontId; ++step) {
        const std::int32_t candidate = (id - 1 + step) % kMaxFontId + 1;
        if (!isTaken(candidate)) return static_cast<std::int16_t>(candidate);
    }
    throwFailWithReason(result::kNullObject, __LINE__, unit::kCommon, kTooManyFontsReason);
}
