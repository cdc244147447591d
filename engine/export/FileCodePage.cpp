#include "engine/export/FileCodePage.h"

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/text/UnitWords.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextBoundary.h"
#include "model/params/LanguageEncoding.h"
#include "model/params/NamedLanguages.h"
#include "platform/text/Charset.h"

namespace {

constexpr char16_t kFirstCharacter = 0x20;  // below it the story's control codes, the same in every code page

// Tries characters one at a time in a code page: one it holds always gives a byte at least, and the
// bytes it gives are counted. A code page that cannot be opened writes nothing.
class CodePageTrial {
public:
    explicit CodePageTrial(std::int32_t encoding) {
        platform::CharsetOpenStatus status = platform::CharsetOpenStatus::kOpened;
        converter = platform::openCharsetConverter(charsetNameForEncoding(encoding),
                                                   platform::CharsetDirection::kFromUtf16, &status);
        if (status == platform::CharsetOpenStatus::kOutOfMemory) throwFail(result::kOutOfMemory, __LINE__, unit::kExportEngine);
    }
    ~CodePageTrial() { platform::closeCharsetConverter(converter); }
    CodePageTrial(const CodePageTrial&) = delete;
    CodePageTrial& operator=(const CodePageTrial&) = delete;

    // The bytes the character takes in the code page; 0 when the code page lacks it.
    std::size_t bytesOf(const char16_t* character, std::size_t units) const {
        if (converter == nullptr) return 0;
        std::uint8_t bytes[8];
        return platform::convertCharsetText(converter, character, 2 * units, bytes, sizeof bytes).bytesWritten;
    }

private:
    platform::CharsetConverter* converter = nullptr;
};

// What a code page makes of the text: the characters it writes and the bytes they take.
struct WrittenText {
    std::uint64_t characters = 0;
    std::uint64_t bytes = 0;
};

// How often each character occurs in the text: the basic plane in a table, the rest by character.
// A lone surrogate is no character: no code page writes it, so it decides nothing.
class CharacterCounts {
public:
    CharacterCounts() : basic(0x10000, 0) {}

    void add(std::u16string_view text) {
        // The table's address held apart from the vector: a count written through it could otherwise be
        // taken to change the vector itself, and its address would be read again for every unit.
        std::uint64_t* const counts = basic.data();
        const char16_t* const end = text.data() + text.size();
        const char16_t* at = text.data();
        // Four units a word while none is half of a pair: the whole text but for the few pairs.
        if constexpr (unitwords::wordsReadable) {
            while (end - at >= static_cast<std::ptrdiff_t>(unitwords::kWordUnits)) {
                if (unitwords::surrogateHalves(unitwords::load(at)) != 0) {
                    at = addUnit(at, end);
                    continue;
                }
                ++counts[at[0]];
                ++counts[at[1]];
                ++counts[at[2]];
                ++counts[at[3]];
                at += unitwords::kWordUnits;
            }
        }
        while (at < end) at = addUnit(at, end);
    }

    // The characters that the code page can write, counted as often as they occur, and their bytes.
    WrittenText writable(std::int32_t encoding) const {
        const CodePageTrial trial(encoding);
        WrittenText total;
        const auto add = [&total](std::size_t bytes, std::uint64_t count) {
            if (bytes == 0) return;
            total.characters += count;
            total.bytes += bytes * count;
        };
        for (std::size_t unit = kFirstCharacter; unit < basic.size(); ++unit) {
            const auto character = static_cast<char16_t>(unit);
            if (basic[unit] != 0) add(trial.bytesOf(&character, 1), basic[unit]);
        }
        for (const auto& [character, count] : supplementary) {
            const char32_t offset = character - 0x10000;
            const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                                      static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
            add(trial.bytesOf(pair, 2), count);
        }
        return total;
    }

private:
    // Counts the character that begins at `at` (a pair counts as one); answers where the next begins.
    // The control codes below kFirstCharacter are counted too, and never asked for (writable).
    const char16_t* addUnit(const char16_t* at, const char16_t* end) {
        const char16_t unit = *at;
        if ((unit & 0xF800) != 0xD800) {
            ++basic[unit];
        } else if (isHighSurrogate(unit) && at + 1 < end && isLowSurrogate(at[1])) {
            const char32_t character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (at[1] - 0xDC00);
            ++supplementary[character];
            ++at;
        }
        return at + 1;
    }

