#pragma once
// Turns one UTF-16 unit of story text into the bytes that stand for it in the RTF body: the character
// itself, a named control word, a hexadecimal byte escape in the run's character set, or a Unicode
// escape ("\u" and the unit's value) followed by its fallback in that character set.
//
// In a double-byte character set (Shift-JIS, GBK, the Korean and Big5 sets) a character of two bytes gets
// a fallback of one byte, "?", instead of its two bytes: every reader that is still in use takes the
// escape and skips the fallback, and two escaped bytes made an ideograph cost more than any other letter.
//
// A Unicode escape is followed by as many fallback bytes as the last "\uc" word announced; the caller
// keeps that number (the fallback state, 1 at the start of each text write, as the document's header
// line declares) and escapeUnit writes a new "\uc" word whenever an escape needs another count.
// The two halves of a surrogate pair are two units, each escaped on its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/encoding/CUnicode.h"

class CRTFUnicode : public CUnicode {
public:
    // Room every caller gives escapeUnit; one unit never needs more.
    static constexpr std::int16_t kRoom = 256;

    // A converter from UTF-16 into the character set of the run's text-encoding code (its txtCode).
    explicit CRTFUnicode(std::int32_t textEncoding);

    // "\'" and two lowercase hexadecimal digits when room is above 4 (answers 4), else the byte itself
    // (answers 1). The output ends with a 0 byte.
    static std::int16_t hexByte(std::uint8_t byte, char* out, std::int16_t room);
    // With a non-zero count, first "\uc" and the count as four digits; then "\u" and the unit's value as
    // an unsigned decimal number. Answers the bytes written, or 0 (nothing written) when they do not fit
    // with the ending 0 byte.
    static std::int16_t unicodeEscape(char16_t unit, char* out, std::int16_t room, std::int16_t count);

    // The bytes for one unit, ending with a 0 byte; answers their number (0 when nothing was written).
    std::int16_t escapeUnit(char16_t unit, char* out, std::int16_t room, std::int16_t& fallbackState);
    // The one byte escapeUnit writes for a unit below 0x80 once it has learnt that the unit stands as
    // itself; 0 for any other unit. Most text is such units: their bytes need no call.
    char knownPlainByte(char16_t unit) const {
        return unit < plainBytes.size() && plainBytes[unit] > 0 ? static_cast<char>(plainBytes[unit]) : '\0';
    }
    // The known plain bytes of units[0], units[1], ... up to the first unit that has none or `count`,
    // written to `out` (room for count bytes); answers how many. Most story text is such stretches.
    std::size_t knownPlainBytes(const char16_t* units, std::size_t count, char* out) const;

private:
    // The character set has characters of two bytes: they fall back to "?".
    bool doubleByte;

    // The full escaping of one unit, through the character set converter.
    std::int16_t escapeConverted(char16_t unit, char* out, std::int16_t room, std::int16_t& fallbackState);

    // What each unit below 0x80 becomes, learnt from the converter at its first use: the single byte it
    // stands for as itself (1 to 255), kNotPlain when it needs more than its byte, 0 not yet known. Almost
    // all story text is such units, and the character sets we write convert them without any state, so
    // asking the converter once per unit is enough.
    static constexpr std::int16_t kNotPlain = -1;
    std::array<std::int16_t, 0x80> plainBytes{};

    // The converter's answer for a unit: its bytes in the character set (none when it has no form there),
    // learnt at the unit's first use and kept by pages of 256 units, made when a unit of theirs comes. Text
    // in any script but Latin is made of units above 0x7F, and asking the converter for each of them cost
    // more than all the rest of the writing.
    struct ConvertedUnit {
        static constexpr std::uint8_t kUnknown = 0xFF;  // not asked yet
        static constexpr std::uint8_t kLong = 0xFE;     // more bytes than kept here: asked each time
        std::uint8_t count = kUnknown;
        std::uint8_t bytes[3] = {};
    };
    using ConvertedPage = std::array<ConvertedUnit, 0x100>;
    // The unit's bytes into `converted` (room kRoom); answers their number.
    std::int32_t convertedForm(char16_t unit, std::uint8_t* converted);
    std::array<std::unique_ptr<ConvertedPage>, 0x100> convertedPages;
};
