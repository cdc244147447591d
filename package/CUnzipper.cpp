#include "package/CUnzipper.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/files/ItemPath.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "package/ChecksumFollower.h"
#include "package/PartRefusal.h"
#include "package/PrefetchedByteStream.h"
#include "package/ZipFailureCodes.h"
#include "package/ZipMemberCutShort.h"
#include "package/ZipMemberData.h"
#include "package/ZipMemberStream.h"
#include "package/ZipPackingMethod.h"
#include "package/xml/XmlPieceParses.h"
#include "platform/process/FreshHeapPages.h"
#include "resources/UIStringIds.h"

namespace {

// A member is inflated this much at a time, with a look for Stop between two blocks: a large part
// inflates in a few milliseconds per block, so Stop never waits for the whole part.
constexpr std::uint64_t kInflateBlock = std::uint64_t{1} << 20;

// Members from this size on are inflated ahead on a thread while their reader works through the
// bytes before; a smaller one is not worth a thread.
constexpr std::uint64_t kPrefetchedMember = std::uint64_t{1} << 20;

// Members from this size on have their checksum worked out on a thread while they are inflated; they
// are then inflated in steps this size, so that little is left to check after the last one.
constexpr std::uint64_t kFollowedChecksumMember = std::uint64_t{512} << 10;
constexpr std::uint64_t kFollowedInflateStep = std::uint64_t{256} << 10;

// Whether the member's checksum is worth a thread: the whole member is read (a read cut at a limit is
// never checked) and it is large. A batch that converts files on several processes keeps each on one
// thread.
bool followsChecksum(const ZipDirectoryEntry& entry, std::uint64_t wantedSize) {
    return wantedSize == entry.stated.unpacked && wantedSize >= kFollowedChecksumMember && xmlPieceParseThreads() > 1;
}

}  // namespace

void CUnzipper::checkBeforeReading(const char* memberName, const ZipDirectoryEntry& entry, PartReading reading) {
    if (isEncryptedEntry(entry.method, entry.flags)) throwFail(kEncrypted, __LINE__, unit::kUnzip);
    // The method and the sizes are told as the entry states them here: the failure carries them.
    if (!isUnpackedMethod(entry.method))
        raisePartRefusal(kUnreadableMethod, FailureKind::damaged, __LINE__, unit::kUnzip,
                         [&] { return packingMethodReason(memberName, entry.method); });
    if (sizeRefusalOf(entry.stated, reading) != SizeRefusal::none)
        raisePartRefusal(kRefusedForSize, FailureKind::tooLarge, __LINE__, unit::kUnzip,
                         [&] { return sizeRefusalReason(memberName, entry.stated, reading); });
    if (entry.stated.unpacked == 0) throwFail(kEmptyMember, __LINE__, unit::kUnzip);
}

ZipDirectoryEntry CUnzipper::memberEntry(const char* memberName) {
    if (!source || memberName == nullptr) throwFail(result::kNullObject, __LINE__, unit::kUnzip);
    const std::uint64_t headerOffset = memberHeaderOffset(memberName);
    const std::optional<ZipDirectoryEntry> entry =
        raisingOutOfMemory(__LINE__, unit::kUnzip, [&] { return readZipDirectoryEntry(*source, headerOffset); });
    if (!entry) throwFail(zipfailure::kDamaged, __LINE__, unit::kUnzip);
    return *entry;
}

std::uint64_t CUnzipper::memberHeaderOffset(const char* memberName) {
    const ZipMemberIndex::Located located = index.locate(memberName);
    switch (located.answer) {
    case ZipMemberIndex::Lookup::found:
        break;
    case ZipMemberIndex::Lookup::missing:
        throwFail(zipfailure::kNoSuchMember, __LINE__, unit::kUnzip);
    case ZipMemberIndex::Lookup::damaged:
        throwFail(kDamagedDirectory, __LINE__, unit::kUnzip);
    }
    return located.headerOffset;
}

const std::vector<std::string>& CUnzipper::sharedParts() {
    return index.sharedParts();
}

bool CUnzipper::holdsMemberUnder(std::initializer_list<std::string_view> prefixes) {
    return failureCode([&] { return index.holdsPartUnder(prefixes) ? 1 : 0; }) == 1;
}

std::optional<StatedPartSize> CUnzipper::statedSize(const char* memberName) {
    std::optional<StatedPartSize> size;
    failureCode([&] {
        size = memberEntry(memberName).stated;
    });
    return size;
}

std::optional<std::string> CUnzipper::memberIdentity(const char* memberName) {
    std::optional<std::string> identity;
    failureCode([&] {
        const ZipDirectoryEntry entry = memberEntry(memberName);
        identity = entry.storedName + '\0' + std::to_string(entry.stated.unpacked) + '/' +
                   std::to_string(entry.stated.packed) + '/' + std::to_string(entry.checksum);
    });
    return identity;
}

CUnzipper::CUnzipper(const PascalWString& name, const PascalWString& folder) {
    raisingOutOfMemory(__LINE__, unit::kUnzip, [&] {
        place.path.assign(folder.view());
        place.path.append(name.view());
        // Inside a file's folder scope the package is reached through the folder a walk holds.
        if (platform::NativePath reached = nativeItemPath(name, folder); reached.isBelowFolder())
            place.reached = std::move(reached);
    });
    openPackage();
}

CUnzipper::CUnzipper(std::span<const std::uint8_t> bytes) {
    place.memory = bytes;
    openPackage();
}

