#include "export/rtf/head/RTFListMarks.h"

#include <algorithm>

#include "model/records/ValueRecords.h"

namespace {

std::uint64_t colourKey(const RGBColor& colour) {
    return (std::uint64_t{colour.red} << 32) | (std::uint64_t{colour.green} << 16) | colour.blue;
}

RGBColor colourOf(std::uint64_t key) {
    return RGBColor{static_cast<std::uint16_t>(key >> 32), static_cast<std::uint16_t>(key >> 16),
                    static_cast<std::uint16_t>(key)};
}

// The body writes no colour for a run in black or in the automatic colour: a mark in either has no
// colour of its own, and its number is drawn in the automatic one, as Word draws it beside coloured text.
RGBColor markColour(const RGBColor& colour) {
    return equalRGBColor(colour, kBlack) ? kAutoColor : colour;
}

template <typename Value>
std::optional<Value> sharedByAll(const std::map<Value, int>& counts) {
    if (counts.size() != 1) return std::nullopt;
    return counts.begin()->first;
}

template <typename Value>
std::optional<Value> mostCommon(const std::map<Value, int>& counts) {
    if (counts.empty()) return std::nullopt;
    // max_element keeps the first of equal counts: the smallest value.
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

}  // namespace

void RTFListMarks::note(std::int32_t list, int level, std::int16_t font, std::int32_t size, const RGBColor& colour) {
    Tally& tally = tallies[{list, level}];
    ++tally.fonts[font];
    ++tally.sizes[size];
    ++tally.colours[colourKey(markColour(colour))];
}

RTFListMarks::Look RTFListMarks::lookOf(std::int32_t list, int level) const {
    const auto found = tallies.find({list, level});
    if (found == tallies.end()) return {};
    const Tally& tally = found->second;
    const std::optional<std::uint64_t> colour = sharedByAll(tally.colours);
    return {sharedByAll(tally.fonts), mostCommon(tally.sizes),
            colour ? std::optional<RGBColor>(colourOf(*colour)) : std::nullopt};
}
