#include "foundation/encoding/ByteBuffer.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"

ByteBuffer::ByteBuffer() : data(nullptr), capacity(kGrowth), length(0), ownsData(true) {
    data = static_cast<std::uint8_t*>(allocMemory(capacity));
    throwIfNull(data, __LINE__, unit::kCodec);
}

ByteBuffer::ByteBuffer(const std::uint8_t* block, std::int32_t blockLength)
    : data(const_cast<std::uint8_t*>(block)),  // a reader never writes through it
      capacity(block && blockLength > 0 ? blockLength : 0),
      length(0),
      ownsData(false) {}

ByteBuffer::~ByteBuffer() {
    if (ownsData) freeMemory(data);
}

void ByteBuffer::putByteGrowing(std::uint8_t byte) {
    // A reader's block, or a block already handed over, is not ours to grow.
    if (!ownsData) throwFail(result::kNullObject, __LINE__, unit::kCodec);
    if (length + 1 >= capacity) {
        // Doubling keeps large pictures linear to encode; the block grows by at least 16384 bytes.
        growTo(static_cast<std::int64_t>(capacity) + (capacity > kGrowth ? capacity : kGrowth));
    }
    data[length++] = byte;
}

void ByteBuffer::reserve(std::int64_t bytes) {
    if (!ownsData) throwFail(result::kNullObject, __LINE__, unit::kCodec);
    const std::int64_t needed = static_cast<std::int64_t>(length) + (bytes > 0 ? bytes : 0) + 1;
    if (needed > capacity) growTo(needed);
}

void ByteBuffer::growTo(std::int64_t size) {
    if (size > INT32_MAX) throwFail(result::kOutOfMemory, __LINE__, unit::kCodec);
    void* block = resizeMemory(data, static_cast<std::int32_t>(size));
    throwIfNull(block, __LINE__, unit::kCodec);
    data = static_cast<std::uint8_t*>(block);
    capacity = static_cast<std::int32_t>(size);
}

std::uint8_t* ByteBuffer::releaseData() {
    if (!ownsData) return nullptr;
    data[length] = 0;  // the writer always keeps this byte free
    std::uint8_t* block = data;
    data = nullptr;
    capacity = 0;
    length = 0;
    ownsData = false;
    return block;
}