void CUnzipper::openPackage() {
    raisingOutOfMemory(__LINE__, unit::kUnzip, [&] { source = std::make_unique<ZipByteSource>(place); });
    const std::optional<ZipDirectoryPlace> found =
        raisingOutOfMemory(__LINE__, unit::kUnzip, [&] { return findZipDirectory(*source); });
    if (!found) {
        // A file whose end holds no zip directory: cut short, or no package at all.
        char16_t text[kLoadStringSize];
        throwFailOfKind(result::kOutOfMemory, FailureKind::damaged, __LINE__, unit::kUnzip,
                        loadUniText(text, uistring::kDamagedPackageReason));
    }
    directory = *found;
    index.setDirectory(*source, directory);
}

std::unique_ptr<CUnzipper> CUnzipper::overBytes(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<CUnzipper> reader(new (std::nothrow) CUnzipper(bytes));
    throwIfNull(reader.get(), __LINE__, unit::kUnzip);
    return reader;
}

CUnzipper::~CUnzipper() = default;

std::int16_t CUnzipper::extractMember(const char* memberName, void** buffer, std::int32_t* size) {
    return extractMemberUpTo(memberName, std::numeric_limits<std::uint64_t>::max(), buffer, size);
}

std::int16_t CUnzipper::extractMemberHead(const char* memberName, std::uint64_t headBytes, void** buffer,
                                          std::int32_t* size) {
    return extractMemberUpTo(memberName, headBytes, buffer, size);
}

std::int16_t CUnzipper::extractMemberUpTo(const char* memberName, std::uint64_t mostBytes, void** buffer,
                                          std::int32_t* size) {
    try {
        takeMemberUpTo(memberName, mostBytes, buffer, size);
        return result::kSuccess;
    } catch (const CFail& failure) {
        // Stop is no answer about the member: it goes on to the conversion that asked for it.
        if (failure.error == result::kStopQuietly) throw;
        return failure.error;
    }
}

void CUnzipper::takeMember(const char* memberName, void** buffer, std::int32_t* size) {
    takeMemberUpTo(memberName, std::numeric_limits<std::uint64_t>::max(), buffer, size);
}

void CUnzipper::takeMemberUpTo(const char* memberName, std::uint64_t mostBytes, void** buffer, std::int32_t* size) {
    *buffer = nullptr;
    *size = 0;
    try {
        const ZipDirectoryEntry entry = memberEntry(memberName);
        checkBeforeReading(memberName, entry);
        readMember(entry, mostBytes, buffer, size);
    } catch (const CFail&) {
        freeMemory(*buffer);
        *size = 0;
        throw;
    }
}

// A member is read into a block of the size the archive states, in one piece: a block grown step by step
// would copy a large part once per doubling. The block is only reserved, not touched, until data is
// inflated into it, so memory in use still follows the data, not the claim (which checkBeforeReading
// bounds). Data beyond the stated size is never read.
void CUnzipper::readMember(const ZipDirectoryEntry& entry, std::uint64_t mostBytes, void** buffer,
                           std::int32_t* size) {
    ZipMemberData data(*source, directory.bytesBefore, entry);
    const std::uint64_t wantedSize = std::min(entry.stated.unpacked, mostBytes);
    auto* block = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(wantedSize)));
    throwIfNull(block, __LINE__, unit::kUnzip);
    *buffer = block;
    std::optional<ChecksumFollower> checksum;
    if (followsChecksum(entry, wantedSize)) {
        checksum.emplace(block, wantedSize, kFollowedInflateStep);
        data.leaveChecksumToCaller();
    }
    const std::uint64_t step = checksum ? kFollowedInflateStep : kInflateBlock;
    while (data.given() < wantedSize) {
        raiseIfStopRequested(__LINE__, unit::kUnzip);
        const auto wanted = static_cast<std::uint32_t>(std::min(wantedSize - data.given(), step));
        // Each piece is made resident before it is inflated into, never more than the next piece: the size
        // a member states may be far more than its data gives. A follower has made it resident already
        // (ChecksumFollower.h), all but the first: the call then finds its pages there.
        platform::populateForWriting(block + data.given(), wanted);
        if (data.read(block + data.given(), wanted) == 0) break;
        if (checksum) checksum->advanceTo(data.given());
    }
    if (data.given() < wantedSize) raiseMemberCutShort(entry.storedName, data.given(), entry.stated.unpacked, __LINE__);
    const bool checksumMatches = checksum ? checksum->finish() == data.statedChecksum() : data.matchesChecksum();
    if (wantedSize == entry.stated.unpacked && !checksumMatches) throwFail(zipfailure::kChecksumDiffers, __LINE__, unit::kUnzip);
    *size = static_cast<std::int32_t>(wantedSize);
}

std::unique_ptr<PartByteStream> CUnzipper::openMemberStream(const char* memberName) {
    if (place.inMemory()) {
        // Read whole, its failures raised as they were found, with their kinds and words.
        void* block = nullptr;
        std::int32_t size = 0;
        takeMember(memberName, &block, &size);
        return MemoryByteStream::owning(block, size);
    }
    const ZipDirectoryEntry entry = memberEntry(memberName);
    checkBeforeReading(memberName, entry, PartReading::stream);
    auto member = std::make_unique<ZipMemberStream>(place, directory.bytesBefore, entry);
    if (member->statedSize() < kPrefetchedMember) return member;
    return std::make_unique<PrefetchedByteStream>(std::move(member));
}
