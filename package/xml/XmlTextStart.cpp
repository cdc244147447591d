#include "package/xml/XmlTextStart.h"

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// '<' in UTF-16 without a mark: the first character of every XML text that has no white space before it.
constexpr std::string_view kLittleEndianAngle{"<\0", 2};
constexpr std::string_view kBigEndianAngle{"\0<", 2};

constexpr char kNotAscii = '\x80';

char asciiOrMarker(std::uint32_t character) {
    return character < 0x80 ? static_cast<char>(character) : kNotAscii;
}

}  // namespace

XmlTextStart xmlTextStartOf(std::string_view firstBytes) {
    if (firstBytes.starts_with(kUtf8Mark)) return {XmlTextEncoding::asciiBytes, kUtf8Mark.size()};
    if (firstBytes.starts_with(kUtf16LittleEndianMark))
        return {XmlTextEncoding::utf16LittleEndian, kUtf16LittleEndianMark.size()};
    if (firstBytes.starts_with(kUtf16BigEndianMark)) return {XmlTextEncoding::utf16BigEndian, kUtf16BigEndianMark.size()};
    if (firstBytes.starts_with(kLittleEndianAngle)) return {XmlTextEncoding::utf16LittleEndian, 0};
    if (firstBytes.starts_with(kBigEndianAngle)) return {XmlTextEncoding::utf16BigEndian, 0};
    return {};
}

std::string asciiMarkupOf(std::string_view firstBytes, const XmlTextStart& start) {
    const std::string_view text = firstBytes.substr(std::min(start.markBytes, firstBytes.size()));
    std::string markup;
    if (start.encoding == XmlTextEncoding::asciiBytes) {
        markup.reserve(text.size());
        for (const char byte : text) markup += asciiOrMarker(static_cast<unsigned char>(byte));
        return markup;
    }
    const bool littleEndian = start.encoding == XmlTextEncoding::utf16LittleEndian;
    markup.reserve(text.size() / 2 + 1);
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        const std::uint32_t low = static_cast<unsigned char>(text[littleEndian ? at : at + 1]);
        const std::uint32_t high = static_cast<unsigned char>(text[littleEndian ? at + 1 : at]);
        markup += asciiOrMarker(high << 8 | low);
    }
    if (text.size() % 2 != 0) markup += kNotAscii;
    return markup;
}

std::string_view byteOrderMarkToAdd(const XmlTextStart& start) {
    if (start.markBytes != 0) return {};
    switch (start.encoding) {
    case XmlTextEncoding::asciiBytes:
        return {};
    case XmlTextEncoding::utf16LittleEndian:
        return kUtf16LittleEndianMark;
    case XmlTextEncoding::utf16BigEndian:
        return kUtf16BigEndianMark;
    }
    return {};
}
