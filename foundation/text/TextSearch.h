#pragma once
// Searches in NUL-terminated narrow texts.
#include <string_view>

// Whether c is one of the characters of set.
constexpr bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// The first occurrence of ch; searching for 0 finds the terminator; null when absent.
const char* findChar(const char* text, char ch);
char* findChar(char* text, char ch);
// The last occurrence of ch; searching for 0 finds the terminator; null when absent.
const char* findLastChar(const char* text, char ch);
char* findLastChar(char* text, char ch);
// The first occurrence of pattern; an empty pattern finds the start of the text; null when absent.
const char* findSubstring(const char* text, const char* pattern);
