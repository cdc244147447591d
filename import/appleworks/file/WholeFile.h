#pragma once
// The bytes of a whole AppleWorks file in memory: the reader works on memory, and both identification
// and the import read the file whole. The memory comes from the checked allocator, so a file too large
// for the memory at hand fails alone (CFail 12) instead of ending the batch.
#include <cstdint>

class CFile;

namespace appleworks {

class WholeFile {
public:
    WholeFile() = default;
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Reads the file (size bytes, as the file layer gave them) from its start. Answers the file layer's
    // code (0 when every byte was read). A size the reader cannot address is -120; lack of memory
    // raises CFail 12.
    std::int16_t read(CFile& file, std::uint32_t size);

    const std::uint8_t* bytes() const { return data; }
    std::int32_t size() const { return length; }

private:
    std::uint8_t* data = nullptr;
    std::int32_t length = 0;
};

}  // namespace appleworks
