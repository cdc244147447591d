#include "export/CTEXTExtruder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "export/CTEXTFormat.h"
#include "export/SheetCellQuoting.h"
#include "export/TextBytes.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/memory/Memory.h"
#include "model/story/StoryKinds.h"

namespace {

constexpr std::uint32_t kStyleResourceType = fourCharCode("styl");
constexpr std::int16_t kStyleResourceId = 128;

// What a control code of the story text becomes in plain text; 0 drops it.
std::uint8_t plainTextOf(std::uint8_t code) {
    switch (code) {
        case storycode::kLineBreak:
        case storycode::kColumnBreak:
        case storycode::kPageBreak:
        case storycode::kSectionBreak:
        case storycode::kParagraphEnd:
        case storycode::kCellEnd:
            return textbyte::kCR;
        case storycode::kTab:
            return storycode::kTab;
        case storycode::kOptionalHyphen:
            return textbyte::kSlash;
        // A hyphen that only keeps its words on one line is still a hyphen a reader sees.
        case storycode::kNonBreakingHyphen:
            return textbyte::kHyphen;
        default:
            return 0;
    }
}

constexpr std::uint8_t kFirstTextByte = 0x20;  // the story's control codes lie below

// Whether any of the word's eight bytes is below kFirstTextByte. Subtracting the bound from every byte
// borrows into the top bit of each byte below it, and a borrow passed on starts only at such a byte; a
// byte with its own top bit set is masked out. The test is exact for a bound of up to 0x80.
bool holdsControlCode(std::uint64_t word) {
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    constexpr std::uint64_t kTopBits = 0x8080808080808080;
    return ((word - kEachByte * kFirstTextByte) & ~word & kTopBits) != 0;
}

// The first control code from `from`, or `end` when there is none. Most of the text is letters: it is
// tested eight bytes at a time, and only the word that holds a code is searched byte by byte.
const std::uint8_t* firstControlCode(const std::uint8_t* from, const std::uint8_t* end) {
    std::uint64_t word;
    for (; end - from >= static_cast<std::ptrdiff_t>(sizeof word); from += sizeof word) {
        std::memcpy(&word, from, sizeof word);
        if (holdsControlCode(word)) break;
    }
    return std::find_if(from, end, [](std::uint8_t byte) { return byte < kFirstTextByte; });
}

}  // namespace

CTEXTExtruder::CTEXTExtruder(CFile* file, std::int64_t* byteCount, TextLayout layout)
    : format(new (std::nothrow) CTEXTFormat()), pending(unit::kTextExport), file(file), count(byteCount), layout(layout) {
    *count = 0;
}

CTEXTExtruder::~CTEXTExtruder() {
    disposeObject(format);
}

void CTEXTExtruder::writeRun(const std::uint8_t* bytes, std::int32_t length, const XForm& form, const XRule& rule) {
    endedParagraph = false;
    if (layout == TextLayout::kSheet) {
        // The run's style starts where its bytes will stand, known once its cell is written.
        if (format != nullptr)
            raisingOutOfMemory(__LINE__, unit::kTextExport,
                               [&] { cellStyles.emplace_back(cell.size(), CTEXTFormat::makeStyleKey(rule, form)); });
        holdCellBytes(bytes, length);
        return;
    }
    if (format != nullptr) addStyleAt(CTEXTFormat::makeStyleKey(rule, form));
    writeBytes(bytes, length);
}

void CTEXTExtruder::addStyleAt(const TextStyleKey& key) {
    if (format->isNewStyle(key)) format->addStyle(key, *count);
}

void CTEXTExtruder::writeCharacter(const std::uint8_t* bytes, std::int32_t length, const XForm& form,
                                   const XRule& rule) {
    endedParagraph = false;
    if (layout == TextLayout::kSheet) {
        raisingOutOfMemory(__LINE__, unit::kTextExport, [&] {
            if (format != nullptr) cellStyles.emplace_back(cell.size(), CTEXTFormat::makeStyleKey(rule, form));
            for (std::int32_t index = 0; index < length; ++index) {
                cell.push_back(sheetcell::heldEscape<std::uint8_t>);
                cell.push_back(bytes[index]);
            }
        });
        return;
    }
    if (format != nullptr) addStyleAt(CTEXTFormat::makeStyleKey(rule, form));
    for (std::int32_t index = 0; index < length; ++index) {
        stopPolls.step(__LINE__, unit::kTextExport);
        putByte(bytes[index]);
    }
}

