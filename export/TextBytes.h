#pragma once
// The ASCII bytes the plain-text and CSV writers put between the story's text: line ends, quotes and
// the stand-ins for the story's own hyphens.
#include <cstdint>

namespace textbyte {
constexpr std::uint8_t kLF = 10;
constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kQuote = '"';
constexpr std::uint8_t kComma = ',';
constexpr std::uint8_t kHyphen = '-';
constexpr std::uint8_t kSlash = '/';
}  // namespace textbyte
