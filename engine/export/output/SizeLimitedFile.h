#pragma once
// An output file that refuses to grow past the size it may hold (OutputSizeLimit.h): a write that would
// take its end past the limit writes nothing and answers kOutputPastSizeLimit, so the conversion fails
// before the disk holds more than the limit. Every other operation is the file's own.
//
// The limit is the one in force on the thread when the object is made (OutputSizeLimitScope), so that an
// exporter opening its sheet's file, or a writer making its scratch file bound for the output, needs to
// know nothing of the conversion it writes for.
#include <cstdint>

#include "engine/export/output/OutputSizeLimit.h"
#include "foundation/files/CFile.h"

// The code of a write refused for the limit; distinct from every system and request code.
constexpr std::int16_t kOutputPastSizeLimit = 32010;

class SizeLimitedFile : public CFile {
public:
    using CFile::CFile;

    std::int16_t write(const void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) override;

    std::uint64_t sizeLimit() const { return mostBytes; }

private:
    std::uint64_t mostBytes = outputSizeLimitInForce();
};
