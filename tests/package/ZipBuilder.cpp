/*
 * Makes test packages in two ways. ZipBuilder drives the zip library's writer on a file and
 * carries one running success flag from the constructor through each added member to close, which
 * reports it. zipBytes instead assembles an archive in memory from entry descriptions, growing the
 * local headers with their data and the directory side by side, then appending the end records.
 * The deflate and checksum helpers supply the packed bytes and true values that the entry makers
 * put into those descriptions.
 */
#include "tests/package/ZipBuilder.h"

#include <zlib.h>

namespace testsupport {

ZipBuilder::ZipBuilder(const std::string& path) : archive(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)) {
    healthy = archive != nullptr;
}

ZipBuilder::~ZipBuilder() {
    // Reached with an open archive only when close was not called; the result of closing is
    // dropped here.
    if (archive) zipClose(archive, nullptr);
}

void ZipBuilder::add(const std::string& name, std::string_view data) {
    if (!archive) return;
    zip_fileinfo info{};
    // The chain stops at the first call that fails, and a failure in an earlier member keeps later
    // ones from being written at all. close then returns false even if the directory itself is
    // written.
    healthy = healthy &&
              zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
              zipWriteInFileInZip(archive, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
              zipCloseFileInZip(archive) == ZIP_OK;
}

void ZipBuilder::addRaw(const std::string& name, int method, std::string_view bytes, std::uint64_t claimedSize,
                        std::uint32_t claimedCrc) {
    if (!archive) return;
    zip_fileinfo info{};
    // The 1 after the level asks for raw mode: the library writes the bytes untouched and takes
    // the unpacked size and checksum from the closing call, so both can be false. A claimed size
    // of 0xffffffff or more does not fit the 32-bit field, hence the zip64 flag.
    healthy = healthy &&
              zipOpenNewFileInZip2_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, 0, 1,
                                      claimedSize >= 0xffffffffu ? 1 : 0) == ZIP_OK &&
              zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
              zipCloseFileInZipRaw64(archive, claimedSize, claimedCrc) == ZIP_OK;
}

bool ZipBuilder::close() {
    if (!archive) return false;
    const bool closed = zipClose(archive, nullptr) == ZIP_OK;
    // Cleared so that the destructor does not close the archive a second time; a later add does
    // nothing and a later close returns false.
    archive = nullptr;
    return healthy && closed;
}

namespace {

constexpr std::uint32_t kMarker = 0xFFFFFFFF;

// Low byte first, as zip headers require; higher bits than the width holds are dropped. put32 of
// 0x04034b50 gives the bytes 50 4b 03 04.
void put16(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 2; ++i) out += static_cast<char>(value >> (8 * i));
}
void put32(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}
void put64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>(value >> (8 * i));
}

// Which sizes a header gives in its zip64 field, each marked 0xFFFFFFFF in its own field.
enum class Zip64Sizes { none, unpacked, both };

// The zip64 extra field with the sizes, unpacked first.
std::string zip64Field(const ZipEntryFields& entry, Zip64Sizes sizes) {
    std::string field;
    if (sizes == Zip64Sizes::none) return field;
    put16(field, 0x0001);
    // The length leaves out the four bytes of id and length: 16 for both sizes, 8 for the unpacked
    // one alone.
    put16(field, sizes == Zip64Sizes::both ? 16 : 8);
    put64(field, entry.unpackedSize);
    if (sizes == Zip64Sizes::both) put64(field, entry.data.size());
    return field;
}

// The fields a local header and a directory entry share, from "version needed" to the extra field's length.
void putCommonFields(std::string& out, const ZipEntryFields& entry, Zip64Sizes sizes, const std::string& extra) {
    put16(out, sizes != Zip64Sizes::none ? 45 : 20);
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, 0);     // time
    put16(out, 0x21);  // 1 January 1980
    put32(out, entry.crc);
    // The fixed fields put the packed size first, the reverse of the zip64 field. The packed size
    // is always the true length of the stored data, while the unpacked size is whatever the entry
    // states.
    put32(out, sizes == Zip64Sizes::both ? kMarker : entry.data.size());
    put32(out, sizes != Zip64Sizes::none ? kMarker : entry.unpackedSize);
    put16(out, entry.name.size());
    put16(out, extra.size());
}

}  // namespace

ZipEntryFields storedEntry(const std::string& name, std::string_view data) {
    // Here the packed and unpacked sizes are the same, and method 0 means stored.
    return {name, std::string(data), 0, 0, crcOf(data), data.size()};
}

ZipEntryFields deflatedEntry(const std::string& name, std::string_view data) {
    // The checksum and size are taken from the data before packing, as zip headers state them.
    return {name, deflateRaw(data), 8, 0, crcOf(data), data.size()};
}

std::string zipBytes(const std::vector<ZipEntryFields>& entries, const ZipArchiveFields& archive) {
    // With a 4000-byte stub the first entry's offset is 4000 when offsets count it and 0 when they
    // do not. The same base goes into every offset below, so they all agree.
    const std::uint64_t base = archive.offsetsCountLeadingBytes ? archive.leadingBytes.size() : 0;
    std::string body;
    std::string directory;
    for (const ZipEntryFields& entry : entries) {
        // Taken before this entry's local header is appended, so it points at the header's first
        // byte.
        const std::uint64_t offset = base + body.size();
        const Zip64Sizes local = entry.zip64InLocalHeader ? Zip64Sizes::both : Zip64Sizes::none;
        const std::string localExtra = zip64Field(entry, local);
        put32(body, 0x04034b50);
        putCommonFields(body, entry, local, localExtra);
        body += entry.name + localExtra + entry.data;

        const Zip64Sizes inDirectory = entry.zip64InDirectory ? Zip64Sizes::unpacked : Zip64Sizes::none;
        const std::string directoryExtra = zip64Field(entry, inDirectory);
        put32(directory, 0x02014b50);
        put16(directory, 0x031E);  // made on Unix
        putCommonFields(directory, entry, inDirectory, directoryExtra);
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += entry.name + directoryExtra;
    }
    const std::uint64_t directoryOffset = base + body.size();
    std::string end;
    if (archive.zip64EndRecords) {
        put32(end, 0x06064b50);
        // Counts the bytes of the record after this field: two of 2, two of 4 and four of 8 make
        // 44.
        put64(end, 44);
        put16(end, 45);
        put16(end, 45);
        put32(end, 0);
        put32(end, 0);
        put64(end, entries.size());
        put64(end, entries.size());
        put64(end, directory.size());
        put64(end, directoryOffset);
        put32(end, 0x07064b50);
        put32(end, 0);
        // The zip64 end record stands directly after the directory, and the locator gives that
        // position.
        put64(end, directoryOffset + directory.size());
        put32(end, 1);
    }
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    // With zip64 records the counts, size and offset here all hold markers, which sends a reader
    // to the zip64 record for the values.
    put16(end, archive.zip64EndRecords ? 0xFFFF : entries.size());
    put16(end, archive.zip64EndRecords ? 0xFFFF : entries.size());
    put32(end, archive.zip64EndRecords ? kMarker : directory.size());
    put32(end, archive.zip64EndRecords ? kMarker : directoryOffset);
    put16(end, 0);
    return archive.leadingBytes + body + directory + end;
}

std::string deflateRaw(std::string_view data) {
    z_stream stream{};
    // Negative window bits make zlib leave out its header and trailer, the form a zip member
    // holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // Sized to zlib's upper bound so that one call with Z_FINISH can write the whole stream; the
    // string is then cut to the bytes produced.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t crcOf(std::string_view data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

}  // namespace testsupport
