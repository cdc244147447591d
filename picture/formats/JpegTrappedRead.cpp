#include "picture/formats/JpegTrappedRead.h"

#include "picture/formats/JpegMemorySource.h"

bool readJpegTrapped(const std::uint8_t* data, std::int32_t length, JpegReadStep step, void* context) {
    jpeg_decompress_struct decompressor{};
    JpegErrorTrap trap{};
    jpeg_source_mgr source{};
    useJpegErrorTrap(decompressor, trap);
    // Only plain C objects live between here and the jump back: nothing is skipped that needs a destructor.
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&decompressor);
        return false;
    }
    jpeg_create_decompress(&decompressor);
    useJpegMemorySource(decompressor, source, data, length);
    jpeg_read_header(&decompressor, TRUE);
    const bool read = step(decompressor, context);
    jpeg_destroy_decompress(&decompressor);
    return read;
}
