#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "picture/PictureDensity.h"
#include "picture/PictureMeasuring.h"
#include "picture/PictureUnit.h"
#include "picture/formats/JpegHeader.h"

namespace {

void applyHeader(const JpegHeader& header, PictureInfo& info) {
    // Without a density in inches or centimetres the picture takes the assumed one (PictureDensity.h).
    const bool hasUnit = header.hasJfif && (header.densityUnit == 1 || header.densityUnit == 2);
    const double perUnit = header.densityUnit == 1 ? kTwipsPerInch : kTwipsPerCentimetre;
    info.width = pixelsToTwips(header.width, hasUnit ? header.xDensity : 0, perUnit);
    info.height = pixelsToTwips(header.height, hasUnit ? header.yDensity : 0, perUnit);
    if (!header.hasJfif) return;
    if (hasUnit) info.densityUnit = header.densityUnit;
    info.horizontalDensity = header.xDensity;
    info.verticalDensity = header.yDensity;
}

}  // namespace

void measureJpeg(const std::uint8_t* data, std::int32_t length, PictureInfo& info) {
    // A library error is a failure of this operation, absorbed here: the record keeps what it had.
    failureCode([&] {
        JpegHeader header;
        if (!readJpegHeader(data, length, header)) throwFail(kPictureLibraryFailure, __LINE__, kPictureUnit);
        applyHeader(header, info);
    });
}
