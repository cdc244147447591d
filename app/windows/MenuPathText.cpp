#include "app/windows/MenuPathText.h"

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/MiddleCut.h"
#include "foundation/text/TextBoundary.h"

namespace {
// The path with each lone surrogate (from a file name that is not UTF-8) as U+FFFD; a pair stays.
std::u16string withCharactersOnly(std::u16string_view path) {
    std::u16string text(path);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            text[i] = utf8codec::kReplacementCharacter;
        }
    }
    return text;
}
}  // namespace

std::string menuTextOf(std::u16string_view path, std::size_t longest) {
    const std::u16string cut = cutInMiddle(withCharactersOnly(path), longest > 1 ? longest : path.size());
    std::u16string shown;
    for (const char16_t unit : cut) {
        shown += unit;
        if (unit == u'&') shown += u'&';
    }
    return utf16ToUtf8String(shown);
}
