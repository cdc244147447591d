/*
 * Copies size and density out of libjpeg's decompressor once the header is read, without decoding
 * any pixels.
 */
#include "picture/formats/JpegHeader.h"

#include "picture/formats/JpegTrappedRead.h"

namespace {
// Runs only after jpeg_read_header succeeded, so a library failure leaves the caller's record as
// it was.
bool takeHeader(jpeg_decompress_struct& decompressor, void* context) {
    JpegHeader& header = *static_cast<JpegHeader*>(context);
    header.width = decompressor.image_width;
    header.height = decompressor.image_height;
    header.hasJfif = decompressor.saw_JFIF_marker != 0;
    header.densityUnit = decompressor.density_unit;
    header.xDensity = decompressor.X_density;
    header.yDensity = decompressor.Y_density;
    return true;
}
}  // namespace

bool readJpegHeader(const std::uint8_t* data, std::int32_t length, JpegHeader& header) {
    return readJpegTrapped(data, length, takeHeader, &header);
}
