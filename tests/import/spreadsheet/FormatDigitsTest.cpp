// The digits a value is printed as before a section lays them out: the fixed form is the value's shortest
// decimal rounded half away from zero at the last decimal shown, or at the fifteenth significant digit
// (a whole number below 2^53 shows every digit), whichever way it is computed; General is the shortest
// decimal rounded the same way at the fifteenth significant digit; and a cell formatted into a buffer
// that held another cell shows what it shows alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/numberformat/FormatDigits.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"

namespace {

// The shown fixed form worked out on a text of decimal digits: the shortest decimal written out in full,
// then rounded by adding one to the digit kept last when the first dropped is 5 or more.
std::string referenceFixed(double value, int decimals) {
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    std::string_view shortest(text, static_cast<std::size_t>(printed.ptr - text));
    const bool negative = shortest.front() == '-';
    if (negative) shortest.remove_prefix(1);
    const std::size_t mark = shortest.find('e');
    const int exponent = std::atoi(std::string(shortest.substr(mark + 1)).c_str());
    std::string significant;
    for (const char c : shortest.substr(0, mark))
        if (c != '.') significant += c;
    const double magnitude = std::fabs(value);
    if (magnitude < 0x1p53 && magnitude == std::floor(magnitude)) {
        // A whole number a double holds exactly shows every digit.
        std::string shown = negative && magnitude != 0 ? "-" : "";
        shown += std::to_string(static_cast<std::uint64_t>(magnitude));
        if (decimals > 0) shown.append(1, '.').append(static_cast<std::size_t>(decimals), '0');
        return shown;
    }
    // Every digit from 10^(lead) down to 10^-decimals, and what lies below: the point stands after
    // `lead + 1` of them.
    const int lead = std::max(exponent, 0) + 1;  // one place more for a carry
    std::string all(static_cast<std::size_t>(lead + 1 + decimals + 40), '0');
    const auto placeOf = [&](int power) { return static_cast<std::size_t>(lead - power); };
    for (std::size_t k = 0; k < significant.size(); ++k) {
        const int power = exponent - static_cast<int>(k);
        if (placeOf(power) < all.size()) all[placeOf(power)] = significant[k];
    }
    const std::size_t first = all.find_first_not_of('0');
    std::size_t kept = placeOf(-decimals) + 1;  // digits kept from the left
    if (first != std::string::npos && kept > first + 15) kept = first + 15;
    const bool carry = kept < all.size() && all[kept] >= '5';
    all.replace(kept, all.size() - kept, all.size() - kept, '0');
    for (std::size_t at = kept; carry && at-- > 0;) {
        if (all[at] == '9') {
            all[at] = '0';
        } else {
            ++all[at];
            break;
        }
    }
    std::string whole = all.substr(0, placeOf(-1));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const std::string fraction = all.substr(placeOf(-1), static_cast<std::size_t>(decimals));
    const bool zero = (whole + fraction).find_first_not_of('0') == std::string::npos;
    std::string shown = negative && !zero ? "-" : "";
    shown += whole;
    if (decimals > 0) shown.append(1, '.').append(fraction);
    return shown;
}

std::string ourFixed(double value, int decimals) {
    DigitText digits;
    try {
        printFixed(value, decimals, digits);
    } catch (const CFail&) {
        return "(too long)";
    }
    return std::string(digits.view());
}

// Values where rounding is hardest: exact ties, values a hair either side of a tie, the ends of the
// range a whole number of 64 bits can carry, signed zeros and the smallest and largest doubles.
std::vector<double> edgeValues() {
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 0.005, 1.005, 2.675,
                                  1.0 / 3, 2.0 / 3, 0.1, 0.7, 9.995, 99.995, 0.45, 1e-10, 5e-324, 1e308,
                                  std::numeric_limits<double>::max(), 0x1p40, 0x1p40 - 1, 0x1p53, 442433.81,
                                  -670363.48, 999999999999.5, 123456789.123456789, 4503599627370495.5,
                                  -4503599627370494.5, 0x1p53 - 1, 1.25e-20, 0.3333333333333333, 2.5e-22};
    for (int exponent = -12; exponent <= 15; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (double near : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)}) {
            values.push_back(near);
            values.push_back(near * 0.5);
            values.push_back(-near * 1.5);
        }
    }
    const std::size_t base = values.size();
    for (std::size_t index = 0; index < base; ++index) {
        values.push_back(std::nextafter(values[index], 1e300));
        values.push_back(std::nextafter(values[index], -1e300));
    }
    return values;
}

