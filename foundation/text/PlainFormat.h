#pragma once
// The printf forms the program writes most often, formatted without the C library's general machinery:
// a document makes hundreds of thousands of RTF control words ("\fs24") and of numbered storage names
// ("Form0001234"), and vsnprintf cost more than everything else of writing them.
//
//     char text[64];
//     const int length = formatPlainVa(text, sizeof text, "\\fs%d", arguments);  // "\fs24", 4
//
// Understood: literal text, "%%", "%d" (int), "%0Nd" (int, N one digit, not negative), "%lld" (long
// long), "%02x" (unsigned int), "%c" (int) and "%s" (a text that is not null). Anything else (other widths
// and flags, other conversions, a negative number with a width, a null text) and a result that does not
// fit answers -1, and the caller formats with vsnprintf instead, which gives the same text.
#include <cstdarg>
#include <cstddef>

// The length written into text (ended with a zero), or -1 as above. The arguments are used up either way.
int formatPlainVa(char* text, std::size_t room, const char* format, va_list arguments);
