/*
 * Replaces marked sizes by their zip64 values and keeps a running CRC-32 over a member's data. The
 * size reading reports no failure: a size that could not be resolved still holds the marker
 * afterwards. The checksum is fed piece by piece through add, and matches is meaningful once all
 * the data has gone in.
 */
#include "package/Zip64SizeField.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "foundation/encoding/ByteOrder.h"

namespace {

constexpr unsigned kZip64FieldId = 0x0001;

void readZip64Field(std::span<const unsigned char> field, StatedPartSize& size) {
    std::size_t at = 0;
    for (std::uint64_t* value : {&size.unpacked, &size.packed}) {
        if (*value != kZip64SizeMarker) continue;
        // A missing unpacked size also ends the search for the packed one, which would stand after
        // it.
        if (field.size() - at < 8) return;
        *value = littleEndian64(field.data() + at);
        at += 8;
    }
}

}  // namespace

void applyZip64Sizes(std::span<const unsigned char> extraFields, StatedPartSize& size) {
    std::size_t at = 0;
    while (extraFields.size() - at >= 4) {
        const unsigned id = littleEndian16(extraFields.data() + at);
        const std::size_t length = littleEndian16(extraFields.data() + at + 2);
        at += 4;
        if (length > extraFields.size() - at) return;
        if (id == kZip64FieldId) {
            readZip64Field(extraFields.subspan(at, length), size);
            return;
        }
        at += length;
    }
}

void Zip64DataChecksum::add(const void* bytes, std::size_t count) {
    if (!checked) return;
    const auto* at = static_cast<const Bytef*>(bytes);
    while (count > 0) {
        // zlib's crc32 takes a 32-bit count, so longer data goes in steps, each continuing from
        // the last result.
        const auto step = static_cast<uInt>(std::min<std::size_t>(count, UINT_MAX));
        running = static_cast<std::uint32_t>(crc32(running, at, step));
        at += step;
        count -= step;
    }
}
