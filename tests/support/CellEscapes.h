#pragma once
// A spreadsheet program's escapes of a cell's units, as it writes them in a string's text: "_x000B_" for
// U+000B.
#include <cstdio>
#include <string>

namespace testsupport {

inline std::string cellEscapesOf(const std::u16string& units) {
    std::string written;
    char escape[8];
    for (const char16_t unit : units) {
        std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(unit));
        written += escape;
    }
    return written;
}

}  // namespace testsupport
