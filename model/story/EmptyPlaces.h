#pragma once
// A run of a sheet's empty places: the tabs that separate a stretch of empty cells of one row, kept as
// one record in the band of the text rather than one tab each. A sheet whose one cell stands at XFD10000
// would otherwise keep 164 million tabs in its story, some 3 bytes each once stored, for a workbook of a
// kilobyte and a half.
//
// The record has the shape of an escaped unit's (EscapedUnit.h): the text holds the code
// storycode::kEmptyPlaces in an anchor run of its own, whose txtType holds the code and an id of its own
// (two records side by side stay two runs), and whose txtData holds how many tabs it stands for. A row's
// end is a paragraph end, as in a row of plain tabs, so a record never reaches past its row: a row that
// holds nothing is [the record of lastColumn - 1 tabs][paragraph end], and the rows, the runs and the
// writers' row handling see every row as they see a row of plain tabs. A short stretch stays plain tabs (kLeastRecordedEmptyPlaces).
//
// The export engine expands the record in one place (engine/export/stories/TextRunDelivery.cpp): each
// writer receives the record's tabs as plain runs of tabs, as it receives a row's own tabs, and never the
// record. A record whose count no row of a sheet could hold (under 1, or more than the tabs of the
// widest row) comes only from a damaged storage and stands for nothing, as an escaped unit that carries
// no character does: no damaged record can make gigabytes of empty fields.
//
// What the record stands for is no text of the story: its one unit is N tabs of the output. A reader of a
// sheet story's units that counts what is written (the sheet measure's prediction of the story's size,
// the export's progress) counts the record as the one unit it is in the story; one that reads the text
// (the code-page choice) passes over it, as over every code, and over the tabs it stands for.
#include <cstdint>
#include <optional>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"

// The most tabs one record may stand for: every separator of a row of the widest sheet (16384 columns)
// but the paragraph end after its last column.
constexpr std::int32_t kMostEmptyPlaces = 16384 - 1;

// The fewest empty places an importer keeps as a record; fewer stay the plain tabs they are. A record is a
// run of its own and ends the run of the cells before it, so it costs the story two runs, each an element
// of the storage (some 240 bytes) and a piece of text appended, where a tab inside a run of cells costs
// some 3.2 bytes: kept as records, the 3 empty places of each of 50,000 rows took three times the memory
// and several times the time, and 128 places a row still more memory than their tabs. From this many on,
// a record costs the story less than a third of what its tabs would.
constexpr std::int32_t kLeastRecordedEmptyPlaces = 512;

// The record of a run of `count` empty places' tabs.
inline void markEmptyPlaces(XForm& form, std::int32_t count) {
    form.txtData = count;
}

// What a run is to the export engine: no value for a run that is no record of empty places (every run
// but one unit of the code with the code's anchor); for a record, the tabs it stands for, or 0 where its
// count is one no row could hold (a damaged storage): such a run stands for nothing.
inline std::optional<std::int32_t> emptyPlacesOf(const XForm& form, const char16_t* units, std::int32_t count) {
    if (count != 1 || units == nullptr || units[0] != storycode::kEmptyPlaces) return std::nullopt;
    if ((static_cast<std::uint32_t>(form.txtType) >> 16) != storycode::kEmptyPlaces) return std::nullopt;
    return form.txtData >= 1 && form.txtData <= kMostEmptyPlaces ? form.txtData : 0;
}
