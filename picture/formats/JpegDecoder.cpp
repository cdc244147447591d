#include "picture/formats/JpegDecoder.h"

#include "picture/formats/JpegTrappedRead.h"

namespace {
// Expands one decoded row of RGB or grey samples into RGBA.
void expandRow(const JSAMPLE* samples, std::uint32_t width, int components, std::uint8_t* rgba) {
    for (std::uint32_t x = 0; x < width; ++x) {
        const JSAMPLE* pixel = samples + static_cast<std::size_t>(x) * static_cast<std::size_t>(components);
        rgba[4 * x] = pixel[0];
        rgba[4 * x + 1] = components == 3 ? pixel[1] : pixel[0];
        rgba[4 * x + 2] = components == 3 ? pixel[2] : pixel[0];
        rgba[4 * x + 3] = 0xFF;
    }
}

struct Decoding {
    DecodedImage& image;
    std::int32_t length;
};

// The image's pixels belong to the caller's image and the row buffer to the library's pool, so a jump back
// from any row skips no destructor.
bool decodeRows(jpeg_decompress_struct& decompressor, void* context) {
    auto& [image, length] = *static_cast<Decoding*>(context);
    // Grey stays grey; everything else the library turns into RGB.
    if (decompressor.jpeg_color_space != JCS_GRAYSCALE) decompressor.out_color_space = JCS_RGB;
    if (!allocatePixels(image, decompressor.image_width, decompressor.image_height,
                        static_cast<std::uint64_t>(length) * kMaxPixelsPerByte))
        return false;
    jpeg_start_decompress(&decompressor);
    const int components = decompressor.output_components;
    JSAMPARRAY row = (*decompressor.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decompressor), JPOOL_IMAGE,
                                                        decompressor.output_width * static_cast<JDIMENSION>(components), 1);
    while (decompressor.output_scanline < decompressor.output_height) {
        const std::uint32_t y = decompressor.output_scanline;
        jpeg_read_scanlines(&decompressor, row, 1);
        expandRow(row[0], image.width, components, image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}
}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::int32_t length, DecodedImage& image) {
    Decoding decoding{image, length};
    return readJpegTrapped(data, length, decodeRows, &decoding);
}
