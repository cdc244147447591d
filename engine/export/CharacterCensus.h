#pragma once
// How often each character occurs in a document's text: what a plain-text file's code page is chosen by
// (FileCodePage.h). The text comes as UTF-16 units, or as a story's stored text (StorageValues.h: UTF-8
// with every byte beyond ASCII, and the control codes, written as %XX), read where it lies.
//
//     CharacterCensus census(PlainAscii::leftOut);   // or counted
//     census.addStoredText(parts);                   // a story's stored text parts, in order
//     census.addUnits(u"...");                       // text already decoded
//     census.writable(encoding);                     // what a code page makes of it
//
// Counting plain ASCII is what most of a long document's text costs, and it decides nothing when every
// candidate code page writes each ASCII character as the same one byte: it then adds the same to every
// candidate's characters and bytes. A census that leaves plain ASCII out may still count some ASCII (a
// letter next to text beyond ASCII, text handed as units): only what is counted for every candidate alike
// may be left out, and plain ASCII is. The control codes are always counted (below U+0020 no code page is
// asked about them, but the engine looks for one of them in a story's text).
//
// Either way, the counts are those the text decoded to UTF-16 would give: a surrogate pair counts as one
// character, a lone surrogate as none.
//
// The basic plane is counted in blocks of 256 characters, each made when a character of it is first
// counted: a text uses a few blocks, and a code page is tried only on the characters of those.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

// Whether the census counts the printable ASCII characters stored as themselves.
enum class PlainAscii { counted, leftOut };

// What a code page makes of the counted text: the characters it writes and the bytes they take.
struct WrittenText {
    std::uint64_t characters = 0;
    std::uint64_t bytes = 0;
};

class CharacterCensus {
public:
    explicit CharacterCensus(PlainAscii plainAscii = PlainAscii::counted);

    // Counts the characters of the units; a pair split between two calls counts as no character.
    void addUnits(std::u16string_view text);
    // Counts the characters of one stored text, given as the parts it lies in, in order (a text node's or
    // an image's pieces); a character or %XX form may run from one part into the next. Answers false,
    // having counted nothing, when a part holds a NUL byte: the decoding of such a text depends on where
    // its reader cuts it, and the caller reads it as its reader does.
    bool addStoredText(const std::vector<std::string_view>& parts);

    // How often the basic-plane character occurs (counted at all: plain ASCII in a census that leaves it
    // out may show fewer).
    std::uint64_t count(char16_t character) const {
        const std::unique_ptr<Block>& block = blocks[character / kBlockCharacters];
        return block ? (*block)[character % kBlockCharacters] : 0;
    }
    // The counted characters from U+0020 up that the code page can write, as often as they occur, and
    // their bytes. A code page that cannot be opened writes nothing.
    WrittenText writable(std::int32_t encoding) const;
    bool operator==(const CharacterCensus& other) const;

    // Counting steps for the stored text's reader (StoredTextCensus.cpp).
    bool countsPlainAscii() const { return plainAscii == PlainAscii::counted; }
    void countUnit(char16_t unit) { ++countOf(unit); }
    // Counts bytes below 0x100, each as the unit of its value.
    void countBytes(const unsigned char* bytes, std::size_t count) {
        Block& first = blockOf(0);
        for (std::size_t at = 0; at < count; ++at) ++first[bytes[at]];
    }

private:
    static constexpr std::size_t kBlockCharacters = 256;
    using Block = std::array<std::uint64_t, kBlockCharacters>;

    Block& blockOf(char16_t unit) {
        std::unique_ptr<Block>& block = blocks[unit / kBlockCharacters];
        if (!block) block = std::make_unique<Block>();  // zeroed
        return *block;
    }
    std::uint64_t& countOf(char16_t unit) { return blockOf(unit)[unit % kBlockCharacters]; }
    // Counts the character that begins at `at` (a pair counts as one); answers where the next begins.
    const char16_t* addUnit(const char16_t* at, const char16_t* end);

    PlainAscii plainAscii;
    std::array<std::unique_ptr<Block>, 0x10000 / kBlockCharacters> blocks;
    std::map<char32_t, std::uint64_t> supplementary;
};

// Whether every candidate writes each character from U+0020 to U+007F as that same one byte, so that a
// census for them may leave plain ASCII out.
bool writeAsciiAlike(const std::vector<std::int32_t>& encodings);
