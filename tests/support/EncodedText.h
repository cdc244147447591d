#pragma once
// Text in an encoding the system's converter knows (UTF-7, IBM037, UTF-32LE, Shift_JIS...), for tests that
// write a document in one: the UTF-8 text converted whole, or empty when the converter refuses it.
#include <iconv.h>

#include <string>

namespace testsupport {

inline std::string encodedText(const std::string& utf8, const char* encoding) {
    const iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = utf8;
    std::string out(utf8.size() * 8 + 16, '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t converted = iconv(converter, &from, &fromLeft, &to, &toLeft);
    const std::size_t flushed = iconv(converter, nullptr, nullptr, &to, &toLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1) || flushed == static_cast<std::size_t>(-1)) return {};
    out.resize(out.size() - toLeft);
    return out;
}

// A document whose declaration names the encoding in ASCII, the rest of it (after the name's closing quote)
// in that encoding: the parser switches right after the quote, so this is how such a document is written.
inline std::string declaredThenEncoded(const char* encoding, const std::string& rest) {
    return std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"" + encodedText("?>" + rest, encoding);
}

}  // namespace testsupport
