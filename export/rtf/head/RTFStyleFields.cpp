#include "export/rtf/head/RTFStyleFields.h"

#include <algorithm>

#include "foundation/FieldMask.h"
#include "model/tables/CStyleArray.h"

namespace {

// Parts of parts are looked at this deep; a part deeper still counts as stating every field, since a
// table of styles read from a file may nest them without end.
constexpr int kPartDepth = 4;

template <typename Part>
bool statesField(const XStyle& style, Part part, int bit, int depth) {
    if (testMaskBit((style.*part).changeBits, bit) == 1) return true;
    const int parts = std::clamp<int>(style.styleSubCount, 0, kMaxSubStyles);
    if (depth == kPartDepth) return parts > 0;
    for (int i = 0; i < parts; ++i)
        if (style.subStyles[i] != nullptr && statesField(*style.subStyles[i], part, bit, depth + 1)) return true;
    return false;
}

template <typename Part>
bool anyStyleStates(const XParamBlock& block, Part part, int bit) {
    if (block.styles == nullptr) return false;
    return block.styles->anyStyle([&](const XStyle& style) { return statesField(style, part, bit, 0); });
}

}  // namespace

bool anyStyleStatesCharacterField(const XParamBlock& block, int bit) {
    return anyStyleStates(block, &XStyle::styleForm, bit);
}

bool anyStyleStatesParagraphField(const XParamBlock& block, int bit) {
    return anyStyleStates(block, &XStyle::styleRule, bit);
}
