#include "package/Zip64ExtraField.h"

#include "foundation/encoding/ByteOrder.h"

namespace {

constexpr unsigned kZip64FieldId = 0x0001;

// Takes the next value of the field for a marked one; false when the field has no more values.
bool takeZip64Value(std::span<const std::uint8_t> field, std::size_t& at, std::size_t width, std::uint64_t& value) {
    if (field.size() - at < width) return false;
    value = width == 8 ? littleEndian64(field.data() + at) : littleEndian32(field.data() + at);
    at += width;
    return true;
}

bool holdsZip64Marker(const Zip64EntryValues& values, Zip64Marked marked) {
    return values.unpacked == kZip64SizeMarker || values.packed == kZip64SizeMarker ||
           (marked.localHeaderOffset && values.localHeaderOffset == kZip64SizeMarker) ||
           (marked.firstDisk && values.firstDisk == kZip64DiskMarker);
}

bool readZip64Field(std::span<const std::uint8_t> field, Zip64EntryValues& values, Zip64Marked marked) {
    std::size_t at = 0;
    for (std::uint64_t* size : {&values.unpacked, &values.packed})
        if (*size == kZip64SizeMarker && !takeZip64Value(field, at, 8, *size)) return false;
    if (marked.localHeaderOffset && values.localHeaderOffset == kZip64SizeMarker &&
        !takeZip64Value(field, at, 8, values.localHeaderOffset))
        return false;
    if (marked.firstDisk && values.firstDisk == kZip64DiskMarker) {
        std::uint64_t disk = 0;
        if (!takeZip64Value(field, at, 4, disk)) return false;
        values.firstDisk = static_cast<std::uint32_t>(disk);
    }
    return true;
}

}  // namespace

bool applyZip64Values(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values) {
    return applyZip64Values(extraFields, values, Zip64Marked{});
}

bool applyZip64Values(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values, Zip64Marked marked) {
    std::size_t at = 0;
    while (extraFields.size() - at >= 4) {
        const unsigned id = littleEndian16(extraFields.data() + at);
        const std::size_t length = littleEndian16(extraFields.data() + at + 2);
        at += 4;
        if (length > extraFields.size() - at) return !holdsZip64Marker(values, marked);
        if (id == kZip64FieldId) return readZip64Field(extraFields.subspan(at, length), values, marked);
        at += length;
    }
    return true;
}
