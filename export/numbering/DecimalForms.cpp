// The decimal forms of a list number: plain, zero-padded, between dashes, hexadecimal, and the same
// digits in the forms of other scripts.
#include <string>

#include "export/numbering/NumberSystems.h"

namespace numbersystem {

std::u16string decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string substitutedDigits(std::int32_t value, std::u16string_view digits) {
    if (value < 0 || digits.size() != 10) return {};
    std::u16string text = decimal(value);
    for (char16_t& unit : text) unit = digits[static_cast<std::size_t>(unit - u'0')];
    return text;
}

std::u16string hex(std::int32_t value) {
    if (value < 0) return {};
    constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    do {
        text.insert(text.begin(), kHexDigits[value % 16]);
        value /= 16;
    } while (value > 0);
    return text;
}

std::u16string zeroPadded(std::int32_t value) {
    if (value < 0) return {};
    std::u16string text = value < 10 ? u"0" : u"";
    text += decimal(value);
    return text;
}

std::u16string inDash(std::int32_t value) {
    std::u16string text = u"- ";
    text += decimal(value);
    text += u" -";
    return text;
}

}  // namespace numbersystem
