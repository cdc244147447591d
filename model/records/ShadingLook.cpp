/*
 * Sorts a shading's pattern type into hatch, tint or solid by ranges, and replaces automatic
 * colours with the ones shown.
 */
#include "model/records/ShadingLook.h"

namespace {

constexpr std::int16_t kFirstHatch = 2;
constexpr std::int16_t kLastHatch = 13;
constexpr std::int16_t kTintBase = 20;
constexpr std::int16_t kSolid = kTintBase + 1000;

}  // namespace

bool shadingIsSolid(const ShadingSpec& shading) {
    return shading.patternType >= kSolid;
}

bool shadingIsHatch(const ShadingSpec& shading) {
    return shading.patternType >= kFirstHatch && shading.patternType <= kLastHatch;
}

bool shadingShowsPattern(const ShadingSpec& shading) {
    // Both bounds are strict: type 20 is a tint of 0 percent and 1020 is solid, so neither shows
    // two colours.
    return shadingIsHatch(shading) || (shading.patternType > kTintBase && shading.patternType < kSolid);
}

int shadingPercent(const ShadingSpec& shading) {
    const std::int16_t type = shading.patternType;
    // Type 270 gives (270 - 20) * 10 = 2500, which is 25 percent.
    return type > kTintBase ? (type - kTintBase) * 10 : 0;
}

RGBColor shownPatternColor(const ShadingSpec& shading) {
    return equalRGBColor(shading.patternTint, kAutoColor) ? kBlack : shading.patternTint;
}

RGBColor shownFillColor(const ShadingSpec& shading) {
    return equalRGBColor(shading.patternFill, kAutoColor) ? kWhite : shading.patternFill;
}
