#pragma once
// How the element of a story is walked (TParagraphsArray::fill).
#include <cstdint>

enum class StoryWalk : std::int8_t {
    // A body, note, header, text box, ...: its paragraphs, each table among them one item.
    paragraphs,
    // A table story: the paragraphs of its rows' cells, each table nested in a cell one item (a story of
    // its own).
    tableRows,
    // A table story at the deepest level held (TableNesting.h): as tableRows, but the tables nested in a
    // cell are no stories of their own; each paragraph of their cells, in document order, is a paragraph
    // of that cell.
    deepestTableRows,
};
