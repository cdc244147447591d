#pragma once
// A space's width ("_x") and a column's fill ("*x") in a section of a number-format code. "_x" keeps
// room for x ("_)" lines a positive number up with a negative one's closing parenthesis): a cell's text
// has no widths, so it holds one space for it whatever x is, as a spreadsheet saving its cells as shown
// writes for "_)" and "_-". A fill only stretches a cell to its column's width, which a cell's text does
// not have, so it writes nothing. Either mark takes the whole character after it, a surrogate pair
// included, so no half of one is written; a mark that ends the section has no character and writes
// nothing.
#include <cstddef>
#include <string_view>

#include "foundation/text/TextBoundary.h"
#include "import/spreadsheet/numberformat/FormatText.h"

// The count of code units of the character at `at`: 2 for a surrogate pair, 1 for any other unit, 0
// past the end.
inline std::size_t formatCharacterLength(std::u16string_view section, std::size_t at) {
    if (at >= section.size()) return 0;
    const bool pair = isHighSurrogate(section[at]) && at + 1 < section.size() && isLowSurrogate(section[at + 1]);
    return pair ? 2 : 1;
}

// Writes the space of the "_x" whose '_' stands at `mark`; answers the position of the last unit read.
inline std::size_t writeSpaceWidth(std::u16string_view section, std::size_t mark, FormatText& out) {
    const std::size_t hidden = formatCharacterLength(section, mark + 1);
    if (hidden > 0) out.put(u' ');
    return mark + hidden;
}

// Passes over the "*x" whose '*' stands at `mark`; answers the position of the last unit read.
inline std::size_t skipColumnFill(std::u16string_view section, std::size_t mark) {
    return mark + formatCharacterLength(section, mark + 1);
}
