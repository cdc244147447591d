#pragma once
// A record held in fewer bytes than it takes: its bytes with every long run of zero bytes left out. The
// large records (a style's, a list level's) hold mostly zeros: empty tab stops, unused cells, texts that
// are short or empty. A table that keeps thousands of them keeps each packed, and unpacks one into a
// caller's record when it is read, byte for byte as it was given.
//
// The packed form is a block of the memory layer: pairs of counts, each a count of zero bytes to skip
// and a count of bytes that follow as they are, until the record's size is reached. Pointers inside a
// record travel as their bytes: the packed copy shares whatever they point to, like any plain copy.
#include <cstddef>
#include <cstdint>

class PackedRecord {
public:
    PackedRecord() = default;
    // Packs `size` bytes; lacking memory raises CFail 12 in unit "BCommon".
    PackedRecord(const void* record, std::size_t size);
    ~PackedRecord();
    PackedRecord(PackedRecord&& other) noexcept;
    PackedRecord& operator=(PackedRecord&& other) noexcept;
    PackedRecord(const PackedRecord&) = delete;
    PackedRecord& operator=(const PackedRecord&) = delete;

    // Writes the record back into `record`, which holds `size` bytes; false (with `record` cleared) when
    // nothing is held or it was packed from a record of another size.
    bool unpack(void* record, std::size_t size) const;
    // The bytes [offset, offset + count) of that record, as unpack gives them, written into `part` (count
    // bytes) without unpacking the rest: one field read from thousands of records. False (with `part`
    // cleared) as for unpack, and when the range lies outside the record.
    bool unpackPart(void* part, std::size_t size, std::size_t offset, std::size_t count) const;
    // unpack() into a record that holds exactly what `held` unpacked gives (a record of the same size
    // read before): the bytes `held` kept are cleared and this record's kept bytes written, so that the
    // long runs of zeros the two share are not written again. A record read after another into the same
    // place (a table's style, style after style along a chain) costs what the two keep, not its 14 KB.
    // Falls back to unpack() when `held` holds nothing of that size, and answers as it does.
    bool unpackOver(void* record, std::size_t size, const PackedRecord& held) const;
    bool empty() const { return bytes == nullptr; }
    // The bytes the packed form takes.
    std::size_t packedSize() const { return length; }

private:
    // Calls keep(offset, count, from) for each stretch of bytes the packed form keeps, in order; false when
    // the packed form does not read back whole as a record of `size` bytes.
    template <typename Keep>
    bool forEachKept(std::size_t size, Keep&& keep) const;

    std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    std::size_t recordSize = 0;
};
