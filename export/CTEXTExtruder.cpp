#include "export/CTEXTExtruder.h"

#include <algorithm>
#include <new>

#include "export/CTEXTFormat.h"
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

// The codes that end a sheet's cell: a tab its cell, a paragraph end its row.
bool endsCell(std::uint8_t byte) {
    return byte == storycode::kTab || byte == storycode::kParagraphEnd;
}

// A cell whose text a tab-separated reader would split or misread: one with a line end or a quote.
bool needsQuotes(const std::vector<std::uint8_t>& cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](std::uint8_t byte) { return byte == textbyte::kQuote || storycode::isBreak(byte); });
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

// A lack of memory for the held cell fails the file, as any other does (CFail 12).
void CTEXTExtruder::holdCellBytes(const std::uint8_t* bytes, std::int32_t length) {
    std::int32_t start = 0;
    for (std::int32_t index = 0; index < length; ++index) {
        if (!endsCell(bytes[index])) continue;
        raisingOutOfMemory(__LINE__, unit::kTextExport, [&] { cell.insert(cell.end(), bytes + start, bytes + index); });
        writeCell();
        writeBytes(bytes + index, 1);
        start = index + 1;
    }
    raisingOutOfMemory(__LINE__, unit::kTextExport, [&] { cell.insert(cell.end(), bytes + start, bytes + length); });
}

void CTEXTExtruder::writeCell() {
    if (needsQuotes(cell)) {
        writeQuotedCell();
    } else {
        std::size_t written = 0;
        for (const auto& [offset, key] : cellStyles) {
            writeBytes(cell.data() + written, static_cast<std::int32_t>(offset - written));
            written = offset;
            addStyleAt(key);
        }
        writeBytes(cell.data() + written, static_cast<std::int32_t>(cell.size() - written));
    }
    cell.clear();
    cellStyles.clear();
}

// The opening quote goes with the cell's first run, so each run's style starts before its own bytes.
void CTEXTExtruder::writeQuotedCell() {
    auto style = cellStyles.begin();
    auto addStylesUpTo = [&](std::size_t offset) {
        for (; style != cellStyles.end() && style->first <= offset; ++style) addStyleAt(style->second);
    };
    addStylesUpTo(0);
    putByte(textbyte::kQuote);
    for (std::size_t index = 0; index < cell.size(); ++index) {
        addStylesUpTo(index);
        const std::uint8_t byte = cell[index];
        if (byte == textbyte::kQuote) {
            putByte(textbyte::kQuote);
            putByte(textbyte::kQuote);
        } else if (storycode::isBreak(byte)) {
            putByte(textbyte::kLF);
        } else {
            writeBytes(&byte, 1);
        }
    }
    addStylesUpTo(cell.size());
    putByte(textbyte::kQuote);
}

void CTEXTExtruder::writeBytes(const std::uint8_t* bytes, std::int32_t length) {
    for (std::int32_t index = 0; index < length; ++index) {
        stopPolls.step(__LINE__, unit::kTextExport);
        std::uint8_t byte = bytes[index];
        if (byte < 0x20) {
            if (byte == storycode::kParagraphEnd) endedParagraph = true;
            byte = plainTextOf(byte);
        }
        if (byte == 0) continue;
        putByte(byte);
        if (byte == textbyte::kCR) putByte(textbyte::kLF);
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
