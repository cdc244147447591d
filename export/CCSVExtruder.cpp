#include "export/CCSVExtruder.h"

#include <cstring>

#include "export/TextBytes.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/ByteWords.h"
#include "model/story/StoryKinds.h"

namespace {

// What a run's bytes can give at most: each byte at most 3 of its own (a field opened and a quote
// doubled, or a field closed with its row end), and 4 for the empty row that a paragraph end leaves
// waiting, written by the byte after it; a run that starts with a row waiting from the run before
// writes that one too.
constexpr std::size_t kMostBytesPerByte = 4;

// The story's anchor codes, which stand for no character of the cell; 28 to 31 are the cell's own.
bool isAnchor(std::uint8_t byte) {
    return storycode::isControl(byte) && byte <= storycode::kTableEnd;
}

// A byte that writeByte puts into an open field as it is: every character from unit 28 up but the quote.
bool standsForItself(std::uint8_t byte) {
    return byte > storycode::kTableEnd && byte != textbyte::kQuote;
}

// The bytes of a word that are no such byte: the story's codes up to the table end, and the quote.
std::uint64_t wordSpecials(std::uint64_t word) {
    return bytewords::below(word, storycode::kTableEnd + 1) | bytewords::equal(word, textbyte::kQuote);
}

// Copies the bytes from index on that stand for themselves to out, eight at a time while eight are left
// (a cell's text is mostly such bytes); answers the index of the first byte that does not.
std::int32_t copyPlainBytes(const std::uint8_t* bytes, std::int32_t index, std::int32_t length, std::uint8_t*& out) {
    if constexpr (bytewords::wordsReadable) {
        // All eight are copied: the room claimed for the run holds more than a byte for each byte left.
        while (length - index >= static_cast<std::int32_t>(bytewords::kWordBytes)) {
            const std::uint64_t word = bytewords::load(bytes + index);
            std::memcpy(out, &word, sizeof word);
            const std::uint64_t specials = wordSpecials(word);
            const auto plain = static_cast<std::int32_t>(specials == 0 ? bytewords::kWordBytes
                                                                       : bytewords::firstFlagged(specials));
            out += plain;
            index += plain;
            if (specials != 0) return index;
        }
    }
    while (index < length && standsForItself(bytes[index])) *out++ = bytes[index++];
    return index;
}

}  // namespace

CCSVExtruder::CCSVExtruder(CFile* file) : pending(unit::kCsvExport), file(file) {}

void CCSVExtruder::writeRun(const std::uint8_t* bytes, std::int32_t length) {
    if (length <= 0) return;
    stopPolls.stepBy(static_cast<std::uint32_t>(length), __LINE__, unit::kCsvExport);
    // Room for the most the run can give is claimed at once and the bytes are written through a pointer.
    std::uint8_t* out = pending.claim(static_cast<std::size_t>(length) * kMostBytesPerByte + kMostBytesPerByte);
    std::int32_t index = 0;
    while (index < length) {
        // Inside an open field most bytes stand for themselves.
        if (inField) {
            index = copyPlainBytes(bytes, index, length, out);
            if (index == length) break;
        }
        out = writeByte(bytes[index++], out);
    }
    pending.commit(out);
}

void CCSVExtruder::writeEscapedCharacter(std::uint8_t character) {
    std::uint8_t* out = pending.claim(2);
    if (!inField) out = openField(out);
    *out++ = character;
    pending.commit(out);
}

std::uint8_t* CCSVExtruder::writeByte(std::uint8_t byte, std::uint8_t* out) {
    // A row end with no field open ends a row whose last field is empty (after its cell's tab) or a row
    // of one empty cell: an empty field and the row's end. The engine's own closing paragraph end, which
    // would be an empty row the sheet does not hold, is never handed over.
    if (byte == storycode::kParagraphEnd && !inField) return writeEmptyRow(out);
    // Every byte opens a field, even one that is dropped below: a cell that begins with an anchor is
    // still a field.
    if (!inField) out = openField(out);
    if (byte == storycode::kTab) {
        out = closeField(out);
        *out++ = textbyte::kComma;
    } else if (byte == storycode::kParagraphEnd) {
        out = closeField(out);
        *out++ = textbyte::kCR;
        *out++ = textbyte::kLF;
    } else if (byte == storycode::kCellTab) {
        // The cell's own tab: a field in quotes holds it as it stands.
        *out++ = '\t';
    } else if (storycode::isBreak(byte)) {
        // A line end inside a cell stays inside its field, as a bare LF: spreadsheet programs write it so
        // and read CR LF as the end of a row, so a reader that splits rows first keeps the cell whole.
        *out++ = textbyte::kLF;
    } else if (byte == storycode::kOptionalHyphen) {
        *out++ = textbyte::kSlash;
    } else if (byte == textbyte::kQuote) {
        *out++ = textbyte::kQuote;
        *out++ = textbyte::kQuote;
    } else if (!isAnchor(byte) && byte != 0) {
        *out++ = byte;
    }
    return out;
}

std::uint8_t* CCSVExtruder::openField(std::uint8_t* out) {
    *out++ = textbyte::kQuote;
    inField = true;
    return out;
}

std::uint8_t* CCSVExtruder::closeField(std::uint8_t* out) {
    *out++ = textbyte::kQuote;
    inField = false;
    return out;
}

std::uint8_t* CCSVExtruder::writeEmptyRow(std::uint8_t* out) {
    out = openField(out);
    out = closeField(out);
    *out++ = textbyte::kCR;
    *out++ = textbyte::kLF;
    return out;
}

void CCSVExtruder::closeOpenField() {
    if (inField) pending.commit(closeField(pending.claim(1)));
}

void CCSVExtruder::flush() {
    pending.flush(file);
}

void CCSVExtruder::flushFullBlock() {
    if (pending.fillsBlock()) pending.flush(file);
}
