/*
 * Tells a text's encoding from its first two or three bytes, with the length of any byte-order
 * mark there, then turns that answer into the mark an unmarked UTF-16 text lacks.
 */
#include "package/xml/XmlTextStart.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// '<' in UTF-16 without a mark: the first character of every XML text that has no white space before it.
constexpr std::string_view kLittleEndianAngle{"<\0", 2};
// The length is given because a NUL would end the literal: this view would be empty, and every
// text starts with an empty view.
constexpr std::string_view kBigEndianAngle{"\0<", 2};

}  // namespace

XmlTextStart xmlTextStartOf(std::string_view firstBytes) {
    if (firstBytes.starts_with(kUtf8Mark)) return {XmlTextEncoding::asciiBytes, kUtf8Mark.size()};
    if (firstBytes.starts_with(kUtf16LittleEndianMark))
        return {XmlTextEncoding::utf16LittleEndian, kUtf16LittleEndianMark.size()};
    if (firstBytes.starts_with(kUtf16BigEndianMark)) return {XmlTextEncoding::utf16BigEndian, kUtf16BigEndianMark.size()};
    // Bytes 3C 00 give a mark length of 0, so byteOrderMarkToAdd answers FF FE for them.
    if (firstBytes.starts_with(kLittleEndianAngle)) return {XmlTextEncoding::utf16LittleEndian, 0};
    if (firstBytes.starts_with(kBigEndianAngle)) return {XmlTextEncoding::utf16BigEndian, 0};
    return {};
}

std::string_view byteOrderMarkToAdd(const XmlTextStart& start) {
    // A text that has its mark must not get a second one.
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
