#include "foundation/text/MiddleCut.h"

#include "foundation/text/TextBoundary.h"

namespace {
// Where the character after the one at `at` starts.
std::size_t nextCharacter(std::u16string_view text, std::size_t at) {
    const bool pair = isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]);
    return at + (pair ? 2 : 1);
}

// The unit where the character numbered `count` (from 0) starts; the text's size past its last.
std::size_t unitOfCharacter(std::u16string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < text.size(); ++i) at = nextCharacter(text, at);
    return at;
}
}  // namespace

std::size_t characterCount(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = nextCharacter(text, at)) ++count;
    return count;
}

std::u16string cutInMiddle(std::u16string_view text, std::size_t longest) {
    const std::size_t count = characterCount(text);
    if (count <= longest) return std::u16string(text);
    if (longest < 2) return std::u16string(text.substr(0, unitOfCharacter(text, longest)));
    const std::size_t kept = longest - 1;  // with the ellipsis, `longest` in all
    const std::size_t startKept = kept / 3;
    std::u16string shown(text.substr(0, unitOfCharacter(text, startKept)));
    shown += u'\u2026';
    shown += text.substr(unitOfCharacter(text, count - (kept - startKept)));
    return shown;
}
