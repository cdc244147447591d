#pragma once
// A field-text run of a stored story (its kind, txtData, is 20) holds a field's instruction, a '{' and
// the field's result. A brace of the instruction itself is stored with a backslash before it, so the
// first '{' without one separates the two whatever the instruction holds; the result is text as it
// stands, braces included. The story keeps such a run whole, whatever scripts its text holds
// (StoryText.cpp). The importers store fields so; the export engine, which cuts a long run into
// pieces, and every writer split the run here, so that none shows an instruction as text or hides part
// of a result.
#include <cstddef>

// The index of the '{' that ends the instruction; count when the run holds none (a field without a
// result).
template <typename Unit>
std::size_t fieldResultSeparator(const Unit* units, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
        if (units[index] == static_cast<Unit>('\\') && index + 1 < count && units[index + 1] == static_cast<Unit>('{')) {
            ++index;
        } else if (units[index] == static_cast<Unit>('{')) {
            return index;
        }
    }
    return count;
}
