#pragma once
// Reads an AppleWorks 5 or 6 file, held whole in memory, into AppleWorksContents: the 20-byte file
// header, the document record, the document-wide blocks, the document header, the zones (ZoneReader), the
// per-zone extras and tagged sections (SectionReader) and the end marker. Which family the reader expects
// is given at construction; a file of the other family is refused like any bad file.
//
// Failures raise CFail, unit "BL_AppleWorks(imp)": -120 for a file that is not of the family, a short
// read, a length, count or offset the file cannot satisfy, or a missing end marker, each with its reason
// (FileDamage.h); 12 for lack of memory. What was read before a failure stays in the contents and is
// freed with them.
#include <cstdint>

#include "import/appleworks/file/AppleWorksContents.h"
#include "import/appleworks/file/AppleWorksFamily.h"
#include "import/appleworks/file/FileCursor.h"

namespace appleworks {

constexpr std::int32_t kFileHeaderSize = 20;
constexpr std::uint32_t kSignature = 0x424F424Fu;  // "BOBO"

// Offsets of the document record shared by both families (before the version-6 variable piece).
namespace record {
constexpr std::int32_t kHeaderCount = 0;
constexpr std::int32_t kPageRect = 6;
constexpr std::int32_t kMargins = 14;
constexpr std::int32_t kThirdRect = 22;
constexpr std::int32_t kVariablePieceSlot = 76;  // version 6 only
// u16: the zone of the document's root drawing layer, which holds what is anchored to the pages.
constexpr std::int32_t kDrawingZone = 54;
// u8, version 6: the main text runs vertically when not 0.
constexpr std::int32_t kVerticalText = 320;
}  // namespace record

// Whether the file's first kFileHeaderSize bytes carry the signature and this family's version: a file
// without them is not of the family, whatever follows.
bool hasFileHeader(const std::uint8_t* header, const AppleWorksFamily& family);
// The version the header's first byte gives when the header carries the signature (4 for ClarisWorks 4,
// 5 and 6 for AppleWorks), 0 without the signature.
std::uint8_t fileHeaderVersion(const std::uint8_t* header);
// The version written by ClarisWorks 4, which is not read.
constexpr std::uint8_t kClarisWorks4Version = 4;

class AppleWorksFileReader {
public:
    AppleWorksFileReader(const AppleWorksFamily& fileFamily, const std::uint8_t* bytes, std::int32_t length)
        : family(fileFamily), data(bytes), size(length) {}

    // The document-kind byte (0 to 255) from the header and the document record alone; -1 when they cannot
    // be read as a file of this family. Never raises.
    std::int32_t readDocumentKind() const;
    // The same for identification: -1 for a file without this family's header; one with it whose record
    // cannot be read is damaged, and fails as such (-120 with the reason, FileDamage.h).
    std::int32_t identifyDocumentKind() const;
    // Reads the whole file into the contents.
    void readDocument(AppleWorksContents& contents) const;

private:
    void readWholeFile(FileCursor& cursor, AppleWorksContents& contents) const;

    const AppleWorksFamily& family;
    const std::uint8_t* data;
    std::int32_t size;
};

}  // namespace appleworks
