// English number words as Word writes a list's numbers: "21st", "Twenty-one", "Twenty-first". Words
// go up to 999,999, as far as Word writes them; a larger number is written in decimal. The first
// letter of the label is a capital, the rest small, as in "One hundred one".
#include <array>
#include <string>
#include <string_view>

#include "export/numbering/NumberSystems.h"

namespace {

constexpr std::int32_t kLargestInWords = 999999;

constexpr std::array<std::string_view, 20> kEnglishUnits = {
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 10> kEnglishTens = {"", "", "twenty", "thirty", "forty", "fifty",
                                                     "sixty", "seventy", "eighty", "ninety"};

// A cardinal word and the ordinal made of it, where the ordinal is not the word and "th".
struct OrdinalWord {
    std::string_view cardinal;
    std::string_view ordinal;
};
constexpr OrdinalWord kIrregularOrdinals[] = {
    {"one", "first"},  {"two", "second"}, {"three", "third"}, {"five", "fifth"},
    {"eight", "eighth"}, {"nine", "ninth"}, {"twelve", "twelfth"},
};

// 1 to 999 in words, "" for 0.
std::string belowThousand(std::int32_t value) {
    std::string words;
    if (value >= 100) {
        words = std::string(kEnglishUnits[static_cast<std::size_t>(value / 100)]) + " hundred";
        value %= 100;
        if (value > 0) words += ' ';
    }
    if (value >= 20) {
        words += kEnglishTens[static_cast<std::size_t>(value / 10)];
        if (value % 10 > 0) {
            words += '-';
            words += kEnglishUnits[static_cast<std::size_t>(value % 10)];
        }
    } else if (value > 0) {
        words += kEnglishUnits[static_cast<std::size_t>(value)];
    }
    return words;
}

std::string cardinalWords(std::int32_t value) {
    if (value == 0) return std::string(kEnglishUnits[0]);
    std::string words;
    if (value >= 1000) {
        words = belowThousand(value / 1000) + " thousand";
        if (value % 1000 > 0) words += ' ';
    }
    return words + belowThousand(value % 1000);
}

// The ordinal of cardinal words: only the last word changes ("twenty-one" → "twenty-first").
std::string ordinalWords(std::string words) {
    const std::size_t lastStart = words.find_last_of(" -") == std::string::npos ? 0 : words.find_last_of(" -") + 1;
    const std::string_view last = std::string_view(words).substr(lastStart);
    for (const OrdinalWord& word : kIrregularOrdinals) {
        if (last == word.cardinal) return words.substr(0, lastStart) + std::string(word.ordinal);
    }
    if (!last.empty() && last.back() == 'y') return words.substr(0, words.size() - 1) + "ieth";
    return words + "th";
}

std::u16string asLabel(std::string words) {
    if (!words.empty()) words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return std::u16string(words.begin(), words.end());
}

}  // namespace

namespace numbersystem {

std::u16string englishOrdinal(std::int32_t value) {
    if (value < 0) return {};
    const std::int32_t lastTwo = value % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (value % 10 == 1) suffix = "st";
        if (value % 10 == 2) suffix = "nd";
        if (value % 10 == 3) suffix = "rd";
    }
    const std::string text = std::to_string(value) + suffix;
    return std::u16string(text.begin(), text.end());
}

std::u16string englishCardinalText(std::int32_t value) {
    if (value < 0 || value > kLargestInWords) return {};
    return asLabel(cardinalWords(value));
}

std::u16string englishOrdinalText(std::int32_t value) {
    if (value < 0 || value > kLargestInWords) return {};
    return asLabel(ordinalWords(cardinalWords(value)));
}

}  // namespace numbersystem
