/*
 * Takes a picture's width and height from WMF bytes, in a way chosen by info.type. A placeable
 * file states a bounding box and its units per inch in the header, and these are converted to
 * twips. A plain file is searched record by record for a window extent, whose numbers are stored
 * unscaled. Data too short, or without an extent, leaves info as it was.
 */
#include <cmath>
#include <cstdlib>

#include "foundation/encoding/ByteOrder.h"
#include "picture/PictureDensity.h"
#include "picture/PictureDetection.h"
#include "picture/PictureMeasuring.h"

namespace {

constexpr std::int32_t kPlaceableHeaderSize = 22;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint64_t kRecordHeaderSize = 6;  // size in words (32 bits), function (16 bits)

std::int32_t inTwips(std::uint16_t units, std::uint16_t unitsPerInch) {
    // With 0 units per inch the division is impossible, so the units are taken as twips. Otherwise
    // 2000 units at 1000 per inch make 2 * kTwipsPerInch.
    if (unitsPerInch == 0 || unitsPerInch == kTwipsPerInch) return units;
    return static_cast<std::int32_t>(std::trunc(units * kTwipsPerInch / unitsPerInch));
}

void measurePlaceable(const std::uint8_t* data, std::int32_t length, PictureInfo& info) {
    if (length < kPlaceableHeaderSize) return;
    const auto left = static_cast<std::int16_t>(littleEndian16(data + 6));
    const auto top = static_cast<std::int16_t>(littleEndian16(data + 8));
    const auto right = static_cast<std::int16_t>(littleEndian16(data + 10));
    const auto bottom = static_cast<std::int16_t>(littleEndian16(data + 12));
    const std::uint16_t unitsPerInch = littleEndian16(data + 14);
    // The 16-bit unsigned difference holds spans a signed one could not: from -20000 to 20000 is
    // 40000.
    info.height = inTwips(static_cast<std::uint16_t>(bottom - top), unitsPerInch);
    info.width = inTwips(static_cast<std::uint16_t>(right - left), unitsPerInch);
}

// Walks the records after the header; every record is checked to lie inside the data.
void measurePlain(const std::uint8_t* data, std::int32_t length, PictureInfo& info) {
    if (length < 4) return;
    const auto end = static_cast<std::uint64_t>(length);
    // The second header word gives the header's size in 16-bit words: 9 puts the first record at
    // byte 18.
    std::uint64_t offset = static_cast<std::uint64_t>(littleEndian16(data + 2)) * 2;
    while (offset + kRecordHeaderSize <= end) {
        const std::uint64_t recordSize = static_cast<std::uint64_t>(littleEndian32(data + offset)) * 2;
        const std::uint16_t function = littleEndian16(data + offset + 4);
        // A record of size 0 would never move the offset on, and the loop would not end.
        if (recordSize == 0) return;
        // Both the record's stated size and the data must cover the two parameters, 10 bytes in
        // all.
        if (function == kSetWindowExt && recordSize >= kRecordHeaderSize + 4 && offset + kRecordHeaderSize + 4 <= end) {
            // Height is stored before width. A negative extent only flips the axis, so the sign is
            // dropped. The walk goes on, so a later extent record replaces this one.
            info.height = std::abs(static_cast<std::int16_t>(littleEndian16(data + offset + 6)));
            info.width = std::abs(static_cast<std::int16_t>(littleEndian16(data + offset + 8)));
        }
        // Function 0 marks the end of the metafile.
        if (function == 0) return;
        offset += recordSize;
    }
}

}  // namespace

void measureWmf(const std::uint8_t* data, std::int32_t length, PictureInfo& info) {
    if (data == nullptr) return;
    if (info.type == picturetype::kPlaceableWmf) measurePlaceable(data, length, info);
    else if (info.type == picturetype::kWmf) measurePlain(data, length, info);
}
