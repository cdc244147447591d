#include "app/windows/StandardErrorText.h"

#include <string_view>

#include "app/DebugVariable.h"
#include "foundation/encoding/Utf8Codec.h"

std::string terminalText(const char16_t* text) {
    std::string bytes = utf16ToUtf8String(text != nullptr ? std::u16string_view(text) : std::u16string_view());
    for (char& c : bytes) {
        if (c == '\r') c = '\n';
    }
    while (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
    return bytes;
}

void writeMessageLines(std::FILE* stream, const char16_t* text, const char16_t* detailText) {
    std::fprintf(stream, "%s\n", terminalText(text).c_str());
    if (detailText != nullptr && detailText[0] != 0 && debugLinesAsked())
        std::fprintf(stream, "%s\n", terminalText(detailText).c_str());
    std::fflush(stream);
}

void writeToStandardError(const char16_t* text, const char16_t* detailText) {
    writeMessageLines(stderr, text, detailText);
}
