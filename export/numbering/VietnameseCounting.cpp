// Vietnamese number words (vietnameseCounting): groups of three places before nghìn, triệu and tỷ,
// with the forms a place takes beside others: mười for one ten, mươi after a digit, mốt, tư and lăm
// for a closing one, four and five after tens, and lẻ for an empty tens place (một trăm lẻ một, 101).
#include <array>
#include <string>
#include <string_view>

#include "export/numbering/NumberSystems.h"

namespace {

constexpr std::array<std::u16string_view, 10> kVietnameseDigits = {u"không", u"một", u"hai", u"ba",  u"bốn",
                                                          u"năm",   u"sáu", u"bảy", u"tám", u"chín"};
constexpr std::array<std::u16string_view, 4> kVietnameseGroups = {u"", u"nghìn", u"triệu", u"tỷ"};

void addVietnameseWord(std::u16string& text, std::u16string_view word) {
    if (!text.empty()) text += u' ';
    text += word;
}

// One group (1 to 999); inner: a group after a higher one, whose empty hundreds are said.
std::u16string vietnameseGroup(std::int32_t value, bool inner) {
    const std::int32_t hundreds = value / 100;
    const std::int32_t tens = value / 10 % 10;
    const std::int32_t units = value % 10;
    std::u16string text;
    if (hundreds > 0 || inner) {
        addVietnameseWord(text, kVietnameseDigits[static_cast<std::size_t>(hundreds)]);
        addVietnameseWord(text, u"trăm");
    }
    if (tens == 0) {
        if (units > 0 && !text.empty()) addVietnameseWord(text, u"lẻ");
        if (units > 0) addVietnameseWord(text, kVietnameseDigits[static_cast<std::size_t>(units)]);
        return text;
    }
    if (tens == 1) {
        addVietnameseWord(text, u"mười");
    } else {
        addVietnameseWord(text, kVietnameseDigits[static_cast<std::size_t>(tens)]);
        addVietnameseWord(text, u"mươi");
    }
    if (units == 1 && tens > 1) {
        addVietnameseWord(text, u"mốt");
    } else if (units == 4 && tens > 1) {
        addVietnameseWord(text, u"tư");
    } else if (units == 5) {
        addVietnameseWord(text, u"lăm");
    } else if (units > 0) {
        addVietnameseWord(text, kVietnameseDigits[static_cast<std::size_t>(units)]);
    }
    return text;
}

}  // namespace

namespace numbersystem {

std::u16string vietnameseCounting(std::int32_t value) {
    if (value < 0) return {};
    if (value == 0) return std::u16string(kVietnameseDigits[0]);
    std::array<std::int32_t, kVietnameseGroups.size()> groups{};
    for (std::size_t index = 0; index < groups.size(); ++index, value /= 1000) groups[index] = value % 1000;
    std::u16string text;
    for (std::size_t index = groups.size(); index-- > 0;) {
        if (groups[index] == 0) continue;
        addVietnameseWord(text, vietnameseGroup(groups[index], !text.empty()));
        if (index > 0) addVietnameseWord(text, kVietnameseGroups[index]);
    }
    return text;
}

}  // namespace numbersystem
