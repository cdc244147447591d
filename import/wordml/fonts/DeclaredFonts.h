#pragma once
// The fonts a document's font table part declares, held aside until something names one. A declared font
// joins the document's font table only when a run, a style, the document defaults, a list label or a theme
// font names it, so a document that declares thousands of fonts and uses ten carries ten. Each font has
// the place it would hold with every declared font carried: the fonts named before the part, then the
// declared ones in their order, then the others in the order they are first named. Once the document is
// read the table is put in that order and numbered by those places, so the fonts that are carried keep
// the numbers the declaration gave them.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "foundation/text/TextCompare.h"
#include "model/tables/XFont.h"

class CFontArray;

class DeclaredFonts {
public:
    // Holds the font's record aside under the next place, unless a font of its name (case ignored) is
    // declared or in the table already: the first of a name holds.
    void declare(const XFont& font, const CFontArray& table);
    // The id of the table's font of that name; where there is none yet, the declared record of the name,
    // or else the given record, is added under the place it holds.
    std::int16_t carry(const XFont& font, CFontArray& table);
    // Orders the table by place and numbers each font by its place; where the places pass the largest
    // font number, the fonts are numbered in order instead.
    void putInOrder(CFontArray& table) const;
    // Forgets every declaration and place, for the next document.
    void clear();

private:
    struct Declared {
        std::int16_t charset;
        std::int16_t family;
        std::int32_t place;
    };
    std::map<std::string, Declared, CaseFoldedTextLess> declared;
    std::unordered_map<std::int16_t, std::int32_t> placeById;
    std::int32_t nextPlace = 0;
};
