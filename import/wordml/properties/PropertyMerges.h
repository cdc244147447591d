#pragma once
// The field-by-field merges through which styles reach the records the readers fill: a field is copied
// from the source only when the source marks it in its change bits, and the target then marks it too,
// so a merged record says which fields some style or reader set. The bit numbers are the records' own
// (their field tables); a table cell has no bits of its own and is governed by bits 33 to 51 of the
// row set that holds it.
#include <cstdint>

#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"

// How a style's character faces meet the run's: replaced, or added to the run's own.
enum class FaceMerge : std::int16_t { kReplace = 0, kAdd = 1 };

// Every section field, bits 0 to 41. Answers whether the source marked any, so that the target changed.
bool mergeProperties(XPage* target, const XPage* source);
// The row set's change bit in a paragraph record.
constexpr int kRuleRowsBit = 45;
// Every paragraph field, bits 0 to 45 (the level text pointer is copied as it is, the row set up to its
// last cell in use: the target's cells past that keep what they held, as copyXRule leaves them).
void mergeRuleProperties(XRule* target, const XRule* source);
// The character fields other than txtCode, txtBidi, txtFill, txtData and the cell style; the picture
// pointer is shared, never cloned.
void mergeFormProperties(XForm* target, const XForm* source, FaceMerge faceMode);
// The bit of a row set under which mergeRowsProperties gives the target every one of the source's cells.
constexpr int kRowsWholeCellsBit = 53;
// The table and row fields (bits 0 to 32, 52 and kRowsWholeCellsBit), then the default cells.
void mergeRowsProperties(XRows* target, const XRows* source);
// The cell fields that the mask's bits 33 to 51 mark; no mark is set.
void mergeCellProperties(const std::uint8_t (&mask)[8], XRow* target, const XRow* source);
