#pragma once
// Shading in RTF words. Runs, paragraphs and table cells write the same values with their own words,
// given as a ShadingWords set:
// - no pattern (none, clear): the fill colour as the background, unless it is white;
// - solid, or a tint of 100 percent: the colour that shows (the pattern colour) as the background, and no
//   pattern: a reader that mixes the pattern colour itself would paint a light fill black;
// - a hatch or a tint: both colours, always (automatic ones as black and white), then the pattern.
#include <cstdint>

#include "model/records/ValueRecords.h"

class CRTFFile;

struct ShadingWords {
    const char* fill;      // "\chcbpat" for a run
    const char* tint;      // "\chcfpat"
    const char* prefix;    // "ch": put before the pattern words "bgdkhoriz", "shdng"...
    const char* percent;   // "chshdng": followed by the tint percentage in hundredths
    // Words of the patterns 2 to 13, after the prefix.
    const char* patterns[12];
};

extern const ShadingWords kCharacterShadingWords;
extern const ShadingWords kParagraphShadingWords;
extern const ShadingWords kCellShadingWords;

// Colours the file's colour table does not hold are left out.
void writeRTFShading(CRTFFile& out, const ShadingSpec& shading, const ShadingWords& words);
