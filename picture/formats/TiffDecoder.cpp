/*
 * Decodes a TIFF held in memory into RGBA bytes. decodeTiff wraps the bytes in a PicStream and
 * gives libtiff its address as the client handle, so the read, seek and size callbacks all work on
 * that one stream, which must outlive the TIFF handle. Pixels are read first and the resolution
 * only after they succeeded. Past the opening, every path runs on to the close call.
 */
#include "picture/formats/TiffDecoder.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include <tiffio.h>

#include "picture/formats/PicStream.h"
#include "picture/formats/TiffLibrary.h"

namespace {

PicStream* streamOf(thandle_t handle) { return static_cast<PicStream*>(handle); }

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t count) {
    std::uint64_t read = 0;
    // Refused before the cast, which would turn a negative count into a huge one.
    if (count < 0) return -1;
    streamOf(handle)->read(buffer, static_cast<std::uint64_t>(count), &read);
    // The stream's code for a short read is dropped, since libtiff learns of it from a count
    // smaller than it asked for.
    return static_cast<tmsize_t>(read);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return -1; }  // the decoder only reads

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    std::uint64_t position = 0;
    const int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
    streamOf(handle)->seek(static_cast<std::int64_t>(offset), origin, &position);
    return position;
}

int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return streamOf(handle)->size(); }
// Answering 0 says that no mapping is available, so libtiff goes through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

// libtiff's messages are not shown; a failure shows in the answers of its calls.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The resolution in dots per inch, 0 when the picture gives none.
void readResolution(const TiffLibrary& library, TIFF* tiff, DecodedImage& image) {
    float x = 0.0F;
    float y = 0.0F;
    std::uint16_t unit = RESUNIT_INCH;
    library.getFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_NONE) return;
    // Dots per centimetre become dots per inch: 100 per centimetre is 254 per inch.
    const float perInch = unit == RESUNIT_CENTIMETER ? 2.54F : 1.0F;
    // The range test also turns away infinity and NaN, for which a comparison is false. Each axis
    // is judged alone, and a refused one leaves its field untouched.
    if (library.getField(tiff, TIFFTAG_XRESOLUTION, &x) == 1 && x > 0.0F && x < 1.0e6F) image.xDpi = x * perInch;
    if (library.getField(tiff, TIFFTAG_YRESOLUTION, &y) == 1 && y > 0.0F && y < 1.0e6F) image.yDpi = y * perInch;
}

// libtiff's packed ABGR pixels, top row first, into RGBA bytes.
bool readPixels(const TiffLibrary& library, TIFF* tiff, DecodedImage& image, std::uint64_t dataLength) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    library.getField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    library.getField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // Comes before the raster, so a size refused here never reaches that second allocation of four
    // bytes a pixel.
    if (!allocatePixels(image, width, height, dataLength)) return false;
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    // Asking for the top-left orientation saves flipping the rows afterwards. The final 0 tells
    // libtiff not to stop at the first decoding error.
    if (library.readRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1) return false;
    for (std::size_t i = 0; i < raster.size(); ++i) {
        // The macros pick each channel by shifting the packed value, so the result does not depend
        // on the machine's byte order.
        image.rgba[i * 4 + 0] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
        image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
        image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
        image.rgba[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(raster[i]));
    }
    return true;
}

}  // namespace

bool decodeTiff(const std::uint8_t* data, std::int32_t length, DecodedImage& image) {
    if (data == nullptr || length <= 0) return false;
    const TiffLibrary* library = tiffLibrary();
    if (library == nullptr) return false;
    PicStream stream(data, static_cast<std::uint64_t>(length));
    TIFFOpenOptions* options = library->openOptionsAlloc();
    if (options == nullptr) return false;
    library->setErrorHandler(options, tiffQuiet, nullptr);
    library->setWarningHandler(options, tiffQuiet, nullptr);
    // No single allocation of libtiff's may exceed what the decoded pixels may take.
    library->setMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxDecodedPixels * 4));
    // In the mode, "r" opens for reading and "m" turns memory mapping off.
    TIFF* tiff = library->clientOpen("picture", "rm", &stream, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                     tiffMap, tiffUnmap, options);
    // Freed before the handle is tested, so a failed open does not leak the options.
    library->openOptionsFree(options);
    if (tiff == nullptr) return false;
    bool decoded = false;
    try {
        // Allocating the raster may throw; catching that here lets the handle still be closed
        // below.
        decoded = readPixels(*library, tiff, image, stream.size());
    } catch (const std::bad_alloc&) {
        decoded = false;
    }
    if (decoded) readResolution(*library, tiff, image);
    library->close(tiff);
    return decoded;
}
