/*
 * Packs cells into one byte block as a fixed head followed by the texts, and unpacks them by
 * walking the sizes in the heads. Rich-text runs own memory, so they travel in a separate list,
 * and a flag in the head tells the reader to take the next entry. Reading takes the runs out of
 * the batch, so a filled batch can be read in full once.
 */
#include "import/spreadsheet/sheets/SheetCellBatch.h"

#include <cstring>
#include <limits>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"

namespace {

// The flags tell an absent attribute or text from an empty one, as both pack with size 0.
enum PackedFlag : std::uint8_t {
    kStylePresent = 1,
    kTypePresent = 2,
    kHasValue = 4,
    kHasInlineText = 8,
    kHasRuns = 16,
};

// What precedes a cell's texts, which follow in this order: style, type, value, inline text.
struct PackedHead {
    std::int32_t column;
    std::int32_t row;
    std::int32_t rowStyle;
    std::uint32_t styleSize;
    std::uint32_t typeSize;
    std::uint32_t valueSize;
    std::uint32_t inlineSize;
    std::uint8_t flags;
};

std::uint32_t packedSize(const std::string& text) {
    // A part is never larger than 2 GB, so no text of it is larger either.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throwFail(result::kOutOfMemory, __LINE__, unit::kXLMLImport);
    return static_cast<std::uint32_t>(text.size());
}

char* put(char* at, const void* from, std::size_t size) {
    std::memcpy(at, from, size);
    return at + size;
}

}  // namespace

// Both vectors keep their capacity, so a batch filled again can reuse its room.
void SheetCellBatch::clear() {
    bytes.clear();
    runs.clear();
}

// The sizes are taken before the block grows, so a text refused by packedSize leaves the batch as
// it was.
void SheetCellBatch::add(SheetCell& cell) {
    PackedHead head{};
    head.column = cell.position.column;
    head.row = cell.position.row;
    head.rowStyle = cell.rowStyle;
    head.styleSize = packedSize(cell.style.value);
    head.typeSize = packedSize(cell.type.value);
    head.valueSize = packedSize(cell.value);
    head.inlineSize = packedSize(cell.inlineText);
    head.flags = static_cast<std::uint8_t>((cell.style.present ? kStylePresent : 0) | (cell.type.present ? kTypePresent : 0) |
                                           (cell.hasValue ? kHasValue : 0) | (cell.hasInlineText ? kHasInlineText : 0) |
                                           (cell.runs.empty() ? 0 : kHasRuns));
    const std::size_t start = bytes.size();
    // Style "5", type "s" and value "12" without inline text take the head plus 1 + 1 + 2 + 0
    // bytes.
    bytes.resize(start + sizeof head + head.styleSize + head.typeSize + head.valueSize + head.inlineSize);
    // The pointer is taken after the resize, which may move the block.
    char* at = put(bytes.data() + start, &head, sizeof head);
    at = put(at, cell.style.value.data(), head.styleSize);
    at = put(at, cell.type.value.data(), head.typeSize);
    at = put(at, cell.value.data(), head.valueSize);
    put(at, cell.inlineText.data(), head.inlineSize);
    if (!cell.runs.empty()) runs.push_back(std::move(cell.runs));
}

bool SheetCellBatch::Reader::next(SheetCell* cell) {
    if (batch == nullptr || offset >= batch->bytes.size()) return false;
    const char* at = batch->bytes.data() + offset;
    PackedHead head;
    // Texts of any length precede a head, so it may lie unaligned and is copied out rather than
    // read in place.
    std::memcpy(&head, at, sizeof head);
    at += sizeof head;
    cell->position.column = head.column;
    cell->position.row = head.row;
    cell->rowStyle = head.rowStyle;
    cell->style.present = (head.flags & kStylePresent) != 0;
    cell->style.value.assign(at, head.styleSize);
    at += head.styleSize;
    cell->type.present = (head.flags & kTypePresent) != 0;
    cell->type.value.assign(at, head.typeSize);
    at += head.typeSize;
    cell->hasValue = (head.flags & kHasValue) != 0;
    cell->value.assign(at, head.valueSize);
    at += head.valueSize;
    cell->hasInlineText = (head.flags & kHasInlineText) != 0;
    cell->inlineText.assign(at, head.inlineSize);
    at += head.inlineSize;
    offset = static_cast<std::size_t>(at - batch->bytes.data());
    cell->runs.clear();
    // The record's runs were cleared first, so the swap leaves an empty entry behind; runsTaken
    // advances only for flagged cells, matching the order in which add stored the runs.
    if ((head.flags & kHasRuns) != 0) cell->runs.swap(batch->runs[runsTaken++]);
    return true;
}
