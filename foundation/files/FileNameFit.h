#pragma once
// What a file system takes as one name: at most 255 bytes in UTF-8 and, to travel as a PascalWString,
// at most 254 units. A name made from a given text and a tail the program adds (a number, a suffix) is
// kept within both by shortening the text at its end, never inside a character, so the tail stays whole.
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::int32_t kMaxFileNameBytes = 255;

// True when the name is within both limits; a lone surrogate counts its 3-byte UTF-8 form.
bool fitsAsFileName(std::u16string_view name);

// stem + tail, the stem shortened at its end (both halves of a surrogate pair go together) until the
// whole fits; a tail too long on its own is answered whole after an empty stem.
std::u16string fittedFileName(std::u16string stem, std::u16string_view tail);
