#pragma once
// The blanks XML allows around a value (space, tab, CR, LF), which a number or a date in a cell's text may
// stand between.
#include <string_view>

constexpr bool isXmlBlank(char unit) {
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

// The text without the blanks before and after it.
constexpr std::string_view withoutXmlBlanks(std::string_view text) {
    while (!text.empty() && isXmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isXmlBlank(text.back())) text.remove_suffix(1);
    return text;
}
