#pragma once
// The one road into libjpeg for picture bytes in memory: a decompressor over the bytes (JpegMemorySource.h),
// its header read, inside the error trap. A library failure jumps back to the trap's setjmp here and the
// read answers false; the C++ caller raises what the failure means once the read has returned.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

// What a reader does with the decompressor once the header is read: true when it got what it wanted. It
// runs inside the trap, so a jump back skips its frame: only plain C objects may live in it (what it
// allocates belongs to its context or to the library's pool).
using JpegReadStep = bool (*)(jpeg_decompress_struct& decompressor, void* context);

// Reads the header of the bytes, then hands the decompressor to step. False when the library failed or
// step answered false; the decompressor is destroyed however the read ends.
bool readJpegTrapped(const std::uint8_t* data, std::int32_t length, JpegReadStep step, void* context);
