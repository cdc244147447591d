#include "engine/export/CharacterCensus.h"

#include <algorithm>
#include <cstddef>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/text/TextBoundary.h"
#include "foundation/text/UnitWords.h"
#include "platform/text/Charset.h"

namespace {

constexpr char16_t kFirstCharacter = 0x20;  // below it the story's control codes, the same in every code page
constexpr char16_t kPastAscii = 0x80;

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

    // The bytes the characters take in the code page; 0 when it lacks them all. Each call starts from
    // the code page's initial state.
    std::size_t bytesOf(const char16_t* characters, std::size_t units, std::uint8_t* bytes, std::size_t room) const {
        if (converter == nullptr) return 0;
        return platform::convertCharsetText(converter, characters, 2 * units, bytes, room).bytesWritten;
    }
    std::size_t bytesOf(const char16_t* character, std::size_t units) const {
        std::uint8_t bytes[8];
        return bytesOf(character, units, bytes, sizeof bytes);
    }

private:
    platform::CharsetConverter* converter = nullptr;
};

// Whether the code page writes U+0020 to U+007F, all at once, as the same bytes. The code pages the
// writer writes keep no state between characters, so that each character alone gives its own byte too.
bool writesAsciiAsItself(std::int32_t encoding) {
    constexpr std::size_t kCharacters = kPastAscii - kFirstCharacter;
    char16_t characters[kCharacters];
    std::uint8_t expected[kCharacters];
    for (std::size_t at = 0; at < kCharacters; ++at) {
        characters[at] = static_cast<char16_t>(kFirstCharacter + at);
        expected[at] = static_cast<std::uint8_t>(kFirstCharacter + at);
    }
    // Room for more than the same bytes, so that a code page that writes more shows it.
    std::uint8_t written[2 * kCharacters];
    const CodePageTrial trial(encoding);
    const std::size_t count = trial.bytesOf(characters, kCharacters, written, sizeof written);
    return count == kCharacters && std::equal(written, written + kCharacters, expected);
}

}  // namespace

CharacterCensus::CharacterCensus(PlainAscii plainAscii) : plainAscii(plainAscii) {}

bool CharacterCensus::operator==(const CharacterCensus& other) const {
    for (std::size_t unit = 0; unit < 0x10000; ++unit) {
        const auto character = static_cast<char16_t>(unit);
        if (count(character) != other.count(character)) return false;
    }
    return supplementary == other.supplementary;
}

void CharacterCensus::addUnits(std::u16string_view text) {
    const char16_t* const end = text.data() + text.size();
    const char16_t* at = text.data();
    // Four units a word while none is half of a pair: the whole text but for the few pairs.
    if constexpr (unitwords::wordsReadable) {
        while (end - at >= static_cast<std::ptrdiff_t>(unitwords::kWordUnits)) {
            if (unitwords::surrogateHalves(unitwords::load(at)) != 0) {
                at = addUnit(at, end);
                continue;
            }
            ++countOf(at[0]);
            ++countOf(at[1]);
            ++countOf(at[2]);
            ++countOf(at[3]);
            at += unitwords::kWordUnits;
        }
    }
    while (at < end) at = addUnit(at, end);
}

// The control codes below kFirstCharacter are counted too, and never asked for (writable).
const char16_t* CharacterCensus::addUnit(const char16_t* at, const char16_t* end) {
    const char16_t unit = *at;
    if ((unit & 0xF800) != 0xD800) {
        ++countOf(unit);
    } else if (isHighSurrogate(unit) && at + 1 < end && isLowSurrogate(at[1])) {
        const char32_t character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (at[1] - 0xDC00);
        ++supplementary[character];
        ++at;
    }
    return at + 1;
}

WrittenText CharacterCensus::writable(std::int32_t encoding) const {
    const CodePageTrial trial(encoding);
    WrittenText total;
    const auto add = [&total](std::size_t bytes, std::uint64_t count) {
        if (bytes == 0) return;
        total.characters += count;
        total.bytes += bytes * count;
    };
    for (std::size_t block = 0; block < blocks.size(); ++block) {
        if (!blocks[block]) continue;
        for (std::size_t index = 0; index < kBlockCharacters; ++index) {
            const auto character = static_cast<char16_t>(block * kBlockCharacters + index);
            const std::uint64_t count = (*blocks[block])[index];
            if (count != 0 && character >= kFirstCharacter) add(trial.bytesOf(&character, 1), count);
        }
    }
    for (const auto& [character, count] : supplementary) {
        const char32_t offset = character - 0x10000;
        const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                                  static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
        add(trial.bytesOf(pair, 2), count);
    }
    return total;
}

bool writeAsciiAlike(const std::vector<std::int32_t>& encodings) {
    return std::all_of(encodings.begin(), encodings.end(), writesAsciiAsItself);
}
