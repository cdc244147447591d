#pragma once
// Whether a paragraph style, or a style it is based on, numbers its paragraphs: a reader then numbers a
// paragraph of that style that names no list, unless it is told the paragraph is in none ("\ls0"). Asked
// for every paragraph, it is answered once per style: a chain of thousands of styles each based on the
// one before would otherwise be walked again for every paragraph. A loop of based-on styles ends the walk
// with the styles met on it, none of which numbers.
#include <cstdint>
#include <vector>

class CStyleArray;

class StyleChainNumbering {
public:
    // The answer for the style at `tag` (1-based) of the table; false for a tag naming no style. The
    // answers are kept for this table while it holds as many styles; another table starts them afresh.
    bool numbers(const CStyleArray& styles, std::int32_t tag);

private:
    enum Answer : std::int8_t { kUnknown, kNo, kYes, kOnTheWalk };

    Answer walk(const CStyleArray& styles, std::int32_t tag);

    const CStyleArray* answeredFor = nullptr;
    std::vector<Answer> answers;       // by tag; entry 0 is never a style
    std::vector<std::int32_t> walked;  // the styles of the walk in progress
};
