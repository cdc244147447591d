#pragma once
// A member's data read from its package and unpacked (stored or deflated), piece by piece. Its local header
// is checked against its directory entry first: a header that names another member, or states another
// method, checksum or size than the entry (in its fixed fields or its zip64 field) is a damaged member,
// refused before any data.
// The data is read from its packed bytes only, never past them, and unpacked up to the stated size;
// once it is all read its checksum is checked.
#include <zlib.h>

#include <cstdint>
#include <memory>

#include "package/ZipDirectoryEntry.h"

class ZipByteSource;

class ZipMemberData {
public:
    // The member of this directory entry in an archive that begins bytesBefore bytes into the source.
    // A local header that is missing or does not agree with the entry raises CFail -103 (zipfailure::kDamaged),
    // or zipfailure::kHeadersDisagree where its sizes disagree, kLocalHeaderNamesAnother where it names
    // another member; no memory, 12. The source must outlive the reader.
    ZipMemberData(ZipByteSource& source, std::uint64_t bytesBefore, const ZipDirectoryEntry& entry);
    ~ZipMemberData();
    ZipMemberData(const ZipMemberData&) = delete;
    ZipMemberData& operator=(const ZipMemberData&) = delete;

    // Unpacks up to room bytes; the number given, 0 once the data has ended (its stated size reached, or
    // its packed bytes used up before). Data that does not unpack raises CFail with zlib's code; a package
    // that cannot be read, -1 (zipfailure::kReadFailed).
    std::uint32_t read(void* into, std::uint32_t room);
    // The bytes given so far.
    std::uint64_t given() const { return out; }
    // Whether the bytes given match the entry's checksum.
    bool matchesChecksum() const { return runningChecksum == entry.checksum; }
    // The caller works the checksum out itself (ChecksumFollower.h), and compares it with this one.
    void leaveChecksumToCaller() { checksumHere = false; }
    std::uint32_t statedChecksum() const { return entry.checksum; }

private:
    void checkLocalHeader();
    std::uint32_t readStored(void* into, std::uint32_t room);
    std::uint32_t readDeflated(void* into, std::uint32_t room);
    void refill();

    ZipByteSource& source;
    ZipDirectoryEntry entry;
    std::uint64_t dataOffset = 0;  // in the file
    std::uint64_t packedRead = 0;
    std::uint64_t out = 0;
    std::uint32_t runningChecksum = 0;
    bool checksumHere = true;
    z_stream inflation{};
    bool inflating = false;
    bool streamEnded = false;
    std::unique_ptr<std::uint8_t[]> input;
};
