// Roman numerals: subtractive pairs (iv, ix, xl …), up to 3999, the largest written without a bar.
#include "export/numbering/NumberSystems.h"

namespace numbersystem {

std::u16string roman(std::int32_t value, bool upper) {
    if (value < 1 || value > 3999) return {};
    static const struct {
        std::int32_t amount;
        const char* letters;
    } kSteps[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                  {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::u16string text;
    for (const auto& step : kSteps) {
        for (; value >= step.amount; value -= step.amount)
            for (const char* letter = step.letters; *letter != '\0'; ++letter)
                text.push_back(static_cast<char16_t>(upper ? *letter - 'a' + 'A' : *letter));
    }
    return text;
}

}  // namespace numbersystem
