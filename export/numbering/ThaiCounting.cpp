// Thai number words (thaiCounting): a digit's word and its place's (สามร้อย, 300), with the forms of
// the tens place (สิบ for ten, ยี่สิบ for twenty) and เอ็ด for a closing one after higher places
// (สิบเอ็ด, 11). Millions count again before ล้าน.
#include <array>
#include <string_view>

#include "export/numbering/NumberSystems.h"

namespace {

constexpr std::array<std::u16string_view, 10> kThaiDigitWords = {u"ศูนย์", u"หนึ่ง", u"สอง", u"สาม", u"สี่",
                                                          u"ห้า",  u"หก",   u"เจ็ด", u"แปด", u"เก้า"};
constexpr std::array<std::u16string_view, 6> kThaiPlaces = {u"", u"สิบ", u"ร้อย", u"พัน", u"หมื่น", u"แสน"};

// 1 to 999,999.
std::u16string thaiBelowMillion(std::int32_t value) {
    std::u16string text;
    std::int32_t power = 100000;
    for (std::size_t place = 5; place < kThaiPlaces.size(); --place, power /= 10) {
        const std::int32_t digit = value / power % 10;
        if (digit == 0) continue;
        if (place == 1 && digit == 1) {
            text += kThaiPlaces[1];
        } else if (place == 1 && digit == 2) {
            text += u"ยี่สิบ";
        } else if (place == 0 && digit == 1 && value > 10) {
            text += u"เอ็ด";
        } else {
            text += std::u16string(kThaiDigitWords[static_cast<std::size_t>(digit)]) + std::u16string(kThaiPlaces[place]);
        }
    }
    return text;
}

}  // namespace

namespace numbersystem {

std::u16string thaiCounting(std::int32_t value) {
    if (value < 0) return {};
    if (value == 0) return std::u16string(kThaiDigitWords[0]);
    constexpr std::int32_t kMillion = 1000000;
    if (value < kMillion) return thaiBelowMillion(value);
    std::u16string text = thaiCounting(value / kMillion) + u"ล้าน";
    if (value % kMillion > 0) text += thaiBelowMillion(value % kMillion);
    return text;
}

}  // namespace numbersystem
