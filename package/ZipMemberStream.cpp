#include "package/ZipMemberStream.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "package/ZipFailureCodes.h"
#include "package/ZipMemberCutShort.h"

ZipMemberStream::ZipMemberStream(const ZipPackagePlace& place, std::uint64_t bytesBefore,
                                 const ZipDirectoryEntry& entry)
    : source(place), data(source, bytesBefore, entry), stated(entry.stated.unpacked), storedName(entry.storedName) {}

std::int32_t ZipMemberStream::read(char* into, std::int32_t room) {
    if (ended || room <= 0) return 0;
    const std::uint32_t read = data.read(into, static_cast<std::uint32_t>(room));
    if (read == 0) finish();
    return static_cast<std::int32_t>(read);
}

// The member's end: it must have filled its stated size, and the data must match its checksum.
void ZipMemberStream::finish() {
    ended = true;
    if (data.given() < stated) raiseMemberCutShort(storedName, data.given(), stated, __LINE__);
    if (!data.matchesChecksum()) throwFail(zipfailure::kChecksumDiffers, __LINE__, unit::kUnzip);
}
