#pragma once
// Turns a run of UTF-16 text into 8-bit text in the charset of a text-encoding code, for the writers
// whose output is 8-bit. The area that receives the bytes belongs to the conversion and grows with the
// run, so a long run (a spreadsheet cell of tens of thousands of characters) is converted whole. The
// converter of the last code is kept for the next run: a sheet's runs, a cell each, share one.
//
// A character that the charset cannot hold is written as its stand-in (CodePageStandIns.h) where the
// charset holds one; one without, and a lone surrogate, is left out alone; the rest of the run comes
// through. The result counts what was left out and tells the first of it, so that the writer can say
// what its output lacks: a file that silently loses text is no success.
#include <cstdint>

#include "platform/text/Charset.h"

// One conversion's result.
struct CodePageText {
    std::int32_t bytes = 0;    // bytes written, which bytes() then holds until the next conversion
    std::int32_t leftOut = 0;  // characters left out (a surrogate pair is one character)
    std::int32_t firstLeftOutAt = -1;  // the unit index in the run of the first of them; -1 for none
    char32_t firstLeftOut = 0;         // that character (a lone surrogate as its unit)
};

class CodePageConversion {
public:
    // unit: the source unit named by the failures it raises.
    explicit CodePageConversion(const char* unit) : unit(unit) {}
    ~CodePageConversion();
    CodePageConversion(const CodePageConversion&) = delete;
    CodePageConversion& operator=(const CodePageConversion&) = delete;

    // Converts length units into the charset of textEncoding. A negative length, or null text with a
    // positive length, raises CFail 22; lack of memory raises CFail 12.
    CodePageText convert(std::int32_t textEncoding, const char16_t* text, std::int32_t length);
    const std::uint8_t* bytes() const { return area; }

private:
    void reserve(std::int64_t capacity);
    platform::CharsetConverter* converterFor(std::int32_t textEncoding);
    void convertEachCharacter(const char16_t* text, std::int32_t length, CodePageText& result);
    // Converts the units into scratch; 0 unless the charset holds every one of them.
    std::size_t convertWhole(const char16_t* units, std::size_t count, std::uint8_t* scratch, std::size_t room) const;
    // The bytes of the character's first stand-in that the charset holds whole, in scratch; 0 for none.
    std::size_t standInBytes(char32_t character, std::uint8_t* scratch, std::size_t room) const;

    const char* unit;
    // The converter of converterEncoding; null before the first conversion and for a charset that
    // cannot be opened, which converts nothing.
    platform::CharsetConverter* converter = nullptr;
    std::int32_t converterEncoding = -1;
    // The charset of converter writes each ASCII unit as its own byte.
    bool converterKeepsAscii = false;
    std::uint8_t* area = nullptr;
    std::int32_t capacity = 0;
};
