/*
 * Loads one AppleWorks file into contents and answers lookups in it. The bytes are read whole and
 * taken apart by AppleWorksFileReader; then the file's fonts go into the parameter block, and a
 * colour table is built if the file brought none. Lookups go from a handle to a BlockView, and an
 * index or number outside its list is answered with an empty view, zeros, -1, false or null.
 * Loading has to come first, since the lookups read what it leaves in contents and fontMap.
 */
#include "import/appleworks/AppleWorksDocument.h"

#include <cstring>
#include <new>

#include "foundation/CFail.h"
#include "foundation/encoding/CharsetText.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "import/appleworks/DefaultColors.h"
#include "import/appleworks/file/AppleWorksFileReader.h"
#include "import/appleworks/file/FileDamage.h"
#include "import/appleworks/file/SectionReader.h"
#include "import/appleworks/file/WholeFile.h"
#include "model/params/ParamBlockTables.h"
#include "model/tables/XFont.h"

namespace appleworks {
namespace {

// The file layer's answer when a read met the end of the file before it had all it asked for.
constexpr std::int16_t kEndOfFileMet = 38;
// The colour table and the pattern list are both a head, whose first two bytes hold the count, and
// then entries of fixed size.
constexpr std::int32_t kColorHeadSize = 16;
constexpr std::int32_t kColorEntrySize = 16;
constexpr std::int32_t kPatternHeadSize = 16;
constexpr std::int32_t kPatternSize = 8;
constexpr std::int32_t kFontNumberScriptBase = 0x3E00;
constexpr std::int32_t kFontNumberWithScript = 0x4000;
// Within a font list entry: font number at 0, second value at 2, length byte at 4, name from 5.
constexpr std::int32_t kFontNameLengthOffset = 4;
constexpr std::int32_t kFontNameMaxLength = 63;
constexpr std::int32_t kTextBlockLengthOffset = 4;
constexpr std::int32_t kTextBlockSlotOffset = 6;

// Text encoding from the font number: numbers from 0x4000 carry the Mac script in their high bits.
std::int32_t encodingOfFontNumber(std::int16_t number) {
    // 0x4000 to 0x41FF give 1, for example (0x4000 - 0x3E00) >> 9 = 0x200 >> 9 = 1, and 0x4200
    // gives 2. Smaller numbers, negative ones included, give 0.
    if (number < kFontNumberWithScript) return 0;
    return (number - kFontNumberScriptBase) >> 9;
}

// The charset layer may raise std::bad_alloc; here lack of memory is CFail 12 like everywhere else.
std::int32_t macRomanToUtf8(const std::uint8_t* name, std::int32_t length, char* output, std::int32_t capacity) {
    try {
        return convertCharset("UTF-8", "MACINTOSH", name, length, output, capacity);
    } catch (const std::bad_alloc&) {
        throwFail(result::kOutOfMemory, __LINE__, kUnit);
    }
}

}  // namespace

// The family is kept by reference and has to outlive the document; the parameter block is used
// during loading alone.
AppleWorksDocument::AppleWorksDocument(const AppleWorksFamily& family, XParamBlock* paramBlock)
    : fileFamily(family), block_(paramBlock) {}

// The bytes last for this call only, so what stays in contents must not point into them.
void AppleWorksDocument::loadAppleWorksDocument(CFile& file) {
    std::uint32_t size = 0;
    throwIfError(file.getSize(size), __LINE__, kUnit);
    WholeFile whole;
    const std::int16_t read = whole.read(file, size);
    // The size was taken just before, so meeting the end early means the file got shorter in
    // between. This has to be tested before throwIfError, which would raise the plain file code.
    if (read == kEndOfFileMet) raiseShrunkWhileRead(__LINE__);
    throwIfError(read, __LINE__, kUnit);
    loadFromBytes(whole.bytes(), whole.size());
}

// The reader goes first: the font map is built from the style section it loads, and the default
// colours depend on whether it found a colour table.
void AppleWorksDocument::loadFromBytes(const std::uint8_t* bytes, std::int32_t length) {
    AppleWorksFileReader(fileFamily, bytes, length).readDocument(contents);
    buildFontMap();
    supplyDefaultColors();
}

// A field exactly at kVariablePieceSlot is shifted too; those before it lie at the same offset in
// each family.
std::int32_t AppleWorksDocument::recordOffset(std::int32_t version5Offset) const {
    return version5Offset >= record::kVariablePieceSlot ? version5Offset + fileFamily.recordTailShift : version5Offset;
}

// The offset is used as it stands, so a version-5 offset past the variable piece has to go through
// recordOffset first.
AppleWorksRect AppleWorksDocument::recordRect(std::int32_t offset) const {
    const BlockView view = record();
    return {view.i16(offset), view.i16(offset + 2), view.i16(offset + 4), view.i16(offset + 6)};
}

BlockView AppleWorksDocument::leadingBlock(std::int32_t index) const {
    if (index < 0 || index >= kLeadingBlockCount) return {};
    return block(contents.leading[index]);
}

BlockView AppleWorksDocument::zoneAt(std::uint16_t number) const {
    // Zero is refused before the subtraction below, which would turn it into index -1.
    if (number == 0 || number > contents.zones.size()) return {};
    return block(contents.zones[number - 1]);
}

std::int32_t AppleWorksDocument::zoneKind(std::uint16_t number) const {
    const BlockView zone = zoneAt(number);
    if (!zone.holds(zone::kKind, 1)) return -1;
    return zone.u8(zone::kKind);
}

TextBlockEntry AppleWorksDocument::textBlockAt(const BlockView& zone, std::uint16_t index) const {
    if (!zone.holds(zone::kTextBlocks, 4) || zone.u8(zone::kKind) != zonekind::kText) return {};
    if (index >= zone.u16(zone::kTextBlockCount)) return {};
    const BlockView entries = block(zone.slot(zone::kTextBlocks));
    const std::int32_t at = index * zone::kTextBlockEntrySize;
    // The zone's count is a claim of its own; this catches an index below it that the entries
    // block is too short for.
    if (!entries.holds(at, zone::kTextBlockEntrySize)) return {};
    return {entries.i32(at), entries.i16(at + kTextBlockLengthOffset), entries.slot(at + kTextBlockSlotOffset)};
}

// slot is the byte offset of a 4-byte handle in the style root, not the index of a list.
BlockView AppleWorksDocument::styleTable(std::int32_t slot) const {
    const BlockView root = styleBlock();
    if (!root.holds(slot, 4)) return {};
    return block(root.slot(slot));
}

std::int32_t AppleWorksDocument::fontNameCount() const {
    const BlockView names = fontNames();
    if (names.empty()) return 0;
    return names.entriesThatFit(names.u16(0), style::kFontNameEntriesStart, style::kFontNameEntrySize);
}

// Number 1 gives the first entry. Without a parameter block the map is empty and the answer is
// null for each number.
const AWFontMapEntry* AppleWorksDocument::fontMapEntry(std::int32_t number) const {
    if (number < 1 || number > fontMapCount()) return nullptr;
    return &fontMap[static_cast<std::size_t>(number - 1)];
}

std::int32_t AppleWorksDocument::colorCount() const {
    const BlockView table = block(contents.colorTable);
    if (table.empty() || !table.holds(0, 2)) return 0;
    return table.entriesThatFit(table.u16(0), kColorHeadSize, kColorEntrySize);
}

bool AppleWorksDocument::colorAt(std::int32_t index, RGBColor& color) const {
    if (index < 0 || index >= colorCount()) return false;
    const BlockView table = block(contents.colorTable);
    // Index 3 lies at 16 + 3 * 16 = 64, with its channels at 64, 66 and 68. On a false answer
    // color is left as it was.
    const std::int32_t at = kColorHeadSize + index * kColorEntrySize;
    color = {table.u16(at), table.u16(at + 2), table.u16(at + 4)};
    return true;
}

bool AppleWorksDocument::patternAt(std::int32_t index, std::uint8_t (&pattern)[8]) const {
    const BlockView list = block(contents.patternList);
    if (index < 0 || list.empty() || !list.holds(0, 2)) return false;
    if (index >= list.entriesThatFit(list.u16(0), kPatternHeadSize, kPatternSize)) return false;
    std::memcpy(pattern, list.bytes(kPatternHeadSize + index * kPatternSize, kPatternSize), kPatternSize);
    return true;
}

// Each entry of the file's font list adds exactly one map entry, in order. Skipping one would
// shift the fonts of all that follow, because fontMapEntry finds them by position.
void AppleWorksDocument::buildFontMap() {
    if (block_ == nullptr) return;
    const BlockView names = fontNames();
    const std::int32_t count = fontNameCount();
    try {
        // With room for all entries made here, push_back in the loop has no need to allocate, so
        // lack of memory for the map is caught in this one place.
        fontMap.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        throwFail(result::kOutOfMemory, __LINE__, kUnit);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t at = style::kFontNameEntriesStart + i * style::kFontNameEntrySize;
        const std::int16_t number = names.i16(at);
        std::int32_t length = names.u8(at + kFontNameLengthOffset);
        // The length byte can claim up to 255; the name is cut to 63 bytes before it is read.
        if (length > kFontNameMaxLength) length = kFontNameMaxLength;
        const std::uint8_t* name = names.bytes(at + kFontNameLengthOffset + 1, length);

        // The conversion gets one byte less than kFontNameBytes, which leaves room for the zero
        // written at the length it returns.
        XFont font{};
        // Font names are Mac Roman in the file; the font table keeps UTF-8.
        font.fontPCName[macRomanToUtf8(name, length, font.fontPCName, kFontNameBytes - 1)] = 0;
        font.fontRTFNumber = static_cast<std::int16_t>(i);
        const std::int16_t id = addFontRecord(&font, block_);
        // The name is compared in its file bytes, not in UTF-8, and goes before the number: a
        // symbol font gets 34 whatever script its number carries.
        const std::int32_t encoding = isSymbolFontName(name, length) ? kSymbolTextEncoding : encodingOfFontNumber(number);
        fontMap.push_back({id, names.i16(at + 2), encoding});
    }
}

// Without a colour table of its own a document uses the 256 standard colours.
void AppleWorksDocument::supplyDefaultColors() {
    // A table the file brought is kept, whatever its count says.
    if (contents.colorTable != kNoBlock) return;
    const std::int32_t size = kColorHeadSize + kDefaultColorCount * kColorEntrySize;
    try {
        contents.colorTable = contents.blocks.add(size);
    } catch (const CFail&) {
        return;  // the walkers then use their default colour
    }
    contents.colorTableIsDefault = true;
    // The block is laid out like a table from the file, so colorCount and colorAt read both in the
    // same way.
    contents.blocks.setU16(contents.colorTable, 0, kDefaultColorCount);
    for (std::int32_t i = 0; i < kDefaultColorCount; ++i) {
        const std::uint32_t rgb = defaultColorRgb(i);
        const std::int32_t at = kColorHeadSize + i * kColorEntrySize;
        for (std::int32_t channel = 0; channel < 3; ++channel) {
            // Channels 0, 1 and 2 come from shifts of 16, 8 and 0. Times 257 repeats the byte in
            // both halves of the 16-bit value: 0x80 becomes 0x8080 and 255 becomes 65535.
            const std::uint8_t value = static_cast<std::uint8_t>(rgb >> (16 - 8 * channel));
            contents.blocks.setU16(contents.colorTable, at + 2 * channel, static_cast<std::uint16_t>(value * 257));
        }
    }
}

// name points at the first character, past the length byte.
bool isSymbolFontName(const std::uint8_t* name, std::int32_t length) {
    static constexpr const char* kSymbolFonts[] = {"Symbol",        "Webdings",      "Wingdings",
                                                   "Bodoni Ornaments ITC TT", "Monotype Sorts", "Zapf Dingbats",
                                                   "Sucariot",      "Hoefler Text Ornaments"};
    for (const char* symbol : kSymbolFonts) {
        // Equal lengths are required first, which keeps memcmp inside both names and stops a
        // longer name that merely begins with "Symbol" from matching.
        if (static_cast<std::int32_t>(std::strlen(symbol)) == length && std::memcmp(symbol, name, length) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace appleworks
