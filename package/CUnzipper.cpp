#include "package/CUnzipper.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "package/PrefetchedByteStream.h"
#include "package/Zip64SizeField.h"
#include "package/ZipFileCallbacks.h"
#include "package/ZipMemberStream.h"
#include "package/ZipPackingMethod.h"

namespace {

// A member is read into a block of the size the archive states, in one piece: growing it step by step
// copied a large part once per doubling. The block is only reserved, not touched, until data is
// inflated into it, so memory in use still follows the data, not the claim (which
// checkedCurrentMember bounds). Data beyond the stated size is never read.

// Closes the open member on every path out of a read that failed.
class OpenMember {
public:
    explicit OpenMember(unzFile archive) : archive(archive) {}
    ~OpenMember() {
        if (archive) unzCloseCurrentFile(archive);
    }
    OpenMember(const OpenMember&) = delete;
    OpenMember& operator=(const OpenMember&) = delete;
    // Closes it here, where the zip library checks the data against its checksum.
    int close() {
        const int closed = unzCloseCurrentFile(archive);
        archive = nullptr;
        return closed;
    }

private:
    unzFile archive;
};

// A member is inflated this much at a time, with a look for Stop between two blocks: a large part
// inflates in a few milliseconds per block, so Stop never waits for the whole part.
constexpr std::uint64_t kInflateBlock = std::uint64_t{1} << 20;

// Members from this size on are inflated ahead on a thread while their reader works through the
// bytes before; a smaller one is not worth a thread.
constexpr std::uint64_t kPrefetchedMember = std::uint64_t{1} << 20;

// The sizes the current member's directory entry states, and whether the zip library reads the member by
// its unpacked size: it does not take the sizes of a zip64 entry from its zip64 field (Zip64SizeField.h), so
// reading by the marker instead it would never check the data against its checksum.
struct CurrentMember {
    StatedPartSize stated;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t checksum = 0;
    bool readByTheMarker = false;
};

CurrentMember currentMember(unzFile archive) {
    unz_file_info64 info;
    raiseIfUnzipError(unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0), __LINE__);
    CurrentMember member{{info.uncompressed_size, info.compressed_size},
                         static_cast<std::uint16_t>(info.compression_method),
                         static_cast<std::uint16_t>(info.flag),
                         static_cast<std::uint32_t>(info.crc)};
    if (member.stated.unpacked != kZip64SizeMarker && member.stated.packed != kZip64SizeMarker) return member;
    member.readByTheMarker = member.stated.unpacked == kZip64SizeMarker;
    std::vector<unsigned char> extraFields = raisingOutOfMemory(__LINE__, unit::kUnzip, [&info] {
        return std::vector<unsigned char>(info.size_file_extra);
    });
    if (!extraFields.empty()) {
        raiseIfUnzipError(unzGetCurrentFileInfo64(archive, nullptr, nullptr, 0, extraFields.data(),
                                                  static_cast<uLong>(extraFields.size()), nullptr, 0),
                          __LINE__);
        applyZip64Sizes(extraFields, member.stated);
    }
    return member;
}

}  // namespace

void raiseIfUnzipError(int code, int line) {
    if (code != UNZ_OK) throwFail(code, line, unit::kUnzip);
}

CUnzipper::MemberReading CUnzipper::checkedCurrentMember(unzFile archive) {
    const CurrentMember member = currentMember(archive);
    if (isEncryptedEntry(member.method, member.flags)) throwFail(kEncrypted, __LINE__, unit::kUnzip);
    if (!isUnpackedMethod(member.method)) throwFail(kUnreadableMethod, __LINE__, unit::kUnzip);
    if (sizeRefusalOf(member.stated) != SizeRefusal::none) throwFail(kRefusedForSize, __LINE__, unit::kUnzip);
    if (member.stated.unpacked == 0) throwFail(kEmptyMember, __LINE__, unit::kUnzip);
    return {member.stated.unpacked,
            member.readByTheMarker ? Zip64DataChecksum(member.checksum) : Zip64DataChecksum()};
}

void CUnzipper::goToMember(const char* memberName) {
    if (!handle || memberName == nullptr) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    unz64_file_pos position = memberPosition(memberName);
    if (unzGoToFilePos64(handle, &position) != UNZ_OK) throwFail(kDamagedDirectory, __LINE__, unit::kUnzip);
}

unz64_file_pos CUnzipper::memberPosition(const char* memberName) {
    const ZipMemberIndex::Located located = index.locate(handle, memberName);
    switch (located.answer) {
    case ZipMemberIndex::Lookup::found:
        break;
    case ZipMemberIndex::Lookup::missing:
        throwFail(UNZ_END_OF_LIST_OF_FILE, __LINE__, unit::kUnzip);
    case ZipMemberIndex::Lookup::damaged:
        throwFail(kDamagedDirectory, __LINE__, unit::kUnzip);
    }
    return located.position;
}

