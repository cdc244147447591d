// Hindi number words (hindiCounting): every number below a hundred has a word of its own; larger ones
// are said as hundreds (सौ), thousands (हज़ार) and lakhs (लाख, a hundred thousand), each after its count.
#include <array>
#include <string_view>

#include "export/numbering/NumberSystems.h"

namespace {

constexpr std::array<std::u16string_view, 100> kHindiBelowHundred = {
    u"शून्य",  u"एक",     u"दो",     u"तीन",    u"चार",     u"पाँच",    u"छह",     u"सात",    u"आठ",     u"नौ",
    u"दस",    u"ग्यारह",  u"बारह",   u"तेरह",    u"चौदह",    u"पंद्रह",   u"सोलह",   u"सत्रह",   u"अठारह",  u"उन्नीस",
    u"बीस",   u"इक्कीस",  u"बाईस",   u"तेईस",    u"चौबीस",   u"पच्चीस",  u"छब्बीस",  u"सत्ताईस", u"अट्ठाईस", u"उनतीस",
    u"तीस",   u"इकतीस",  u"बत्तीस",  u"तैंतीस",   u"चौंतीस",   u"पैंतीस",   u"छत्तीस",  u"सैंतीस",  u"अड़तीस",  u"उनतालीस",
    u"चालीस", u"इकतालीस", u"बयालीस", u"तैंतालीस", u"चवालीस",  u"पैंतालीस", u"छियालीस", u"सैंतालीस", u"अड़तालीस", u"उनचास",
    u"पचास",  u"इक्यावन", u"बावन",   u"तिरेपन",  u"चौवन",    u"पचपन",   u"छप्पन",  u"सत्तावन", u"अट्ठावन", u"उनसठ",
    u"साठ",   u"इकसठ",   u"बासठ",   u"तिरेसठ",  u"चौंसठ",   u"पैंसठ",   u"छियासठ", u"सड़सठ",   u"अड़सठ",   u"उनहत्तर",
    u"सत्तर",  u"इकहत्तर", u"बहत्तर",  u"तिहत्तर",  u"चौहत्तर",  u"पचहत्तर", u"छिहत्तर", u"सतहत्तर", u"अठहत्तर", u"उन्यासी",
    u"अस्सी",  u"इक्यासी", u"बयासी",  u"तिरासी",  u"चौरासी",  u"पचासी",  u"छियासी", u"सत्तासी", u"अट्ठासी", u"नवासी",
    u"नब्बे",  u"इक्यानबे", u"बानबे",  u"तिरानबे", u"चौरानबे", u"पचानबे", u"छियानबे", u"सत्तानबे", u"अट्ठानबे", u"निन्यानबे",
};

// A large place and the word said after its count.
struct HindiPlace {
    std::int32_t amount;
    std::u16string_view word;
};
constexpr HindiPlace kHindiPlaces[] = {{10000000, u"करोड़"}, {100000, u"लाख"}, {1000, u"हज़ार"}, {100, u"सौ"}};

}  // namespace

namespace numbersystem {

std::u16string hindiCounting(std::int32_t value) {
    if (value < 0) return {};
    if (value < 100) return std::u16string(kHindiBelowHundred[static_cast<std::size_t>(value)]);
    std::u16string text;
    for (const HindiPlace& place : kHindiPlaces) {
        if (value < place.amount) continue;
        if (!text.empty()) text += u' ';
        text += hindiCounting(value / place.amount) + u' ' + std::u16string(place.word);
        value %= place.amount;
    }
    if (value > 0) text += u' ' + std::u16string(kHindiBelowHundred[static_cast<std::size_t>(value)]);
    return text;
}

}  // namespace numbersystem
