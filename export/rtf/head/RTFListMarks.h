#pragma once
// How the marks of each list level's paragraphs look, gathered while the body is written (the head
// follows it). A level that names no font, size or colour for its number takes them from the
// paragraph's mark; readers that take a number's look only from the list table and the paragraph's
// style need them written in the level. A mark in black or in the automatic colour has no colour of its
// own: the level then takes the automatic colour, not the colour of the text beside its number.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "foundation/RGBColor.h"

class RTFListMarks {
public:
    struct Look {
        std::optional<std::int16_t> font;  // an RTF font number
        std::optional<std::int32_t> size;  // as the character record keeps it
        std::optional<RGBColor> colour;
    };

    // A list is named by its definition's id.
    void note(std::int32_t list, int level, std::int16_t font, std::int32_t size, const RGBColor& colour);
    // The font and colour that every mark of the level shares, and the size most of them have (the
    // smallest of the most common): a size is always written for a level, while a font or colour that
    // only some marks have is left to each paragraph's mark. Nothing for a level no paragraph used;
    // kAutoColor for a level whose marks have no colour of their own.
    Look lookOf(std::int32_t list, int level) const;

private:
    struct Tally {
        std::map<std::int16_t, int> fonts;
        std::map<std::int32_t, int> sizes;
        std::map<std::uint64_t, int> colours;
    };
    std::map<std::pair<std::int32_t, int>, Tally> tallies;
};
