#pragma once
// A package's bytes read at given offsets through the same file callbacks the zip library reads it
// through (ZipFileCallbacks.h for a file, ZipMemoryCallbacks.h for bytes in memory): the members' data
// is read here, past any offset a file may reach, not through the library, which on this system loses
// the zip64 values of an entry's directory header (Zip64ExtraField.h).
#include <minizip/ioapi.h>

#include <cstddef>
#include <cstdint>

// How to open the package: the callbacks and the "path" they take.
struct ZipPackageOpener {
    zlib_filefunc_def callbacks{};
    const char* path = nullptr;
};

class ZipByteSource {
public:
    // Opens the package; a package that cannot be opened raises CFail 12 (as the zip library's open does).
    explicit ZipByteSource(const ZipPackageOpener& opener);
    ~ZipByteSource();
    ZipByteSource(const ZipByteSource&) = delete;
    ZipByteSource& operator=(const ZipByteSource&) = delete;

    // Reads up to count bytes from offset; the number read, 0 past the end or when the bytes cannot be read.
    std::size_t readAt(std::uint64_t offset, void* into, std::size_t count);
    // Whether all count bytes at offset were read.
    bool readAllAt(std::uint64_t offset, void* into, std::size_t count) { return readAt(offset, into, count) == count; }
    // The package's size in bytes.
    std::uint64_t size() const { return bytes; }

private:
    zlib_filefunc_def callbacks;
    voidpf stream = nullptr;
    std::uint64_t bytes = 0;
};
