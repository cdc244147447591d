#pragma once
// Whether a run is in the Symbol font (SymbolFontText.h), remembered for the last font asked about. A
// document's runs come in long stretches of one font, and finding the font in the table and comparing
// its name would cost more than all the other work of a short run. The answer is kept with the font
// table it came from, and forgotten when a story begins.
#include <cstdint>

class CFontArray;
struct XForm;
struct XParamBlock;

class SymbolFontRuns {
public:
    // Whether the run's font (RunFont.h) in the block's font table is the Symbol font.
    bool inSymbolFont(const XForm& form, const XParamBlock& block);
    void forget() { known = false; }

private:
    bool known = false;
    const CFontArray* table = nullptr;
    std::int16_t font = 0;
    bool symbol = false;
};
