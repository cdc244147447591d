#include "foundation/files/FileNameFit.h"

#include "foundation/text/PascalWString.h"
#include "foundation/text/TextBoundary.h"

namespace {

// The bytes of the text in UTF-8; a lone surrogate counts its 3-byte form.
std::int32_t fileNameUtf8Bytes(std::u16string_view text) {
    std::int32_t bytes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) bytes += 1;
        else if (unit < 0x800) bytes += 2;
        else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            bytes += 4;
            ++i;
        } else bytes += 3;
    }
    return bytes;
}

// Drops the stem's last character (both halves of a surrogate pair).
void dropLastStemCharacter(std::u16string& stem) {
    if (stem.empty()) return;
    const bool pair = stem.size() >= 2 && isLowSurrogate(stem.back()) && isHighSurrogate(stem[stem.size() - 2]);
    stem.resize(stem.size() - (pair ? 2 : 1));
}

}  // namespace

bool fitsAsFileName(std::u16string_view name) {
    return fitsInPascal(static_cast<std::int32_t>(name.size())) && fileNameUtf8Bytes(name) <= kMaxFileNameBytes;
}

std::u16string fittedFileName(std::u16string stem, std::u16string_view tail) {
    while (!stem.empty() && !fitsAsFileName(stem + std::u16string(tail))) dropLastStemCharacter(stem);
    stem += tail;
    return stem;
}
