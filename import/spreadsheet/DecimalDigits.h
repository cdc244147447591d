#pragma once
// The digits 0 to 9 of the 8-bit and UTF-16 text that sheets write their numbers in; no other script's
// digits count.
constexpr bool isDecimalDigit(char unit) {
    return unit >= '0' && unit <= '9';
}
constexpr bool isDecimalDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}