const std::vector<std::string>& CUnzipper::sharedParts() {
    static const std::vector<std::string> none;
    return handle ? index.sharedParts(handle) : none;
}

bool CUnzipper::holdsMemberUnder(std::initializer_list<std::string_view> prefixes) {
    if (handle == nullptr) return false;
    return failureCode([&] { return index.holdsPartUnder(handle, prefixes) ? 1 : 0; }) == 1;
}

std::optional<StatedPartSize> CUnzipper::statedSize(const char* memberName) {
    std::optional<StatedPartSize> size;
    failureCode([&] {
        goToMember(memberName);
        size = currentMember(handle).stated;
    });
    return size;
}

std::optional<std::uint16_t> CUnzipper::packingMethod(const char* memberName) {
    std::optional<std::uint16_t> method;
    failureCode([&] {
        goToMember(memberName);
        method = currentMember(handle).method;
    });
    return method;
}

CUnzipper::CUnzipper(const PascalWString& name, const PascalWString& folder) : handle(nullptr), packageFile{}, memory{} {
    char16_t* const path = packageFile;
    pstringToWString(path, folder);
    appendPStringToWString(path, name);
    zlib_filefunc_def callbacks;
    fillZipFileFuncs(&callbacks);
    handle = unzOpen2(reinterpret_cast<const char*>(path), &callbacks);
    if (!handle) throwFail(result::kOutOfMemory, __LINE__, unit::kUnzip);
}

CUnzipper::CUnzipper(std::span<const std::uint8_t> bytes)
    : handle(nullptr), packageFile{}, memory{bytes.data(), bytes.size()} {
    zlib_filefunc_def callbacks;
    fillZipMemoryFuncs(&callbacks);
    handle = unzOpen2(reinterpret_cast<const char*>(&memory), &callbacks);
    if (!handle) throwFail(result::kOutOfMemory, __LINE__, unit::kUnzip);
}

std::unique_ptr<CUnzipper> CUnzipper::overBytes(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<CUnzipper> reader(new (std::nothrow) CUnzipper(bytes));
    throwIfNull(reader.get(), __LINE__, unit::kUnzip);
    return reader;
}

CUnzipper::~CUnzipper() {
    if (!handle) return;
    unzCloseCurrentFile(handle);
    unzClose(handle);
}

std::int16_t CUnzipper::extractMember(const char* memberName, void** buffer, std::int32_t* size) {
    *buffer = nullptr;
    *size = 0;
    try {
        goToMember(memberName);
        readOpenMember(checkedCurrentMember(handle), buffer, size);
        return result::kSuccess;
    } catch (const CFail& failure) {
        freeMemory(*buffer);
        *size = 0;
        // Stop is no answer about the member: it goes on to the conversion that asked for it.
        if (failure.error == result::kStopQuietly) throw;
        return failure.error;
    }
}

void CUnzipper::readOpenMember(MemberReading reading, void** buffer, std::int32_t* size) {
    raiseIfUnzipError(unzOpenCurrentFile(handle), __LINE__);
    OpenMember member(handle);
    const std::uint64_t statedSize = reading.size;
    std::uint64_t filled = 0;
    auto* block = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(statedSize)));
    throwIfNull(block, __LINE__, unit::kUnzip);
    *buffer = block;
    while (filled < statedSize) {
        raiseIfStopRequested(__LINE__, unit::kUnzip);
        const auto wanted = static_cast<unsigned>(std::min(statedSize - filled, kInflateBlock));
        const int read = unzReadCurrentFile(handle, block + filled, wanted);
        if (read < 0) throwFail(read, __LINE__, unit::kUnzip);
        if (read == 0) break;
        filled += static_cast<std::uint64_t>(read);
    }
    // Data that ends before its stated size: nothing whole to hand out.
    if (filled < statedSize) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    raiseIfUnzipError(member.close(), __LINE__);
    reading.checksum.add(block, static_cast<std::size_t>(filled));
    if (!reading.checksum.matches()) throwFail(UNZ_CRCERROR, __LINE__, unit::kUnzip);
    *size = static_cast<std::int32_t>(filled);
}

std::unique_ptr<PartByteStream> CUnzipper::openMemberStream(const char* memberName) {
    if (memory.bytes != nullptr) {
        void* block = nullptr;
        std::int32_t size = 0;
        throwIfError(extractMember(memberName, &block, &size), __LINE__, unit::kUnzip);
        return MemoryByteStream::owning(block, size);
    }
    if (!handle || memberName == nullptr) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    auto member = std::make_unique<ZipMemberStream>(packageFile, memberPosition(memberName));
    if (member->statedSize() < kPrefetchedMember) return member;
    return std::make_unique<PrefetchedByteStream>(std::move(member));
}
