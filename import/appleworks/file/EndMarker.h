#pragma once
// The 16-byte end marker that closes every AppleWorks file of both families: FF FE FD FC FB FA F9 F8
// F0 F1 F2 F3 F4 F5 F6 F7, as four big-endian words. Files that AppleWorks 6 itself wrote end with the
// marker's first twelve bytes and another value in place of its last word (seen as 6A 23 E7 A3,
// AE 3E A2 C6, 80 41 6C 5D), so the last word is read but not compared: the first three words already
// tell a whole file from a truncated or misread one.
#include <cstddef>
#include <cstdint>

namespace appleworks {

constexpr std::uint32_t kEndMarker[4] = {0xFFFEFDFCu, 0xFBFAF9F8u, 0xF0F1F2F3u, 0xF4F5F6F7u};
constexpr std::size_t kComparedMarkerWords = 3;

}  // namespace appleworks
