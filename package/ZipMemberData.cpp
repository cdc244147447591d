#include "package/ZipMemberData.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/ByteOrder.h"
#include "package/Zip64ExtraField.h"
#include "package/ZipByteSource.h"
#include "package/ZipFailureCodes.h"

namespace {

constexpr std::uint32_t kMemberLocalHeaderSignature = 0x04034b50;
constexpr std::size_t kMemberLocalHeaderSize = 30;
// The flag of an entry whose checksum and sizes follow its data: its local header holds zeros for them.
constexpr std::uint16_t kMemberSizesAfterDataFlag = 0x0008;
// Packed bytes are read this much at a time.
constexpr std::size_t kMemberInputBytes = std::size_t{64} << 10;
constexpr std::uint16_t kMemberDataStoredMethod = 0;

// Whether the local header's sizes (its zip64 values in place) agree with the directory entry's.
bool localSizesAgree(const std::uint8_t* header, const std::vector<std::uint8_t>& extraFields,
                     const ZipDirectoryEntry& entry) {
    Zip64EntryValues local{littleEndian32(header + 22), littleEndian32(header + 18), 0, 0};
    if (!applyLocalZip64Sizes(extraFields, local)) return false;
    return local.unpacked == entry.stated.unpacked && local.packed == entry.stated.packed;
}

// zlib found no memory for its inflation: a lack of memory like any failed allocation, never damage.
[[noreturn]] void raiseInflationLackOfMemory(std::int32_t line) {
    CFail failure(result::kOutOfMemory, line, unit::kUnzip);
    failure.kind = FailureKind::outOfMemory;
    throw failure;
}

}  // namespace

ZipMemberData::ZipMemberData(ZipByteSource& source, std::uint64_t bytesBefore, const ZipDirectoryEntry& entry)
    : source(source), entry(entry) {
    dataOffset = bytesBefore + entry.localHeaderOffset;
    if (dataOffset < entry.localHeaderOffset) throwFail(zipfailure::kDamaged, __LINE__, unit::kUnzip);
    raisingOutOfMemory(__LINE__, unit::kUnzip, [&] { checkLocalHeader(); });
    input.reset(new (std::nothrow) std::uint8_t[kMemberInputBytes]);
    throwIfNull(input.get(), __LINE__, unit::kUnzip);
    if (entry.method == kMemberDataStoredMethod) return;
    if (inflateInit2(&inflation, -MAX_WBITS) != Z_OK) raiseInflationLackOfMemory(__LINE__);
    inflating = true;
}

ZipMemberData::~ZipMemberData() {
    if (inflating) inflateEnd(&inflation);
}

void ZipMemberData::checkLocalHeader() {
    std::uint8_t header[kMemberLocalHeaderSize];
    if (!source.readAllAt(dataOffset, header, sizeof header) || littleEndian32(header) != kMemberLocalHeaderSignature ||
        littleEndian16(header + 8) != entry.method)
        throwFail(zipfailure::kDamaged, __LINE__, unit::kUnzip);
    const std::uint64_t nameLength = littleEndian16(header + 26);
    // The member is where its local header names it: another member's header at the entry's offset (an
    // archive read at shifted offsets, or a crafted one) is no header of this member.
    std::string localName(nameLength, '\0');
    if (!source.readAllAt(dataOffset + kMemberLocalHeaderSize, localName.data(), localName.size()))
        throwFail(zipfailure::kDamaged, __LINE__, unit::kUnzip);
    if (localName != entry.storedName) throwFail(zipfailure::kLocalHeaderNamesAnother, __LINE__, unit::kUnzip);
    std::vector<std::uint8_t> extraFields(littleEndian16(header + 28));
    if (!source.readAllAt(dataOffset + kMemberLocalHeaderSize + nameLength, extraFields.data(), extraFields.size()))
        throwFail(zipfailure::kDamaged, __LINE__, unit::kUnzip);
    // A header whose checksum and sizes follow the data holds zeros for them: there is nothing to compare.
    const bool sizesAfterData = (littleEndian16(header + 6) & kMemberSizesAfterDataFlag) != 0;
    if (!sizesAfterData && littleEndian32(header + 14) != entry.checksum) throwFail(zipfailure::kDamaged, __LINE__, unit::kUnzip);
    if (!sizesAfterData && !localSizesAgree(header, extraFields, entry))
        throwFail(zipfailure::kHeadersDisagree, __LINE__, unit::kUnzip);
    dataOffset += kMemberLocalHeaderSize + nameLength + extraFields.size();
}

std::uint32_t ZipMemberData::read(void* into, std::uint32_t room) {
    room = static_cast<std::uint32_t>(std::min<std::uint64_t>(room, entry.stated.unpacked - out));
    if (room == 0) return 0;
    const std::uint32_t given = entry.method == kMemberDataStoredMethod ? readStored(into, room) : readDeflated(into, room);
    out += given;
    if (checksumHere)
        runningChecksum = static_cast<std::uint32_t>(crc32(runningChecksum, static_cast<const Bytef*>(into), given));
    return given;
}

std::uint32_t ZipMemberData::readStored(void* into, std::uint32_t room) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(room, entry.stated.packed - packedRead));
    if (wanted == 0) return 0;
    const std::size_t read = source.readAt(dataOffset + packedRead, into, wanted);
    if (read != wanted) throwFail(zipfailure::kReadFailed, __LINE__, unit::kUnzip);
    packedRead += read;
    return static_cast<std::uint32_t>(read);
}

// Reads the next packed bytes for the inflation, never past the member's packed size.
void ZipMemberData::refill() {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kMemberInputBytes, entry.stated.packed - packedRead));
    if (wanted == 0) return;
    const std::size_t read = source.readAt(dataOffset + packedRead, input.get(), wanted);
    if (read != wanted) throwFail(zipfailure::kReadFailed, __LINE__, unit::kUnzip);
    packedRead += read;
    inflation.next_in = input.get();
    inflation.avail_in = static_cast<uInt>(read);
}

std::uint32_t ZipMemberData::readDeflated(void* into, std::uint32_t room) {
    inflation.next_out = static_cast<Bytef*>(into);
    inflation.avail_out = room;
    while (inflation.avail_out > 0 && !streamEnded) {
        if (inflation.avail_in == 0) {
            refill();
            if (inflation.avail_in == 0) break;  // its packed bytes used up
        }
        const int inflated = inflate(&inflation, Z_SYNC_FLUSH);
        if (inflated == Z_STREAM_END) streamEnded = true;
        else if (inflated == Z_MEM_ERROR) raiseInflationLackOfMemory(__LINE__);
        else if (inflated != Z_OK && inflated != Z_BUF_ERROR) throwFail(inflated, __LINE__, unit::kUnzip);
    }
    return room - inflation.avail_out;
}