std::string slowFixed(double value, int decimals) {
    DigitText digits;
    try {
        printFixedFromShortestDecimal(value, decimals, digits);
    } catch (const CFail&) {
        return "(too long)";
    }
    return std::string(digits.view());
}

std::vector<double> manyValues(std::uint64_t seed) {
    std::vector<double> values = edgeValues();
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> money(-1e7, 1e7);
    std::uniform_int_distribution<int> cents(-100000000, 100000000);
    std::uniform_int_distribution<std::uint64_t> anyBits;
    for (int count = 0; count < 5000; ++count) {
        values.push_back(money(random));
        values.push_back(cents(random) / 100.0);  // values written with two decimals, as sheets hold them
        values.push_back(cents(random) / 1000.0 + 0.0005);
        values.push_back(cents(random) / 1000.0);  // ties at two decimals, or a unit in the last place off
        const double bits = std::bit_cast<double>(anyBits(random));
        if (std::isfinite(bits)) values.push_back(bits);
    }
    // Halfway at some decimal, and one or two units in the last place either side, at every magnitude
    // the quick way takes and past it.
    std::uniform_int_distribution<int> decimals(0, 16);
    std::uniform_int_distribution<int> digits(1, 17);
    for (int count = 0; count < 5000; ++count) {
        const double whole = std::floor(std::pow(10.0, digits(random)) * std::generate_canonical<double, 64>(random));
        double tie = (whole + 0.5) / std::pow(10.0, decimals(random));
        if (count % 3 == 0) tie = -tie;
        values.push_back(tie);
        for (double near = tie, step = 0; step < 2; ++step) {
            near = std::nextafter(near, 1e300);
            values.push_back(near);
        }
        for (double near = tie, step = 0; step < 2; ++step) {
            near = std::nextafter(near, -1e300);
            values.push_back(near);
        }
    }
    return values;
}

// The quick way (scaling by a power of ten in binary) must give what rounding the shortest decimal gives.
TEST(FormatDigits, QuickFixedFormIsTheShortestDecimalRounded) {
    for (const double value : manyValues(20261211))
        for (int decimals = 0; decimals <= 24; ++decimals)
            ASSERT_EQ(ourFixed(value, decimals), slowFixed(value, decimals))
                << "value " << std::hexfloat << value << " decimals " << std::dec << decimals;
}

TEST(FormatDigits, QuickExponentFormIsTheShortestDecimalRounded) {
    for (const double value : manyValues(20261214)) {
        for (int decimals = 0; decimals <= 16; ++decimals) {
            DigitText quick;
            DigitText slow;
            printExponent(value, decimals, quick);
            printExponentFromShortestDecimal(value, decimals, slow);
            ASSERT_EQ(quick.view(), slow.view()) << "value " << std::hexfloat << value << " decimals " << std::dec
                                                 << decimals;
        }
    }
}

TEST(FormatDigits, FixedFormRoundsTheShortestDecimalHalfAwayFromZero) {
    for (const double value : manyValues(20261213))
        for (int decimals = 0; decimals <= 24; ++decimals)
            ASSERT_EQ(slowFixed(value, decimals), referenceFixed(value, decimals))
                << "value " << std::hexfloat << value << " decimals " << std::dec << decimals;
}

