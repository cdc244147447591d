#include "import/spreadsheet/numberformat/FormatDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// A shown number keeps at most the 15 significant digits a spreadsheet keeps of a value: from the
// sixteenth on it shows zeros (489290024005182976 with "0" is 489290024005183000), but for a whole
// number a double holds exactly.
constexpr int kShownSignificantDigits = 15;
// General shows at most the 15 significant digits a spreadsheet keeps of a value: more would show the
// noise of its binary form (123456789.123 is 123456789.123000003 at nine decimals).
constexpr int kGeneralSignificantDigits = 15;
// Whole parts of sixteen digits or more, and values below 1e-9, take the exponent form.
constexpr double kGeneralExponentFrom = 1e15;
constexpr double kGeneralSmallest = 1e-9;
// A value below 1e-4 whose fixed form would need more than 16 decimals takes the exponent form as well
// (3.50685238956922E-06, where 0.0000123456789 stays fixed), as spreadsheet programs show it.
constexpr double kGeneralLongDecimalsBelow = 1e-4;
constexpr std::size_t kGeneralMostSmallDecimals = 16;

// The powers of ten that the quick conversions scale by, each a double exactly (1e22 is the largest).
constexpr double kQuickPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMostQuickDecimals = 22;
// Below 2^53 every whole number is a double, so a whole value holds each of its digits exactly.
constexpr double kExactWholeLimit = 0x1p53;
// A shown value scaled below 10^15 rounds to at most 15 digits, so the cap on significant digits has
// nothing to do.
constexpr double kQuickShownLimit = 1e15;
// How far from one half the scaled value's fraction must lie for the quick rounding to stand, as a part
// of the scaled value: the scaled value's own rounding error (at most 2^-53 of it) and the distance from
// the value to its shortest decimal (at most half a unit of its last place, 2^-53 of it, scaled alike)
// together stay within a hair over 2^-52 of it. The margin is a sixteenth more, enough for the rounding
// of the product that sets it: a wider one sends more values near one half to the slower ways.
constexpr double kQuickTieMargin = 0x1.1p-52;
// The same once the scaled value's own rounding error is known exactly: only the distance to the
// shortest decimal (2^-53 of the value) remains, and a sixteenth more for the roundings that test it.
constexpr double kExactTieMargin = 0x1.1p-53;
// Below this a scaled value near one half is told by the halfway decimal: twice the whole number plus
// one is a double exactly, and a unit in the value's last place is far below 10^-(decimals + 1).
constexpr double kQuickTieLimit = 0x1p48;

// "00" to "99": the whole number is written two digits at a time, which halves the chain of divisions
// each digit waits on (General writes fifteen digits for most values).
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last two digits of `whole` before `at`, and drops them from `whole`.
char* putLastTwoDigits(std::uint64_t& whole, char* at) {
    const auto pair = static_cast<std::size_t>(whole % 100);
    whole /= 100;
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * pair, 2);
    return at;
}

