#pragma once
// An equation (m:oMath) as the text of one run, in the line where it stands. Its layout is not kept:
// scripts, fractions, radicals, limits and boxes give their parts' text in document order. What the
// markup only implies is written as characters:
//
//   m:d         begChr ("(" when absent), its m:e elements with sepChr ("|") between them, endChr (")")
//   m:nary      its operator (chr, "∫" when absent), then sub, sup and base
//   m:acc       the base, then the accent as a combining character (chr, U+0302 when absent)
//   m:groupChr  the base, then its character (chr, U+23DF when absent)
//   m:bar       a combining line after every character of the base: U+0305 above, U+0332 below
//   m:func      the name, a blank unless the argument opens with a bracket, the argument
//   m:f         numerator and denominator, with "/" between them in a linear or skewed fraction
//   m:m         a matrix: cells of a row apart by a blank, each row after the first on a new line
//   m:eqArr     each equation of the array on a line of its own
//   m:phant     its content, unless the phantom is hidden
//
// An empty chr value means no character. Each m:oMath of an m:oMathPara stands on a line of its own:
// a line break comes before it when an equation or run comes before it in the paragraph, and after the
// last one when a run follows. Deleted parts of an equation are left out: the equation reads as it
// stands now.
#include <libxml/tree.h>

#include <string>

// Whether the node is an equation (m:oMath).
bool isOfficeMath(const xmlNode* node);

// The equation's units for the story: its text with control units below 0x20 made blanks, and the line
// breaks and tabs its markup means.
std::u16string officeMathUnits(const xmlNode* equation);

// The first run of the equation (an m:r or a w:r inside it), whose character properties the equation
// takes; null when it has none.
xmlNode* firstOfficeMathRun(xmlNode* equation);
