// Zip64 values wherever a writer puts them: in the local header, in the directory entry (unpacked size,
// packed size, offset, disk number, each only where its fixed field holds the marker), and for entries
// that stand past 4 GiB into their file. A package whose headers state sizes that disagree is damaged,
// and told so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/PascalWString.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/DamagedPart.h"
#include "tests/package/MemberReads.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PascalText.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr const char* kZip64PlacesText = "<w:document xmlns:w=\"urn:x\"><w:body><w:p/></w:body></w:document>";

// Which fields of the one entry are marked and given in a zip64 field, and how the package is laid out.
struct Zip64Layout {
    bool localSizes = false;
    bool localPackedOnly = false;  // with localSizes: the local header marks its packed size alone
    bool unpacked = false, packed = false, offset = false, disk = false;  // in the directory entry
    bool otherFieldAfter = false;         // an extended timestamp after the directory's zip64 field
    std::uint64_t localUnpackedDelta = 0;  // the local header's unpacked size (fixed or zip64) off by this much
    std::uint64_t localPackedDelta = 0;    // and its packed size
    std::uint64_t entryAt = 0;            // where the local header stands (a hole before it)
    bool zip64EndRecords = false;         // zip64 end records however small the package
    std::size_t leadingBytes = 0;         // a stub before the archive, which its offsets do not count
};

std::uint32_t markedOrValue(bool zip64, std::uint64_t value) {
    return zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(value);
}

// The package bytes from entryAt on (the local header, data, directory and end records).
std::string zip64PackageTail(const Zip64Layout& layout) {
    const std::string data = testsupport::deflateRaw(kZip64PlacesText);
    const std::uint64_t size = std::string(kZip64PlacesText).size();
    const std::uint32_t crc = testsupport::crcOf(kZip64PlacesText);
    const std::string name = "word/document.xml";
    const std::uint64_t localPacked = data.size() + layout.localPackedDelta;
    const std::uint64_t localUnpacked = size + layout.localUnpackedDelta;
    testsupport::ZipHeaderBytes out;
    out.u32(0x04034b50).u16(45).u16(0).u16(8).u32(0).u32(crc);
    out.u32(markedOrValue(layout.localSizes, localPacked))
        .u32(markedOrValue(layout.localSizes && !layout.localPackedOnly, localUnpacked));
    out.u16(name.size()).u16(layout.localSizes ? 20 : 0).text(name);
    if (layout.localSizes) out.u16(1).u16(16).u64(localUnpacked).u64(localPacked);
    out.text(data);
    const std::uint64_t directoryAt = layout.entryAt + out.bytes.size();
    testsupport::ZipHeaderBytes zip64;
    if (layout.unpacked) zip64.u64(size);
    if (layout.packed) zip64.u64(data.size());
    if (layout.offset) zip64.u64(layout.entryAt);
    if (layout.disk) zip64.u32(0);
    testsupport::ZipHeaderBytes extra;
    if (!zip64.bytes.empty()) extra.u16(1).u16(zip64.bytes.size()).text(zip64.bytes);
    if (layout.otherFieldAfter) extra.u16(0x5455).u16(5).text(std::string("\x01\0\0\0\0", 5));
    testsupport::ZipHeaderBytes directory;
    directory.u32(0x02014b50).u16(45).u16(45).u16(0).u16(8).u32(0).u32(crc);
    directory.u32(markedOrValue(layout.packed, data.size())).u32(markedOrValue(layout.unpacked, size));
    directory.u16(name.size()).u16(extra.bytes.size()).u16(0).u16(layout.disk ? 0xFFFF : 0).u16(0).u32(0);
    directory.u32(markedOrValue(layout.offset, layout.entryAt)).text(name).text(extra.bytes);
    out.text(directory.bytes);
    const std::uint64_t directorySize = directory.bytes.size();
    const bool zip64End = layout.zip64EndRecords || directoryAt > 0xFFFFFFFF;
    if (zip64End) {
        const std::uint64_t recordAt = directoryAt + directorySize;
        out.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0);
        out.u64(1).u64(1).u64(directorySize).u64(directoryAt);
        out.u32(0x07064b50).u32(0).u64(recordAt).u32(1);
    }
    out.u32(0x06054b50).u16(0).u16(0).u16(1).u16(1);
    out.u32(directorySize).u32(markedOrValue(zip64End, directoryAt)).u16(0);
    return std::string(layout.leadingBytes, 'M') + out.bytes;
}

