#include "package/CUnzipper.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "package/PrefetchedByteStream.h"
#include "package/ZipArchiveStart.h"
#include "package/ZipFileCallbacks.h"
#include "package/ZipMemberData.h"
#include "package/ZipMemberStream.h"
#include "package/ZipPackingMethod.h"
#include "platform/process/FreshHeapPages.h"

namespace {

// A member is inflated this much at a time, with a look for Stop between two blocks: a large part
// inflates in a few milliseconds per block, so Stop never waits for the whole part.
constexpr std::uint64_t kInflateBlock = std::uint64_t{1} << 20;

// Members from this size on are inflated ahead on a thread while their reader works through the
// bytes before; a smaller one is not worth a thread.
constexpr std::uint64_t kPrefetchedMember = std::uint64_t{1} << 20;

}  // namespace

void raiseIfUnzipError(int code, int line) {
    if (code != UNZ_OK) throwFail(code, line, unit::kUnzip);
}

void CUnzipper::checkBeforeReading(const ZipDirectoryEntry& entry, PartReading reading) {
    if (isEncryptedEntry(entry.method, entry.flags)) throwFail(kEncrypted, __LINE__, unit::kUnzip);
    if (!isUnpackedMethod(entry.method)) throwFail(kUnreadableMethod, __LINE__, unit::kUnzip);
    if (sizeRefusalOf(entry.stated, reading) != SizeRefusal::none) throwFail(kRefusedForSize, __LINE__, unit::kUnzip);
    if (entry.stated.unpacked == 0) throwFail(kEmptyMember, __LINE__, unit::kUnzip);
}

ZipByteSource& CUnzipper::packageBytes() {
    if (source) return *source;
    auto opened = std::make_unique<ZipByteSource>(opener);
    const std::optional<std::uint64_t> before = bytesBeforeZipArchive(*opened);
    if (!before) throwFail(UNZ_BADZIPFILE, __LINE__, unit::kUnzip);
    bytesBefore = *before;
    source = std::move(opened);
    return *source;
}

ZipDirectoryEntry CUnzipper::memberEntry(const char* memberName) {
    if (!handle || memberName == nullptr) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    const unz64_file_pos position = memberPosition(memberName);
    ZipByteSource& bytes = packageBytes();
    const std::optional<ZipDirectoryEntry> entry = readZipDirectoryEntry(bytes, bytesBefore + position.pos_in_zip_directory);
    if (!entry) throwFail(UNZ_BADZIPFILE, __LINE__, unit::kUnzip);
    return *entry;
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
        size = memberEntry(memberName).stated;
    });
    return size;
}

std::optional<std::uint16_t> CUnzipper::packingMethod(const char* memberName) {
    std::optional<std::uint16_t> method;
    failureCode([&] {
        method = memberEntry(memberName).method;
    });
    return method;
}

CUnzipper::CUnzipper(const PascalWString& name, const PascalWString& folder) : handle(nullptr), packageFile{}, memory{} {
    char16_t* const path = packageFile;
    pstringToWString(path, folder);
    appendPStringToWString(path, name);
    zlib_filefunc_def callbacks;
    fillZipFileFuncs(&callbacks);
    opener = {callbacks, reinterpret_cast<const char*>(path)};
    openLibraryHandle();
}

CUnzipper::CUnzipper(std::span<const std::uint8_t> bytes)
    : handle(nullptr), packageFile{}, memory{bytes.data(), bytes.size()} {
    zlib_filefunc_def callbacks;
    fillZipMemoryFuncs(&callbacks);
    opener = {callbacks, reinterpret_cast<const char*>(&memory)};
    openLibraryHandle();
}

void CUnzipper::openLibraryHandle() {
    zlib_filefunc_def callbacks = opener.callbacks;
    handle = unzOpen2(opener.path, &callbacks);
    if (!handle) {
        // The library finds no archive: one behind leading bytes with zip64 end records is found through
        // a view that starts at the archive. A file that cannot be opened or holds no archive fails as
        // the library's open did.
        std::optional<std::uint64_t> before;
        static_cast<void>(failureCode([&] {
            ZipByteSource bytes(opener);
            before = bytesBeforeZipArchive(bytes);
        }));
        if (before && *before > 0) {
            shiftedView = {opener.callbacks, *before};
            zlib_filefunc_def shifted = shiftedZipCallbacks(&shiftedView);
            handle = unzOpen2(opener.path, &shifted);
        }
    }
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
    return extractMemberUpTo(memberName, std::numeric_limits<std::uint64_t>::max(), buffer, size);
}

std::int16_t CUnzipper::extractMemberHead(const char* memberName, std::uint64_t headBytes, void** buffer,
                                          std::int32_t* size) {
    return extractMemberUpTo(memberName, headBytes, buffer, size);
}

std::int16_t CUnzipper::extractMemberUpTo(const char* memberName, std::uint64_t mostBytes, void** buffer,
                                          std::int32_t* size) {
    *buffer = nullptr;
    *size = 0;
    try {
        const ZipDirectoryEntry entry = memberEntry(memberName);
        checkBeforeReading(entry);
        readMember(entry, mostBytes, buffer, size);
        return result::kSuccess;
    } catch (const CFail& failure) {
        freeMemory(*buffer);
        *size = 0;
        // Stop is no answer about the member: it goes on to the conversion that asked for it.
        if (failure.error == result::kStopQuietly) throw;
        return failure.error;
    }
}

// A member is read into a block of the size the archive states, in one piece: growing it step by step
// copied a large part once per doubling. The block is only reserved, not touched, until data is
// inflated into it, so memory in use still follows the data, not the claim (which checkBeforeReading
// bounds). Data beyond the stated size is never read.
void CUnzipper::readMember(const ZipDirectoryEntry& entry, std::uint64_t mostBytes, void** buffer,
                           std::int32_t* size) {
    ZipMemberData data(packageBytes(), bytesBefore, entry);
    const std::uint64_t wantedSize = std::min(entry.stated.unpacked, mostBytes);
    auto* block = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(wantedSize)));
    throwIfNull(block, __LINE__, unit::kUnzip);
    *buffer = block;
    while (data.given() < wantedSize) {
        raiseIfStopRequested(__LINE__, unit::kUnzip);
        const auto wanted = static_cast<std::uint32_t>(std::min(wantedSize - data.given(), kInflateBlock));
        // Each piece is made resident before it is inflated into, never more than the next piece: the size
        // a member states may be far more than its data gives.
        platform::populateForWriting(block + data.given(), wanted);
        if (data.read(block + data.given(), wanted) == 0) break;
    }
    // Data that ends before its stated size: nothing whole to hand out.
    if (data.given() < wantedSize) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    if (wantedSize == entry.stated.unpacked && !data.matchesChecksum()) throwFail(UNZ_CRCERROR, __LINE__, unit::kUnzip);
    *size = static_cast<std::int32_t>(wantedSize);
}

std::unique_ptr<PartByteStream> CUnzipper::openMemberStream(const char* memberName) {
    if (memory.bytes != nullptr) {
        void* block = nullptr;
        std::int32_t size = 0;
        throwIfError(extractMember(memberName, &block, &size), __LINE__, unit::kUnzip);
        return MemoryByteStream::owning(block, size);
    }
    const ZipDirectoryEntry entry = memberEntry(memberName);
    checkBeforeReading(entry, PartReading::stream);
    auto member = std::make_unique<ZipMemberStream>(opener, bytesBefore, entry);
    if (member->statedSize() < kPrefetchedMember) return member;
    return std::make_unique<PrefetchedByteStream>(std::move(member));
}