// A lack of memory for the held cell fails the file, as any other does (CFail 12). The code of an escaped
// unit that comes as text is dropped, as writeBytes drops it: held, it would mark the byte after it.
void CTEXTExtruder::holdCellBytes(const std::uint8_t* bytes, std::int32_t length) {
    std::int32_t start = 0;
    for (std::int32_t index = 0; index < length; ++index) {
        const bool ends = sheetcell::endsCell(bytes[index]);
        if (!ends && bytes[index] != sheetcell::heldEscape<std::uint8_t>) continue;
        raisingOutOfMemory(__LINE__, unit::kTextExport, [&] { cell.insert(cell.end(), bytes + start, bytes + index); });
        start = index + 1;
        if (!ends) continue;
        writeCell();
        writeBytes(bytes + index, 1);
    }
    raisingOutOfMemory(__LINE__, unit::kTextExport, [&] { cell.insert(cell.end(), bytes + start, bytes + length); });
}

// Held bytes of a cell, its escaped characters written as they stand.
void CTEXTExtruder::writeHeldBytes(std::span<const std::uint8_t> bytes) {
    sheetcell::walkHeldCell(
        bytes,
        [&](std::size_t from, std::size_t length) {
            writeBytes(bytes.data() + from, static_cast<std::int32_t>(length));
        },
        [&](std::uint8_t character) {
            stopPolls.step(__LINE__, unit::kTextExport);
            putByte(character);
        });
}

void CTEXTExtruder::writeCell() {
    auto style = cellStyles.begin();
    // Each run's style starts before its own bytes; a quoted cell's first run before its opening quote.
    const auto addStylesUpTo = [&](std::size_t offset) {
        for (; style != cellStyles.end() && style->first <= offset; ++style) addStyleAt(style->second);
    };
    const std::span<const std::uint8_t> bytes(cell);
    if (sheetcell::needsQuotes(bytes)) {
        sheetcell::writeQuotedCell(
            bytes, [&](std::uint8_t byte) { putByte(byte); }, [&](std::uint8_t byte) { writeBytes(&byte, 1); },
            addStylesUpTo);
    } else {
        // A style starts with its run's first byte, never between an escaped character and its code.
        std::size_t written = 0;
        for (; style != cellStyles.end(); ++style) {
            writeHeldBytes(bytes.subspan(written, style->first - written));
            written = style->first;
            addStyleAt(style->second);
        }
        writeHeldBytes(bytes.subspan(written));
    }
    cell.clear();
    cellStyles.clear();
}

// Written a piece at a time into room claimed for the piece: a byte becomes at most two (CR LF), and most
// are text that goes as it is. Stop is asked by the bytes of each piece.
void CTEXTExtruder::writeBytes(const std::uint8_t* bytes, std::int32_t length) {
    constexpr std::int32_t kPieceBytes = 1 << 16;
    for (std::int32_t start = 0; start < length; start += kPieceBytes) {
        const std::int32_t piece = std::min(length - start, kPieceBytes);
        stopPolls.stepBy(static_cast<std::uint32_t>(piece), __LINE__, unit::kTextExport);
        std::uint8_t* const room = pending.claim(2 * static_cast<std::size_t>(piece));
        std::uint8_t* out = room;
        const std::uint8_t* const pieceEnd = bytes + start + piece;
        for (const std::uint8_t* at = bytes + start; at != pieceEnd; ++at) {
            // The text up to the next control code goes as it is, copied as one block.
            const std::uint8_t* const code = firstControlCode(at, pieceEnd);
            out = std::copy(at, code, out);
            if (code == pieceEnd) break;
            at = code;
            if (*code == storycode::kParagraphEnd) endedParagraph = true;
            const std::uint8_t byte = plainTextOf(*code);
            if (byte == 0) continue;
            *out++ = byte;
            if (byte == textbyte::kCR) *out++ = textbyte::kLF;
        }
        pending.commit(out);
        *count += out - room;
    }
}

void CTEXTExtruder::putByte(std::uint8_t byte) {
    pending.put(byte);
    ++*count;
}

void CTEXTExtruder::flush() {
    writeCell();
    pending.flush(file);
    endedParagraph = false;
}

void CTEXTExtruder::flushFullBlock() {
    if (pending.fillsBlock()) flush();
}

void CTEXTExtruder::storeStyleTable() {
    if (format == nullptr || file == nullptr) return;
    throwIfError(format->storeStyleResource(*file, kStyleResourceType, kStyleResourceId), __LINE__, unit::kTextExport);
}
