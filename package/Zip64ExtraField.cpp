/*
 * Fills in entry values whose fixed header fields hold a zip64 marker, from the entry's extra
 * fields. Both public functions search the extra fields for the zip64 field, then read it front to
 * back, taking a value for each marked one. Zip64Marked says which values a header can mark, so
 * that a local header's unused offset and disk are left out. The local variant first tries a fixed
 * layout of both sizes and otherwise falls back to the shared path. On a false answer some values
 * may already be replaced, so the caller must not use them.
 */
#include "package/Zip64ExtraField.h"

#include "foundation/encoding/ByteOrder.h"

namespace {

constexpr unsigned kZip64FieldId = 0x0001;

// Which values a header marks: the local header marks its sizes only.
struct Zip64Marked {
    bool localHeaderOffset = true;
    bool firstDisk = true;
};

// Takes the next value of the field for a marked one; false when the field has no more values.
bool takeZip64Value(std::span<const std::uint8_t> field, std::size_t& at, std::size_t width, std::uint64_t& value) {
    // The position never passes the field's end, so this subtraction cannot wrap.
    if (field.size() - at < width) return false;
    value = width == 8 ? littleEndian64(field.data() + at) : littleEndian32(field.data() + at);
    at += width;
    return true;
}

// Tells whether a value is still unknown, which decides if cut-short extra fields matter at all.
bool holdsZip64Marker(const Zip64EntryValues& values, Zip64Marked marked) {
    return values.unpacked == kZip64SizeMarker || values.packed == kZip64SizeMarker ||
           (marked.localHeaderOffset && values.localHeaderOffset == kZip64SizeMarker) ||
           (marked.firstDisk && values.firstDisk == kZip64DiskMarker);
}

// Values stand without gaps, so the order of these steps is the format's order. With only packed
// and localHeaderOffset marked, packed is read at byte 0 and the offset at byte 8.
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

// Where the extra fields hold a zip64 field: found, absent, or cut short before it could be found.
struct Zip64FieldSearch {
    enum class Result { found, absent, cutShort } result = Result::absent;
    std::span<const std::uint8_t> field;
};

Zip64FieldSearch findZip64Field(std::span<const std::uint8_t> extraFields) {
    std::size_t at = 0;
    // Each extra field has a 2-byte id and a 2-byte length before its data; fewer than 4 bytes
    // left over end the search as absent, not as cut short.
    while (extraFields.size() - at >= 4) {
        const unsigned id = littleEndian16(extraFields.data() + at);
        const std::size_t length = littleEndian16(extraFields.data() + at + 2);
        at += 4;
        if (length > extraFields.size() - at) return {Zip64FieldSearch::Result::cutShort, {}};
        if (id == kZip64FieldId) return {Zip64FieldSearch::Result::found, extraFields.subspan(at, length)};
        at += length;
    }
    return {};
}

// Both sizes from a local zip64 field that holds both: each marked one takes its value.
void takeBothLocalSizes(std::span<const std::uint8_t> field, Zip64EntryValues& values) {
    // Reads 16 bytes unchecked: the caller has made sure the field is that long.
    if (values.unpacked == kZip64SizeMarker) values.unpacked = littleEndian64(field.data());
    if (values.packed == kZip64SizeMarker) values.packed = littleEndian64(field.data() + 8);
}

bool applyValues(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values, Zip64Marked marked) {
    const Zip64FieldSearch search = findZip64Field(extraFields);
    // Cut-short extra fields do no harm to an entry that marks nothing.
    if (search.result == Zip64FieldSearch::Result::cutShort) return !holdsZip64Marker(values, marked);
    if (search.result == Zip64FieldSearch::Result::absent) return true;
    return readZip64Field(search.field, values, marked);
}

}  // namespace

bool applyZip64Values(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values) {
    return applyValues(extraFields, values, Zip64Marked{});
}

bool applyLocalZip64Sizes(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values) {
    constexpr Zip64Marked kSizesOnly{false, false};
    const Zip64FieldSearch search = findZip64Field(extraFields);
    const bool marked = holdsZip64Marker(values, kSizesOnly);
    // With unpacked 100 and packed marked, a 16-byte field has the packed size at byte 8; reading
    // in sequence would wrongly take the unpacked size at byte 0. Shorter fields are read in
    // sequence.
    if (search.result != Zip64FieldSearch::Result::found || !marked || search.field.size() < 16)
        return applyValues(extraFields, values, kSizesOnly);
    takeBothLocalSizes(search.field, values);
    return true;
}
