#pragma once
// A package's bytes read at given offsets: from its file, or from bytes in memory for a package that is
// itself a part of another (a document embedded in a document). Every structure of the package (its end
// records, its directory, each member's headers and data) is read through here.
//
// A file is read through a window of its bytes: the directory is walked a few dozen bytes at a time, and a
// system call for each would cost more than the rest of a small conversion. Reads larger than the window
// go to the file directly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/files/FileSystem.h"

// Where a package's bytes are: its file's full path, or bytes in memory (which must outlive every
// reader of them).
struct ZipPackagePlace {
    std::u16string path;
    // The file as reached through the folder a walk holds (ItemFolderScope.h), where one held it when the
    // package was opened: every reader, on any thread, goes that way rather than by the path.
    std::optional<platform::NativePath> reached;
    std::span<const std::uint8_t> memory;

    bool inMemory() const { return memory.data() != nullptr; }
};

class ZipByteSource {
public:
    // Opens the package; one that cannot be opened raises CFail 12.
    explicit ZipByteSource(const ZipPackagePlace& place);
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
    std::size_t readFromFile(std::uint64_t offset, void* into, std::size_t count);
    bool fillWindow(std::uint64_t offset);

    std::span<const std::uint8_t> memory;
    platform::FileHandle file = platform::kNoFile;
    std::uint64_t bytes = 0;
    std::unique_ptr<std::uint8_t[]> window;  // null: every read goes to the file
    std::uint64_t windowStart = 0;
    std::size_t windowLength = 0;
};
