#pragma once
// What the text writers' files hold, read for comparison: the UTF-16 file as UTF-8, and a text's lines.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"

namespace apptest {

// The UTF-16 text file as UTF-8, without its byte order mark.
inline std::string unicodeText(const std::string& bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    if (!units.empty() && units.front() == u'\uFEFF') units.erase(0, 1);
    return utf16ToUtf8String(units);
}

// The lines of a text, each without its CR LF; empty lines at the end are left out.
inline std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace apptest
