#include "package/CUnzipper.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "package/PrefetchedByteStream.h"
#include "package/Zip64SizeField.h"
#include "package/ZipFileCallbacks.h"
#include "package/ZipMemberStream.h"

namespace {

constexpr const char* kUnit = "BUnzip";
// A member is read into a block of the size the archive states, in one piece: growing it step by step
// copied a large part once per doubling. The block is only reserved, not touched, until data is
// inflated into it, so memory in use still follows the data, not the claim (which locateMember
// bounds). Data beyond the stated size is never read.

void raiseIfError(int code, int line) {
    if (code != UNZ_OK) throwFail(code, line, kUnit);
}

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

// Makes the member the archive's current one; a missing member or damage raises CFail with
// extractMember's codes.
void findMember(unzFile archive, const char* memberName) {
    if (memberName == nullptr) throwFail(result::kNullObject, __LINE__, kUnit);
    // Each lookup walks the directory from its first entry afresh: a walk that met a damaged entry leaves
    // the zip library's position marked unusable, and a lookup from there would answer "no such member"
    // for every later part, intact ones included. A first entry that cannot be read is a damaged
    // package, never a missing part. An empty directory has no first entry to read.
    unz_global_info64 directory;
    if (unzGetGlobalInfo64(archive, &directory) != UNZ_OK) throwFail(CUnzipper::kDamagedDirectory, __LINE__, kUnit);
    if (directory.number_entry == 0) throwFail(UNZ_END_OF_LIST_OF_FILE, __LINE__, kUnit);
    if (unzGoToFirstFile(archive) != UNZ_OK) throwFail(CUnzipper::kDamagedDirectory, __LINE__, kUnit);
    const int located = unzLocateFile(archive, memberName, 1);
    if (located == UNZ_END_OF_LIST_OF_FILE) throwFail(located, __LINE__, kUnit);
    if (located != UNZ_OK) throwFail(CUnzipper::kDamagedDirectory, __LINE__, kUnit);
}

// The sizes the current member's directory entry states, and whether the zip library reads the member by
// its unpacked size: it does not take the sizes of a zip64 entry from its zip64 field (Zip64SizeField.h),
// and reading by the marker instead it would never check the data against its checksum.
struct MemberSizes {
    StatedPartSize stated;
    bool beyondTheLibrary = false;
};

MemberSizes currentMemberSizes(unzFile archive) {
    unz_file_info64 info;
    raiseIfError(unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0), __LINE__);
    MemberSizes sizes{{info.uncompressed_size, info.compressed_size}};
    if (sizes.stated.unpacked != kZip64SizeMarker && sizes.stated.packed != kZip64SizeMarker) return sizes;
    sizes.beyondTheLibrary = sizes.stated.unpacked == kZip64SizeMarker;
    std::vector<unsigned char> extraFields = raisingOutOfMemory(__LINE__, kUnit, [&info] {
        return std::vector<unsigned char>(info.size_file_extra);
    });
    if (!extraFields.empty()) {
        raiseIfError(unzGetCurrentFileInfo64(archive, nullptr, nullptr, 0, extraFields.data(),
                                             static_cast<uLong>(extraFields.size()), nullptr, 0),
                     __LINE__);
        applyZip64Sizes(extraFields, sizes.stated);
    }
    return sizes;
}

// The checks a located member is held to before any of it is read: its stated size answered.
std::uint64_t checkedMemberSize(unzFile archive) {
    const MemberSizes sizes = currentMemberSizes(archive);
    if (sizeRefusalOf(sizes.stated) != SizeRefusal::none) throwFail(CUnzipper::kRefusedForSize, __LINE__, kUnit);
    // Read by the marker instead of its size, such a member could not be had whole and checked.
    if (sizes.beyondTheLibrary) throwFail(result::kNullObject, __LINE__, kUnit);
    return sizes.stated.unpacked;
}

}  // namespace

std::uint64_t CUnzipper::locateMember(unzFile archive, const char* memberName) {
    findMember(archive, memberName);
    return checkedMemberSize(archive);
}

void CUnzipper::findIndexed(const char* memberName) {
    switch (index.locate(handle, memberName)) {
    case ZipMemberIndex::Lookup::found:
        return;
    case ZipMemberIndex::Lookup::missing:
        throwFail(UNZ_END_OF_LIST_OF_FILE, __LINE__, kUnit);
    case ZipMemberIndex::Lookup::unknown:
        findMember(handle, memberName);
        return;
    }
}

