#include "import/docx/TextChunk.h"

#include <array>
#include <string_view>

#include "foundation/encoding/CharsetText.h"
#include "foundation/encoding/Utf8Codec.h"

namespace {

struct ByteOrderMark {
    std::string_view bytes;
    const char* charset;
};
constexpr std::array<ByteOrderMark, 3> kByteOrderMarks = {{
    {"\xEF\xBB\xBF", "UTF-8"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
}};

bool isUtf8(std::string_view charset) {
    return charset.empty() || charset == "UTF-8" || charset == "utf-8" || charset == "UTF8" || charset == "utf8";
}

// The text as UTF-8: through UTF-16, so malformed UTF-8 becomes U+FFFD whichever way it came.
std::string utf8Of(std::span<const std::uint8_t> bytes, const std::string& charset) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (bytes.empty() || bytes.size() > INT32_MAX / 4 || isUtf8(charset)) return utf16ToUtf8String(utf8ToUtf16String(raw));
    // A byte of an 8-bit charset is at most two UTF-16 units; a UTF-16 text keeps its size.
    std::u16string units(bytes.size() * 2 + 2, u'\0');
    const std::int32_t written = convertCharset("UTF-16LE", charset.c_str(), bytes.data(),
                                                static_cast<std::int32_t>(bytes.size()), units.data(),
                                                static_cast<std::int32_t>(units.size() * 2));
    // A charset the system does not know converts nothing: the text is taken as UTF-8.
    if (written <= 0) return utf16ToUtf8String(utf8ToUtf16String(raw));
    units.resize(static_cast<std::size_t>(written) / 2);
    return utf16ToUtf8String(units);
}

}  // namespace

std::vector<std::string> textChunkLines(std::span<const std::uint8_t> bytes, const std::string& charset) {
    std::string chosen = charset;
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (const ByteOrderMark& mark : kByteOrderMarks) {
        if (!raw.starts_with(mark.bytes)) continue;
        chosen = mark.charset;
        bytes = bytes.subspan(mark.bytes.size());
        break;
    }
    const std::string text = utf8Of(bytes, chosen);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}
