#pragma once
// A repeated text: a later showing in a sheet of a long text the sheet's story holds already, kept as one
// record in the band of the text that names where the story holds it, rather than as the text again. A
// workbook whose one shared string of a megabyte is shown in 400 cells would otherwise keep 400 MB of
// text in its story (and the conversion's memory would follow its output), for a workbook of some ten
// kilobytes.
//
// The record has the shape of an escaped unit's (EscapedUnit.h): the text holds the code
// storycode::kRepeatedText in an anchor run of its own, whose txtType holds the code and an id of its own
// (two records side by side stay two runs). Its txtData holds the position in the story's units of the
// first showing's first unit, and its picRect.top how many units the showing holds (picRect is a picture
// anchor's, and free in every other run). The range holds the showing's text alone: the separator after
// the cell (a tab, a row's paragraph end) stays outside the record, as the story held it before. An
// importer records only a text long enough for the record to matter (kLeastRepeatedUnits), shown in the
// same fonts run for run, and never one that holds records of its own (escaped units, empty places):
// the range is then plain text and the anchors any text may hold (line breaks).
//
// The export engine expands the record in one place (engine/export/stories/TextRunDelivery.cpp): it plays
// the named range again with the runs the story holds there (a rich-text string has several), so each
// writer receives the runs it received before and never the record. A range that no importer could have
// named comes only from a damaged storage, and the record then stands for nothing: one that reaches
// outside the story or is not wholly before its record (no record can stand for itself or for text after
// it), or one that holds a record of its kind (no replay leads to another). So no damaged record recurses,
// and none makes more output than the story before it holds.
//
// What the record stands for is text of the story held once: its one unit is the range's units of the
// output. A reader of a sheet story's units that counts what is stored (the sheet measure's prediction of
// the story's size, the export's progress) counts the record as the one unit it is in the story; one that
// reads the text (the code-page choice) passes over it, as over every code, having read the range already.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"

// The fewest units of a text an importer keeps as a record when the sheet shows it again. A record is a
// run of its own and ends the run of the cells before it: it costs the story two run elements (some 500
// bytes) where the text would cost its units; from this many on the text costs several times more, and a
// cell of a few words never becomes a record.
constexpr std::int32_t kLeastRepeatedUnits = 4096;

// The story range a record names: the units [start, start + length).
struct RepeatedRange {
    std::int32_t start = 0;
    std::int32_t length = 0;

    bool standsForNothing() const { return length == 0; }
    bool operator==(const RepeatedRange&) const = default;
};

// The record of a showing of the units [start, start + length) of the story.
inline void markRepeatedText(XForm& form, std::int32_t start, std::int32_t length) {
    form.txtData = start;
    form.picRect.top = length;
}

// What a run at `position` of a story of `storyLength` units is to the export engine: no value for a run
// that is no repeated text (every run but one unit of the code with the code's anchor); for a record, the
// range it names, or an empty one where the range is none an importer names (a damaged storage): such a
// run stands for nothing. Whether the range holds a record of its own is for its reader to find.
inline std::optional<RepeatedRange> repeatedTextOf(const XForm& form, const char16_t* units, std::int32_t count,
                                                   std::int32_t position, std::int32_t storyLength) {
    if (count != 1 || units == nullptr || units[0] != storycode::kRepeatedText) return std::nullopt;
    if ((static_cast<std::uint32_t>(form.txtType) >> 16) != storycode::kRepeatedText) return std::nullopt;
    const std::int64_t start = form.txtData;
    const std::int64_t length = form.picRect.top;
    const std::int64_t before = std::min<std::int64_t>(position, storyLength);
    if (start < 0 || length < 1 || start + length > before) return RepeatedRange{};
    return RepeatedRange{static_cast<std::int32_t>(start), static_cast<std::int32_t>(length)};
}
