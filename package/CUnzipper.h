#pragma once
// One open zip package, handing out single members read whole into heap blocks or as streams. The package
// is read from its file, or from bytes in memory for a package embedded in another (ZipByteSource.h); its
// directory is found and walked by ZipCentralDirectory.h, its members read by ZipMemberData.h. Sizes
// written in the archive are claims, not facts: a member's data is checked against them as it is read.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CBase.h"
#include "foundation/text/PascalWString.h"
#include "package/PartByteStream.h"
#include "package/PartSizeLimits.h"
#include "package/ZipByteSource.h"
#include "package/ZipDirectoryEntry.h"
#include "package/ZipCentralDirectory.h"
#include "package/ZipFailureCodes.h"
#include "package/ZipMemberIndex.h"

class CUnzipper : public CBase {
public:
    // The answer of a lookup that met a damaged entry of the zip directory before it found the member:
    // the directory cannot be walked, so the package is damaged, whether or not the member is there.
    static constexpr std::int16_t kDamagedDirectory = -110;
    // The answer for a member whose entry states a size beyond the limits of PartSizeLimits.h (a zip bomb,
    // or an entry that claims more than its data can unpack to): refused before any of it is unpacked, of
    // kind tooLarge, with words that tell the sizes (sizeRefusalReason).
    static constexpr std::int16_t kRefusedForSize = -111;
    // The answer for a member packed with a method the program does not unpack (ZipPackingMethod.h),
    // refused before any of it is read, with words that name the method (ZipPackingMethod.h).
    static constexpr std::int16_t kUnreadableMethod = -112;
    // The answer for a member whose data is encrypted.
    static constexpr std::int16_t kEncrypted = -113;
    // The answer for a member that holds no bytes: there is no part to hand out.
    static constexpr std::int16_t kEmptyMember = -114;
    // The answers for a member whose local header disagrees with its directory entry (ZipFailureCodes.h),
    // raised as the member's data is read.
    static constexpr std::int16_t kHeadersDisagree = zipfailure::kHeadersDisagree;
    static constexpr std::int16_t kLocalHeaderNamesAnother = zipfailure::kLocalHeaderNamesAnother;

    // Opens the package folder + name; a package that is missing, unreadable or not a zip file raises
    // CFail 12.
    CUnzipper(const PascalWString& name, const PascalWString& folder);
    // Opens the package whose bytes these are, with the same checks; the bytes stay with the caller and
    // must outlive the reader. Bytes that are not a zip package raise CFail 12.
    static std::unique_ptr<CUnzipper> overBytes(std::span<const std::uint8_t> bytes);
    ~CUnzipper() override;
    CUnzipper(const CUnzipper&) = delete;
    CUnzipper& operator=(const CUnzipper&) = delete;

    // Reads the member that holds this part into a new heap block released with freeMemory. The part is
    // named as a relationship's target resolves ('/' separators, escapes decoded: PartName.h) and found
    // through the directory's index (ZipMemberIndex.h), stored under an escaped name or in another ASCII
    // case alike. 0 on success; otherwise the block is null and the answer is the failure's code: -100 no
    // such member, -110 a damaged directory entry met on the way to it, -111 a member refused for its size,
    // -112 a member packed with a method the program does not unpack, -113 an encrypted member, -114 an
    // empty member, -115 a local header whose sizes disagree with the directory entry's, -116 a local header that names
    // another member, -105 the data
    // does not match its checksum, 22 data shorter than its stated size or a null name, 12 no memory,
    // -103 for other damage (a header that is not where or what the directory says: ZipFailureCodes.h). The size is the number of bytes in the block. Stop asked
    // for while the member is inflated (foundation/StopPoll.h) raises CFail kStopQuietly, the block freed.
    virtual std::int16_t extractMember(const char* memberName, void** buffer, std::int32_t* size);
    // As extractMember, but the failure is raised as it was found, with its kind and its words where it
    // has them (data shorter than its stated size: ZipMemberCutShort.h), not answered as a code alone.
    void takeMember(const char* memberName, void** buffer, std::int32_t* size);
    // As extractMember, but only the member's first bytes, at most headBytes of them, after the same checks:
    // for a look at how a part begins. Data past the head is not read, so its checksum is not checked.
    std::int16_t extractMemberHead(const char* memberName, std::uint64_t headBytes, void** buffer,
                                   std::int32_t* size);
    // The same member as a stream (PartByteStream.h) through a handle of its own, with the same checks
    // and codes, raised as CFail. A large member is inflated ahead on a thread of its own; a member of a
    // package in memory is read whole first.
    std::unique_ptr<PartByteStream> openMemberStream(const char* memberName);

    // The sizes the member's entry states, whether or not they would be refused; no value when the
    // member cannot be found. For judging a member before it is read.
    std::optional<StatedPartSize> statedSize(const char* memberName);
    // What tells the member's data from any other's: its name, the sizes and the checksum its entry states,
    // which the data read whole was checked against. No value when the member cannot be found.
    std::optional<std::string> memberIdentity(const char* memberName);
    // The parts that more than one entry of the directory holds (ZipMemberIndex.h), for a warning: each is
    // read from its first entry.
    const std::vector<std::string>& sharedParts();
    // Whether some member's name starts with one of the prefixes ("word/"), for telling an Office
    // package that lost its main part from a zip of another kind; false when the directory cannot be
    // walked to its end.
    bool holdsMemberUnder(std::initializer_list<std::string_view> prefixes);

    // The checks a member, asked for by that name, is held to before any of it is read; a member refused
    // (encrypted, packed with a method not unpacked, refused for its size as it is read: PartSizeLimits.h,
    // empty) raises CFail with the codes above, a method or a size with its kind and the words that name
    // the member as it was asked for (PartRefusal.h).
    static void checkBeforeReading(const char* memberName, const ZipDirectoryEntry& entry,
                                   PartReading reading = PartReading::whole);

private:
    explicit CUnzipper(std::span<const std::uint8_t> bytes);
    std::int16_t extractMemberUpTo(const char* memberName, std::uint64_t mostBytes, void** buffer,
                                   std::int32_t* size);
    void takeMemberUpTo(const char* memberName, std::uint64_t mostBytes, void** buffer, std::int32_t* size);
    // The member's data up to mostBytes; its checksum is checked when that is the whole of it.
    void readMember(const ZipDirectoryEntry& entry, std::uint64_t mostBytes, void** buffer, std::int32_t* size);
    // The member's directory entry; the lookup's failures raise CFail with the codes above, an entry that
    // cannot be read -103.
    ZipDirectoryEntry memberEntry(const char* memberName);
    // Where the member's entry stands in the file.
    std::uint64_t memberHeaderOffset(const char* memberName);
    // Opens the package's bytes and finds its directory; a package that cannot be opened or holds no
    // directory raises CFail 12.
    void openPackage();

    ZipPackagePlace place;
    std::unique_ptr<ZipByteSource> source;
    ZipDirectoryPlace directory;
    ZipMemberIndex index;
};