// Each row is what LibreOffice 7.4 shows (number_format_oracle.py holds the engine to it on these values).
TEST(FormatDigits, ShownDigitsAreLibreOfficesForTiesAndNearTies) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {2.675, 2, "2.68"}, {1.005, 2, "1.01"}, {1.115, 2, "1.12"},
        {10199.835, 2, "10199.84"}, {4.044999999999998, 2, "4.04"}, {489290024005182976.0, 0, "489290024005183000"},
        {-0.0049, 2, "0.00"}, {-0.005, 2, "-0.01"}, {-1e-300, 2, "0.00"}, {-0.4, 0, "0"}, {-0.5, 0, "-1"},
        {std::nextafter(0.125, 0.0), 2, "0.12"}, {std::nextafter(0.125, 1.0), 2, "0.13"},
        {std::nextafter(2.675, 0.0), 2, "2.67"}, {std::nextafter(2.675, 3.0), 2, "2.68"},
        {std::nextafter(std::nextafter(1.005, 0.0), 0.0), 2, "1.00"}, {std::nextafter(-1.115, 0.0), 2, "-1.11"},
        {std::nextafter(2.5, 0.0), 0, "2"}, {std::nextafter(0.05, 0.0), 1, "0.0"}, {0.05, 1, "0.1"},
        {1e15 + 0.5, 0, "1000000000000000"}, {123456789012345.5, 0, "123456789012346"},
        {1234567890123.455, 2, "1234567890123.46"}, {4503599627370497.0, 0, "4503599627370497"},
        {5075460501799779.0, 1, "5075460501799779.0"}, {4503599627370495.5, 0, "4503599627370500"},
        {1257393909804.2747, 3, "1257393909804.270"}, {1.0000000000009148, 15, "1.000000000000910"},
        {0.1 + 0.2, 18, "0.300000000000000000"}, {1.23456789012345e-5, 10, "0.0000123457"},
        {1e20, 0, "100000000000000000000"}, {12345678901234567890.0, 0, "12345678901234600000"},
    };
    for (const auto& c : cases) {
        DigitText digits;
        printFixed(c.value, c.decimals, digits);
        EXPECT_EQ(digits.view(), c.text) << std::hexfloat << c.value << " decimals " << std::dec << c.decimals;
    }
}

TEST(FormatDigits, ExponentFormRoundsTheShortestDecimalHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12250, 2, "1.23e+04"}, {std::nextafter(12250.0, 0.0), 2, "1.22e+04"}, {-0.000125, 2, "-1.25e-04"},
        {99950, 2, "1.00e+05"}, {1.5e-300, 2, "1.50e-300"}, {1.2345e300, 2, "1.23e+300"}, {0, 2, "0.00e+00"},
        {5, 0, "5e+00"}, {1.0 / 3, 18, "3.333333333333330000e-01"},
    };
    for (const auto& c : cases) {
        DigitText digits;
        printExponent(c.value, c.decimals, digits);
        EXPECT_EQ(digits.view(), c.text) << std::hexfloat << c.value << " decimals " << std::dec << c.decimals;
    }
}

// The shortest decimal rounded half away from zero at the fifteenth significant digit, worked out on its
// text and written in the exponent form ("1.05496461392205e2"): what General's digits must read back as.
std::string referenceFifteenDigits(double value) {
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view shortest(text, static_cast<std::size_t>(printed.ptr - text));
    const std::size_t mark = shortest.find('e');
    int exponent = std::atoi(std::string(shortest.substr(mark + 1)).c_str());
    const bool negative = shortest.front() == '-';
    std::string significant;
    for (const char c : shortest.substr(0, mark))
        if (c != '-' && c != '.') significant += c;
    if (significant.size() > 15) {
        const bool carry = significant[15] >= '5';
        significant.resize(15);
        for (std::size_t at = 15; carry && at-- > 0;) {
            if (significant[at] != '9') {
                ++significant[at];
                break;
            }
            significant[at] = '0';
            if (at == 0) {
                // Fifteen nines rounded up: a one and fourteen zeros, one place higher.
                significant[0] = '1';
                ++exponent;
            }
        }
    }
    std::string reference = negative ? "-" : "";
    reference += significant.substr(0, 1) + "." + significant.substr(1) + "e" + std::to_string(exponent);
    return reference;
}

std::string generalText(double value) {
    DigitText digits;
    formatGeneralDigits(value, 65535, digits);
    return std::string(digits.view());
}

