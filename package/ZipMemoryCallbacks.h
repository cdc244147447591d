#pragma once
// The file callbacks the zip library reads a package held in memory through: a package that is itself a
// part of another package (a document embedded in a document) is read from the bytes already unpacked,
// by the same reader and checks as a package on disk (CUnzipper.h). The "path" minizip hands to the open
// callback is a ZipMemoryBytes passed through as an opaque pointer; the bytes belong to the caller and
// outlive every stream opened on them. None lets an exception out: the library's frames are C.
#include <minizip/ioapi.h>

#include <cstddef>
#include <cstdint>

struct ZipMemoryBytes {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// Read-only callbacks: opening for writing is refused.
void fillZipMemoryFuncs(zlib_filefunc_def* table);
