#pragma once
// A value printed as digits before the number-format engine lays them into a section: fixed-point or
// exponent form with a given count of decimals, a whole number, and the General format's own choice of
// form. A section shows a value as LibreOffice does: its shortest decimal that reads back as the same
// double (std::to_chars without a precision), rounded once, half away from zero, at the last digit shown
// (2.675 with two decimals is 2.68, though the double lies below 2.675) or at the fifteenth significant
// digit when more would show, zeros after it (489290024005182976 with no decimals is
// 489290024005183000); a whole number below 2^53 shows every digit in the fixed form. A value that rounds
// to zero shows no minus sign. General rounds the same way, subnormal values too (1E-320 is 1E-320, not
// the 9.99988867182683E-321 its binary value would give). A result that does not fit kDigitTextCapacity
// raises CFail 7.
#include <cstdint>

#include "import/spreadsheet/numberformat/FormatSectionInfo.h"
#include "import/spreadsheet/numberformat/FormatText.h"

// "-1234.50" for -1234.5 with 2 decimals; a quick way serves the values sheets mostly hold.
void printFixed(double value, int decimals, DigitText& digits);
// printFixed's text, always by rounding the shortest decimal's digits: what the quick way is held to.
void printFixedFromShortestDecimal(double value, int decimals, DigitText& digits);
// "1.23e+04" for 12250 with 2 decimals: one digit before the point, at least two exponent digits.
void printExponent(double value, int decimals, DigitText& digits);
// printExponent's text, always by rounding the shortest decimal's digits: what the quick way is held to.
void printExponentFromShortestDecimal(double value, int decimals, DigitText& digits);
// printFixed with no decimals: the whole number, halves away from zero (2.5 is 3, -2.5 is -3).
void printRoundedWhole(double value, DigitText& digits);

// Drops the zeros after the last significant decimal (and a '.' left alone); an exponent stays.
void trimFractionZeros(DigitText& digits);

// The General format for a column of generalWidth characters (65535: no limit): at most 15
// significant digits, trailing zeros dropped; the exponent form ("1E+15", "1.5E-10") for whole parts
// from 1e15 up, for values below 1e-9, and for values below 1e-4 whose fixed form would need more than
// 16 decimals ("3.50685238956922E-06"; "0.0000123456789" stays fixed).
void formatGeneralDigits(double value, std::uint16_t generalWidth, DigitText& digits);

// Moves the point of exponent-form digits ("1.2345e+04") so that exactly integerDigits digits stand
// before it, changing the exponent to match, and drops the exponent's leading zeros ("123.45e+2").
void normaliseExponent(DigitText& digits, int integerDigits);

// A scientific section's digits: fractionDigits decimals and, with an exponent step of 1, exactly
// integerDigits digits before the point ("0.00E+00": 1.23e+4); with a larger step, an exponent that
// is a multiple of it and 1 to step digits before the point ("##0.0E+0": 12.3e+3, 1.0e+0).
void printScientific(double value, const FormatSectionInfo& section, int exponentStep, DigitText& digits);
