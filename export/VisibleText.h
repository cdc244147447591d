#pragma once
// What a reader of a document sees of its story, run by run: the text writers write this and nothing
// else. A bookmark's mark run (its name) shows nothing. A field shows its result, never its instruction:
// a field-text run holds "instruction{result" and shows its result as it stands
// (model/story/FieldRunText.h); a field spelt with the start, separator and end codes shows the text
// between its separator and its end, and fields nest. The codes themselves pass on: the writers
// drop them. A table's cell mark passes on too (the writers end the cell's line with it), except the
// mark that ends a row: the row's last cell has already ended its line. An escaped unit
// (model/story/EscapedUnit.h) is a character of the text: a writer writes it where the text around it
// shows (showsText).
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/story/BookmarkRuns.h"
#include "model/story/FieldRunText.h"
#include "model/story/StoryKinds.h"

class VisibleText {
public:
    // A new story starts outside every field.
    void reset() {
        depth = 0;
        resultLevels = 0;
    }

    // The units of one run (its kind is the run's txtData) that a reader sees, appended to shown.
    // endsRow: the run's paragraph record says its cell mark ends a table row.
    template <typename Unit>
    void filter(std::int32_t runKind, const Unit* units, std::int32_t count, std::basic_string<Unit>& shown,
                bool endsRow = false) {
        if (units == nullptr || count <= 0) return;
        if (runKind == kBookmarkStartRun || runKind == kBookmarkEndRun) return;
        if (runKind == storycode::kFieldStart && count > 1) {
            appendFieldResult(units, count, shown);
            return;
        }
        // Most runs hold no code that changes what shows: one pass without a branch per unit tells so,
        // and the run goes in one append.
        if (!mayChangeShowing(units, count, endsRow)) {
            if (showing()) shown.append(units, static_cast<std::size_t>(count));
            return;
        }
        // The units between two codes that change what shows (a field's codes, a row's last cell mark)
        // show or not together: they go in one append rather than one unit at a time.
        for (std::int32_t index = 0; index < count;) {
            std::int32_t end = index;
            while (end < count && !changesShowing(units[end], endsRow)) ++end;
            if (end > index && showing()) shown.append(units + index, static_cast<std::size_t>(end - index));
            if (end == count) return;
            takeCode(units[end]);
            index = end + 1;
        }
    }

    // Whether filter would append the run whole and leave the fields open as they are: a run of text that
    // holds no code changing what shows, where text shows. Such a run can be written as it is stored.
    template <typename Unit>
    bool showsWhole(std::int32_t runKind, const Unit* units, std::int32_t count, bool endsRow = false) const {
        if (units == nullptr || count <= 0) return false;
        if (runKind == kBookmarkStartRun || runKind == kBookmarkEndRun) return false;
        if (runKind == storycode::kFieldStart && count > 1) return false;
        return showing() && !mayChangeShowing(units, count, endsRow);
    }

    // Whether text here shows: outside every field, or in the results of all those open.
    bool showsText() const { return showing(); }

private:
    // Levels past this share the deepest level's state: no document nests fields this far.
    static constexpr std::int32_t kTrackedLevels = 64;

    // A field's start, separator or end, or the cell mark that ends a row when the run's record says so:
    // every other unit shows as the text around it does. The codes lie together, so most units are told
    // by one comparison.
    template <typename Unit>
    static bool changesShowing(Unit unit, bool endsRow) {
        const auto code = static_cast<std::make_unsigned_t<Unit>>(unit);
        if (code < storycode::kCellEnd || code > storycode::kFieldEnd) return false;
        return code >= storycode::kFieldStart || (endsRow && code == storycode::kCellEnd);
    }

    // Whether any unit might change what shows: false only when none does (changesShowing). It marks
    // the units in the range of such codes, with no early exit, a loop the compiler runs many units a step.
    template <typename Unit>
    static bool mayChangeShowing(const Unit* units, std::int32_t count, bool endsRow) {
        using Code = std::make_unsigned_t<Unit>;
        const Code first = endsRow ? storycode::kCellEnd : storycode::kFieldStart;
        const Code span = static_cast<Code>(storycode::kFieldEnd - first);
        Code inRange = 0;
        for (std::int32_t index = 0; index < count; ++index)
            inRange |= static_cast<Code>(static_cast<Code>(static_cast<Code>(units[index]) - first) <= span);
        return inRange != 0;
    }

    // What a code that changesShowing does to the fields open; a row's cell mark is dropped.
    template <typename Unit>
    void takeCode(Unit unit) {
        const auto code = static_cast<std::make_unsigned_t<Unit>>(unit);
        if (code == storycode::kFieldStart) {
            enterField();
        } else if (code == storycode::kFieldSeparator) {
            if (depth > 0) markResult(depth);
        } else if (code == storycode::kFieldEnd) {
            leaveField();
        }
    }

    template <typename Unit>
    void appendFieldResult(const Unit* units, std::int32_t count, std::basic_string<Unit>& shown) const {
        if (!showing()) return;
        const auto length = static_cast<std::size_t>(count);
        const std::size_t separator = fieldResultSeparator(units, length);
        if (separator < length) shown.append(units + separator + 1, length - separator - 1);
    }
    void enterField() {
        ++depth;
        if (depth <= kTrackedLevels) resultLevels &= ~bitOf(depth);
    }
    void leaveField() {
        if (depth == 0) return;  // an end without a start ends nothing
        if (depth <= kTrackedLevels) resultLevels &= ~bitOf(depth);
        --depth;
    }
    void markResult(std::int32_t level) {
        resultLevels |= bitOf(level < kTrackedLevels ? level : kTrackedLevels);
    }
    // Shown when every open field is past its separator.
    bool showing() const {
        const std::int32_t tracked = depth < kTrackedLevels ? depth : kTrackedLevels;
        for (std::int32_t level = 1; level <= tracked; ++level)
            if ((resultLevels & bitOf(level)) == 0) return false;
        return true;
    }
    static std::uint64_t bitOf(std::int32_t level) { return std::uint64_t{1} << (level - 1); }

    std::int32_t depth = 0;
    std::uint64_t resultLevels = 0;  // bit n-1: the field at level n is past its separator
};
