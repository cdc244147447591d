/*
 * Recognises the Symbol font by its name and maps its codes through kSymbolFontCharacters.
 * showRunFontCharacters joins both steps for a run.
 */
#include "export/SymbolFontText.h"

#include <cstring>

#include "export/RunFont.h"
#include "export/SymbolFontTable.h"
#include "model/tables/XFont.h"

namespace {

constexpr char kSymbolFontName[] = "Symbol";
// Unicode text names a code of a symbol font as U+F000 plus the code.
constexpr char16_t kPrivateUseBase = 0xF000;

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool drawsSymbolCodePage(const char* name, std::size_t length) {
    if (name == nullptr) return false;
    // The name may fill its array without a 0 byte, so the scan stops at the given length.
    length = strnlen(name, length);
    if (length != sizeof kSymbolFontName - 1) return false;
    for (std::size_t at = 0; at < length; ++at)
        if (asciiLower(name[at]) != asciiLower(kSymbolFontName[at])) return false;
    return true;
}

bool drawsSymbolCodePage(const XFont* font) {
    return font != nullptr && drawsSymbolCodePage(font->fontPCName, sizeof font->fontPCName);
}

char16_t symbolFontCharacter(char16_t unit) {
    const bool privateUseForm = unit >= kPrivateUseBase + kFirstSymbolFontCode && unit <= kPrivateUseBase + 0xFF;
    const bool code = unit >= kFirstSymbolFontCode && unit <= 0xFF;
    if (!privateUseForm && !code) return unit;
    const auto byte = static_cast<char16_t>(unit & 0xFF);
    // Both ranges start at low byte 0x20, so the index is never negative: U+F0DE gives byte 0xDE,
    // index 0xBE.
    const char16_t shown = kSymbolFontCharacters[byte - kFirstSymbolFontCode];
    return shown != 0 ? shown : static_cast<char16_t>(kPrivateUseBase + byte);
}

// Converts in place, and must run once per text: a shown character that itself lies in 0x20 to
// 0xFF would be mapped again.
void showAsSymbolFont(std::u16string& text) {
    for (char16_t& unit : text) unit = symbolFontCharacter(unit);
}

void showRunFontCharacters(const XForm& form, const XParamBlock& block, std::u16string& text) {
    if (drawsSymbolCodePage(runFont(form, block))) showAsSymbolFont(text);
}
