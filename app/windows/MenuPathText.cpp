#include "app/windows/MenuPathText.h"

#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/TextBoundary.h"

namespace {
// The path's characters, each as the units that show it: a pair of surrogates stays one character, and
// a lone surrogate becomes U+FFFD.
std::vector<std::u16string> charactersOf(std::u16string_view path) {
    std::vector<std::u16string> characters;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i];
        if (isHighSurrogate(unit) && i + 1 < path.size() && isLowSurrogate(path[i + 1])) {
            characters.push_back({unit, path[i + 1]});
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            characters.push_back({utf8codec::kReplacementCharacter});
        } else {
            characters.push_back({unit});
        }
    }
    return characters;
}
}  // namespace

std::string menuTextOf(std::u16string_view path, std::size_t longest) {
    const std::vector<std::u16string> characters = charactersOf(path);
    // The end names the file, so it keeps the larger share.
    const bool shortened = characters.size() > longest && longest > 1;
    const std::size_t kept = longest - 1;  // with the ellipsis, `longest` in all
    const std::size_t startKept = kept / 3;
    const std::size_t endFrom = characters.size() - (kept - startKept);
    std::u16string shown;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (shortened && i == startKept) {
            shown += u'\u2026';
            i = endFrom;
        }
        shown += characters[i];
        if (characters[i] == u"&") shown += u'&';
    }
    return utf16ToUtf8String(shown);
}
