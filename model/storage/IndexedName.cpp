#include "model/storage/IndexedName.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "foundation/text/TextFormat.h"

namespace {

// A pattern of a plain prefix and "%03d", with an index of 0 or more, as nearly every pattern is: written
// here, the same bytes the formatter writes, without its general parse (a story names every run it
// stores). Anything else, or a name too long for the room, is left to the formatter.
bool placePaddedIndex(char* text, std::size_t room, const char* pattern, int index) {
    constexpr std::string_view kPaddedIndex = "%03d";
    if (index < 0) return false;
    const char* percent = std::strchr(pattern, '%');
    if (percent == nullptr || std::string_view(percent) != kPaddedIndex) return false;
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, index);
    const auto count = static_cast<std::size_t>(written.ptr - digits);
    const std::size_t zeros = count < 3 ? 3 - count : 0;
    const auto prefix = static_cast<std::size_t>(percent - pattern);
    if (prefix + zeros + count >= room) return false;
    std::memcpy(text, pattern, prefix);
    std::memset(text + prefix, '0', zeros);
    std::memcpy(text + prefix + zeros, digits, count);
    text[prefix + zeros + count] = '\0';
    return true;
}

}  // namespace

IndexedName::IndexedName(const char* pattern, int index) {
    if (pattern != nullptr && placePaddedIndex(text, sizeof text, pattern, index)) return;
    formatStringInto(text, static_cast<int>(sizeof text), pattern, index, index);
}
