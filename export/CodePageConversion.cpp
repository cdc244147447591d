#include "export/CodePageConversion.h"

#include <cstring>
#include <limits>

#include "export/CodePageStandIns.h"
#include "foundation/CFail.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextBoundary.h"

namespace {

// No charset the writers use takes more than four bytes for one UTF-16 unit, and no stand-in more than
// four bytes for each unit it stands for, so an area of four bytes per unit always holds the whole run.
constexpr std::int64_t kBytesPerUnit = 4;
// Room for one character (at most a surrogate pair) converted alone, or for its stand-in.
constexpr std::size_t kOneCharacterBytes = 2 * kBytesPerUnit;

// The units of the character that starts at index: two for a surrogate pair, else one.
std::int32_t characterUnits(const char16_t* text, std::int32_t length, std::int32_t index) {
    return isHighSurrogate(text[index]) && index + 1 < length && isLowSurrogate(text[index + 1]) ? 2 : 1;
}

char32_t characterAt(const char16_t* text, std::int32_t units, std::int32_t index) {
    if (units == 1) return text[index];
    return 0x10000 + ((static_cast<char32_t>(text[index]) - 0xD800) << 10) + (text[index + 1] - 0xDC00);
}

constexpr char16_t kAsciiUnits = 0x80;

// Copies each unit's low byte to bytes, and answers whether every unit was ASCII, so that the bytes are
// the text: one pass with no branch per unit, which the compiler runs many units a step.
bool copiedAsAscii(const char16_t* text, std::int32_t length, std::uint8_t* bytes) {
    char16_t seen = 0;
    for (std::int32_t index = 0; index < length; ++index) {
        seen |= text[index];
        bytes[index] = static_cast<std::uint8_t>(text[index]);
    }
    return seen < kAsciiUnits;
}

// Whether the charset writes the ASCII units as their own bytes, one each: the units 0 to 127 in one
// conversion give the bytes 0 to 127 and nothing else.
bool keepsAscii(platform::CharsetConverter* charset) {
    char16_t units[kAsciiUnits];
    for (char16_t unit = 0; unit < kAsciiUnits; ++unit) units[unit] = unit;
    std::uint8_t bytes[kBytesPerUnit * kAsciiUnits];
    const platform::CharsetConversion done = platform::convertCharsetText(charset, units, sizeof units, bytes, sizeof bytes);
    if (done.skipped != 0 || done.bytesRead != sizeof units || done.bytesWritten != kAsciiUnits) return false;
    for (char16_t unit = 0; unit < kAsciiUnits; ++unit) {
        if (bytes[unit] != unit) return false;
    }
    return true;
}

}  // namespace

CodePageConversion::~CodePageConversion() {
    freeMemory(area);
    platform::closeCharsetConverter(converter);
}

CodePageText CodePageConversion::convert(std::int32_t textEncoding, const char16_t* text, std::int32_t length) {
    if (length < 0 || (text == nullptr && length > 0)) throwFail(result::kNullObject, __LINE__, unit);
    CodePageText result;
    if (length == 0) return result;
    reserve(kBytesPerUnit * length);
    platform::CharsetConverter* charset = converterFor(textEncoding);
    // Most runs are ASCII, which such a charset keeps as it is: copied, they skip the converter's work. A
    // run that is not leaves its copy behind, and the converter writes over it.
    if (converterKeepsAscii && copiedAsAscii(text, length, area)) {
        result.bytes = length;
        return result;
    }
    const auto inputBytes = 2 * static_cast<std::size_t>(length);
    const platform::CharsetConversion done =
        platform::convertCharsetText(charset, text, inputBytes, area, static_cast<std::size_t>(capacity));
    result.bytes = static_cast<std::int32_t>(done.bytesWritten);
    // Nearly every run converts whole; only one that lost something is converted again, a character at a
    // time, so that each character the charset lacks is given its stand-in or counted.
    if (done.skipped > 0 || done.bytesRead < inputBytes) convertEachCharacter(text, length, result);
    return result;
}

// Converts each character alone: one the charset holds always gives a byte at least. A surrogate pair is
// one character, kept or left out whole.
void CodePageConversion::convertEachCharacter(const char16_t* text, std::int32_t length, CodePageText& result) {
    std::uint8_t scratch[kOneCharacterBytes];
    std::size_t written = 0;
    for (std::int32_t index = 0; index < length;) {
        const std::int32_t units = characterUnits(text, length, index);
        std::size_t bytes = convertWhole(text + index, static_cast<std::size_t>(units), scratch, sizeof scratch);
        if (bytes == 0) bytes = standInBytes(characterAt(text, units, index), scratch, sizeof scratch);
        if (bytes == 0) {
            if (result.leftOut == 0) {
                result.firstLeftOutAt = index;
                result.firstLeftOut = characterAt(text, units, index);
            }
            ++result.leftOut;
        }
        // The area holds four bytes for each unit, and a character or its stand-in takes no more.
        std::memcpy(area + written, scratch, bytes);
        written += bytes;
        index += units;
    }
    result.bytes = static_cast<std::int32_t>(written);
}

std::size_t CodePageConversion::convertWhole(const char16_t* units, std::size_t count, std::uint8_t* scratch,
                                             std::size_t room) const {
    const platform::CharsetConversion alone = platform::convertCharsetText(converter, units, 2 * count, scratch, room);
    return alone.skipped == 0 && alone.bytesRead == 2 * count ? alone.bytesWritten : 0;
}

std::size_t CodePageConversion::standInBytes(char32_t character, std::uint8_t* scratch, std::size_t room) const {
    if (character > 0xFFFF) return 0;
    const StandInChoices choices = standInsOf(static_cast<char16_t>(character));
    for (const std::u16string_view standIn : {choices.first, choices.second}) {
        if (standIn.empty()) continue;
        // A stand-in longer than the room the character has in the area is never written.
        const std::size_t bytes = convertWhole(standIn.data(), standIn.size(), scratch, room);
        if (bytes > 0 && bytes <= kBytesPerUnit) return bytes;
    }
    return 0;
}

platform::CharsetConverter* CodePageConversion::converterFor(std::int32_t textEncoding) {
    if (converterEncoding != textEncoding) {
        platform::closeCharsetConverter(converter);
        converterKeepsAscii = false;
        platform::CharsetOpenStatus status = platform::CharsetOpenStatus::kOpened;
        converter = platform::openCharsetConverter(charsetNameForEncoding(textEncoding),
                                                   platform::CharsetDirection::kFromUtf16, &status);
        if (status == platform::CharsetOpenStatus::kOutOfMemory) throwFail(result::kOutOfMemory, __LINE__, unit);
        converterEncoding = textEncoding;
        converterKeepsAscii = keepsAscii(converter);
    }
    return converter;
}

void CodePageConversion::reserve(std::int64_t wanted) {
    if (wanted <= capacity) return;
    if (wanted > std::numeric_limits<std::int32_t>::max()) throwFail(result::kOutOfMemory, __LINE__, unit);
    // The old bytes are not kept: every conversion fills the area afresh.
    freeMemory(area);
    capacity = 0;
    area = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(wanted)));
    throwIfNull(area, __LINE__, unit);
    capacity = static_cast<std::int32_t>(wanted);
}