bool CUnzipper::holdsMemberUnder(std::initializer_list<std::string_view> prefixes) {
    if (handle == nullptr || unzGoToFirstFile(handle) != UNZ_OK) return false;
    char name[1024];
    do {
        // A longer name is cut to the buffer without its 0 byte: the last byte is kept for it.
        name[sizeof name - 1] = '\0';
        if (unzGetCurrentFileInfo64(handle, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        const std::string_view member(name);
        for (const std::string_view prefix : prefixes)
            if (member.starts_with(prefix)) return true;
    } while (unzGoToNextFile(handle) == UNZ_OK);
    return false;
}

std::optional<StatedPartSize> CUnzipper::statedSize(const char* memberName) {
    std::optional<StatedPartSize> size;
    try {
        if (handle == nullptr) return std::nullopt;
        findIndexed(memberName);
        size = currentMemberSizes(handle).stated;
    } catch (const CFail&) {
        return std::nullopt;
    }
    return size;
}

CUnzipper::CUnzipper(const PascalWString& name, const PascalWString& folder) : handle(nullptr), packageFile{}, memory{} {
    char16_t* const path = packageFile;
    pstringToWString(path, folder);
    appendPStringToWString(path, name);
    zlib_filefunc_def callbacks;
    fillZipFileFuncs(&callbacks);
    handle = unzOpen2(reinterpret_cast<const char*>(path), &callbacks);
    if (!handle) throwFail(result::kOutOfMemory, __LINE__, kUnit);
}

CUnzipper::CUnzipper(std::span<const std::uint8_t> bytes)
    : handle(nullptr), packageFile{}, memory{bytes.data(), bytes.size()} {
    zlib_filefunc_def callbacks;
    fillZipMemoryFuncs(&callbacks);
    handle = unzOpen2(reinterpret_cast<const char*>(&memory), &callbacks);
    if (!handle) throwFail(result::kOutOfMemory, __LINE__, kUnit);
}

std::unique_ptr<CUnzipper> CUnzipper::overBytes(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<CUnzipper> reader(new (std::nothrow) CUnzipper(bytes));
    throwIfNull(reader.get(), __LINE__, kUnit);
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
        if (!handle) throwFail(result::kNullObject, __LINE__, kUnit);
        findIndexed(memberName);
        readOpenMember(checkedMemberSize(handle), buffer, size);
        return result::kSuccess;
    } catch (const CFail& failure) {
        freeMemory(*buffer);
        *size = 0;
        // Stop is no answer about the member: it goes on to the conversion that asked for it.
        if (failure.error == result::kStopQuietly) throw;
        return failure.error;
    }
}

void CUnzipper::readOpenMember(std::uint64_t statedSize, void** buffer, std::int32_t* size) {
    raiseIfError(unzOpenCurrentFile(handle), __LINE__);
    OpenMember member(handle);
    std::uint64_t filled = 0;
    auto* block = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(statedSize)));
    throwIfNull(block, __LINE__, kUnit);
    *buffer = block;
    while (filled < statedSize) {
        raiseIfStopRequested(__LINE__, kUnit);
        const auto wanted = static_cast<unsigned>(std::min(statedSize - filled, kInflateBlock));
        const int read = unzReadCurrentFile(handle, block + filled, wanted);
        if (read < 0) throwFail(read, __LINE__, kUnit);
        if (read == 0) break;
        filled += static_cast<std::uint64_t>(read);
    }
    // An empty member, or data that ends before its stated size: nothing whole to hand out.
    if (filled == 0 || filled < statedSize) throwFail(result::kNullObject, __LINE__, kUnit);
    raiseIfError(member.close(), __LINE__);
    *size = static_cast<std::int32_t>(filled);
}

std::unique_ptr<PartByteStream> CUnzipper::openMemberStream(const char* memberName) const {
    if (memory.bytes != nullptr) {
        void* block = nullptr;
        std::int32_t size = 0;
        CUnzipper ownHandle(std::span<const std::uint8_t>(memory.bytes, memory.size));
        throwIfError(ownHandle.extractMember(memberName, &block, &size), __LINE__, kUnit);
        return MemoryByteStream::owning(block, size);
    }
    auto member = std::make_unique<ZipMemberStream>(packageFile, memberName);
    if (member->statedSize() < kPrefetchedMember) return member;
    return std::make_unique<PrefetchedByteStream>(std::move(member));
}
