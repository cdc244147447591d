#pragma once
// How the bytes of an XML text encode its characters, told from its first bytes as XML itself tells it:
// a byte-order mark (UTF-8 EF BB BF, UTF-16 little-endian FF FE, big-endian FE FF), or else a first '<'
// written in two bytes (3C 00 or 00 3C), as some editors save UTF-16 without a mark. Any other text is
// taken as bytes whose markup is ASCII: UTF-8, or a one-byte code page its declaration names.
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class XmlTextEncoding : std::uint8_t { asciiBytes, utf16LittleEndian, utf16BigEndian };

struct XmlTextStart {
    XmlTextEncoding encoding = XmlTextEncoding::asciiBytes;
    std::size_t markBytes = 0;  // the byte-order mark's length; 0 for a text without one
};

XmlTextStart xmlTextStartOf(std::string_view firstBytes);

// The byte-order mark to lay before the text so that the XML parser reads it in its own encoding: the
// parser finds UTF-16 by its mark (or by a declaration at the very start), so a UTF-16 text without a mark
// gets one. Empty for every other text.
std::string_view byteOrderMarkToAdd(const XmlTextStart& start);
// The longest mark byteOrderMarkToAdd answers.
constexpr std::size_t kLongestAddedMark = 2;
