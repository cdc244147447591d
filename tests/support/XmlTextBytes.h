#pragma once
// Texts that tests of XML readers build: UTF-16 bytes of a text, and elements nested a given depth.
#include <string>

#include "foundation/encoding/Utf8Codec.h"

namespace testsupport {

// The UTF-8 text in UTF-16, its units little- or big-endian, without a byte order mark.
inline std::string utf16Bytes(const std::string& utf8, bool littleEndian) {
    std::string bytes;
    for (const char16_t unit : utf8ToUtf16String(utf8)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// "<e><e>...</e></e>", depth elements deep.
inline std::string nestedElements(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) text += "<e>";
    for (int level = 0; level < depth; ++level) text += "</e>";
    return text;
}

}  // namespace testsupport
