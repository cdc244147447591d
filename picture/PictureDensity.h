#pragma once
// The size in twips of a picture's pixels at the density its file states, where the document gives the
// picture no size of its own. A density under 10 dots per inch, or none, is no density a picture is meant
// to be shown at (a JPEG that states 1 dot per inch would be a picture 64 inches wide): such a picture
// counts as 96 dots per inch, as screens show pictures.
#include <cstdint>

inline constexpr double kAssumedDotsPerInch = 96.0;
inline constexpr double kLeastDotsPerInch = 10.0;
inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerCentimetre = 567.0;

// Pixels at `density` dots per `twipsPerUnit` twips (kTwipsPerInch or kTwipsPerCentimetre), held at
// INT32_MAX.
std::int32_t pixelsToTwips(std::uint64_t pixels, double density, double twipsPerUnit);
