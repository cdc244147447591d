#pragma once
// A value printed as digits before the number-format engine lays them into a section: fixed-point or
// exponent form with a given count of decimals, a whole number rounded half away from zero, and the
// General format's own choice of form. Conversions round to nearest as the C library's formatted output
// does; a result that does not fit kDigitTextCapacity raises CFail 7.
#include <cstdint>

#include "import/spreadsheet/numberformat/FormatSectionInfo.h"
#include "import/spreadsheet/numberformat/FormatText.h"

void printFixed(double value, int decimals, DigitText& digits);
void printExponent(double value, int decimals, DigitText& digits);
void printRoundedWhole(double value, DigitText& digits);

// Drops the zeros after the last significant decimal (and a '.' left alone); an exponent stays.
void trimFractionZeros(DigitText& digits);

// The General format for a column of generalWidth characters (65535: no limit): at most 15
// significant digits, trailing zeros dropped; the exponent form ("1E+15", "1.5E-10") for whole parts
// from 1e15 up and for values below 1e-9.
void formatGeneralDigits(double value, std::uint16_t generalWidth, DigitText& digits);

// Moves the point of exponent-form digits ("1.2345e+04") so that exactly integerDigits digits stand
// before it, changing the exponent to match, and drops the exponent's leading zeros ("123.45e+2").
void normaliseExponent(DigitText& digits, int integerDigits);

// A scientific section's digits: fractionDigits decimals and, with an exponent step of 1, exactly
// integerDigits digits before the point ("0.00E+00": 1.23e+4); with a larger step, an exponent that
// is a multiple of it and 1 to step digits before the point ("##0.0E+0": 12.3e+3, 1.0e+0).
void printScientific(double value, const FormatSectionInfo& section, int exponentStep, DigitText& digits);
