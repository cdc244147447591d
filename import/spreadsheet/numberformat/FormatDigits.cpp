#include "import/spreadsheet/numberformat/FormatDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// General shows at most the 15 significant digits a spreadsheet keeps of a value: more would show the
// noise of its binary form (123456789.123 is 123456789.123000003 at nine decimals).
constexpr int kGeneralSignificantDigits = 15;
// Whole parts of sixteen digits or more, and values below 1e-9, take the exponent form.
constexpr double kGeneralExponentFrom = 1e15;
constexpr double kGeneralSmallest = 1e-9;

// The powers of ten that quickFixed scales by, each a double exactly (1e22 is the largest).
constexpr double kQuickPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMostQuickDecimals = 22;
// Below 2^53 every whole number is a double, and the scaled value's rounding error is below one half.
constexpr double kQuickScaledLimit = 0x1p53;

// The fixed form for the values cells mostly hold (money, shares, counts, General's fifteen digits),
// written from a 64-bit whole number: the general conversion costs several times as much. The value
// times the power of ten is rounded once; fma gives that rounding's error exactly, so the exact
// product, and the whole number nearest to it (a tie to the even one, as the C library rounds), is
// known. False, with digits untouched, where the scaled value is too large; the caller then converts.
bool quickFixed(double value, int decimals, DigitText& digits) {
    if (decimals < 0 || decimals > kMostQuickDecimals) return false;
    const double magnitude = std::fabs(value);
    const double power = kQuickPowersOfTen[decimals];
    const double scaled = magnitude * power;
    if (!(scaled < kQuickScaledLimit)) return false;  // NaN included
    const double below = std::floor(scaled);
    const double fraction = scaled - below;  // exact
    auto whole = static_cast<std::uint64_t>(below);
    // The error is below half a unit of the scaled value's last place, so only a fraction of exactly
    // one half needs it to tell which way the exact product lies.
    if (fraction > 0.5) {
        ++whole;
    } else if (fraction == 0.5) {
        const double error = std::fma(magnitude, power, -scaled);
        if (error > 0 || (error == 0 && (whole & 1) != 0)) ++whole;
    }

    char reversed[48];  // a sign, 16 whole digits, the point and 22 decimals
    int count = 0;
    for (int place = 0; place < decimals; ++place) {
        reversed[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (decimals > 0) reversed[count++] = '.';
    do {
        reversed[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (std::signbit(value)) reversed[count++] = '-';
    std::reverse_copy(reversed, reversed + count, digits.text);
    digits.length = static_cast<std::size_t>(count);
    return true;
}

void print(double value, std::chars_format form, int decimals, DigitText& digits) {
    const auto result = std::to_chars(digits.text, digits.text + kDigitTextCapacity, value, form,
                                      std::max(decimals, 0));
    if (result.ec != std::errc()) throwFail(result::kNumberTextTooLong, __LINE__, kFormatUnit);
    digits.length = static_cast<std::size_t>(result.ptr - digits.text);
}

int wholeDigitCount(double whole) {
    int count = 1;
    for (double limit = 10; whole >= limit && count < 16; limit *= 10) ++count;
    return count;
}

// The place of the first significant digit of a value below 1: 1 for 0.1 up, 2 for 0.01 up, ... 11.
int firstSignificantPlace(double remainder) {
    int place = 1;
    for (double limit = 0.1; remainder < limit && place < 11; limit /= 10) ++place;
    return place;
}

enum class GeneralForm { whole, fixed, exponent };

struct GeneralChoice {
    GeneralForm form = GeneralForm::fixed;
    int decimals = 0;
    double roundedUp = 0;  // a whole part increased to absorb a remainder of one half or more
};

// A whole part that leaves no room for decimals: the remainder rounds it, half away from zero.
void roundToWhole(double whole, double remainder, GeneralChoice& choice) {
    choice.form = GeneralForm::whole;
    if (remainder >= 0.5) {
        choice.roundedUp = whole + 1;
        if (choice.roundedUp >= kGeneralExponentFrom) choice.form = GeneralForm::exponent;
    }
}

GeneralChoice chooseGeneralForm(double value, int width) {
    GeneralChoice choice;
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    const double remainder = magnitude - whole;
    if (whole >= kGeneralExponentFrom) {
        choice.form = GeneralForm::exponent;
    } else if (whole == 0 && remainder > 0) {
        const int place = firstSignificantPlace(remainder);
        if (remainder < kGeneralSmallest || width - 2 < place) choice.form = GeneralForm::exponent;
        else choice.decimals = std::min(width - 2, place - 1 + kGeneralSignificantDigits);
    } else {
        if (value < 0) --width;
        const int wholeDigits = wholeDigitCount(whole);
        if (remainder == 0) {
            choice.form = GeneralForm::whole;
        } else if (wholeDigits > width) {
            choice.form = GeneralForm::exponent;
        } else {
            choice.decimals = std::min(width - wholeDigits - 1, kGeneralSignificantDigits - wholeDigits);
            if (choice.decimals <= 0) roundToWhole(whole, remainder, choice);
        }
    }
    if (choice.form == GeneralForm::exponent)
        choice.decimals = std::min(std::max(width - 6, 0), kGeneralSignificantDigits - 1);
    return choice;
}
// The exponent of exponent-form digits ("1.25e+03": 3).
long printedExponent(const DigitText& digits) {
    const std::string_view text = digits.view();
    const std::size_t mark = findExponentMark(text);
    if (mark == std::string_view::npos || mark + 1 >= text.size()) failFormatCode(__LINE__);
    long exponent = 0;
    std::from_chars(text.data() + mark + (text[mark + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    return exponent;
}
}  // namespace

void DigitText::assign(std::string_view source) {
    if (source.size() > kDigitTextCapacity) throwFail(result::kNumberTextTooLong, __LINE__, kFormatUnit);
    std::copy(source.begin(), source.end(), text);
    length = source.size();
}

void printFixed(double value, int decimals, DigitText& digits) {
    if (quickFixed(value, decimals, digits)) return;
    print(value, std::chars_format::fixed, decimals, digits);
}

void printExponent(double value, int decimals, DigitText& digits) {
    print(value, std::chars_format::scientific, decimals, digits);
}

void printRoundedWhole(double value, DigitText& digits) {
    // std::round rounds halves away from zero; the fixed form then prints the whole number exactly.
    printFixed(std::round(value), 0, digits);
    if (digits.view() == "-0") digits.assign("0");
}

void trimFractionZeros(DigitText& digits) {
    const std::string_view text = digits.view();
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return;
    std::size_t exponent = findExponentMark(text, point);
    if (exponent == std::string_view::npos) exponent = text.size();
    std::size_t keep = exponent;
    while (keep > point + 1 && text[keep - 1] == '0') --keep;
    if (keep == point + 1) keep = point;
    std::copy(digits.text + exponent, digits.text + digits.length, digits.text + keep);
    digits.length -= exponent - keep;
}

void formatGeneralDigits(double value, std::uint16_t generalWidth, DigitText& digits) {
    const GeneralChoice choice = chooseGeneralForm(value, generalWidth);
    switch (choice.form) {
    case GeneralForm::whole:
        if (choice.roundedUp != 0) printFixed(std::copysign(choice.roundedUp, value), 0, digits);
        else printFixed(value, 0, digits);
        break;
    case GeneralForm::fixed: printFixed(value, choice.decimals, digits); break;
    case GeneralForm::exponent: printExponent(value, choice.decimals, digits); break;
    }
    trimFractionZeros(digits);
    if (digits.view() == "-0") digits.assign("0");
    // Spreadsheets write the exponent mark in upper case: 1E+20, 1.5E-10.
    const std::size_t mark = findExponentMark(digits.view());
    if (mark != std::string_view::npos) digits.text[mark] = 'E';
}

void normaliseExponent(DigitText& digits, int integerDigits) {
    std::string_view text = digits.view();
    const std::size_t mark = text.find_last_of("eE");
    if (mark == std::string_view::npos || mark + 1 >= text.size()) failFormatCode(__LINE__);
    if (text[mark + 1] != '+' && text[mark + 1] != '-') failFormatCode(__LINE__);
    const bool negative = text[0] == '-';
    const std::size_t firstDigit = negative ? 1 : 0;
    std::size_t point = text.find('.');
    if (point > mark) point = std::string_view::npos;
    const long before = static_cast<long>((point == std::string_view::npos ? mark : point) - firstDigit);
    const long shift = static_cast<long>(integerDigits) - before;
    long exponent = std::strtol(std::string(text.substr(mark + 1)).c_str(), nullptr, 10);

    // The mantissa's digits without the point, and where the point goes among them.
    std::string mantissa;
    for (std::size_t k = firstDigit; k < mark; ++k)
        if (text[k] != '.') mantissa += text[k];
    long pointAt = before;
    if (shift != 0) {
        if (point == std::string_view::npos) failFormatCode(__LINE__);
        pointAt += shift;
        exponent -= shift;
    }
    // Moving the point past the printed digits fills with zeros; moving it before them gives ".0…".
    while (pointAt > static_cast<long>(mantissa.size())) mantissa += '0';
    std::string rebuilt = negative ? "-" : "";
    if (pointAt < 0) {
        rebuilt += '.';
        rebuilt.append(static_cast<std::size_t>(-pointAt), '0');
        rebuilt += mantissa;
    } else {
        rebuilt += mantissa.substr(0, static_cast<std::size_t>(pointAt));
        if (point != std::string_view::npos || pointAt < static_cast<long>(mantissa.size())) {
            rebuilt += '.';
            rebuilt += mantissa.substr(static_cast<std::size_t>(pointAt));
        }
    }
    rebuilt += text[mark];
    rebuilt += exponent < 0 ? '-' : '+';
    rebuilt += std::to_string(std::labs(exponent));
    digits.assign(rebuilt);
}

void printScientific(double value, const FormatSectionInfo& section, int exponentStep, DigitText& digits) {
    if (exponentStep <= 1) {
        printExponent(value, section.integerDigits + section.fractionDigits - 1, digits);
        normaliseExponent(digits, section.integerDigits);
        return;
    }
    // The digits before the point depend on the exponent, and rounding to fewer digits may carry into
    // the next power (9.996 with "##0.0E+0" is 10.0E+0): print again until the exponent holds.
    long exponent = 0;
    int leading = exponentStep;
    for (int attempt = 0; attempt < 3; ++attempt) {
        printExponent(value, leading + section.fractionDigits - 1, digits);
        exponent = printedExponent(digits);
        const int wanted = static_cast<int>((exponent % exponentStep + exponentStep) % exponentStep) + 1;
        if (wanted == leading) break;
        leading = wanted;
    }
    normaliseExponent(digits, leading);
}
