#pragma once
// A package member read whole and read through its stream, as the code and bytes a test compares: the two
// reads must answer alike, whatever the package holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "package/CUnzipper.h"
#include "package/PartByteStream.h"

namespace testsupport {

struct MemberRead {
    std::int16_t code = 0;  // 0 when the member was read
    std::string bytes;
};

// The code the whole-member read answers, and the bytes it gave.
inline MemberRead extractedMember(CUnzipper& zip, const char* member) {
    void* buffer = nullptr;
    std::int32_t size = 0;
    MemberRead read{zip.extractMember(member, &buffer, &size), ""};
    if (buffer != nullptr) read.bytes.assign(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
    freeMemory(buffer);
    return read;
}

// The member's stream read in pieces of pieceSize bytes: the bytes read, and the code of the failure that
// ended the read (0 without one).
inline MemberRead streamedMember(CUnzipper& zip, const char* member, std::int32_t pieceSize) {
    MemberRead read;
    try {
        const std::unique_ptr<PartByteStream> stream = zip.openMemberStream(member);
        std::string piece(static_cast<std::size_t>(pieceSize), '\0');
        while (const std::int32_t count = stream->read(piece.data(), pieceSize))
            read.bytes.append(piece.data(), static_cast<std::size_t>(count));
    } catch (const CFail& failure) {
        read.code = static_cast<std::int16_t>(failure.error);
    }
    return read;
}

}  // namespace testsupport
