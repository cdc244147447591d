/*
 * Copies a name, putting a space between an ASCII letter and a digit right after it.
 */
#include "engine/translators/ShownKindName.h"

namespace {
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string shownKindName(std::string_view translatorName) {
    std::string shown;
    shown.reserve(translatorName.size() + 2);
    for (std::size_t i = 0; i < translatorName.size(); ++i) {
        // A digit followed by a letter stays joined; i > 0 guards the look back.
        if (i > 0 && isDigit(translatorName[i]) && isLetter(translatorName[i - 1])) shown += ' ';
        shown += translatorName[i];
    }
    return shown;
}
