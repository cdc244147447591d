#include "export/rtf/text/RTFWordLine.h"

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
    if (word.size() + kRTFNumberRoom > kRoom - length) {
        send();
        if (word.size() + kRTFNumberRoom > kRoom) {
            out.writeWord(word, value);
            return;
        }
    }
    length = static_cast<std::size_t>(composeRTFWord(text + length, word, value) - text);
}

void RTFWordLine::send() {
    if (length == 0) return;
    const std::size_t sent = length;
    length = 0;
    out.writeWord(std::string_view(text, sent));
}
