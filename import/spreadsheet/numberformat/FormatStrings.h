#pragma once
// The built-in number formats 0 to 49, the month and day names the number-format engine writes and two
// time formats, in the interface language: loadFormatStrings fills them from the UI strings of the
// language in force. The application calls it at start-up once the language is chosen, and again
// whenever the language changes. Before the first call the tables hold the program's own English texts.
// A format whose locale prefix names a language shows that language's names instead (DateNames.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr std::uint16_t kBuiltInFormatCount = 50;
constexpr std::size_t kTimeFormatCount = 2;

void loadFormatStrings();

// The code of a built-in format; empty (General) for ids without a code and for ids of 50 or more.
std::u16string_view builtInFormatCode(std::uint16_t formatId);
// month 1 to 12; empty outside.
std::u16string_view monthName(int month);
// weekday 0 (Sunday) to 6; empty outside.
std::u16string_view dayName(int weekday);
// The language's 12-hour time formats, without and with seconds (index 0 and 1); empty outside. Loaded
// with the other texts; no cell format refers to them.
std::u16string_view timeFormatCode(std::size_t index);
