#pragma once
// A control word followed by its number ("\\fs", 24: "\\fs24"), composed in place: the emitter writes
// such words by the thousand (CRTFFile::writeWord), and so does a line of words gathered before it
// (RTFWordLine.h).
#include <cstddef>
#include <string_view>

// The most bytes a control word's number takes ("-9223372036854775808").
inline constexpr std::size_t kRTFNumberRoom = 24;
// Puts the word and then the number's digits at `at`, which has room for the word and kRTFNumberRoom more;
// answers where they end.
char* composeRTFWord(char* at, std::string_view word, long long value);