    std::vector<std::uint64_t> basic;
    std::map<char32_t, std::uint64_t> supplementary;
};

// The code pages of the named languages, each once, in the order named.
std::vector<std::int32_t> namedEncodings(const XHead& head) {
    std::vector<std::int32_t> encodings;
    for (const std::int16_t language : namedLanguages(head)) {
        const auto encoding = static_cast<std::int32_t>(languageEncoding(language));
        if (std::find(encodings.begin(), encodings.end(), encoding) == encodings.end()) encodings.push_back(encoding);
    }
    return encodings;
}

// Every code page the writer writes, each once: two encoding numbers of one charset (Icelandic's and
// Windows Latin 1) are one code page, listed under the first.
std::vector<std::int32_t> writerEncodings() {
    std::vector<std::int32_t> encodings;
    std::vector<std::string_view> charsets;
    for (const std::uint32_t encoding : everyLanguageEncoding()) {
        const std::string_view charset = charsetNameForEncoding(static_cast<std::int32_t>(encoding));
        if (std::find(charsets.begin(), charsets.end(), charset) != charsets.end()) continue;
        charsets.push_back(charset);
        encodings.push_back(static_cast<std::int32_t>(encoding));
    }
    return encodings;
}

// Of the candidates, the one that writes the most of the counted characters; a tie to the preferred one
// when it is among the tied, else to the first.
std::int32_t mostWritingEncoding(const std::vector<std::int32_t>& candidates, const CharacterCounts& counts,
                                 std::int32_t preferred) {
    std::int32_t chosen = candidates.front();
    std::uint64_t mostWritten = 0;
    bool first = true;
    for (const std::int32_t encoding : candidates) {
        const std::uint64_t written = counts.writable(encoding).characters;
        const bool tieWonByDefault = written == mostWritten && encoding == preferred;
        if (first || written > mostWritten || tieWonByDefault) {
            chosen = encoding;
            mostWritten = written;
        }
        first = false;
    }
    return chosen;
}

// Of the candidates, the one that writes the most of the counted characters; of those tied, the one
// that writes them in the fewest bytes (a Russian text goes to Windows Cyrillic, not to an East Asian
// code page that also holds its letters at two bytes each); of those still tied, the first listed.
std::int32_t mostAndShortestWritingEncoding(const std::vector<std::int32_t>& candidates,
                                            const CharacterCounts& counts) {
    std::int32_t chosen = candidates.front();
    WrittenText best;
    bool first = true;
    for (const std::int32_t encoding : candidates) {
        const WrittenText written = counts.writable(encoding);
        const bool shorter = written.characters == best.characters && written.bytes < best.bytes;
        if (first || written.characters > best.characters || shorter) {
            chosen = encoding;
            best = written;
        }
        first = false;
    }
    return chosen;
}

}  // namespace

std::int32_t chooseFileEncoding(const XHead& head, const DocumentTextReader& readText) {
    // A lack of memory for the counts fails the file, as any other does (CFail 12).
    return raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        const std::vector<std::int32_t> candidates = namedEncodings(head);
        if (candidates.size() == 1) return candidates.front();
        CharacterCounts counts;
        readText([&](std::u16string_view text) { counts.add(text); });
        // Without a named language nothing narrows the choice: the text alone decides, as a workbook's does.
        if (candidates.empty()) return mostAndShortestWritingEncoding(writerEncodings(), counts);
        return mostWritingEncoding(candidates, counts, static_cast<std::int32_t>(languageEncoding(head.defaultLanguage)));
    });
}

std::int32_t chooseWorkbookEncoding(const DocumentTextReader& readText) {
    return raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] {
        CharacterCounts counts;
        readText([&](std::u16string_view text) { counts.add(text); });
        return mostAndShortestWritingEncoding(writerEncodings(), counts);
    });
}
