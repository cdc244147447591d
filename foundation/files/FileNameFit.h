#pragma once
// What a file system takes as one name: at most 255 bytes as the name stands on disk. The bytes are those
// of the program's one mapping of names (platform/files/FileName.h): UTF-8, a surrogate pair's character
// 4 bytes, and a unit that stands for a byte of a name that was no UTF-8 that one byte again.
//
// A name made from a given text and a tail the program adds (a number, a suffix) is kept within that by
// shortening the text at its end, never inside a character (a UTF-8 sequence, a surrogate pair), so the
// tail stays whole. The names travel as PascalWStrings, so a name is held within their capacity too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::int32_t kMaxFileNameBytes = 255;

// The bytes the name takes on disk.
std::size_t fileNameBytes(std::u16string_view name);

// True when the name is within kMaxFileNameBytes bytes on disk and a PascalWString holds it.
bool fitsAsFileName(std::u16string_view name);

// stem + tail, the stem shortened at its end, a whole character at a time, until the whole fits; a tail
// too long on its own is answered whole after an empty stem.
std::u16string fittedFileName(std::u16string stem, std::u16string_view tail);
