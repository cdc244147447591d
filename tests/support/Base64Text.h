#pragma once
// Bytes as the base64 text a document embeds them in (a Word 2003 w:binData), for tests that write such
// documents.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/encoding/Base64Codec.h"
#include "foundation/memory/Memory.h"

namespace testsupport {

inline std::string base64Of(const std::vector<std::uint8_t>& bytes) {
    char* text = nullptr;
    std::int32_t length = 0;
    base64Encode(bytes.data(), static_cast<std::int32_t>(bytes.size()), &text, &length);
    std::string copy(text, static_cast<std::size_t>(length));
    freeMemory(text);
    return copy;
}

}  // namespace testsupport
