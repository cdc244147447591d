#include "export/rtf/text/RTFWordLine.h"

#include <charconv>
#include <cstring>

#include "export/rtf/CRTFFile.h"

void RTFWordLine::add(std::string_view word) {
    if (word.size() > kRoom - length) {
        send();
        // A word longer than the line goes on its own.
        if (word.size() > kRoom) {
            out.writeWord(word);
            return;
        }
    }
    if (!word.empty()) std::memcpy(text + length, word.data(), word.size());
    length += word.size();
}

void RTFWordLine::add(std::string_view word, long long value) {
    if (word.size() + kNumberRoom > kRoom - length) {
        send();
        if (word.size() + kNumberRoom > kRoom) {
            out.writeWord(word, value);
            return;
        }
    }
    if (!word.empty()) std::memcpy(text + length, word.data(), word.size());
    length += word.size();
    const std::to_chars_result number = std::to_chars(text + length, text + kRoom, value);
    length = static_cast<std::size_t>(number.ptr - text);
}

void RTFWordLine::send() {
    if (length == 0) return;
    const std::size_t sent = length;
    length = 0;
    out.writeWord(std::string_view(text, sent));
}