// Whatever way General takes to its digits (fixed or exponent form, quick or not), they read back as the
// shortest decimal rounded at the fifteenth significant digit, ties included, with no zero after the last
// significant decimal.
TEST(FormatDigits, GeneralIsTheShortestDecimalRoundedToFifteenSignificantDigits) {
    std::vector<double> values = manyValues(20261212);
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> money(-1e7, 1e7);
    std::uniform_int_distribution<int> exponent(-12, 17);
    std::uniform_int_distribution<std::uint64_t> sixteenDigits(1000000000000000, 9999999999999999);
    for (int count = 0; count < 5000; ++count) {
        values.push_back(money(random) * std::pow(10.0, exponent(random)));
        // Sixteen significant digits ending in 5: a tie at the fifteenth whichever side the double lies.
        const double tie = static_cast<double>(sixteenDigits(random) / 10 * 10 + 5);
        values.push_back(std::strtod((std::to_string(tie) + "e" + std::to_string(exponent(random) - 15)).c_str(),
                                     nullptr));
    }
    for (const double value : values) {
        const std::string text = generalText(value);
        const std::string reference = referenceFifteenDigits(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(reference.c_str(), nullptr))
            << "value " << std::hexfloat << value << " General " << text << " reference " << reference;
        const std::string mantissa = text.substr(0, text.find('E'));
        if (mantissa.find('.') != std::string::npos) {
            ASSERT_NE(mantissa.back(), '0') << text;
        }
    }
}

// Each row is what LibreOffice 7.4 shows under General (number_format_oracle.py holds the engine to it).
TEST(FormatDigits, GeneralShowsLibreOfficesDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        // The double lies below the tie its shortest decimal shows; the decimal rounds up.
        {105.4964613922045, "105.496461392205"}, {-105.4964613922045, "-105.496461392205"},
        {3.141592653589795, "3.1415926535898"}, {100.0000000000005, "100.000000000001"},
        {9.999999999999995, "10"}, {2.718281828459045e20, "2.71828182845905E+20"},
        {9.999999999999995e-12, "1E-11"}, {1.234567890123455e-3, "0.00123456789012346"},
        {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        // Subnormal values show their shortest decimal, not the digits of their binary value.
        {1e-320, "1E-320"}, {5e-324, "5E-324"}, {2.2250738585072014e-308, "2.2250738585072E-308"},
        {1e15, "1E+15"}, {123456789012345678.0, "1.23456789012346E+17"}, {999999999999999.5, "1E+15"},
        {-0.0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(generalText(c.value), c.text) << std::hexfloat << c.value;
}

TEST(FormatDigits, RoundedWholeRoundsHalvesAwayFromZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.5, "1"}, {1.5, "2"}, {2.5, "3"}, {-2.5, "-3"}, {-0.4, "0"}, {0.49999999999999994, "0"},
                 {1e14 + 0.5, "100000000000001"}, {1e15 + 0.5, "1000000000000000"},  // the sixteenth digit
                 {4503599627370497.0, "4503599627370497"}, {-0.0, "0"}};
    for (const auto& c : cases) {
        DigitText digits;
        printRoundedWhole(c.value, digits);
        EXPECT_EQ(digits.view(), c.text) << c.value;
    }
}

TEST(FormatDigits, CellFormattedIntoAUsedBufferShowsWhatItShowsAlone) {
    // A long text left by the cell before must not show through a shorter one.
    const double values[] = {0, 1, -1, 0.5, 1234567.891, -0.001, 38002, 1e-12, 1e15, 42.125};
    FormatText shared;
    for (std::uint16_t id = 0; id <= 49; ++id) {
        const ExFormat format(id, nullptr);
        for (const double value : values) {
            ExFormat(0, u"\"a long literal text that fills the buffer\" 0.000000").formatCellText(value, shared);
            EXPECT_EQ(format.formatCellText(value, shared), format.formatCellValue(value).text)
                << "built-in format " << id << " value " << value;
        }
    }
}

}  // namespace
