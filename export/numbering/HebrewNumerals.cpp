// Hebrew numerals (hebrew1): letters by their values added up, the largest first (קכג is 123); 15 and
// 16 are written ט״ו and ט״ז without the marks, as lists write them (טו, טז), never as a name of God.
// Hundreds past 400 add ת again (תק is 500). Up to 999.
#include <array>
#include <string_view>

#include "export/numbering/NumberSystems.h"

namespace numbersystem {

std::u16string hebrewNumeral(std::int32_t value) {
    if (value < 1 || value > 999) return {};
    constexpr std::u16string_view kHundreds = u"קרשת";
    constexpr std::u16string_view kTens = u"יכלמנסעפצ";
    constexpr std::u16string_view kUnits = u"אבגדהוזחט";
    std::u16string text;
    for (std::int32_t hundreds = value / 100; hundreds > 0; hundreds -= std::min<std::int32_t>(hundreds, 4))
        text += kHundreds[static_cast<std::size_t>(std::min<std::int32_t>(hundreds, 4) - 1)];
    const std::int32_t rest = value % 100;
    if (rest == 15 || rest == 16) return text + u'ט' + (rest == 15 ? u'ו' : u'ז');
    if (rest >= 10) text += kTens[static_cast<std::size_t>(rest / 10 - 1)];
    if (rest % 10 > 0) text += kUnits[static_cast<std::size_t>(rest % 10 - 1)];
    return text;
}

}  // namespace numbersystem
