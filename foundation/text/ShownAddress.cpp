#include "foundation/text/ShownAddress.h"

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
}

// "scheme://": a letter, then letters, digits, '+', '-' or '.', then "://".
bool isAddress(std::string_view text) {
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    const char first = text[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        if (!isSchemeCharacter(text[i])) return false;
    }
    return true;
}

// The byte a "%XX" at the position stands for; -1 where there is none, and for "%00", which stays as it
// is: a message's text ends at its first 0.
int escapedByteAt(std::string_view text, std::size_t at) {
    if (text[at] != '%' || at + 2 >= text.size()) return -1;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    if (high < 0 || low < 0 || high + low == 0) return -1;
    return high * 16 + low;
}

}  // namespace

std::string shownAddress(std::string_view pathOrAddress) {
    if (!isAddress(pathOrAddress)) return std::string(pathOrAddress);
    std::string decoded;
    decoded.reserve(pathOrAddress.size());
    for (std::size_t i = 0; i < pathOrAddress.size(); ++i) {
        if (const int byte = escapedByteAt(pathOrAddress, i); byte >= 0) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += pathOrAddress[i];
        }
    }
    return decoded;
}
