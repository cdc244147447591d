#pragma once
// Blanks in the lines of the small text files the program reads and writes (string tables, the
// registry file, desktop entries): a space or a tab, nothing else.
#include <string_view>

namespace platform {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text without the blanks at either end.
inline std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A line read from a file that may end its lines with CR LF: the blanks at either end go, and so does
// every carriage return among the blanks at its end.
inline std::string_view trimmedLine(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace platform
