#pragma once
// The picture-type codes a picture record carries (PictureInfo.h): told by detection (PictureDetection.h),
// and set to PNG by the conversion that re-encodes a picture (PictureConversion.h).
#include <cstdint>

// Picture-type codes.
namespace picturetype {
constexpr std::int16_t kUnknown = 0;
constexpr std::int16_t kBmp = 1;
constexpr std::int16_t kDib = 2;
constexpr std::int16_t kEmf = 3;
constexpr std::int16_t kGif = 6;
constexpr std::int16_t kJpeg = 7;
constexpr std::int16_t kPict = 8;
constexpr std::int16_t kPng = 9;
constexpr std::int16_t kTiff = 10;
constexpr std::int16_t kPlaceableWmf = 11;
constexpr std::int16_t kWmf = 12;
}  // namespace picturetype
