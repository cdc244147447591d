#pragma once
// How a shading looks, whoever draws it: the pattern types a shading record holds (0 none, 1 clear, 2 to 13
// hatches, 20 + 10 × percent for a tint of the pattern colour over the fill, up to 1020 for solid), and the
// colours it shows. An automatic pattern colour shows black and an automatic fill shows white, so a writer
// that must name both colours of a pattern has them in the colour table (addShadingColors).
#include "model/records/ValueRecords.h"

// The pattern colour covers the fill whole (solid, a tint of 100 percent): only that colour shows.
bool shadingIsSolid(const ShadingSpec& shading);
// One of the hatches (types 2 to 13).
bool shadingIsHatch(const ShadingSpec& shading);
// A hatch, or a tint of some percent below 100: both colours show.
bool shadingShowsPattern(const ShadingSpec& shading);
// The tint of a tint pattern in hundredths of a percent (0 for a hatch, none or clear).
int shadingPercent(const ShadingSpec& shading);
RGBColor shownPatternColor(const ShadingSpec& shading);
RGBColor shownFillColor(const ShadingSpec& shading);
