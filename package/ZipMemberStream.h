#pragma once
// One zip member unpacked piece by piece through a reader of its own on the package, so that it may be
// read on another thread while the package's own reader goes on. It keeps the whole-member reader's
// checks (CUnzipper.h): the stated size bounds what is read, data shorter than stated raises 22 of kind
// cutShort at its end (ZipMemberCutShort.h), and the checksum is checked there (-105). Its entry is checked
// before it is opened.
#include <cstdint>
#include <string>

#include "package/PartByteStream.h"
#include "package/ZipByteSource.h"
#include "package/ZipDirectoryEntry.h"
#include "package/ZipMemberData.h"

class ZipMemberStream : public PartByteStream {
public:
    // Opens the package again and the member of this directory entry, in an archive that begins
    // bytesBefore bytes into it; failures raise CFail with CUnzipper::extractMember's codes.
    ZipMemberStream(const ZipPackagePlace& place, std::uint64_t bytesBefore, const ZipDirectoryEntry& entry);

    std::int32_t read(char* into, std::int32_t room) override;
    // The member's size as the archive states it (and as the data is held to).
    std::uint64_t statedSize() const { return stated; }

private:
    void finish();

    ZipByteSource source;
    ZipMemberData data;
    bool ended = false;
    std::uint64_t stated = 0;
    std::string storedName;  // the member's name as its package stores it, for telling it cut short
};
