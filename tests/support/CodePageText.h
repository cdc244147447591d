#pragma once
// Text that a writer wrote in a code page, read back as UTF-8 for comparison, and whether a code page
// can write a text at all.
#include <errno.h>
#include <iconv.h>

#include <string>

#include "tests/support/EncodedText.h"

namespace testsupport {

// The bytes, in the encoding named as iconv names it ("WINDOWS-1251", "CP932"), as UTF-8. A byte that
// the encoding does not decode becomes U+FFFD, so a wrong byte shows in the text instead of hiding.
inline std::string codePageToUtf8(const std::string& bytes, const char* encoding) {
    const iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = bytes;
    std::string text;
    char* from = in.data();
    std::size_t fromLeft = in.size();
    while (fromLeft > 0) {
        char buffer[4096];
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t converted = iconv(converter, &from, &fromLeft, &to, &toLeft);
        const int failure = errno;
        text.append(buffer, sizeof buffer - toLeft);
        if (converted == static_cast<std::size_t>(-1) && failure != E2BIG) {
            text += "\xEF\xBF\xBD";
            ++from;
            --fromLeft;
        }
    }
    iconv_close(converter);
    return text;
}

// Whether the encoding writes every character of the UTF-8 text.
inline bool codePageWrites(const std::string& utf8, const char* encoding) {
    return utf8.empty() || !encodedText(utf8, encoding).empty();
}

}  // namespace testsupport
