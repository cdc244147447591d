#pragma once
// How many units one story may hold. Positions in a story (a run's first unit, the length a story loads
// back, the count it keeps of what it was given) are 32-bit in the records and in the storage, and
// widening them would change what the storage holds: a story holds at most 2,147,483,647 units. A
// workbook's sheet is one story, so that is also the most text one sheet holds.
//
// A story that would grow past the limit refuses the chunk that would take it there, with a reason the
// person converting is told ("the sheet "Data" would hold more than 2,147,483,647 characters, the most
// one sheet can hold"), instead of running out of positions or of memory far within its budget.
#include <cstdint>
#include <limits>
#include <string>

constexpr std::int32_t kMostStoryUnits = std::numeric_limits<std::int32_t>::max();

// The limit in force: kMostStoryUnits, or a test's.
std::int32_t storyUnitLimit();

// Tests put a limit of a few units in place, so that a small story reaches it; 0 puts the real one back.
void setStoryUnitLimitForTesting(std::int32_t units);

// Why a story is refused at the limit: in a workbook the sheet, named (sheetName, UTF-8, not empty), in a
// document one part of its text.
std::u16string storyTooLongReason(const std::string& sheetName, std::int32_t limit);
