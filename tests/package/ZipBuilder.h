#pragma once
// Builds zip packages for tests with the zip library's own writer, so that every package a test reads,
// the broken ones included, is made in the test's temporary folder and none is checked in.
#include <minizip/zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace testsupport {

class ZipBuilder {
public:
    explicit ZipBuilder(const std::string& path);
    ~ZipBuilder();
    ZipBuilder(const ZipBuilder&) = delete;
    ZipBuilder& operator=(const ZipBuilder&) = delete;

    // A member compressed by the library, with true sizes and checksum.
    void add(const std::string& name, std::string_view data);
    // A member whose bytes are stored as given (method 0 stored, 8 deflated) with whatever size and
    // checksum the test claims, as a damaged or hostile archive would.
    void addRaw(const std::string& name, int method, std::string_view bytes, std::uint64_t claimedSize,
                std::uint32_t claimedCrc);
    // Writes the central directory; true when the whole archive was written.
    bool close();

private:
    zipFile archive;
    bool healthy = true;
};

// One entry of a package written byte by byte, every field as the test sets it: for the packages no zip
// library's writer makes on demand (zip64 fields on a small entry, methods and flags the reader refuses,
// one name stored twice, long names, bytes before the archive).
struct ZipEntryFields {
    std::string name;  // as stored, escapes and case included
    std::string data;  // as stored: packed already for a method other than 0
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t unpackedSize = 0;
    // Sizes written as the marker 0xFFFFFFFF with their values in a zip64 extra field, as Info-ZIP's
    // `zip -fz` writes them: both sizes in the local header, the unpacked size in the directory entry.
    bool zip64InLocalHeader = false;
    bool zip64InDirectory = false;
};

// A stored entry, and a deflated one, with their true sizes and checksum.
ZipEntryFields storedEntry(const std::string& name, std::string_view data);
ZipEntryFields deflatedEntry(const std::string& name, std::string_view data);

struct ZipArchiveFields {
    // A constructor rather than member initialisers: g++ 12's optimiser warns that the text of an
    // aggregate initialised in a table of cases may be used uninitialised, which it is not.
    ZipArchiveFields(std::string leading = {}, bool offsetsCountLeading = false, bool zip64End = false)
        : leadingBytes(std::move(leading)), offsetsCountLeadingBytes(offsetsCountLeading), zip64EndRecords(zip64End) {}

    std::string leadingBytes;  // before the archive, as a self-extracting program's stub
    // The directory's offsets count the leading bytes, as `zip -A` sets them; otherwise they count from the
    // archive's own start, as a stub put before a package as it stands leaves them.
    bool offsetsCountLeadingBytes;
    bool zip64EndRecords;  // the zip64 end record and its locator before the end record
};

// Little-endian fields appended in a chain, as zip headers lay them out, for tests that write headers
// by hand.
struct ZipHeaderBytes {
    std::string bytes;
    ZipHeaderBytes& u16(std::uint64_t value) { return put(value, 2); }
    ZipHeaderBytes& u32(std::uint64_t value) { return put(value, 4); }
    ZipHeaderBytes& u64(std::uint64_t value) { return put(value, 8); }
    ZipHeaderBytes& text(const std::string& more) {
        bytes += more;
        return *this;
    }

private:
    ZipHeaderBytes& put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
        return *this;
    }
};

// The bytes of the package.
std::string zipBytes(const std::vector<ZipEntryFields>& entries, const ZipArchiveFields& archive = {});

// The raw deflate stream of the data (no zlib header), as a zip member holds it.
std::string deflateRaw(std::string_view data);
std::uint32_t crcOf(std::string_view data);

}  // namespace testsupport
