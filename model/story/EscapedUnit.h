#pragma once
// An escaped unit: a character of the content that a story cannot hold as itself, since the story takes
// every unit from 1 to 31 for a code of its own (StoryKinds.h). Such a character (a vertical tab that a
// line break pasted into a spreadsheet cell became, say) is kept as a record in the band of the text:
// the text holds the code storycode::kEscapedUnit in a run of its own, and that run's txtData holds the
// character.
//
// The run is an anchor run as any other code's: its txtType holds the code and an id of its own, so two
// escaped units side by side never merge into one run of two units (the export engine takes an anchor
// from a run of one unit and would lose the second). The export engine hands it to the writers as it
// hands over every anchor, a run of the one code with its record, and each writer takes the character
// back from the record and writes it as a character of the text, never as the code that shares its
// value. A reader that knows no escape sees a code it passes over. The storage does not change: the
// text, the run elements and their keys are those every story has.
//
// A table anchor names its table the same way (the code in the text, the table's mark in the run's
// txtData): a further record of this shape takes a code of its own, in a run of its own, and keeps what
// it stands for in that run's txtData, for its writers to read back as escapedUnitOf does.
//
// An importer hands escaped units over in a chunk of the code alone (or of several of the code, for as
// many of one character) whose character record carries the character (markEscapedUnit); the story
// stores them as it stores any anchor. A tab, a line feed and a carriage return are never escaped: the
// importers hand the text's tabs and line ends over as the story's own codes, which the writers lay
// out. A record that claims one, or a character outside 1 to 31, comes only from a damaged storage and
// stands for nothing, so that no record can split a cell, a row or a line of the output.
#include <cstdint>
#include <optional>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"

// Whether a character of content must be escaped to be kept in a story.
constexpr bool needsEscape(char16_t unit) {
    return storycode::isControl(unit);
}

// Whether an escaped unit carries the character: every unit that needs an escape but the tab, the line
// feed and the carriage return.
constexpr bool escapeCarries(std::int32_t unit) {
    return unit >= 1 && unit <= storycode::kLastControl && unit != u'\t' && unit != u'\n' && unit != u'\r';
}

// The record of a chunk of escaped units of the character.
inline void markEscapedUnit(XForm& form, char16_t unit) {
    form.txtData = unit;
}

// What a run is to a writer: no value for a run that is no escaped unit (every run but one unit of the
// code with the code's anchor); for an escaped unit, the character its record carries, or 0 where the
// record carries none an escape may (a damaged storage): such a run stands for nothing.
inline std::optional<char16_t> escapedUnitOf(const XForm& form, const char16_t* units, std::int32_t count) {
    if (count != 1 || units == nullptr || units[0] != storycode::kEscapedUnit) return std::nullopt;
    if ((static_cast<std::uint32_t>(form.txtType) >> 16) != storycode::kEscapedUnit) return std::nullopt;
    return escapeCarries(form.txtData) ? static_cast<char16_t>(form.txtData) : char16_t{0};
}
