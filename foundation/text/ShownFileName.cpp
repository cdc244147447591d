#include "foundation/text/ShownFileName.h"

#include "foundation/encoding/Utf8Codec.h"
#include "platform/files/FileName.h"

#include "foundation/text/NumberText.h"
#include "foundation/text/TextBoundary.h"

namespace {

void appendHex(std::u16string& out, char16_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(static_cast<char16_t>(kUpperHexDigits[(value >> shift) & 0xF]));
    }
}

// Characters that show nothing of their own, or that change how the text around them is laid out.
bool isUnshownCharacter(char16_t unit) {
    return (unit >= 0x80 && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029 || unit == 0x200E || unit == 0x200F ||
           (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) || unit == 0xFEFF;
}

}  // namespace

std::u16string shownFileName(std::u16string_view name) {
    std::u16string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (isHighSurrogate(unit) && i + 1 < name.size() && isLowSurrogate(name[i + 1])) {
            shown.push_back(unit);
            shown.push_back(name[++i]);
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            shown += u"\\x";
            appendHex(shown, static_cast<char16_t>(unit - 0xDC00), 2);
        } else if (unit == u'\n') {
            shown += u"\\n";
        } else if (unit == u'\r') {
            shown += u"\\r";
        } else if (unit == u'\t') {
            shown += u"\\t";
        } else if (unit < 0x20 || unit == 0x7F) {
            shown += u"\\x";
            appendHex(shown, unit, 2);
        } else if (isUnshownCharacter(unit) || isHighSurrogate(unit) || isLowSurrogate(unit)) {
            shown += u"\\u";
            appendHex(shown, unit, 4);
        } else {
            shown.push_back(unit);
        }
    }
    return shown;
}

std::string shownPathBytes(std::string_view pathBytes) {
    return utf16ToUtf8String(shownFileName(platform::fileNameFromBytes(pathBytes)));
}
