#include "model/storage/IndexedName.h"

#include <charconv>
#include <cstddef>
#include <cstring>

#include "foundation/text/TextFormat.h"

namespace {

// The forms the tables' patterns use, written without the C library's formatter: names are made tens of
// thousands of times for a long document's runs and cells, and vsnprintf cost more than the rest of
// storing them. Literal text, "%%", and the index as "%d" or "%0Nd" (N one digit); false for any other
// form, a negative index or a name past the room, which the general formatter then writes as before.
bool writeIndexedName(char* text, std::size_t room, const char* pattern, int index) {
    if (index < 0) return false;
    char digits[16];
    const std::to_chars_result number = std::to_chars(digits, digits + sizeof digits, index);
    const auto digitCount = static_cast<std::size_t>(number.ptr - digits);
    char* at = text;
    char* const end = text + room - 1;  // one byte stays for the zero
    const auto put = [&](const char* bytes, std::size_t count) {
        if (static_cast<std::size_t>(end - at) < count) return false;
        std::memcpy(at, bytes, count);
        at += count;
        return true;
    };
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%') {
            if (!put(p, 1)) return false;
            continue;
        }
        ++p;
        if (*p == '%') {
            if (!put("%", 1)) return false;
            continue;
        }
        std::size_t width = 0;
        if (p[0] == '0' && p[1] >= '1' && p[1] <= '9' && p[2] == 'd') {
            width = static_cast<std::size_t>(p[1] - '0');
            p += 2;
        } else if (*p != 'd') {
            return false;
        }
        for (std::size_t pad = digitCount; pad < width; ++pad) {
            if (!put("0", 1)) return false;
        }
        if (!put(digits, digitCount)) return false;
    }
    *at = '\0';
    return true;
}

}  // namespace

IndexedName::IndexedName(const char* pattern, int index) {
    if (!writeIndexedName(text, sizeof text, pattern, index))
        formatStringInto(text, static_cast<int>(sizeof text), pattern, index, index);
}