// The whole number of a scaled value, written with `decimals` of its digits after a point, into digits.
void writeScaledWhole(std::uint64_t whole, int decimals, bool negative, DigitText& digits) {
    char text[48];  // a sign, 16 whole digits, the point and 22 decimals
    char* const end = text + sizeof text;
    char* at = end;
    int place = 0;
    for (; place + 2 <= decimals; place += 2) at = putLastTwoDigits(whole, at);
    if (place < decimals) {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (decimals > 0) *--at = '.';
    while (whole >= 100) at = putLastTwoDigits(whole, at);
    if (whole >= 10) at = putLastTwoDigits(whole, at);
    else *--at = static_cast<char>('0' + whole);
    if (negative) *--at = '-';
    std::copy(at, end, digits.text);
    digits.length = static_cast<std::size_t>(end - at);
}

// A value's shortest decimal that reads back as the same double (std::to_chars without a precision):
// its significant digits d0 d1 ... and the power of ten of d0. Zero is the one digit 0 at power 0.
struct ShortestDecimal {
    char digits[24];  // at most 17
    int count = 0;
    int exponent = 0;
    bool negative = false;

    bool isZero() const { return count == 1 && digits[0] == '0'; }
    char digitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

ShortestDecimal shortestDecimal(double value) {
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (result.ec != std::errc()) throwFail(result::kNumberTextTooLong, __LINE__, kFormatUnit);
    ShortestDecimal decimal;
    const char* at = text;
    if (*at == '-') {
        decimal.negative = true;
        ++at;
    }
    for (; at < result.ptr && *at != 'e'; ++at)
        if (*at != '.') decimal.digits[decimal.count++] = *at;
    if (at < result.ptr) std::from_chars(at + (at[1] == '+' ? 2 : 1), result.ptr, decimal.exponent);
    if (decimal.digits[0] == '0') {
        decimal.count = 1;
        decimal.exponent = 0;
    }
    return decimal;
}

// Keeps the first `keep` significant digits, the rest rounded half away from zero into them (decimal
// digits, not the binary value: 2.675 keeps 2.68); a carry out of the first digit adds a power of ten.
// Keeping fewer than none, or none of a value below the half, leaves zero.
void roundHalfAway(ShortestDecimal& decimal, int keep) {
    if (keep >= decimal.count || decimal.isZero()) return;
    const bool up = keep >= 0 && decimal.digits[keep] >= '5';
    if (keep <= 0) {
        decimal.count = 1;
        decimal.digits[0] = up ? '1' : '0';
        decimal.exponent = up ? decimal.exponent + 1 : 0;
        return;
    }
    decimal.count = keep;
    if (!up) return;
    int at = keep - 1;
    while (at >= 0 && decimal.digits[at] == '9') --at;
    if (at < 0) {
        decimal.digits[0] = '1';
        decimal.count = 1;
        ++decimal.exponent;
    } else {
        ++decimal.digits[at];
        decimal.count = at + 1;
    }
}

// The value as LibreOffice shows it with `keep` significant digits from its first: its shortest decimal
// rounded once there, or at the fifteenth when more would show (the digits after it show as zeros).
void roundShown(ShortestDecimal& decimal, int keep) {
    roundHalfAway(decimal, std::min(keep, kShownSignificantDigits));
}

void putCharacter(DigitText& digits, char c) {
    if (digits.length >= kDigitTextCapacity) throwFail(result::kNumberTextTooLong, __LINE__, kFormatUnit);
    digits.text[digits.length++] = c;
}

// A whole number a double holds with every digit (below 2^53) shows every digit, as LibreOffice shows
// it, past the fifteenth too: 4503599627370497 with "0" is 4503599627370497.
bool printExactWhole(double value, int decimals, DigitText& digits) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < kExactWholeLimit) || magnitude != std::floor(magnitude)) return false;
    char whole[24];
    const auto written = std::to_chars(whole, whole + sizeof whole, static_cast<std::uint64_t>(magnitude));
    digits.length = 0;
    if (std::signbit(value) && magnitude != 0) putCharacter(digits, '-');
    for (const char* at = whole; at < written.ptr; ++at) putCharacter(digits, *at);
    if (decimals > 0) putCharacter(digits, '.');
    for (int place = 0; place < decimals; ++place) putCharacter(digits, '0');
    return true;
}

// A value too close to a tie for the binary rounding to tell, too large for 15 digits, or with more
// decimals than the quick way scales by: its shortest decimal rounded as shown.
void printShownFixed(double value, int decimals, DigitText& digits) {
    if (decimals < 0) decimals = 0;
    if (printExactWhole(value, decimals, digits)) return;
    ShortestDecimal decimal = shortestDecimal(value);
    roundShown(decimal, decimal.exponent + 1 + decimals);
    digits.length = 0;
    // A value that rounds to zero shows no minus sign.
    if (decimal.negative && !decimal.isZero()) putCharacter(digits, '-');
    if (decimal.exponent < 0 || decimal.isZero()) putCharacter(digits, '0');
    for (int index = 0; index <= decimal.exponent && !decimal.isZero(); ++index)
        putCharacter(digits, decimal.digitAt(index));
    if (decimals > 0) putCharacter(digits, '.');
    for (int place = 1; place <= decimals; ++place)
        putCharacter(digits, decimal.digitAt(decimal.exponent + place));
}

