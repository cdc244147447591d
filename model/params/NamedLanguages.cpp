/*
 * Keeps a list of language ids as decimal numbers with one space between them, inside a fixed
 * field of the head. Adding parses the stored list first to see whether the new id's encoding is
 * covered, then writes the id at the end.
 */
#include "model/params/NamedLanguages.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "model/params/LanguageEncoding.h"

namespace {

std::string_view listText(const XHead& head) {
    const char* text = head.namedLanguages;
    return {text, strnlen(text, sizeof head.namedLanguages)};
}

}  // namespace

void noteNamedLanguage(XHead& head, std::int16_t languageId) {
    const std::uint32_t encoding = languageEncoding(languageId);
    for (const std::int16_t named : namedLanguages(head))
        if (languageEncoding(named) == encoding) return;
    const std::string_view list = listText(head);
    char entry[16];
    // A 16-bit id takes at most six characters ("-32768"), so the conversion cannot run out of
    // room.
    const std::to_chars_result written = std::to_chars(entry, entry + sizeof entry, languageId);
    const auto entryLength = static_cast<std::size_t>(written.ptr - entry);
    const std::size_t separator = list.empty() ? 0 : 1;
    // The >= keeps a byte for the 0: a list of 4 characters, a space and a 4-digit id make 9,
    // which needs a field of at least 10.
    if (list.size() + separator + entryLength >= sizeof head.namedLanguages) return;
    char* end = head.namedLanguages + list.size();
    if (separator == 1) *end++ = ' ';
    std::memcpy(end, entry, entryLength);
    end[entryLength] = '\0';
}

std::vector<std::int16_t> namedLanguages(const XHead& head) {
    std::vector<std::int16_t> languages;
    const std::string_view list = listText(head);
    std::size_t at = 0;
    while (at < list.size()) {
        // After the last space find gives npos, which min turns into the end of the list.
        const std::size_t end = std::min(list.find(' ', at), list.size());
        std::int16_t id = 0;
        const std::from_chars_result read = std::from_chars(list.data() + at, list.data() + end, id);
        // The number must fill its whole piece: "12a" stops at the a and is dropped, as is the
        // empty piece between two spaces.
        if (read.ec == std::errc() && read.ptr == list.data() + end) languages.push_back(id);
        at = end + 1;
    }
    return languages;
}
