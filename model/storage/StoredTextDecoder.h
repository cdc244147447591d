// Story text read back from the storage a text node at a time.
//
// A story's text lies in the storage in many text nodes, each a slice of its stored form: UTF-8 with
// every byte beyond ASCII written as %XX, so a Cyrillic letter takes six stored bytes and an ideograph
// nine. Gathered and decoded as one string, a text in those scripts cost copies of its whole stored form
// and of its units besides the units themselves, several times what a Latin text of the same length
// costs (a .docx of 20 MB of Cyrillic document XML took 165 MB at once to read its story back, and
// peaked there, above the Latin one). Here each slice is decoded into the caller's room as it comes, in
// pieces cut where cutting changes nothing, and only the stretch after the last such place waits for the
// next slice.
//
//     StoredTextRoom measure;                      // for every part: measure.add(part)
//     buffer = room for measure.units() units
//     StoredTextDecoder decoder(buffer);           // for every part: decoder.add(part)
//     count = decoder.finish();
//
// The units written are those of decodeStoredUnits over all the parts joined, whatever they hold and
// wherever they are split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether the stored text may be cut before data[at] (0 < at < data.size(); data begins where a character
// or %XX form begins) with the same units on both sides as the whole gives. It answers no where it cannot
// tell yet: a '%' among the last two characters of data waits for more text.
bool isStoredTextCut(std::string_view data, std::size_t at);

// The room, in units, that decoding the parts added needs at most: one unit for each character or %XX
// form of the stored text (no such form gives more than one unit), and the few units past the end that
// the decoder may write over while it decodes eight bytes at a time.
class StoredTextRoom {
public:
    void add(std::string_view part);
    std::size_t units() const;
    // Whether the parts hold any stored text at all.
    bool holdsText() const;

private:
    std::size_t forms = 0;
    std::size_t escapeCharactersDue = 0;  // the characters of a %XX form that the next part begins with
    bool ended = false;                   // a NUL ends the stored text, as it ends the decoding
};

class StoredTextDecoder {
public:
    // out has the room StoredTextRoom measured for the same parts.
    explicit StoredTextDecoder(char16_t* out) : out(out) {}

    void add(std::string_view part);
    // Decodes what is left; answers the units written in all.
    std::size_t finish();

    // Pieces are decoded once they are at least this long, so that no copy the decoding of a piece
    // makes grows with the text.
    static constexpr std::size_t kPieceBytes = 64 * 1024;

private:
    std::size_t decodeFrom(std::string_view data, std::size_t scanFrom);
    void decodePiece(std::string_view piece);

    char16_t* out;
    std::size_t written = 0;
    // The stored bytes after the last place where the text could be cut, and how far into them that
    // place was looked for already (the last bytes wait for the next part to decide).
    std::string waiting;
    std::size_t waitingScanned = 0;
    bool ended = false;
};