class Zip64EntryPlaces : public ::testing::Test {
protected:
    // The codes the member answers, read whole and streamed: the two must agree.
    std::int16_t readCode(const std::string& name) {
        CUnzipper zip(testsupport::pascal(name), testsupport::pascal(folder.path()));
        const testsupport::MemberRead whole = testsupport::extractedMember(zip, "word/document.xml");
        const testsupport::MemberRead streamed = testsupport::streamedMember(zip, "word/document.xml", 7);
        EXPECT_EQ(whole.code, streamed.code);
        if (whole.code == 0) {
            EXPECT_EQ(whole.bytes, kZip64PlacesText);
            EXPECT_EQ(streamed.bytes, kZip64PlacesText);
        }
        return whole.code;
    }
    testsupport::TemporaryFolder folder;
};

TEST_F(Zip64EntryPlaces, EveryZip64FieldOfTheDirectoryIsRead) {
    const struct {
        const char* title;
        Zip64Layout layout;
        std::int16_t code;
    } cases[] = {
        {"no zip64 field", {}, 0},
        {"local sizes", {.localSizes = true}, 0},
        // The local zip64 field holds both sizes whichever is marked.
        {"local packed size marked alone", {.localSizes = true, .localPackedOnly = true}, 0},
        {"directory unpacked size", {.unpacked = true}, 0},
        {"directory packed size", {.packed = true}, 0},
        {"directory offset", {.offset = true}, 0},
        {"directory sizes and offset", {.unpacked = true, .packed = true, .offset = true}, 0},
        {"packed size and offset", {.packed = true, .offset = true}, 0},
        {"all four, and local sizes",
         {.localSizes = true, .unpacked = true, .packed = true, .offset = true, .disk = true},
         0},
        {"offset before another extra field", {.offset = true, .otherFieldAfter = true}, 0},
        {"packed size before another extra field", {.packed = true, .otherFieldAfter = true}, 0},
        // The zip64 locator counts from the archive's start, not the file's.
        {"zip64 end records behind a stub", {.offset = true, .zip64EndRecords = true, .leadingBytes = 1000}, 0},
        {"zip64 end records", {.zip64EndRecords = true}, 0},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "places" + std::to_string(++written) + ".docx";
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), zip64PackageTail(c.layout)));
        EXPECT_EQ(readCode(name), c.code);
    }
}

// Headers that state different sizes leave the true size unknown: the part is damaged, and told so
// rather than as data that does not unpack.
TEST_F(Zip64EntryPlaces, HeadersThatStateDifferentSizesAreToldAsSuch) {
    const struct {
        const char* title;
        Zip64Layout layout;
    } cases[] = {
        {"a local zip64 unpacked size one byte more", {.localSizes = true, .unpacked = true, .localUnpackedDelta = 1}},
        {"a local zip64 packed size against the directory's zip64 one",
         {.localSizes = true, .packed = true, .offset = true, .localPackedDelta = 3}},
        {"a local zip64 unpacked size against a classic directory entry",
         {.localSizes = true, .localUnpackedDelta = 1}},
        {"classic headers, the local packed size one byte more", {.localPackedDelta = 1}},
        {"classic headers, the local unpacked size one byte less", {.localUnpackedDelta = ~std::uint64_t{0}}},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "disagree" + std::to_string(++written) + ".docx";
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), zip64PackageTail(c.layout)));
        ASSERT_EQ(readCode(name), CUnzipper::kHeadersDisagree);
        CRelationshipsTable package;
        const PascalWString packageName = testsupport::pascal(name), where = testsupport::pascal(folder.path());
        package.openPackage(&packageName, &where, "word", 0);
        EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, CUnzipper::kHeadersDisagree, "word/document.xml")),
                  "it is damaged: the part 'word/document.xml' of its package states different sizes in its two "
                  "headers");
    }
}

// An entry past 4 GiB into its file, written sparse: a hole, then the entry, its directory and the zip64
// end records. Skipped where the file system does not keep holes.
TEST_F(Zip64EntryPlaces, AnEntryPast4GiBIsRead) {
    constexpr std::uint64_t kEntryAt = (std::uint64_t{9} << 29) + 12345;  // 4.5 GiB and some
    const std::string tail = zip64PackageTail({.localSizes = true, .unpacked = true, .packed = true, .offset = true,
                                               .entryAt = kEntryAt});
    const std::string path = folder.file("sparse.docx");
    {
        std::ofstream file(path, std::ios::binary);
        file.seekp(static_cast<std::streamoff>(kEntryAt));
        file.write(tail.data(), static_cast<std::streamsize>(tail.size()));
        ASSERT_TRUE(file.good());
    }
    struct stat status{};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    if (static_cast<std::uint64_t>(status.st_blocks) * 512 > (std::uint64_t{64} << 20))
        GTEST_SKIP() << "the file system does not keep holes";
    EXPECT_EQ(readCode("sparse.docx"), 0);
}

}  // namespace
