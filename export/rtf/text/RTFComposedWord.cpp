/*
 * Copies the control word and then appends its decimal digits, with no terminating null.
 */
#include "export/rtf/text/RTFComposedWord.h"

#include <charconv>
#include <cstring>

char* composeRTFWord(char* at, std::string_view word, long long value) {
    if (!word.empty()) std::memcpy(at, word.data(), word.size());
    return std::to_chars(at + word.size(), at + word.size() + kRTFNumberRoom, value).ptr;
}
