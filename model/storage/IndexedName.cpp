#include "model/storage/IndexedName.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "foundation/text/TextFormat.h"

namespace {

// A pattern of a plain prefix and a padded index ("%03d", a table's "%02d" column keys), with an index
// of 0 or more, as nearly every pattern is: written here, the same bytes the formatter writes, without
// its general parse (a story names every run it stores, a table row every column). Anything else, or a
// name too long for the room, is left to the formatter.
bool placePaddedIndex(char* text, std::size_t room, const char* pattern, int index) {
    if (index < 0) return false;
    const char* percent = std::strchr(pattern, '%');
    if (percent == nullptr) return false;
    const std::string_view padded(percent);
    if (padded.size() != 4 || padded[1] != '0' || padded[2] < '1' || padded[2] > '9' || padded[3] != 'd') return false;
    const auto width = static_cast<std::size_t>(padded[2] - '0');
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, index);
    const auto count = static_cast<std::size_t>(written.ptr - digits);
    const std::size_t zeros = count < width ? width - count : 0;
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
