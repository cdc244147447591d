/*
 * Measures loaded pictures in twips and re-encodes decoded pixels as PNG. One path works in place
 * on the caller's block and picture record, the other leaves its input alone and answers a vector
 * with the pixel size. Both encode through the same helper and run inside failureCode, so a
 * failure part way leaves whatever was set before it.
 */
#include "picture/PictureConversion.h"

#include <cmath>
#include <memory>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/memory/Memory.h"
#include "picture/PictureDensity.h"
#include "picture/PictureLoader.h"
#include "picture/PictureTypes.h"
#include "picture/PictureUnit.h"
#include "picture/formats/ImageEncoders.h"
#include "picture/formats/PicStream.h"
#include "picture/formats/PngEncoder.h"

namespace {

// Pixels × 1440 / the whole dots per inch (PictureDensity.h).
std::int32_t twips(std::uint32_t pixels, float dpi) {
    // The fraction is dropped before dividing: 190 pixels at 95.9 dots per inch count as 95,
    // giving 190 × 1440 / 95 = 2880 twips.
    return pixelsToTwips(pixels, std::trunc(dpi), kTwipsPerInch);
}

// The PNG file of the pixels, in a block of the memory layer that the caller takes over.
std::unique_ptr<PicStream> encodedAsPng(const DecodedImage& image) {
    std::unique_ptr<PicStream> output(PicStream::newOutputStream());
    if (!encodePng(image, *output)) throwFail(kPictureLibraryFailure, __LINE__, kPictureUnit);
    return output;
}

}  // namespace

void pictureToPng(std::uint8_t*& data, std::int32_t& length, PictureInfo& info, std::int16_t convert) {
    // Every failure is this operation's own: the picture keeps its bytes, type and the sizes set so far.
    failureCode([&] {
        const LoadedPicture picture = loadPicture(data, length);
        // The sizes are set before any conversion, so they stay when the picture is not converted
        // or encoding fails.
        info.width = twips(picture.width, picture.xDpi);
        info.height = twips(picture.height, picture.yDpi);
        if (convert != 1 || !picture.decoded) return;
        ClassId encoder{};
        if (findImageEncoder(u"image/png", encoder) == -1) return;
        std::unique_ptr<PicStream> output = encodedAsPng(picture.image);
        // The size is read while the stream still holds its block, before takeBlock hands the
        // block over.
        const auto size = static_cast<std::int32_t>(output->size());
        std::uint8_t* block = output->takeBlock();
        // The old block is freed only once the PNG is complete, since a failure in encoding must
        // leave the caller's data usable. From here on, copies of the old pointer are invalid.
        freeMemory(data);
        data = block;
        length = size;
        info.type = picturetype::kPng;
    });
}

void measureThroughGdiPlus(std::uint8_t*& data, std::int32_t& length, PictureInfo& info, std::int16_t convert) {
    pictureToPng(data, length, info, convert);
}

PngPicture convertToPng(const std::uint8_t* data, std::int32_t length) {
    PngPicture png;
    failureCode([&] {
        const LoadedPicture picture = decodePicture(data, length);
        std::unique_ptr<PicStream> output = encodedAsPng(picture.image);
        // The bytes are copied before the pixel sizes are set: if memory runs out here, both sizes
        // remain 0.
        raisingOutOfMemory(__LINE__, kPictureUnit,
                           [&] { png.bytes.assign(output->data(), output->data() + output->size()); });
        png.pixelWidth = static_cast<std::int32_t>(picture.width);
        png.pixelHeight = static_cast<std::int32_t>(picture.height);
    });
    return png;
}