// A product past 2^48 whose fraction lies near one half: the product's exact rounding error (an fma
// gives it) puts the exact product X against the halfway point, and where the two lie further apart than
// the shortest decimal can lie from the value (2^-53 of X; the margin keeps a sixteenth more), the
// shortest decimal rounds as X does. False where they lie closer.
bool settleNearTieExactly(double magnitude, double power, double scaled, double fraction, std::uint64_t& whole) {
    const double error = std::fma(magnitude, power, -scaled);  // exact
    const double fromHalf = (fraction - 0.5) + error;
    if (!(std::fabs(fromHalf) > scaled * kExactTieMargin)) return false;
    if (fromHalf > 0) ++whole;
    return true;
}

// The quick way to a shown value: the whole number nearest to the magnitude times (or divided by) a
// power of ten that a double holds exactly, halves away from zero as its shortest decimal would round,
// when the scaled value is below 10^15 (that whole number then has at most 15 digits). The scaled value,
// one rounded operation, tells the rounding by its fraction unless that lies within the error margin of
// one half. Near one half the value is held against the halfway decimal T, (2k + 1) / 2 scaled back,
// itself: the product or quotient of exact doubles is the double nearest to T, and the value is that
// double exactly when T is its shortest decimal (below 2^48 nothing shorter lies as near), which rounds
// away from zero; otherwise the value and its shortest decimal lie on the same side of T. Past 2^48 a
// product near one half is told by its exact error instead. False where it cannot tell (the caller then
// rounds the shortest decimal).
template <bool kDivide>
bool quickShownScaled(double magnitude, double power, std::uint64_t& whole) {
    const double scaled = kDivide ? magnitude / power : magnitude * power;
    if (!(scaled < kQuickShownLimit)) return false;  // NaN included
    const double below = std::floor(scaled);
    const double fraction = scaled - below;  // exact
    whole = static_cast<std::uint64_t>(below);
    if (std::fabs(fraction - 0.5) > scaled * kQuickTieMargin) {
        if (fraction > 0.5) ++whole;
        return true;
    }
    if (!(scaled < kQuickTieLimit))
        return !kDivide && settleNearTieExactly(magnitude, power, scaled, fraction, whole);
    const double tie = kDivide ? (2 * below + 1) * power / 2 : (2 * below + 1) / (2 * power);
    if (magnitude >= tie) ++whole;
    return true;
}

// The same for the magnitude times 10^shift, shift from -22 to 22.
bool quickShownScaled(double magnitude, int shift, std::uint64_t& whole) {
    if (shift < -kMostQuickDecimals || shift > kMostQuickDecimals) return false;
    if (shift < 0) return quickShownScaled<true>(magnitude, kQuickPowersOfTen[-shift], whole);
    return quickShownScaled<false>(magnitude, kQuickPowersOfTen[shift], whole);
}

bool quickShownFixed(double value, int decimals, DigitText& digits) {
    if (decimals < 0 || decimals > kMostQuickDecimals) return false;
    std::uint64_t whole = 0;
    if (!quickShownScaled<false>(std::fabs(value), kQuickPowersOfTen[decimals], whole)) return false;
    // A value that rounds to zero shows no minus sign.
    writeScaledWhole(whole, decimals, whole != 0 && std::signbit(value), digits);
    return true;
}

// The quick way to the shown exponent form of a value other than zero with at most 15 significant
// digits shown: the power of ten of its first digit, estimated from its binary exponent (the estimate is
// that power or one below), scales it to `decimals + 1` whole digits. A whole number of one digit more
// (the estimate one low, or 9.996 rounding up to 10.00) is scaled again from the next power, where it
// rounds to 1.00... False, with digits untouched, where it cannot tell.
bool quickShownExponent(double value, int decimals, DigitText& digits) {
    if (decimals < 0 || decimals >= kShownSignificantDigits || value == 0) return false;
    const double magnitude = std::fabs(value);
    int binary = 0;
    std::frexp(magnitude, &binary);  // magnitude lies in [2^(binary - 1), 2^binary)
    int exponent = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));  // log10(2)
    const auto limit = static_cast<std::uint64_t>(kQuickPowersOfTen[decimals + 1]);
    std::uint64_t whole = 0;
    if (!quickShownScaled(magnitude, decimals - exponent, whole)) return false;
    if (whole >= limit) {
        ++exponent;
        if (!quickShownScaled(magnitude, decimals - exponent, whole) || whole >= limit) return false;
    }
    if (whole < static_cast<std::uint64_t>(kQuickPowersOfTen[decimals])) return false;
    char text[40];  // a sign, 15 digits, the point, 'e', the exponent's sign and three digits
    char* at = text + sizeof text;
    int shown = exponent < 0 ? -exponent : exponent;
    do {
        *--at = static_cast<char>('0' + shown % 10);
        shown /= 10;
    } while (shown != 0);
    if (exponent > -10 && exponent < 10) *--at = '0';
    *--at = exponent < 0 ? '-' : '+';
    *--at = 'e';
    for (int place = 0; place < decimals; ++place) {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (decimals > 0) *--at = '.';
    *--at = static_cast<char>('0' + whole);
    if (std::signbit(value)) *--at = '-';
    digits.assign(std::string_view(at, static_cast<std::size_t>(text + sizeof text - at)));
    return true;
}

