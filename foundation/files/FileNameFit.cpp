#include "foundation/files/FileNameFit.h"

#include "foundation/text/PascalWString.h"
#include "foundation/text/TextBoundary.h"
#include "platform/files/FileName.h"

namespace {

// The units of the character that starts at `at`: a surrogate pair is one character of two units, as the
// mapping to bytes takes it; every other unit is one.
std::size_t characterUnits(std::u16string_view text, std::size_t at) {
    const bool pair = isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]);
    return pair ? 2 : 1;
}

bool heldByAPascalString(std::size_t units) {
    return units <= static_cast<std::size_t>(kPascalCapacity);
}

}  // namespace

std::size_t fileNameBytes(std::u16string_view name) {
    return platform::fileNameToBytes(name).size();
}

bool fitsAsFileName(std::u16string_view name) {
    return heldByAPascalString(name.size()) && fileNameBytes(name) <= static_cast<std::size_t>(kMaxFileNameBytes);
}

std::u16string fittedFileName(std::u16string stem, std::u16string_view tail) {
    stem += tail;
    // Most names fit: they are measured once, as a number search measures each name it tries.
    if (fitsAsFileName(stem)) return stem;
    stem.resize(stem.size() - tail.size());
    // Each character maps to its bytes alone, so the name's bytes are the sum of its characters'.
    std::size_t bytes = fileNameBytes(tail);
    std::size_t kept = 0;
    while (kept < stem.size()) {
        const std::size_t units = characterUnits(stem, kept);
        const std::size_t more = fileNameBytes(std::u16string_view(stem).substr(kept, units));
        if (bytes + more > static_cast<std::size_t>(kMaxFileNameBytes) || !heldByAPascalString(kept + units + tail.size()))
            break;
        bytes += more;
        kept += units;
    }
    stem.resize(kept);
    stem += tail;
    return stem;
}
