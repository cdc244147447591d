#include "import/spreadsheet/sheets/CellTextEscapes.h"

#include <cstddef>
#include <optional>

#include "foundation/text/TextBoundary.h"

namespace {

constexpr std::size_t kEscapeUnits = 7;  // "_x", four hex digits, "_"
constexpr char16_t kReplacement = 0xFFFD;

int hexValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

// The unit escaped at index, or none when no whole escape begins there.
std::optional<char16_t> escapeAt(const std::u16string& text, std::size_t index) {
    if (text.size() - index < kEscapeUnits) return std::nullopt;
    if (text[index] != u'_' || text[index + 1] != u'x' || text[index + 6] != u'_') return std::nullopt;
    unsigned value = 0;
    for (std::size_t digit = index + 2; digit < index + 6; ++digit) {
        const int nibble = hexValue(text[digit]);
        if (nibble < 0) return std::nullopt;
        value = value << 4 | static_cast<unsigned>(nibble);
    }
    return static_cast<char16_t>(value);
}

}  // namespace

void decodeCellEscapes(std::u16string& text) {
    std::size_t kept = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const std::optional<char16_t> unit = escapeAt(text, index);
        if (!unit) {
            text[kept++] = text[index++];
            continue;
        }
        index += kEscapeUnits;
        if (isLowSurrogate(*unit)) {
            text[kept++] = kReplacement;
        } else if (isHighSurrogate(*unit)) {
            // Only an escaped low half right after it makes a character: the pair is kept whole.
            const std::optional<char16_t> next = escapeAt(text, index);
            if (next && isLowSurrogate(*next)) {
                text[kept++] = *unit;
                text[kept++] = *next;
                index += kEscapeUnits;
            } else {
                text[kept++] = kReplacement;
            }
        } else {
            text[kept++] = *unit;
        }
    }
    text.resize(kept);
}
