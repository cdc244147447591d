/*
 * Writes one shading value with whichever word set the caller passes, so runs, paragraphs and
 * cells share a single decision path. Solid is tested first, then the absence of a pattern; only
 * what remains gets both colours, followed by a hatch word or a percentage.
 */
#include "export/rtf/layout/RTFShadingWriter.h"

#include "export/rtf/CRTFFile.h"
#include "model/records/ShadingLook.h"

namespace {

constexpr std::int16_t kFirstHatch = 2;

}  // namespace

// Runs write their diagonal hatches 4 and 5 with the light words, paragraphs and cells with the dark ones.
const ShadingWords kCharacterShadingWords = {
    "\\chcbpat",
    "\\chcfpat",
    "ch",
    "chshdng",
    {"bgdkhoriz", "bgdkvert", "bgfdiag", "bgbdiag", "bgdkcross", "bgdkdcross", "bghoriz", "bgvert", "bgfdiag",
     "bgbdiag", "bgcross", "bgdcross"},
};

const ShadingWords kParagraphShadingWords = {
    "\\cbpat",
    "\\cfpat",
    "",
    "shading",
    {"bgdkhoriz", "bgdkvert", "bgdkfdiag", "bgdkbdiag", "bgdkcross", "bgdkdcross", "bghoriz", "bgvert", "bgfdiag",
     "bgbdiag", "bgcross", "bgdcross"},
};

// The first hatch word is "bgdkhor" here, not "bgdkhoriz": RTF spells the cell form "\clbgdkhor".
const ShadingWords kCellShadingWords = {
    "\\clcbpat",
    "\\clcfpat",
    "cl",
    "clshdng",
    {"bgdkhor", "bgdkvert", "bgdkfdiag", "bgdkbdiag", "bgdkcross", "bgdkdcross", "bghoriz", "bgvert", "bgfdiag",
     "bgbdiag", "bgcross", "bgdcross"},
};

void writeRTFShading(CRTFFile& out, const ShadingSpec& shading, const ShadingWords& words) {
    if (shadingIsSolid(shading)) {
        out.writeColorWord(words.fill, shownPatternColor(shading));
        return;
    }
    if (!shadingShowsPattern(shading)) {
        // White is left unwritten, and so is a colour whose index is -1.
        if (equalRGBColor(shading.patternFill, kWhite)) return;
        const std::int16_t fill = out.colorIndex(shading.patternFill);
        if (fill != -1) out.writeFormat("%s%d", words.fill, fill);
        return;
    }
    out.writeColorWord(words.fill, shownFillColor(shading));
    out.writeColorWord(words.tint, shownPatternColor(shading));
    if (shadingIsHatch(shading)) {
        // Pattern 2 reads patterns[0] and 13 reads patterns[11], so shadingIsHatch must hold for
        // no code outside that range. The backslash is added here because prefixes carry none.
        out.writeFormat("\\%s%s", words.prefix, words.patterns[shading.patternType - kFirstHatch]);
        return;
    }
    out.writeFormat("\\%s%d", words.percent, shadingPercent(shading));
}
