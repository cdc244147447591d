#pragma once
// A workbook sheet's cell in tab-separated text, as spreadsheet programs write it: the rule the
// plain-text and UTF-16 text writers share, over the unit of their output (a byte of the file's code
// page, or a UTF-16 unit; the story's codes, the quote, the tab and the line feed are the same in both).
//
// The sheet import ends each cell with a tab and each row with a paragraph end. A cell that a reader
// splitting rows at line ends and cells at tabs would break or misread (one holding a line end, a double
// quote or a tab of its own) is written between double quotes, each quote in it doubled, each line end a
// bare LF and each of its tabs a tab; every other cell is written as it stands.
//
// A writer holds a cell until its end, in its output's units. A control character of the cell that the
// story keeps as an escaped unit (model/story/EscapedUnit.h) is held as the escape's code followed by the
// character (heldEscape): the character is written as it stands, never read as a story code, and asks
// for no quotes. A code of that value that comes as text is held as the writer writes it: escaped, as
// itself, by the UTF-16 writer, which writes it as text, and not at all by the plain-text writer, which
// drops it.
#include <algorithm>
#include <cstddef>
#include <span>

#include "model/story/StoryKinds.h"

namespace sheetcell {

constexpr char16_t kQuote = u'"';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kTabCharacter = u'\t';

// The story's codes that end a cell: a tab its cell, a paragraph end its row.
template <typename Unit>
constexpr bool endsCell(Unit unit) {
    return unit == storycode::kTab || unit == storycode::kParagraphEnd;
}

// A unit that its cell cannot hold unquoted: a quote, a line end, or the cell's own tab.
template <typename Unit>
constexpr bool asksForQuotes(Unit unit) {
    return unit == kQuote || unit == storycode::kCellTab || storycode::isBreak(unit);
}

// The unit that stands before a held cell's escaped character.
template <typename Unit>
constexpr Unit heldEscape = static_cast<Unit>(storycode::kEscapedUnit);

template <typename Unit>
bool needsQuotes(std::span<const Unit> cell) {
    for (std::size_t index = 0; index < cell.size(); ++index) {
        if (cell[index] == heldEscape<Unit>) {
            ++index;
        } else if (asksForQuotes(cell[index])) {
            return true;
        }
    }
    return false;
}

// Walks a held cell as the writers write it: text(start, count) for each stretch of units that are no
// escaped character, character(unit) for each escaped character.
template <typename Unit, typename Text, typename Character>
void walkHeldCell(std::span<const Unit> cell, Text&& text, Character&& character) {
    std::size_t start = 0;
    for (std::size_t index = 0; index < cell.size(); ++index) {
        if (cell[index] != heldEscape<Unit>) continue;
        if (index > start) text(start, index - start);
        if (index + 1 < cell.size()) character(cell[++index]);
        start = index + 1;
    }
    if (start < cell.size()) text(start, cell.size() - start);
}

// Writes the cell between quotes. put(unit) puts a unit of the file; writeAsText(unit) writes a unit the
// quotes leave alone as the writer writes any text (its own rule for the codes it drops);
// reached(offset) is called before the unit at each offset of the cell, the first before the opening
// quote, and once with the cell's size before the closing quote, so the writer can place what starts
// there (a style run).
template <typename Unit, typename Put, typename WriteAsText, typename Reached>
void writeQuotedCell(std::span<const Unit> cell, Put&& put, WriteAsText&& writeAsText, Reached&& reached) {
    reached(std::size_t{0});
    put(static_cast<Unit>(kQuote));
    for (std::size_t index = 0; index < cell.size(); ++index) {
        reached(index);
        const Unit unit = cell[index];
        if (unit == heldEscape<Unit>) {
            if (index + 1 < cell.size()) put(cell[++index]);
        } else if (unit == kQuote) {
            put(static_cast<Unit>(kQuote));
            put(static_cast<Unit>(kQuote));
        } else if (storycode::isBreak(unit)) {
            put(static_cast<Unit>(kLineFeed));
        } else if (unit == storycode::kCellTab) {
            put(static_cast<Unit>(kTabCharacter));
        } else {
            writeAsText(unit);
        }
    }
    reached(cell.size());
    put(static_cast<Unit>(kQuote));
}

}  // namespace sheetcell
