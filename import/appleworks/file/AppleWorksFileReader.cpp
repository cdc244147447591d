/*
 * Drives the reading of a file through one FileCursor, storing its parts as blocks of a
 * BlockTable. readWholeFile takes the parts in file order, because most of them begin where the
 * one before stopped; a step that is left out or reads too little shifts everything after it.
 * identifyDocumentKind runs just the first two steps on a scratch table. Both hand a CFail to
 * raiseWithDamage with the cursor's place, which the enter calls keep current.
 */
#include "import/appleworks/file/AppleWorksFileReader.h"

#include <cstring>

#include "foundation/CFail.h"
#include "import/appleworks/file/BlockReader.h"
#include "import/appleworks/file/SectionReader.h"
#include "import/appleworks/file/ZoneReader.h"

namespace appleworks {
namespace {

constexpr std::int32_t kRecordHeadPiece = 30;
constexpr std::int32_t kRecordSecondPiece = 46;
constexpr std::int32_t kRecordLastPiece = 242;
// 30 + 46 + 4 = 80: the 4-byte slot at 76 pushes the last piece to offset 80.
constexpr std::int32_t kVersion6TailStart = kRecordHeadPiece + kRecordSecondPiece + 4;

void readFileHeader(FileCursor& cursor, const AppleWorksFamily& family) {
    cursor.enter(FilePart::header);
    if (!hasFileHeader(cursor.take(kFileHeaderSize), family)) throwFail(kBadFile, __LINE__, kUnit);
}

// Version 5 keeps the record as it stands in the file. Version 6 has a variable-length block as its third
// piece; in memory a slot stands in its place, so every later field keeps a fixed offset.
BlockHandle readDocumentRecord(BlockReader& reader) {
    const AppleWorksFamily& family = reader.family;
    reader.cursor.enter(FilePart::documentRecord);
    const BlockHandle record = reader.blocks.add(family.recordSize);
    if (!family.hasSizedRecord) {
        std::memcpy(reader.blocks.writable(record, 0, family.recordSize), reader.cursor.take(family.recordSize),
                    static_cast<std::size_t>(family.recordSize));
        return record;
    }
    // Bytes 0 to 75 come straight from the file, the slot at 76 receives the handle of the
    // variable block, and the last 242 bytes fill 80 to 321. The block must be read between the
    // two copies, as it lies there in the file.
    const std::int32_t leading = kRecordHeadPiece + kRecordSecondPiece;
    std::memcpy(reader.blocks.writable(record, 0, leading), reader.cursor.take(leading), leading);
    reader.readBlockInto(record, record::kVariablePieceSlot);
    std::memcpy(reader.blocks.writable(record, kVersion6TailStart, kRecordLastPiece),
                reader.cursor.take(kRecordLastPiece), kRecordLastPiece);
    return record;
}

// Version 6: a u16 length that counts itself, then the rest; only the first 1046 bytes are kept.
BlockHandle readSizedRecord(BlockReader& reader) {
    const std::int32_t lengthAt = reader.cursor.position();
    const std::uint16_t length = reader.cursor.readU16();
    // The length includes its own two bytes, so a smaller one contradicts itself.
    if (length < 2) throwFail(kBadFile, __LINE__, kUnit);
    const std::int32_t kept = length < kSizedRecordCapacity ? length : kSizedRecordCapacity;
    reader.cursor.requireGiven(length - 2, lengthAt);
    // The block has full capacity whatever the length. A length of 2000 keeps 1046 bytes and skips
    // 954; one of 100 copies 98 bytes after the length field and leaves the rest zero. The stored
    // length stays the file's, so it can exceed the block's size.
    const BlockHandle sized = reader.blocks.add(kSizedRecordCapacity);
    reader.blocks.setU16(sized, 0, length);
    std::memcpy(reader.blocks.writable(sized, 2, kept - 2), reader.cursor.take(kept - 2),
                static_cast<std::size_t>(kept - 2));
    reader.cursor.skip(length - kept);
    return sized;
}

BlockHandle readFixed(BlockReader& reader, std::int32_t length) {
    return reader.blocks.add(reader.cursor.take(length), length);
}

}  // namespace

// The caller must supply at least 8 bytes, as the signature is loaded from offset 4.
bool hasFileHeader(const std::uint8_t* header, const AppleWorksFamily& family) {
    return fileHeaderVersion(header) == family.version;
}

std::uint8_t fileHeaderVersion(const std::uint8_t* header) {
    return loadBigEndian32(header + 4) == kSignature ? header[0] : 0;
}

// Turns the CFail that identifyDocumentKind raises for a damaged record into -1, so the caller
// cannot tell damage from a foreign file.
std::int32_t AppleWorksFileReader::readDocumentKind() const {
    try {
        return identifyDocumentKind();
    } catch (const CFail&) {
        return -1;
    }
}

std::int32_t AppleWorksFileReader::identifyDocumentKind() const {
    // The size is tested first because hasFileHeader reads the bytes unchecked. A foreign file
    // leaves here with -1; past this point a failure means damage.
    if (size < kFileHeaderSize || !hasFileHeader(data, family)) return -1;
    FileCursor cursor(data, size);
    try {
        // The record is needed just for its kind byte, so its blocks go with this table on return.
        BlockTable scratch;
        BlockReader reader(cursor, scratch, family);
        readFileHeader(cursor, family);
        const BlockHandle record = readDocumentRecord(reader);
        return scratch.view(record).u8(family.recordKindOffset);
    } catch (const CFail& failure) {
        raiseWithDamage(failure, cursor.place(), cursor.position());
    }
}

void AppleWorksFileReader::readDocument(AppleWorksContents& contents) const {
    // Declared outside the try so that the handler can still ask where reading stopped.
    FileCursor cursor(data, size);
    try {
        readWholeFile(cursor, contents);
    } catch (const CFail& failure) {
        raiseWithDamage(failure, cursor.place(), cursor.position());
    }
}

void AppleWorksFileReader::readWholeFile(FileCursor& cursor, AppleWorksContents& contents) const {
    BlockReader reader(cursor, contents.blocks, family);
    readFileHeader(cursor, family);
    contents.record = readDocumentRecord(reader);
    if (family.hasSizedRecord) contents.sizedRecord = readSizedRecord(reader);
    cursor.enter(FilePart::documentSettings);
    for (BlockHandle& leading : contents.leading) leading = reader.readBlock();

    // The rest of the document-wide data lies at an offset the file gives, past blocks nothing uses.
    const std::int32_t offsetAt = cursor.position();
    // The position of the offset field is noted before it is read and passed along with the value,
    // as is done for the lengths below.
    cursor.seekGiven(cursor.readU32(), offsetAt);
    const std::int32_t unusedAt = cursor.position();
    const std::uint32_t unused = cursor.readU32();
    cursor.skipGiven(unused, unusedAt);
    // A second length follows only after a first block that is not empty; reading one after a zero
    // would consume bytes of the next part.
    if (unused > 0) {
        const std::int32_t secondAt = cursor.position();
        cursor.skipGiven(cursor.readU32(), secondAt);
    }
    cursor.skip(family.skipBeforeGlobals);

    contents.globalsRecord = readFixed(reader, kGlobalsRecordSize);
    reader.readBlockInto(contents.record, family.recordPlaceholderOffset);
    contents.patternList = reader.readBlock();
    contents.colorTable = reader.readBlock();
    contents.afterColors = reader.readBlock();

    contents.docInfo = readFixed(reader, family.docInfoSize);
    contents.docInfoTail = readFixed(reader, kDocInfoTailSize);
    const std::int16_t headerCopies = contents.blocks.view(contents.record).i16(record::kHeaderCount);
    // The first document header has just been read, so a count of 3 skips two copies. The product
    // is taken in 64 bits, and the position passed is that of the count itself, at the start of
    // the record behind the 20-byte file header.
    if (headerCopies > 1) {
        cursor.skipGiven(static_cast<std::int64_t>(headerCopies - 1) * family.docInfoCopySize,
                         kFileHeaderSize + record::kHeaderCount);
    }

    ZoneReader zoneReader(reader);
    const std::int16_t zoneCount = static_cast<std::int16_t>(cursor.readU16());
    // The count is one more than the number of zones: 4 reads zones 1 to 3. Taken as signed, a
    // value of 0x8000 or more reads none.
    for (std::int32_t zone = 1; zone < zoneCount; ++zone) {
        cursor.enter(FilePart::zone, zone);
        const BlockHandle handle = zoneReader.readZone();
        try {
            // Stored even when it is kNoBlock, since a zone's number is found by its place in the
            // list.
            contents.zones.push_back(handle);
        } catch (const std::bad_alloc&) {
            throwFail(result::kOutOfMemory, __LINE__, kUnit);
        }
    }

    cursor.enter(FilePart::closingSections);
    SectionReader sectionReader(reader, contents);
    sectionReader.readZoneExtras();
    // The work is done in the condition: readSection is called until it answers false.
    while (sectionReader.readSection()) {
    }
    cursor.enter(FilePart::endMarker);
    // Noted before the check, which may move the cursor.
    const std::int32_t markerAt = cursor.position();
    if (!sectionReader.checkEndMarker()) raiseMissingEndMarker(__LINE__, data, size, markerAt);
}

}  // namespace appleworks