// The exponent form of the shortest decimal rounded as shown, as the C library writes it: one digit,
// the point and `decimals` digits, 'e', the exponent's sign and at least two digits ("1.23e+04").
void printShownExponent(double value, int decimals, DigitText& digits) {
    ShortestDecimal decimal = shortestDecimal(value);
    if (decimals < 0) decimals = 0;
    roundShown(decimal, decimals + 1);
    digits.length = 0;
    if (decimal.negative && !decimal.isZero()) putCharacter(digits, '-');
    putCharacter(digits, decimal.digitAt(0));
    if (decimals > 0) putCharacter(digits, '.');
    for (int index = 1; index <= decimals; ++index) putCharacter(digits, decimal.digitAt(index));
    putCharacter(digits, 'e');
    putCharacter(digits, decimal.exponent < 0 ? '-' : '+');
    char exponent[8];
    const auto written = std::to_chars(exponent, exponent + sizeof exponent, std::abs(decimal.exponent));
    if (written.ptr - exponent < 2) putCharacter(digits, '0');
    for (const char* at = exponent; at < written.ptr; ++at) putCharacter(digits, *at);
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

// The decimals of General's exponent form: what the width leaves, and never more than 15 digits in all.
int generalExponentDecimals(int width) {
    return std::min(std::max(width - 6, 0), kGeneralSignificantDigits - 1);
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
    if (choice.form == GeneralForm::exponent) choice.decimals = generalExponentDecimals(width);
    return choice;
}

// The decimals of printed digits in the fixed form: those after the point.
std::size_t fixedDecimalCount(const DigitText& digits) {
    const std::size_t point = digits.view().find('.');
    return point == std::string_view::npos ? 0 : digits.length - point - 1;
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
    if (quickShownFixed(value, decimals, digits)) return;
    printShownFixed(value, decimals, digits);
}

void printFixedFromShortestDecimal(double value, int decimals, DigitText& digits) {
    printShownFixed(value, decimals, digits);
}

void printExponent(double value, int decimals, DigitText& digits) {
    if (quickShownExponent(value, decimals, digits)) return;
    printShownExponent(value, decimals, digits);
}

void printExponentFromShortestDecimal(double value, int decimals, DigitText& digits) {
    printShownExponent(value, decimals, digits);
}

void printRoundedWhole(double value, DigitText& digits) {
    printFixed(value, 0, digits);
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
    // General shows its digits as every other section does: the shortest decimal rounded half away from
    // zero, never more than fifteen significant digits.
    switch (choice.form) {
    case GeneralForm::whole:
        printFixed(choice.roundedUp != 0 ? std::copysign(choice.roundedUp, value) : value, 0, digits);
        break;
    case GeneralForm::fixed: printFixed(value, choice.decimals, digits); break;
    case GeneralForm::exponent: printExponent(value, choice.decimals, digits); break;
    }
    trimFractionZeros(digits);
    if (choice.form == GeneralForm::fixed && std::fabs(value) < kGeneralLongDecimalsBelow &&
        fixedDecimalCount(digits) > kGeneralMostSmallDecimals) {
        printExponent(value, generalExponentDecimals(generalWidth), digits);
        trimFractionZeros(digits);
    }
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
